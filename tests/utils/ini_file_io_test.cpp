/*
 * Tests TPosixIniFileIo: WriteAtomic replaces a settings file as a whole, Read loads a file up to
 * a size limit, and Stamp tells one file from another. TFailingIo overrides the WriteContent step
 * to stand in for a full disk or an I/O fault. It fails either at the write or later when the
 * stream is flushed, and the tests check that neither case harms the old file or leaves a
 * temporary file behind. The other tests cover making folders, a folder in the way, a read-only
 * folder, file modes and links.
 */
#include "utils/ini_file_io.h"

#include "tests/utils/ini_test_env.h"
#include "tests/utils/linked_output.h"
#include "utils/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace kvt {
namespace {

using test::CountEntries;
using test::ReadWholeFile;
using test::WriteWholeFile;

// The real writer with one step made to fail, as a full disk or an I/O error would.
class TFailingIo : public TPosixIniFileIo {
public:
  // kNone writes normally; kWrite fails during the write; kFlush lets the write seem to succeed
  // and marks the stream faulty.
  enum TStep { kNone, kWrite, kFlush };
  explicit TFailingIo(TStep step) : step(step) {}

protected:
  // WriteAtomic calls this to fill the temporary file, so overriding it reaches the real file
  // steps around it.
  bool WriteContent(TKRVStream& file, std::string_view content) override {
    if (step == kNone) return TPosixIniFileIo::WriteContent(file, content);
    // Half the text reaches the temporary file before the failure.
    TPosixIniFileIo::WriteContent(file, content.substr(0, content.size() / 2));
    if (step == kWrite) return false;
    // The write seemed to succeed; the fault shows only when the file is flushed.
    file.SetFailed();
    return true;
  }

private:
  TStep step;
};

class IniFileIoTest : public ::testing::Test {
protected:
  TTempFolder folder;
  TPosixIniFileIo io;
};

TEST_F(IniFileIoTest, WriteMakesFoldersAndReplacesTheFile) {
  std::string path = folder / "a/b/settings.ini";
  // Without createFolder the missing a/b makes the write fail. With it both folders are made.
  // After two writes a/b holds a single entry, so no temporary file is left.
  EXPECT_FALSE(io.WriteAtomic(path, "[S]\nk=1\n", /*createFolder=*/false));
  ASSERT_TRUE(io.WriteAtomic(path, "[S]\nk=1\n", /*createFolder=*/true));
  EXPECT_EQ(ReadWholeFile(path), "[S]\nk=1\n");
  ASSERT_TRUE(io.WriteAtomic(path, "[S]\nk=2\n", true));
  EXPECT_EQ(ReadWholeFile(path), "[S]\nk=2\n");
  EXPECT_EQ(CountEntries(folder / "a/b"), 1);
}

TEST_F(IniFileIoTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // Each step starts from the same old file and must end with it unchanged as the only entry in
  // the folder.
  for (TFailingIo::TStep step : {TFailingIo::kWrite, TFailingIo::kFlush}) {
    std::string path = folder / "settings.ini";
    WriteWholeFile(path, "[S]\nold=1\n");
    TFailingIo failing(step);
    EXPECT_FALSE(failing.WriteAtomic(path, "[S]\nnew=2\nmore=3\n", true)) << step;
    EXPECT_EQ(ReadWholeFile(path), "[S]\nold=1\n") << step;
    EXPECT_EQ(CountEntries(folder.Path()), 1) << step;
  }
}

TEST_F(IniFileIoTest, FailedRenameLeavesNoTemporaryFile) {
  std::string path = folder / "is-a-folder";
  std::filesystem::create_directory(path);
  std::filesystem::create_directory(path + "/inner");  // a non-empty folder cannot be replaced
  // createFolder is false because the parent already exists; the failure comes from the rename,
  // and the folder count shows the temporary file was removed.
  EXPECT_FALSE(io.WriteAtomic(path, "x", false));
  EXPECT_EQ(CountEntries(folder.Path()), 1);
}

TEST_F(IniFileIoTest, WriteIntoAReadOnlyFolderFailsCleanly) {
  // Root is not bound by folder permissions, so the write would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::string path = folder / "ro/settings.ini";
  WriteWholeFile(path, "old");
  ::chmod((folder / "ro").c_str(), 0500);
  EXPECT_FALSE(io.WriteAtomic(path, "new", false));
  EXPECT_EQ(ReadWholeFile(path), "old");
}

// A replaced file keeps its 0644 mode, while a file made fresh gets 0600.
TEST_F(IniFileIoTest, ReplacedFileKeepsItsModeAndNewFileIsPrivate) {
  std::string path = folder / "shared.ini";
  WriteWholeFile(path, "old");
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(io.WriteAtomic(path, "new", false));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  std::string fresh = folder / "fresh.ini";
  ASSERT_TRUE(io.WriteAtomic(fresh, "new", false));
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The link holds an absolute path; after the write it is still a link and the file it points to
// has the new text.
TEST_F(IniFileIoTest, LinkedFileIsReplacedThroughTheLink) {
  std::string real = folder / "real.ini";
  std::string link = folder / "link.ini";
  WriteWholeFile(real, "old");
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(io.WriteAtomic(link, "new", false));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(real), "new");
}

TEST_F(IniFileIoTest, AChainOfRelativeLinksIsFollowed) {
  TLinkedOutput output(folder, "settings.ini");
  ASSERT_TRUE(io.WriteAtomic(output.LinkPath(), "[S]\nk=1\n", true));
  output.ExpectWrittenThroughLinks();
  EXPECT_EQ(output.RealContents(), "[S]\nk=1\n");
}

// A missing file gives kMissing and empties content, here from "left over" to "". A folder gives
// kFailed. The limit is inclusive: 101 bytes fail with a limit of 100 and are read with a limit of
// 101.
TEST_F(IniFileIoTest, ReadTellsMissingFromUnreadable) {
  std::string content = "left over";
  EXPECT_EQ(io.Read(folder / "none.ini", 100, content), TIniReadResult::kMissing);
  EXPECT_EQ(content, "");
  EXPECT_EQ(io.Read(folder.Path(), 100, content), TIniReadResult::kFailed);  // a folder
  WriteWholeFile(folder / "big.ini", std::string(101, 'x'));
  EXPECT_EQ(io.Read(folder / "big.ini", 100, content), TIniReadResult::kFailed);
  EXPECT_EQ(io.Read(folder / "big.ini", 101, content), TIniReadResult::kRead);
  EXPECT_EQ(content.size(), 101u);
}

// The same text is written twice, yet the stamps differ, so a stamp tells replaced files apart and
// not just their contents.
TEST_F(IniFileIoTest, StampChangesWithEveryReplacement) {
  std::string path = folder / "s.ini";
  EXPECT_FALSE(io.Stamp(path).exists);
  ASSERT_TRUE(io.WriteAtomic(path, "same", false));
  TIniFileStamp first = io.Stamp(path);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(io.Stamp(path), first);
  ASSERT_TRUE(io.WriteAtomic(path, "same", false));
  EXPECT_NE(io.Stamp(path), first);  // a new file, though the text is the same
}

}  // namespace
}  // namespace kvt
