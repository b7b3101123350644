// The autosave folder and its claimed files: a private folder, exclusive 0600 files, no link
// followed, files held by a running window never listed for recovery, and every name taken
// reported.

#include "platform/autosave_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh mkdtemp directory as root, and folder names a nested path under it that
// does not exist yet, so the store itself must create the missing levels; TearDown deletes the
// whole tree, links and claimed files included.
class AutosaveStoreTest : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array; on failure
    // it returns null and the ASSERT ends SetUp before root is set.
    char pattern[] = "/tmp/kvt_autosave_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    folder = root + "/state/kvt2";
  }
  void TearDown() override { fs::remove_all(root); }

  // lstat reports a link's own mode rather than its target's, and the 07777 mask drops the
  // file-type bits, so a private directory compares equal to plain 0700u.
  static unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // For example, n = 7 gives folder + "/kvt007.asv"; the 16-byte buffer holds the 11 characters of
  // a three-digit name plus its terminator.
  std::string Named(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "/kvt%03d.asv", n);
    return folder + name;
  }

  std::string root;
  std::string folder;
};

// The real XDG_STATE_HOME and HOME are copied into strings first, because setenv may invalidate
// the pointers getenv returned; they are put back afterwards so later tests see the process
// environment unchanged.
TEST_F(AutosaveStoreTest, DefaultFolderFollowsXdgStateHome) {
  const char* oldState = std::getenv("XDG_STATE_HOME");
  const std::string savedState = oldState ? oldState : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  struct Case {
    const char* state;  // null: unset
    const char* home;
    const char* expected;
  };
  // An absolute state directory gets kvt2 appended; an unset or relative one falls back to
  // HOME/.local/state/kvt2; a relative HOME with no usable state directory yields an empty path.
  const Case cases[] = {
      {"/x/state", "/home/u", "/x/state/kvt2"},
      {nullptr, "/home/u", "/home/u/.local/state/kvt2"},
      {"relative/state", "/home/u", "/home/u/.local/state/kvt2"},  // not absolute: ignored
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases) {
    if (c.state)
      setenv("XDG_STATE_HOME", c.state, 1);
    else
      unsetenv("XDG_STATE_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(DefaultAutosaveFolder(), c.expected) << (c.state ? c.state : "(unset)");
  }
  if (oldState)
    setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(AutosaveStoreTest, FolderIsMadePrivateAndLinksAreRefused) {
  TAutosaveStore store(folder);
  ASSERT_TRUE(store.PrepareFolder());
  EXPECT_EQ(ModeOf(folder), 0700u);

  // Loosening the mode and preparing again shows that an existing folder is tightened back to
  // 0700, not only a newly made one.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_TRUE(store.PrepareFolder());
  EXPECT_EQ(ModeOf(folder), 0700u);

  // A link in the folder's place (someone else's folder, say) is never used.
  const std::string elsewhere = root + "/elsewhere";
  fs::create_directory(elsewhere);
  const std::string linked = root + "/linked";
  fs::create_directory_symlink(elsewhere, linked);
  TAutosaveStore linkedStore(linked);
  EXPECT_FALSE(linkedStore.PrepareFolder());
  TAutosaveClaim claim;
  EXPECT_EQ(linkedStore.ClaimNewFile(claim), TAutosaveResult::kFolderFailed);
  // The target directory staying empty shows that neither call created anything through the link.
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(AutosaveStoreTest, ClaimsAreExclusivePrivateAndInOrder) {
  TAutosaveStore store(folder);
  TAutosaveClaim first, second;
  ASSERT_EQ(store.ClaimNewFile(first), TAutosaveResult::kOk);
  ASSERT_EQ(store.ClaimNewFile(second), TAutosaveResult::kOk);
  EXPECT_EQ(first.Path(), Named(0));
  EXPECT_EQ(second.Path(), Named(1));
  EXPECT_EQ(ModeOf(first.Path()), 0600u);

  // A file left by an ended session is recoverable, not reused: the next claim skips it.
  second.Release();
  TAutosaveClaim third;
  ASSERT_EQ(store.ClaimNewFile(third), TAutosaveResult::kOk);
  EXPECT_EQ(third.Path(), Named(2));

  // Remove deletes both the file and its .lock companion, which frees name 0; the later claim then
  // takes it again, the lowest free name.
  first.Remove();
  EXPECT_FALSE(fs::exists(Named(0)));
  EXPECT_FALSE(fs::exists(Named(0) + ".lock"));
  TAutosaveClaim again;
  ASSERT_EQ(store.ClaimNewFile(again), TAutosaveResult::kOk);
  EXPECT_EQ(again.Path(), Named(0));
}

TEST_F(AutosaveStoreTest, LinksInTheFolderAreNeverFollowed) {
  TAutosaveStore store(folder);
  ASSERT_TRUE(store.PrepareFolder());
  const std::string victim = root + "/victim.txt";
  WriteText(victim, "keep me");
  // The link sits on the first name; the claim skips to name 1, recovery ignores it, ClaimExisting
  // refuses it, and the target's text is untouched.
  fs::create_symlink(victim, Named(0));

  TAutosaveClaim claim;
  ASSERT_EQ(store.ClaimNewFile(claim), TAutosaveResult::kOk);
  EXPECT_EQ(claim.Path(), Named(1));
  EXPECT_TRUE(store.ClaimRecoverableFiles().empty());  // the link is not a recoverable file
  TAutosaveClaim linked;
  EXPECT_FALSE(store.ClaimExisting(Named(0), linked));
  EXPECT_EQ(ReadText(victim), "keep me");
}

TEST_F(AutosaveStoreTest, RecoverySkipsFilesARunningWindowHolds) {
  TAutosaveStore store(folder);
  TAutosaveClaim held, crashed, empty;
  ASSERT_EQ(store.ClaimNewFile(held), TAutosaveResult::kOk);
  ASSERT_EQ(store.ClaimNewFile(crashed), TAutosaveResult::kOk);
  ASSERT_EQ(store.ClaimNewFile(empty), TAutosaveResult::kOk);
  WriteText(held.Path(), "score 0");
  WriteText(crashed.Path(), "score 1");
  const std::string crashedPath = crashed.Path();
  const std::string emptyPath = empty.Path();
  crashed.Release();  // as a process that ended: the lock goes, the file stays
  empty.Release();    // ended before its first autosave

  // Another instance (a separate process, so a separate lock owner) lists what it may recover.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // The child only lists and writes the paths to the pipe; _exit leaves without running the test
  // framework's exit handlers in the copied process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string listed;
    for (const TAutosaveClaim& c : TAutosaveStore(folder).ClaimRecoverableFiles())
      listed += c.Path() + "\n";
    (void)!::write(pipeFds[1], listed.data(), listed.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string listed;
  char buffer[512];
  // The parent closed its write end, so read returns 0 once the child exits, ending the loop;
  // output is gathered in 512-byte pieces.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) listed.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);

  // Only the released file with content is listed: the parent still holds held's lock, and the
  // released empty one is deleted instead of offered.
  EXPECT_EQ(listed, crashedPath + "\n");
  EXPECT_FALSE(fs::exists(emptyPath));  // nothing to recover in it
  EXPECT_EQ(ReadText(held.Path()), "score 0");
}

// An autosave cut off by a crash leaves its temporary file in the folder; the next start
// removes it, and keeps the one a running instance is still writing.
TEST_F(AutosaveStoreTest, AStartRemovesTemporaryFilesOfEndedAutosaves) {
  TAutosaveStore store(folder);
  TAutosaveClaim crashed;
  ASSERT_EQ(store.ClaimNewFile(crashed), TAutosaveResult::kOk);
  WriteText(crashed.Path(), "score");
  crashed.Release();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The stale file carries the pid of a child already exited and reaped, while the live one
  // carries the pid of this test's parent, a process still running.
  const std::string stale = folder + "/.kvt000.asv." + std::to_string(child) + "-0-0badf00d.tmp";
  const std::string live =
      folder + "/.kvt001.asv." + std::to_string(::getppid()) + "-0-0badf00d.tmp";
  WriteText(stale, "half an autosave");
  WriteText(live, "being written");
  // The one recoverable file is crashed; the same scan deletes the stale temporary and leaves the
  // live one.
  ASSERT_EQ(store.ClaimRecoverableFiles().size(), 1u);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

TEST_F(AutosaveStoreTest, EveryNameTakenIsReported) {
  TAutosaveStore store(folder);
  ASSERT_TRUE(store.PrepareFolder());
  for (int n = 0; n < kAutosaveNameCount; ++n) WriteText(Named(n), "x");
  TAutosaveClaim claim;
  EXPECT_EQ(store.ClaimNewFile(claim), TAutosaveResult::kAllNamesTaken);
  EXPECT_FALSE(claim.IsHeld());

  // Freeing one name, 999, is enough: the next claim takes exactly that name.
  fs::remove(Named(999));
  ASSERT_EQ(store.ClaimNewFile(claim), TAutosaveResult::kOk);
  EXPECT_EQ(claim.Path(), Named(999));
}

TEST_F(AutosaveStoreTest, ClaimExistingStaysInsideTheFolder) {
  TAutosaveStore store(folder);
  ASSERT_TRUE(store.PrepareFolder());
  const std::string outside = root + "/kvt000.asv";
  WriteText(outside, "x");
  TAutosaveClaim claim;
  EXPECT_FALSE(store.ClaimExisting(outside, claim));
  // A path that reaches outside through .. is refused like a plain outside path, even though its
  // base name matches a valid autosave name.
  EXPECT_FALSE(store.ClaimExisting(folder + "/../kvt000.asv", claim));
  WriteText(Named(5), "x");
  EXPECT_TRUE(store.ClaimExisting(Named(5), claim));
  TAutosaveClaim second;
  EXPECT_FALSE(store.ClaimExisting(Named(5), second));  // held by the first claim
}

}  // namespace
}  // namespace kvt
