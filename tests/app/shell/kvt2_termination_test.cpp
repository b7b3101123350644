// The real program under SIGTERM (a logout, a session manager, kill), headless: it ends as a
// closed session, with status 0, its settings and recent files written and every modified
// score's autosave left for the recovery at the next start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "notation/files/binary/binary_score_file.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/utils/process_runner.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// True when another process holds the lock of the autosave file (a window claimed it).
bool AutosaveLockHeld(const fs::path& lockPath) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// The first file named `name` under `folder`; empty when there is none.
fs::path FindFile(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.path().filename() == name) return entry.path();
  }
  return {};
}

class Kvt2TerminationTest : public ::testing::Test {
protected:
  void SetUp() override {
    home = fs::path(test::ShellTestFolder()) / "termination";
    for (const char* sub : {"config", "runtime", "state/kvt2"}) {
      fs::create_directories(home / sub);
      fs::permissions(home / sub, fs::perms::owner_all);
    }
    fs::permissions(home / "state", fs::perms::owner_all);
  }

  void TearDown() override {
    std::error_code error;
    fs::remove_all(home, error);
  }

  // Starts kvt2 on `arguments` offscreen in the private home, its output and errors in
  // kvt2.log there; its pid, or -1.
  pid_t Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {KVT2_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::SpawnProcess(
        argv,
        {"QT_QPA_PLATFORM=offscreen", "DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + home.string(),
         "XDG_CONFIG_HOME=" + (home / "config").string(),
         "XDG_STATE_HOME=" + (home / "state").string(),
         "XDG_RUNTIME_DIR=" + (home / "runtime").string(), "LC_ALL=C.UTF-8"},
        "/dev/null", (home / "kvt2.log").string(), "");
  }

  // Waits for the child for at most `seconds`; its wait status, or -1 after it had to be
  // killed.
  static int WaitFor(pid_t pid, int seconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < giveUp) {
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) return status;
      if (done < 0 && errno != EINTR) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }

  fs::path home;
};

TEST_F(Kvt2TerminationTest, SigtermEndsAsAClosedSessionAndKeepsTheAutosaveForRecovery) {
  const fs::path example = fs::path(KVT_EXAMPLES_DIR) / "example.kvt";
  const fs::path song = home / "song.kvt";
  fs::copy_file(example, song);
  // A session that ended earlier left an autosave: the program recovers it into a window that
  // counts as modified, and holds its lock while it runs.
  const fs::path autosave = home / "state/kvt2/kvt000.asv";
  fs::copy_file(example, autosave);
  fs::permissions(autosave, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path lock = home / "state/kvt2/kvt000.asv.lock";

  const pid_t pid = Start({song.string()});
  ASSERT_GT(pid, 0);
  bool claimed = false;
  for (int i = 0; i < 600 && !claimed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    claimed = AutosaveLockHeld(lock);
  }
  if (!claimed) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the autosave was not recovered\n"
           << test::ReadWholeFile((home / "kvt2.log").string());
  }
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  const int status = WaitFor(pid, 30);

  ASSERT_NE(status, -1) << "kvt2 did not end after SIGTERM";
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << test::ReadWholeFile((home / "kvt2.log").string());
  // The recovered score's autosave stays, a whole score and free, for the next start.
  TScoreFileHeader header;
  EXPECT_NE(ReadScoreFromFile(autosave.c_str(), header, TServices()).score, nullptr);
  EXPECT_FALSE(AutosaveLockHeld(lock));
  // The unmodified score left no autosave of its own.
  int autosaves = 0;
  for (const auto& entry : fs::directory_iterator(home / "state/kvt2"))
    autosaves += entry.path().extension() == ".asv";
  EXPECT_EQ(autosaves, 1);
  // The settings and the recent files were written.
  const fs::path settings = FindFile(home / "config", "Tarlowmede Razadove 2.ini");
  ASSERT_FALSE(settings.empty());
  EXPECT_NE(test::ReadWholeFile(settings.string()).find("2.75"), std::string::npos);
  const fs::path recent = FindFile(home / "config", "FileMRU.dat");
  ASSERT_FALSE(recent.empty());
  EXPECT_NE(test::ReadWholeFile(recent.string()).find(song.string()), std::string::npos);
}

}  // namespace
}  // namespace kvt
