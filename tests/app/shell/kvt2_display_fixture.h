#pragma once
// Fixture of the tests that run kvt2 under a real (virtual) display: the display, and a private
// home with the settings, state and socket folders, so each test's kvt2 is alone (its own
// single instance) and leaves nothing behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/shell/shell_test_env.h"
#include "tests/utils/virtual_display.h"

namespace kvt::test {

class TKvt2DisplayFixture : public ::testing::Test {
protected:
  // With a framebuffer folder, the display keeps its screen image there (see TVirtualDisplay).
  explicit TKvt2DisplayFixture(std::string framebufferFolder = {})
      : screen(std::move(framebufferFolder)) {}

  // Starts the display and makes the home folder `homeName` in the test folder. The caller
  // skips first when Xvfb or xdotool is missing (TVirtualDisplay::IsAvailable).
  void StartDisplay(const std::string& homeName) {
    ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
    home = std::filesystem::path(ShellTestFolder()) / homeName;
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  }

  // The environment of each kvt2: this display, the private home, settings and socket folder.
  std::vector<std::string> Environment() const {
    return {screen.DisplaySetting(),
            "QT_QPA_PLATFORM=xcb",
            "WAYLAND_DISPLAY=",
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_STATE_HOME=" + (home / "state").string(),
            "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "LC_ALL=C.UTF-8"};
  }

  // Gives `window` the focus and waits until it takes keys: right after the focus arrives a
  // dialog has not yet moved it to its field, and on a loaded machine the first typed key was
  // lost.
  void FocusForTyping(const std::string& window) const {
    screen.Xdotool({"windowfocus", "--sync", window});
    for (int i = 0; i < 10; ++i) TVirtualDisplay::Pause();
  }

  // Lets the display and the program take in what was sent: a number of short pauses.
  void Settle(int pauses = 10) const {
    for (int i = 0; i < pauses; ++i) TVirtualDisplay::Pause();
  }

  // Sends `keys` to `window` until a window named by `pattern` shows; its id, or "". On a
  // loaded machine a key can arrive before the window takes it, so the keys go again.
  std::string KeysUntilWindow(const std::string& window, const std::vector<std::string>& keys,
                              const std::string& pattern) const {
    for (int attempt = 0; attempt < 6; ++attempt) {
      screen.Xdotool({"windowfocus", "--sync", window});
      for (const std::string& key : keys) {
        screen.Xdotool({"key", key});
        Settle(4);
      }
      const std::string shown = screen.WaitForWindow(pattern, 40);
      if (!shown.empty()) return shown;
    }
    return std::string();
  }

  // Quits through File > Exit until no frame of the program is left (a dialog still open can
  // take the first keys).
  void QuitFrame(const std::string& frame) const {
    for (int attempt = 0; attempt < 8; ++attempt) {
      if (screen.WaitForWindow("^Tarlowmede Razadove", 1).empty()) return;
      screen.Xdotool({"windowfocus", "--sync", frame});
      screen.Xdotool({"key", "alt+f"});
      Settle(6);
      screen.Xdotool({"key", "x"});
      for (int i = 0; i < 40 && !screen.WaitForWindow("^Tarlowmede Razadove", 1).empty(); ++i)
        TVirtualDisplay::Pause();
    }
  }

  TVirtualDisplay screen;
  std::filesystem::path home;
};

}  // namespace kvt::test
