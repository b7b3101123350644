#pragma once
// Test helper: a private Xvfb server and xdotool driving it, for the few tests that run a
// program under a real display. Xvfb picks a free display itself (-displayfd), so parallel
// runs never share one. The server never resets: by default it resets when its last client
// leaves and closes every connection then, also one still being set up, so a program starting
// while a short xdotool call ends would fail to connect. The server stops when the object goes.
//
// IsAvailable() is false when Xvfb or xdotool is not on PATH (the caller skips); Start()
// answers false when the server did not come up. Given a framebuffer folder, the server keeps
// its screen there as the XWD file FramebufferFile(), updated as it draws.
//
// Every wait here is bounded: a window that never shows ends the wait, and the caller fails
// with its message.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/utils/bounded_wait.h"
#include "tests/utils/process_runner.h"

namespace kvt::test {

class TVirtualDisplay {
public:
  TVirtualDisplay() = default;
  explicit TVirtualDisplay(std::string framebufferFolder)
      : framebufferFolder(std::move(framebufferFolder)) {}
  TVirtualDisplay(const TVirtualDisplay&) = delete;
  TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;
  ~TVirtualDisplay() {
    if (server == 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }

  // Whether Xvfb, xdotool and the `others` (say a window manager) are on PATH. Every display
  // test asks this first and skips without them, as a developer's machine may lack them. When
  // KVT_REQUIRE_DISPLAY_TOOLS is 1 (the test command sets it) a missing tool also fails the
  // calling test, so a CI run that never opened a window cannot pass.
  static bool IsAvailable(const std::vector<std::string>& others = {}) {
    std::string missing;
    for (const std::string& tool : {std::string("Xvfb"), std::string("xdotool")})
      if (FindTool(tool).empty()) missing += " " + tool;
    for (const std::string& tool : others)
      if (FindTool(tool).empty()) missing += " " + tool;
    if (missing.empty()) return true;
    const char* required = std::getenv("KVT_REQUIRE_DISPLAY_TOOLS");
    // A fatal failure: asked in SetUp, it also keeps the test's body from running without a
    // display (a skip after a failure would not).
    if (required != nullptr && std::string(required) == "1")
      [&] {
        FAIL() << "missing on PATH:" << missing
               << "; KVT_REQUIRE_DISPLAY_TOOLS=1 makes that a failure";
      }();
    return false;
  }

  // The executable `name` in the first PATH folder that holds one; empty when none does.
  static std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t at = 0;
    while (at <= folders.size()) {
      size_t end = folders.find(':', at);
      if (end == std::string::npos) end = folders.size();
      const std::string folder = folders.substr(at, end - at);
      const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      at = end + 1;
    }
    return {};
  }

  // Starts the server and waits until it answers.
  bool Start() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    std::vector<std::string> args = {FindTool("Xvfb"), "-displayfd", "3",   "-screen", "0",
                                     "800x600x24",     "-nolisten",  "tcp", "-noreset"};
    if (!framebufferFolder.empty()) {
      args.push_back("-fbdir");
      args.push_back(framebufferFolder);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The read end first: when it is fd 3 itself, closing it after the dup2 would close the
    // display-number fd again.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    const int spawned = posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) server = 0;
    std::string number;
    char c;
    while (spawned == 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (server == 0 || number.empty()) return false;
    display = ":" + number;
    for (int i = 0; i < 100; ++i) {
      if (Xdotool({"getdisplaygeometry"}).exitCode == 0) return true;
      Pause();
    }
    return false;
  }

  // "DISPLAY=:N", for the environment of a program run on this display.
  std::string DisplaySetting() const { return "DISPLAY=" + display; }

  TProcessResult Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), FindTool("xdotool"));
    return RunProcess(args, {DisplaySetting()});
  }

  // The first shown window whose name matches the pattern, waiting for one to appear; empty
  // when none does. Only mapped windows count: a program may also hold an unmapped 1x1 window
  // of the same name, and which of the two came first varied from run to run.
  std::string WaitForWindow(const std::string& namePattern, int tries = 100) const {
    for (int i = 0; i < tries; ++i) {
      const TProcessResult found = Xdotool({"search", "--onlyvisible", "--name", namePattern});
      if (found.exitCode == 0 && !found.out.empty())
        return found.out.substr(0, found.out.find('\n'));
      Pause();
    }
    return {};
  }

  // A window's place on the screen and its size.
  struct TWindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // As xdotool reports it; none when the window is gone or the report cannot be read.
  std::optional<TWindowGeometry> WindowGeometry(const std::string& window) const {
    const TProcessResult report = Xdotool({"getwindowgeometry", window});
    const size_t position = report.out.find("Position: ");
    const size_t size = report.out.find("Geometry: ");
    if (report.exitCode != 0 || position == std::string::npos || size == std::string::npos)
      return std::nullopt;
    TWindowGeometry geometry;
    char comma = 0, by = 0;
    std::istringstream place(report.out.substr(position + 10));
    std::istringstream extent(report.out.substr(size + 10));
    if (!(place >> geometry.x >> comma >> geometry.y) || comma != ',' ||
        !(extent >> geometry.width >> by >> geometry.height) || by != 'x')
      return std::nullopt;
    return geometry;
  }

  // How long a wait for the display's state lasts at most: a menu took seconds to show on a
  // machine loaded many times over, and a wait that ends sooner only makes the test retry.
  static constexpr std::chrono::milliseconds kStateWait{20000};

  // The ids of the shown windows (menus too: an open menu is a window of its own).
  std::vector<std::string> ShownWindows() const {
    const TProcessResult found = Xdotool({"search", "--onlyvisible", "--name", ""});
    std::vector<std::string> ids;
    size_t at = 0;
    while (at < found.out.size()) {
      size_t end = found.out.find('\n', at);
      if (end == std::string::npos) end = found.out.size();
      if (end > at) ids.push_back(found.out.substr(at, end - at));
      at = end + 1;
    }
    return ids;
  }

  // A shown window that is not among `before` (a menu or a dialog that opened), waiting up to
  // `limit` for one; empty when none shows.
  std::string WaitForNewWindow(const std::vector<std::string>& before,
                               std::chrono::milliseconds limit = kStateWait) const {
    std::string shown;
    WaitUntil(
        [&] {
          for (const std::string& id : ShownWindows()) {
            bool known = false;
            for (const std::string& old : before) known |= old == id;
            if (!known) shown = id;
          }
          return !shown.empty();
        },
        limit, kPoll);
    return shown;
  }

  // Waits until `window` has the keyboard focus; false when it has not got it within `limit`.
  bool WaitForFocus(const std::string& window, std::chrono::milliseconds limit = kStateWait) const {
    return WaitUntil(
        [&] {
          const TProcessResult focus = Xdotool({"getwindowfocus"});
          return focus.exitCode == 0 && focus.out.substr(0, focus.out.find('\n')) == window;
        },
        limit, kPoll);
  }

  // Waits until no shown window's name matches the pattern; false when one still does after
  // `limit`.
  bool WaitForNoWindow(const std::string& namePattern,
                       std::chrono::milliseconds limit = kStateWait) const {
    return WaitUntil(
        [&] {
          const TProcessResult found = Xdotool({"search", "--onlyvisible", "--name", namePattern});
          return found.exitCode != 0 || found.out.empty();
        },
        limit, kPoll);
  }

  // The screen image of a server started with a framebuffer folder.
  std::string FramebufferFile() const { return framebufferFolder + "/Xvfb_screen0"; }

  static void Pause() { std::this_thread::sleep_for(kPoll); }

private:
  static constexpr std::chrono::milliseconds kPoll{50};

  std::string framebufferFolder;
  std::string display;
  pid_t server = 0;
};

}  // namespace kvt::test
