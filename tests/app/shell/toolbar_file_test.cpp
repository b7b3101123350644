// The toolbar file: the records of toolbar titles and command ids, read back from damaged and
// oversized files without losing what can be kept.

#include "app/shell/toolbar_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/shell/shell_test_env.h"

namespace kvt {
namespace {

// Takes ints so that byte values such as 0xFF can be listed without casts; each value is narrowed
// to uint8_t.
std::vector<uint8_t> FileBytes(std::initializer_list<int> bytes) {
  std::vector<uint8_t> out;
  for (const int b : bytes) out.push_back(static_cast<uint8_t>(b));
  return out;
}

TEST(ToolbarFileTest, EncodesTitlesIdsAndEndMarks) {
  // Each title is followed by a zero byte, each id by two bytes low first, and each record by a 0,
  // 0 end mark. For example, -1 becomes FF FF and 24361 (0x5F29) becomes 29 5F.
  const std::vector<TToolbarFileRecord> records = {{"Ab", {2, -1, 24361}}, {"C", {}}};
  EXPECT_EQ(EncodeToolbarFile(records),
            FileBytes({'A', 'b', 0, 0x02, 0x00, 0xFF, 0xFF, 0x29, 0x5F, 0, 0, 'C', 0, 0, 0}));
  // A gadget without an id is written as a separator, never as an early end.
  EXPECT_EQ(EncodeToolbarFile({{"X", {0, 3}}}), FileBytes({'X', 0, 0xFF, 0xFF, 3, 0, 0, 0}));
}

// Decoding keeps every whole record and every id read before the damage, and drops the rest.
TEST(ToolbarFileTest, DecodesWhatItCanKeep) {
  std::vector<int32_t> fortyNine;
  for (int i = 0; i < 49; ++i) fortyNine.push_back(100 + i);
  // The encoder writes all 49 ids, but the decoder keeps only the first 48 and still reads the
  // record after them.
  std::vector<int32_t> fortyEight(fortyNine.begin(), fortyNine.begin() + 48);
  const std::string longTitle = "\xC3\xA9" + std::string(40, 'x');  // e-acute, then 40 x
  // The kept title is 31 characters but 32 bytes: the limit counts the two-byte e-acute as one
  // character.
  const std::string cutTitle = "\xC3\xA9" + std::string(30, 'x');
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<TToolbarFileRecord> records;
  } cases[] = {
      {"round trip",
       EncodeToolbarFile({{"Notes", {216, -1, 96}}, {"Piano", {57}}}),
       {{"Notes", {216, -1, 96}}, {"Piano", {57}}}},
      {"empty file", {}, {}},
      {"an empty title ends the file",
       FileBytes({'A', 0, 2, 0, 0, 0, 0, 'B', 0, 3, 0, 0, 0}),
       {{"A", {2}}}},
      {"a record cut in its ids", FileBytes({'A', 0, 2, 0, 3}), {{"A", {2}}}},
      {"a title without its zero byte", FileBytes({'A', 0, 2, 0, 0, 0, 'B', 'C'}), {{"A", {2}}}},
      {"no end mark", FileBytes({'A', 0, 0xFF, 0xFF}), {{"A", {-1}}}},
      {"ids with the top bit set", FileBytes({'A', 0, 0x00, 0x80, 0, 0}), {{"A", {-32768}}}},
      {"at most 48 gadgets",
       EncodeToolbarFile({{"Full", fortyNine}, {"Next", {2}}}),
       {{"Full", fortyEight}, {"Next", {2}}}},
      {"titles of at most 31 characters", EncodeToolbarFile({{longTitle, {2}}}), {{cutTitle, {2}}}},
  };
  // The cases cover these rules: an empty title ends the file; a missing end mark keeps the ids
  // read so far; 0x8000 reads back signed as -32768.
  for (const auto& c : cases) EXPECT_EQ(DecodeToolbarFile(c.bytes), c.records) << c.what;
}

TEST(ToolbarFileTest, WritesAndReadsTheFile) {
  const std::string folder = test::ShellTestFolder() + "/toolbar_file";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/kvt2toolbars.dat";
  // A file that is not there gives no records at all, not an empty list.
  EXPECT_FALSE(ReadToolbarFile(path).has_value());
  const std::vector<TToolbarFileRecord> records = {{"File", {2, 3, -1, 4}}};
  ASSERT_TRUE(WriteToolbarFile(path, records));
  EXPECT_EQ(ReadToolbarFile(path), records);
  // Without its folder the file cannot be written.
  EXPECT_FALSE(WriteToolbarFile(folder + "/missing/kvt2toolbars.dat", records));
}

}  // namespace
}  // namespace kvt
