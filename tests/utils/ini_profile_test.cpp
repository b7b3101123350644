/*
 * Tests TIniProfile against real files in a temporary folder, with the file operations wrapped by
 * TCountingIo so a test can count reads and writes or make every atomic write fail. The cases
 * expect the profile to read an unchanged file only once, to pick up another writer's change
 * before its own write, and to write only when the content differs. They also expect a failed
 * write, or a file that cannot be read, to leave both the disk and the profile's answers as they
 * were.
 */
#include "utils/ini_profile.h"

#include "tests/utils/ini_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvt {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// The real file operations, counting writes and failing them on request.
class TCountingIo : public TIniFileIo {
public:
  // Stamp is passed through uncounted, so reads counts only whole-file reads, which is what
  // ReadsTheFileOnceWhileItIsUnchanged checks.
  TIniFileStamp Stamp(const std::string& path) override { return real.Stamp(path); }
  TIniReadResult Read(const std::string& path, size_t maxBytes, std::string& content) override {
    ++reads;
    return real.Read(path, maxBytes, content);
  }
  bool WriteAtomic(const std::string& path, std::string_view content, bool createFolder) override {
    ++writes;
    // writes counts every attempt, failed or not; with failWrites set, the short-circuit skips the
    // real write, so the file on disk is never touched.
    return !failWrites && real.WriteAtomic(path, content, createFolder);
  }

  TPosixIniFileIo real;
  int reads = 0;
  int writes = 0;
  bool failWrites = false;
};

class IniProfileTest : public ::testing::Test {
protected:
  std::string Path() const { return folder / "p.ini"; }

  TTempFolder folder;
  TCountingIo io;
};

TEST_F(IniProfileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
  // The folder sub does not exist yet, and createFolder true lets the first write make it.
  TIniProfile profile(folder / "sub/p.ini", io, /*createFolder=*/true);
  EXPECT_TRUE(profile.Refresh());
  EXPECT_FALSE(profile.Get("S", "k").has_value());
  ASSERT_TRUE(profile.Set("S", "k", "v"));
  EXPECT_EQ(ReadWholeFile(folder / "sub/p.ini"), "[S]\nk=v\n");
}

TEST_F(IniProfileTest, ReadsTheFileOnceWhileItIsUnchanged) {
  WriteWholeFile(Path(), "[S]\nk=v\n");
  TIniProfile profile(Path(), io, false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(profile.Get("S", "k"), "v");
  // Five lookups but one read: the unchanged file is not read again.
  EXPECT_EQ(io.reads, 1);
}

// A change made by another writer is seen, and a later write keeps it.
TEST_F(IniProfileTest, ChangeOnDiskIsReadBeforeTheNextWrite) {
  WriteWholeFile(Path(), "[S]\na=1\n");
  TIniProfile mine(Path(), io, false);
  EXPECT_EQ(mine.Get("S", "a"), "1");
  TIniProfile other(Path(), io, false);
  ASSERT_TRUE(other.Set("S", "b", "2"));
  // mine can see b only by rereading the file that other changed after mine's first read.
  EXPECT_EQ(mine.Get("S", "b"), "2");
  ASSERT_TRUE(mine.Set("S", "c", "3"));
  // c lands after b, so mine's write was built from the reread content and keeps other's line.
  EXPECT_EQ(ReadWholeFile(Path()), "[S]\na=1\nb=2\nc=3\n");
}

TEST_F(IniProfileTest, FailedWriteLeavesMemoryAsTheDiskHoldsIt) {
  WriteWholeFile(Path(), "[S]\na=1\n");
  TIniProfile profile(Path(), io, false);
  io.failWrites = true;
  EXPECT_FALSE(profile.Set("S", "a", "2"));
  EXPECT_FALSE(profile.Erase("S", "a"));
  EXPECT_FALSE(profile.EraseSection("S"));
  EXPECT_EQ(profile.Get("S", "a"), "1");
  EXPECT_EQ(ReadWholeFile(Path()), "[S]\na=1\n");
}

TEST_F(IniProfileTest, WritesOnlyWhatChanges) {
  TIniProfile profile(Path(), io, false);
  ASSERT_TRUE(profile.Set("S", "a", "1"));
  // Section and key differ from the first Set only in case, and the value is equal, so the single
  // write counted shows that lookups ignore case and that no write follows.
  ASSERT_TRUE(profile.Set("s", "A", "1"));      // the same value
  ASSERT_TRUE(profile.Erase("S", "missing"));   // already absent
  ASSERT_TRUE(profile.EraseSection("Missing"));
  EXPECT_EQ(io.writes, 1);
}

// A file that cannot be read is never replaced by what little the profile knows.
TEST_F(IniProfileTest, UnreadableFileIsNeverOverwritten) {
  // One byte over kIniMaxFileBytes, so the read is refused.
  std::string big(kIniMaxFileBytes + 1, ';');
  WriteWholeFile(Path(), big);
  TIniProfile profile(Path(), io, false);
  EXPECT_FALSE(profile.Refresh());
  EXPECT_FALSE(profile.Get("S", "k").has_value());
  EXPECT_FALSE(profile.Set("S", "k", "v"));
  EXPECT_EQ(io.writes, 0);
  // The unchanged size shows the oversized file was left in place.
  EXPECT_EQ(std::filesystem::file_size(Path()), big.size());

  // Once the file is sound again the profile works again.
  WriteWholeFile(Path(), "[S]\nk=old\n");
  // The same profile object is expected to reread the file, which is now within the limit, and
  // then write.
  EXPECT_TRUE(profile.Set("S", "k", "new"));
  EXPECT_EQ(ReadWholeFile(Path()), "[S]\nk=new\n");
}

TEST_F(IniProfileTest, FolderInPlaceOfTheFileIsUnusable) {
  std::filesystem::create_directory(Path());
  TIniProfile profile(Path(), io, false);
  EXPECT_FALSE(profile.Set("S", "k", "v"));
  EXPECT_TRUE(profile.SectionNames().empty());
}

}  // namespace
}  // namespace kvt
