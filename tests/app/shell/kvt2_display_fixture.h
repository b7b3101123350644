#pragma once
// Fixture of the tests that run kvt2 under a real (virtual) display: the display, and a private
// home with the settings, state and socket folders, so each test's kvt2 is alone (its own
// single instance) and leaves nothing behind.
//
// Keys are paced by what the next one needs, not by the clock: the window that takes them has
// the focus, a menu opened by Alt has shown. Every such wait is bounded (kStateWait), so a
// program that never gets there fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/shell/shell_test_env.h"
#include "tests/utils/bounded_wait.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt::test {

class TKvt2DisplayFixture : public ::testing::Test {
protected:
  // With a framebuffer folder, the display keeps its screen image there (see TVirtualDisplay).
  explicit TKvt2DisplayFixture(std::string framebufferFolder = {})
      : screen(std::move(framebufferFolder)) {}

  // A framebuffer folder `name` in the shell tests' folder, made now: for the constructor of a
  // test that keeps or reads the screen image.
  static std::string FramebufferFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(ShellTestFolder()) / name;
    std::filesystem::create_directories(folder);
    return folder.string();
  }

  // Starts the display and makes the home folder `homeName` in the test folder, empty: the
  // settings, toolbars and files an earlier test of the same process left there are not this
  // test's. The caller skips first when Xvfb or xdotool is missing
  // (TVirtualDisplay::IsAvailable).
  void StartDisplay(const std::string& homeName) {
    ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
    home = std::filesystem::path(ShellTestFolder()) / homeName;
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  }

  // The example score copied into the private home as `fileName` (replacing one there); its
  // path.
  std::filesystem::path CopyExample(const std::string& fileName) const {
    const std::filesystem::path copy = home / fileName;
    std::filesystem::copy_file(std::filesystem::path(KVT_EXAMPLES_DIR) / "example.kvttxt", copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
  }

  // A copy of the screen as it is now, as `name` (an XWD image, which `convert` turns into a
  // PNG) in the folder that KVT_TEST_SCREENS names, for a person to look at; nothing without
  // that folder or without a framebuffer folder.
  void KeepScreen(const std::string& name) const {
    const char* folder = std::getenv("KVT_TEST_SCREENS");
    if (folder == nullptr || *folder == '\0') return;
    std::error_code ignored;
    std::filesystem::copy_file(screen.FramebufferFile(), std::filesystem::path(folder) / name,
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }

  // Leaves what a killed session leaves: the example score as an autosave that no lock holds,
  // in the private autosave folder. Its path.
  std::filesystem::path LeaveKilledSessionsAutosave() const {
    const std::filesystem::path autosaves = home / "state" / "kvt2";
    std::filesystem::create_directories(autosaves);
    std::filesystem::permissions(autosaves, std::filesystem::perms::owner_all);
    const std::filesystem::path file = autosaves / "kvt000.asv";
    std::filesystem::copy_file(std::filesystem::path(KVT_EXAMPLES_DIR) / "example.kvt", file);
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return file;
  }

  // The settings file of each kvt2 in the private home.
  std::filesystem::path SettingsFile() const {
    return home / "config" / "Tarlowmede Software" / "Tarlowmede Razadove 2.ini";
  }
  // Writes the settings file with `text` (its sections and values) before the program starts.
  void WriteSettings(const std::string& text) const {
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile(), std::ios::binary) << text;
  }

  // The synthesizer renders its take into `take` (KVT_SYNTH_WAV) through a temporary twin
  // beside it, there while play runs.
  bool TakeRunning(const std::filesystem::path& take) const {
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(take.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name != take.filename().string() &&
          name.find(take.filename().string()) != std::string::npos)
        return true;
    }
    return false;
  }

  // How many notes a text score holds.
  static size_t CountNotes(const std::string& text) {
    size_t count = 0;
    for (size_t at = text.find("|Note|"); at != std::string::npos; at = text.find("|Note|", at + 1))
      ++count;
    return count;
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

  // Gives `window` the focus and waits until it has it: the program reads the keys that follow
  // in order after the focus event, so none goes to the window that had the focus before.
  void FocusForTyping(const std::string& window) const {
    screen.Xdotool({"windowfocus", "--sync", window});
    if (!screen.WaitForFocus(window))
      ADD_FAILURE() << "window " << window << " did not take the focus within "
                    << TVirtualDisplay::kStateWait.count() << " ms";
  }

  // Sends `keys` to `window`, which gets the focus first. An Alt key followed by another key
  // opens a menu: the next key waits until the menu has shown, as a key sent sooner goes to
  // the frame instead. (An Alt key last in the list, a dialog's mnemonic, waits for nothing.)
  // The waits are bounded and fail nothing: a modal dialog may take the focus back, and a
  // caller that needs the keys' result checks for it, and may send them again.
  void PressKeys(const std::string& window, const std::vector<std::string>& keys) const {
    screen.Xdotool({"windowfocus", "--sync", window});
    screen.WaitForFocus(window, std::chrono::seconds(5));
    for (size_t i = 0; i < keys.size(); ++i) {
      const bool opensMenu = keys[i].rfind("alt+", 0) == 0 && i + 1 < keys.size();
      const std::vector<std::string> before =
          opensMenu ? screen.ShownWindows() : std::vector<std::string>();
      screen.Xdotool({"key", keys[i]});
      if (opensMenu) screen.WaitForNewWindow(before);
    }
  }

  // Toggles a check box of `window` by its mnemonic (`key`, say "alt+m"). The toolkit clicks a
  // button reached by its mnemonic through a 100 ms press animation, and the box changes only
  // when that ends; nothing outside the program shows when, so this waits well past it (a
  // Return sooner would take the box unchanged).
  void ToggleByMnemonic(const std::string& window, const std::string& key) const {
    PressKeys(window, {key});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }

  // Waits until the text of `file` satisfies `done`; false when it has not within `limit` (a
  // save may follow a slow dialog).
  static bool WaitForFileText(const std::filesystem::path& file,
                              const std::function<bool(const std::string&)>& done,
                              std::chrono::milliseconds limit = TVirtualDisplay::kStateWait) {
    return WaitUntil([&] { return done(ReadWholeFile(file.string())); }, limit,
                     std::chrono::milliseconds(50));
  }

  // A number of short pauses, for the rare step that has no state to wait for (an absence);
  // where the state shows (a window, the focus, a file), wait for it instead.
  void Settle(int pauses = 10) const {
    for (int i = 0; i < pauses; ++i) TVirtualDisplay::Pause();
  }

  // Sends `keys` to `window` until a window named by `pattern` shows; its id, or "". On a
  // loaded machine a key can arrive before the window takes it, so the keys go again.
  std::string KeysUntilWindow(const std::string& window, const std::vector<std::string>& keys,
                              const std::string& pattern) const {
    for (int attempt = 0; attempt < 6; ++attempt) {
      PressKeys(window, keys);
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
      PressKeys(frame, {"alt+f", "x"});
      if (screen.WaitForNoWindow("^Tarlowmede Razadove", std::chrono::seconds(2))) return;
    }
  }

  // Runs the window manager on this display from StartWindowManager until StopWindowManager
  // (at the latest `seconds` later). The caller skips first when it is missing
  // (TVirtualDisplay::IsAvailable({kWindowManagerTool})).
  static constexpr const char* kWindowManagerTool = "openbox";
  // Returns once the window manager has taken the display: a window mapped while it was still
  // starting was seen never to be managed, and stayed unmapped (about one start in twenty on
  // a loaded machine). The root window's desktop count is its own, set as it takes over.
  void StartWindowManager(int seconds = 150) {
    windowManager = std::thread([this, seconds] {
      RunProcess({"/usr/bin/timeout", std::to_string(seconds),
                  TVirtualDisplay::FindTool(kWindowManagerTool)},
                 Environment());
    });
    const bool running = WaitUntil(
        [this] { return screen.Xdotool({"get_num_desktops"}).exitCode == 0; },
        TVirtualDisplay::kStateWait, std::chrono::milliseconds(50));
    if (!running) ADD_FAILURE() << kWindowManagerTool << " did not take the display";
  }
  void StopWindowManager() {
    if (!windowManager.joinable()) return;
    RunProcess({TVirtualDisplay::FindTool(kWindowManagerTool), "--exit"}, Environment());
    windowManager.join();
  }
  void TearDown() override { StopWindowManager(); }

  TVirtualDisplay screen;
  std::filesystem::path home;
  std::thread windowManager;
};

}  // namespace kvt::test
