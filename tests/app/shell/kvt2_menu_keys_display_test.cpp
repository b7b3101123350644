// kvt2 under a real (virtual) display with a window manager: after a menu of the menu bar is
// opened and cancelled with Escape, by the mouse or by its Alt key, the next keys reach the
// score. A note typed, File clicked and cancelled, Ctrl+S saves it; Staff opened by Alt+S and
// cancelled, Ctrl+Z and Ctrl+S give the score back as it was. The keys after Escape go to the
// display as they are, without focusing the frame again, as a user's keys do. W opens the
// durations at the current one, so Down and Return choose the next (with KVT_TEST_SCREENS set,
// its screen is kept there as duration_popup.xwd).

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
  Kvt2MenuKeysDisplayTest() : TKvt2DisplayFixture(FramebufferFolder("menu_keys_framebuffer")) {}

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

// How many notes of that duration ("8th") a text score holds.
size_t CountDurations(const std::string& text, const std::string& duration) {
  const std::string mark = "|Note|Dur:" + duration + "|";
  size_t count = 0;
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) ++count;
  return count;
}

TEST_F(Kvt2MenuKeysDisplayTest, DurationsOpenedByTheirKeyGoOnFromTheCurrentOne) {
  StartWindowManager(120);
  const fs::path song = CopyExample("durations.kvttxt");
  const size_t eighths = CountDurations(test::ReadWholeFile(song.string()), "8th");

  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[durations ", 400);
  std::string popup;
  bool saved = false;
  if (!frame.empty()) {
    const std::vector<std::string> before = screen.ShownWindows();
    PressKeys(frame, {"w"});
    popup = screen.WaitForNewWindow(before);
    if (!popup.empty()) {
      Settle();
      KeepScreen("duration_popup.xwd");
      // From Quarter, highlighted, one step down is Eighth; Return there enters an eighth note.
      screen.Xdotool({"key", "Down"});
      screen.Xdotool({"key", "Return"});
      test::WaitUntil([&] { return screen.ShownWindows().size() == before.size(); },
                      test::TVirtualDisplay::kStateWait, std::chrono::milliseconds(50));
      PressKeys(frame, {"Return", "ctrl+s"});
      saved = WaitForFileText(song, [&](const std::string& text) {
        return CountDurations(text, "8th") == eighths + 1;
      });
    }
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_FALSE(popup.empty()) << "W showed no popup";
  EXPECT_TRUE(saved) << "W, Down, Return did not choose Eighth: "
                     << test::ReadWholeFile(song.string());
}

}  // namespace
}  // namespace kvt
