#pragma once
// Test helper: reads an XWD screen image, such as the framebuffer file a virtual display keeps
// (its -fbdir). The header is 25 big-endian 32-bit fields, the window name up to the header
// size, then 12 bytes a colormap entry, then the rows of pixels. Only true-colour images of 32
// bits a pixel are read; anything else, or a short file, reads as no image.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kvt::test {

// A screen image, each pixel 0xRRGGBB, row by row.
struct TXwdImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The whole image of the XWD file; none when it cannot be read.
inline std::optional<TXwdImage> XwdReadImage(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 100) return std::nullopt;
  const auto* raw = reinterpret_cast<const unsigned char*>(data.data());
  auto field = [raw](int index) {
    const unsigned char* p = raw + 4 * index;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5);
  const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t masks[3] = {field(14), field(15), field(16)};
  const uint32_t colors = field(19);
  if (field(1) != 7 || bitsPerPixel != 32 || headerSize < 100 || colors > 65536 || width > 16384 ||
      height > 16384)
    return std::nullopt;
  if (uint64_t{bytesPerLine} < uint64_t{width} * 4) return std::nullopt;
  const uint64_t start = uint64_t{headerSize} + uint64_t{colors} * 12;
  if (data.size() < start + uint64_t{bytesPerLine} * height) return std::nullopt;
  for (uint32_t mask : masks)
    if (mask == 0) return std::nullopt;
  TXwdImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.reserve(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = raw + start + uint64_t{y} * bytesPerLine + uint64_t{x} * 4;
      const uint32_t pixel =
          byteOrder == 0
              ? (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]
              : (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
      uint32_t rgb = 0;
      for (uint32_t mask : masks) {
        uint32_t value = pixel & mask, m = mask;
        while ((m & 1) == 0) {
          m >>= 1;
          value >>= 1;
        }
        // Scales a channel of any width to 8 bits.
        int bits = 0;
        while (m >> bits) ++bits;
        rgb = (rgb << 8) | (bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1));
      }
      image.pixels.push_back(rgb);
    }
  }
  return image;
}

// The colour at (x, y) of the XWD file as 0xRRGGBB; none when the file cannot be read or the
// point is outside the image.
inline std::optional<uint32_t> XwdPixelAt(const std::string& file, int x, int y) {
  const std::optional<TXwdImage> image = XwdReadImage(file);
  if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return std::nullopt;
  return image->At(x, y);
}

}  // namespace kvt::test
