/*
 * Tests WriteFileAtomically, which hands a callback a TKRVStream for the new contents and puts
 * them at the target only when both the callback and the stream report success. The cases cover a
 * new file, a replaced file that keeps its mode, failures that must leave the old file and no
 * temporary file, and rotating backups. They also cover clearing temporary files left by ended
 * processes, following symbolic links, and failing on folders, loops and unwritable places. The
 * file also checks the mode that new files get, and that FlushPathToDisk succeeds on a file and a
 * folder and fails on a missing path.
 */
#include "utils/atomic_file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/utils/linked_output.h"
#include "tests/utils/temp_folder.h"
#include "utils/stream.h"

namespace kvt {
namespace {

// Each test gets its own temporary folder, and target is song.kvt inside it.
class AtomicFileWrite : public testing::Test {
protected:
  // The names in the folder, so a test sees any temporary file left behind.
  std::vector<std::string> Names() const { return TTempFolder::ListNames(folder.Path()); }
  // Follows the contract the tests give every body: it returns true for success, here meaning the
  // stream recorded no error after the write.
  static bool WriteText(TKRVStream& file, const std::string& text) {
    file.Write(text.data(), static_cast<int>(text.size()));
    return !file.IsError();
  }

  TTempFolder folder;
  // This is declared after folder, so folder is built first and its path is ready when target is
  // made from it.
  std::string target = folder / "song.kvt";
};

TEST_F(AtomicFileWrite, WritesANewFile) {
  // The default-constructed backup settings leave only song.kvt in the folder, with no backup and
  // no temporary file.
  EXPECT_TRUE(WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "new"); }));
  EXPECT_EQ(TTempFolder::ReadFile(target), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"song.kvt"});
}

// The old file is set to 0640, a mode no new file gets in these tests, so a match after the save
// shows the mode was carried over to the new file.
TEST_F(AtomicFileWrite, ReplacesTheOldFileKeepingItsPermissions) {
  TTempFolder::WriteFile(target, "old contents");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  EXPECT_TRUE(WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "new"); }));
  EXPECT_EQ(TTempFolder::ReadFile(target), "new");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"song.kvt"});
}

// Each way a layer can fail leaves the old file as it was and no temporary file behind.
struct FailureCase {
  const char* name;
  bool (*body)(TKRVStream&);
};
// gtest calls this to print a case, so messages show its name and not raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileWriteFailure : public AtomicFileWrite,
                               public testing::WithParamInterface<FailureCase> {};

// Backups are turned on, yet only song.kvt is left, so a failed save makes no backup either.
TEST_P(AtomicFileWriteFailure, LeavesTheOldFileUntouched) {
  TTempFolder::WriteFile(target, "old contents");
  TSaveBackups backups;
  backups.enabled = true;
  backups.keep = 2;
  EXPECT_FALSE(WriteFileAtomically(target, backups, GetParam().body));
  EXPECT_EQ(TTempFolder::ReadFile(target), "old contents");
  EXPECT_EQ(Names(), std::vector<std::string>{"song.kvt"});
}

INSTANTIATE_TEST_SUITE_P(
    Layers, AtomicFileWriteFailure,
    testing::Values(
        // The body's own writer (a compressor whose End failed) reports failure.
        FailureCase{"BodyFails",
                    [](TKRVStream& f) {
                      // Half the text reaches the stream before the body reports failure.
                      f.Write("half", 4);
                      return false;
                    }},
        // The body says it succeeded, but the file recorded a fault: its close reports it.
        FailureCase{"FileFaultShowsAtClose",
                    [](TKRVStream& f) {
                      f.Write("half", 4);
                      // The body claims success, so WriteFileAtomically must check the stream's
                      // own fault state to catch this.
                      f.SetFailed();
                      return true;
                    }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A save killed midway (or stopped by a file-size limit) leaves its temporary file; the next
// save into the same folder removes it, whichever target it was for, unless the process that
// made it still runs. Files that only look alike stay.
TEST_F(AtomicFileWrite, RemovesTemporaryFilesOfKilledSavesInTheFolder) {
  // The child exits at once and is reaped, so its pid belongs to a process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  // The parent of the test process is alive while the test runs, so its pid marks saves that must
  // be kept.
  const std::string running = std::to_string(::getppid());
  // The removed names below follow one pattern, for example ".song.kvt.<pid>-3-12345678.tmp": a
  // leading dot, the target name, a dot, the pid, a dash, a number, a dash, eight hex digits and
  // ".tmp". Each name in this list breaks exactly one part of that pattern, or names a live pid.
  const std::vector<std::string> kept = {
      ".song.kvt." + running + "-0-0badf00d.tmp",  // a save still running elsewhere
      ".other.kvt." + running + "-1-0badf00d.tmp",
      ".song.kvt.notes.tmp",  // the user's own files
      ".song.kvt." + dead + "-0-0badf00d.tmp.keep",
      "song.kvt." + dead + "-0-0badf00d.tmp",  // not hidden
      ".." + dead + "-0-0badf00d.tmp",         // no target name
      ".song.kvt." + dead + "-0-0badf00.tmp",  // seven hex digits
  };
  for (const std::string& name : kept) TTempFolder::WriteFile(folder / name, "x");
  // These four all match the pattern with the ended pid: a partly written file, an empty one, one
  // for another target, and one whose target name holds dots. All four must go.
  TTempFolder::WriteFile(folder / (".song.kvt." + dead + "-3-12345678.tmp"), "half a score");
  TTempFolder::WriteFile(folder / (".song.kvt." + dead + "-4-9abcdef0.tmp"), "");
  TTempFolder::WriteFile(folder / (".other.kvt." + dead + "-0-0badf00d.tmp"), "another's");
  TTempFolder::WriteFile(folder / (".a.b.c." + dead + "-7-00000000.tmp"), "dotted name");

  EXPECT_TRUE(WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "new"); }));
  std::vector<std::string> expected = kept;
  expected.push_back("song.kvt");
  // Both lists are sorted because the folder listing gives no fixed order.
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
}

// With keep at 3, the second save moves "first" to song.kvt.bak. The third save shifts it on to
// song.q1.kvt.bak and puts "second" in song.kvt.bak.
TEST_F(AtomicFileWrite, RotatesBackupsBeforeReplacing) {
  TTempFolder::WriteFile(target, "first");
  TSaveBackups backups;
  backups.enabled = true;
  backups.keep = 3;
  ASSERT_TRUE(
      WriteFileAtomically(target, backups, [](TKRVStream& f) { return WriteText(f, "second"); }));
  ASSERT_TRUE(
      WriteFileAtomically(target, backups, [](TKRVStream& f) { return WriteText(f, "third"); }));
  EXPECT_EQ(TTempFolder::ReadFile(target), "third");
  EXPECT_EQ(TTempFolder::ReadFile(folder / "song.kvt.bak"), "second");
  EXPECT_EQ(TTempFolder::ReadFile(folder / "song.q1.kvt.bak"), "first");
}

// A non-empty folder named like the target makes the save fail, and the folder and its contents
// stay as they were.
TEST_F(AtomicFileWrite, AFolderInTheWayIsNotReplaced) {
  ASSERT_TRUE(std::filesystem::create_directory(target));
  TTempFolder::WriteFile(target + "/inside", "kept");
  EXPECT_FALSE(WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "new"); }));
  EXPECT_EQ(TTempFolder::ReadFile(target + "/inside"), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"song.kvt"});
}

// The save does not create missing parent folders; it fails.
TEST_F(AtomicFileWrite, AMissingFolderFails) {
  EXPECT_FALSE(WriteFileAtomically(folder / "none/song.kvt", {},
                              [](TKRVStream& f) { return WriteText(f, "new"); }));
}

// Flushing works on both a file and a folder and reports false for a path that does not exist.
TEST_F(AtomicFileWrite, FlushesFilesAndFolders) {
  TTempFolder::WriteFile(target, "x");
  EXPECT_TRUE(FlushPathToDisk(target));
  EXPECT_TRUE(FlushPathToDisk(folder.Path()));
  EXPECT_FALSE(FlushPathToDisk(folder / "missing"));
}

// With umask 022, the default mode gives 0644 and kPrivateFileMode gives 0600. The old mask is put
// back before any ASSERT, so an early return cannot leave it changed for later tests.
TEST_F(AtomicFileWrite, ANewFileGetsTheRequestedModeLessTheMask) {
  const mode_t mask = ::umask(022);
  const bool shared =
      WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "a"); });
  const bool owned = WriteFileAtomically(folder / "private.ini", {},
                                         [](TKRVStream& f) { return WriteText(f, "b"); },
                                         kPrivateFileMode);
  ::umask(mask);
  ASSERT_TRUE(shared && owned);
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  ASSERT_EQ(::stat((folder / "private.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// TLinkedOutput sets up the links; the check is that the real file gets the text while each link
// stays a link.
TEST_F(AtomicFileWrite, AChainOfRelativeLinksIsFollowedAndStays) {
  TLinkedOutput output(folder, "song.kvt");
  ASSERT_TRUE(WriteFileAtomically(output.LinkPath(), {},
                                  [](TKRVStream& f) { return WriteText(f, "new"); }));
  output.ExpectWrittenThroughLinks();
  EXPECT_EQ(output.RealContents(), "new");
}

// A link to a file that does not exist yet makes that file under the link's name, and the link
// stays in place.
TEST_F(AtomicFileWrite, ALinkToNoFileMakesTheFileItNames) {
  std::filesystem::create_symlink("made.kvt", target);
  ASSERT_TRUE(WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "new"); }));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(target)));
  EXPECT_EQ(TTempFolder::ReadFile(folder / "made.kvt"), "new");
}

// Two links that point at each other make the save fail, and no new file or temporary file
// appears.
TEST_F(AtomicFileWrite, ALoopOfLinksFails) {
  std::filesystem::create_symlink("other.kvt", target);
  std::filesystem::create_symlink("song.kvt", folder / "other.kvt");
  EXPECT_FALSE(WriteFileAtomically(target, {}, [](TKRVStream& f) { return WriteText(f, "new"); }));
  EXPECT_EQ(Names(), (std::vector<std::string>{"other.kvt", "song.kvt"}));
}

// The backup goes into real/ beside the file the link resolves to, not beside the link.
TEST_F(AtomicFileWrite, BackupsOfALinkedFileLieBesideTheRealFile) {
  TLinkedOutput output(folder, "song.kvt");
  TSaveBackups backups;
  backups.enabled = true;
  ASSERT_TRUE(WriteFileAtomically(output.LinkPath(), backups,
                                  [](TKRVStream& f) { return WriteText(f, "new"); }));
  EXPECT_EQ(output.RealContents(), "new");
  EXPECT_EQ(TTempFolder::ReadFile(folder / "real/song.kvt.bak"), TLinkedOutput::kOldContents);
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(output.LinkPath())));
}

// What a write in a folder that the writer may not change gives: 0 written, 1 failed, 2 the
// test could not run. Root is not bound by folder permissions, so as root the write runs in a
// child process that has become the user "nobody".
int WriteAsUnprivileged(const std::string& path) {
  // The body passes the stream's error state back as the result.
  auto write = [&path] {
    return WriteFileAtomically(path, {}, [](TKRVStream& f) {
      f.Write("new", 3);
      return !f.IsError();
    });
  };
  // A non-root user is already bound by folder permissions, so the write runs in this process.
  if (::geteuid() != 0) return write() ? 0 : 1;
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group is dropped before the user, because once the user is no longer root setgid would
    // be refused. _exit ends the child without running the test framework's exit handlers.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(write() ? 0 : 1);
  }
  int status = 0;
  // A child that did not exit normally counts as "could not run", as does a failed wait.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}

// The file is 0666 but its folder is 0555, so the file could be changed in place. The fix here is
// that saving must go through a new file in the folder, and that fails. The folder's mode is
// restored before any check or skip so the temporary folder can still be removed.
TEST_F(AtomicFileWrite, AnUnwritableFolderFailsAndKeepsTheOldFile) {
  // Others may pass through the test's folder, but not change the one inside.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  const std::string locked = folder / "locked";
  ASSERT_TRUE(std::filesystem::create_directory(locked));
  const std::string path = locked + "/song.kvt";
  TTempFolder::WriteFile(path, "old contents");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const int result = WriteAsUnprivileged(path);
  ::chmod(locked.c_str(), 0755);
  if (result == 2) GTEST_SKIP() << "cannot write as another user here";
  EXPECT_EQ(result, 1);
  EXPECT_EQ(TTempFolder::ReadFile(path), "old contents");
  EXPECT_EQ(TTempFolder::ListNames(locked), std::vector<std::string>{"song.kvt"});
}

}  // namespace
}  // namespace kvt
