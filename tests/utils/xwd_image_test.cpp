// The XWD reader of the display tests: the pixels sit after the header (its stated size, with
// the window name) and the colormap entries, in the stated byte order; anything else reads as
// no pixel.

#include "tests/utils/xwd_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

struct TXwdCase {
  uint32_t byteOrder;  // 0 least significant byte first
  uint32_t colormapEntries;
  int x, y;
  std::optional<uint32_t> expected;
};

// A 3 x 2 true-colour image, 32 bits a pixel, rows padded to 16 bytes; pixel (x, y) is
// 0x10 * (y * 3 + x + 1) in each channel, named "fb" after the 100 header bytes.
std::string XwdFixture(uint32_t byteOrder, uint32_t colormapEntries, size_t cutTo = 0) {
  std::string file;
  auto put = [&file](uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
      file += static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
  };
  const uint32_t header[25] = {104,
                               7,
                               2,
                               24,
                               3,
                               2,
                               0,
                               byteOrder,
                               32,
                               byteOrder,
                               32,
                               32,
                               16,
                               4,
                               0xFF0000,
                               0xFF00,
                               0xFF,
                               8,
                               colormapEntries,
                               colormapEntries,
                               3,
                               2,
                               0,
                               0,
                               0};
  for (uint32_t v : header) put(v, true);
  file += std::string("fb\0\0", 4);
  file += std::string(12 * colormapEntries, '\x7f');
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 3; ++x) {
      const uint32_t c = 0x10 * (y * 3 + x + 1);
      put((c << 16) | (c << 8) | c, byteOrder == 1);
    }
    put(0xDEADBEEF, true);
  }
  if (cutTo != 0) file.resize(cutTo);
  return file;
}

TEST(XwdImageTest, ReadsPixelsPastHeaderAndColormap) {
  const TXwdCase cases[] = {
      {0, 0, 0, 0, 0x101010},      {0, 2, 2, 1, 0x606060},     {1, 3, 1, 1, 0x505050},
      {1, 0, 2, 0, 0x303030},      {0, 0, 3, 0, std::nullopt}, {0, 0, 0, 2, std::nullopt},
      {0, 0, -1, 0, std::nullopt},
  };
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  for (const TXwdCase& c : cases) {
    const std::string path = folder / "screen.xwd";
    std::ofstream(path, std::ios::binary) << XwdFixture(c.byteOrder, c.colormapEntries);
    EXPECT_EQ(test::XwdPixelAt(path, c.x, c.y), c.expected)
        << "order " << c.byteOrder << " colours " << c.colormapEntries << " at " << c.x << ","
        << c.y;
  }
}

TEST(XwdImageTest, ShortOrMissingFileHasNoPixel) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  const std::string path = folder / "short.xwd";
  std::ofstream(path, std::ios::binary) << XwdFixture(0, 1, 130);
  EXPECT_EQ(test::XwdPixelAt(path, 2, 1), std::nullopt);
  EXPECT_EQ(test::XwdPixelAt(folder / "none.xwd", 0, 0), std::nullopt);
}

}  // namespace
}  // namespace kvt
