// kvt2 under a real (virtual) display with a window manager: after a menu of the menu bar is
// opened and cancelled with Escape, by the mouse or by its Alt key, the next keys reach the
// score. A note typed, File clicked and cancelled, Ctrl+S saves it; Staff opened by Alt+S and
// cancelled, Ctrl+Z and Ctrl+S give the score back as it was. The keys after Escape go to the
// display as they are, without focusing the frame again, as a user's keys do.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/bounded_wait.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2MenuKeysDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and openbox are needed";
    StartDisplay("menu_keys_display_home");
  }

  // Opens a menu with `open` (an xdotool command), then cancels it with Escape; false when no
  // menu showed or it did not close.
  bool OpenAndCancelMenu(const std::vector<std::string>& open) const {
    const std::vector<std::string> before = screen.ShownWindows();
    screen.Xdotool(open);
    if (screen.WaitForNewWindow(before).empty()) return false;
    screen.Xdotool({"key", "Escape"});
    return test::WaitUntil([&] { return screen.ShownWindows().size() == before.size(); },
                     test::TVirtualDisplay::kStateWait, std::chrono::milliseconds(50));
  }

  bool WaitForNotes(const fs::path& song, size_t count) const {
    return WaitForFileText(song,
                           [count](const std::string& text) { return CountNotes(text) == count; });
  }
};

TEST_F(Kvt2MenuKeysDisplayTest, KeysReachTheScoreAfterAMenuIsCancelledWithEscape) {
  StartWindowManager(120);
  const fs::path song = CopyExample("song.kvttxt");
  const size_t notes = CountNotes(test::ReadWholeFile(song.string()));

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()},
                           Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[song ", 400);
  bool typed = false, clicked = false, saved = false, altMenu = false, undone = false;
  if (!frame.empty()) {
    // Return enters a note at the caret; the typed note is saved to show it went in.
    PressKeys(frame, {"Return", "ctrl+s"});
    typed = WaitForNotes(song, notes + 1);
    // The File menu's title, first in the menu bar after the maximised score's own button.
    clicked = typed && OpenAndCancelMenu({"mousemove", "--window", frame, "40", "10", "click", "1"});
    if (clicked) {
      screen.Xdotool({"key", "Return"});
      screen.Xdotool({"key", "ctrl+s"});
      saved = WaitForNotes(song, notes + 2);
    }
    altMenu = saved && OpenAndCancelMenu({"key", "alt+s"});
    if (altMenu) {
      screen.Xdotool({"key", "ctrl+z"});
      screen.Xdotool({"key", "ctrl+s"});
      undone = WaitForNotes(song, notes + 1);
    }
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_TRUE(typed) << "the first note was not typed and saved";
  ASSERT_TRUE(clicked) << "File did not open and close";
  EXPECT_TRUE(saved) << "after File was cancelled, Return and Ctrl+S did not reach the score";
  ASSERT_TRUE(altMenu) << "Alt+S did not open and close Staff";
  EXPECT_TRUE(undone) << "after Staff was cancelled, Ctrl+Z and Ctrl+S did not reach the score";
}

}  // namespace
}  // namespace kvt
