// kvt2 under a real (virtual) display, as a user arranges the toolbars: Options > Toolbars...,
// Customize..., New makes a floating toolbar; hidden again through the Toolbars dialog, it is
// still there and still hidden after a restart, and the Toolbars dialog shows it again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"
#include "tests/utils/xwd_image.h"

namespace kvt {
namespace {

class Kvt2ToolbarsDisplayTest : public test::TKvt2DisplayFixture {
protected:
  Kvt2ToolbarsDisplayTest() : TKvt2DisplayFixture(FramebufferFolder("toolbars_screen")) {}

  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("toolbars_home");
  }

  // In the Toolbars dialog: toggles the last toolbar's selection and takes it with OK.
  bool ToggleLastToolbar(const std::string& frame) const {
    const std::string dialog = KeysUntilWindow(frame, {"alt+o", "t"}, "^Toolbars$");
    if (dialog.empty()) return false;
    PressKeys(dialog, {"End", "space", "Return"});
    return screen.WaitForNoWindow("^Toolbars$", std::chrono::milliseconds(5000));
  }
  // Options > Toolbars..., Customize..., New, with `tools` of the available tools added to it,
  // and the customise dialog closed again: whether "Custom 1" showed.
  bool MakeCustomToolbar(const std::string& frame, int tools = 0) const {
    bool made = false;
    const std::string toolbars = KeysUntilWindow(frame, {"alt+o", "t"}, "^Toolbars$");
    const std::string customize =
        toolbars.empty() ? std::string()
                         : KeysUntilWindow(toolbars, {"alt+c"}, "^Customize Toolbars$");
    if (customize.empty()) return false;
    for (int attempt = 0; attempt < 5 && !made; ++attempt) {
      FocusForTyping(customize);
      screen.Xdotool({"key", "alt+n"});
      made = !screen.WaitForWindow("^Custom 1$", 60).empty();
    }
    if (made && tools > 0) {
      FocusForTyping(customize);
      for (const char* key : {"alt+a", "Home"}) {
        screen.Xdotool({"key", key});
        Settle(2);
      }
      for (int i = 0; i < tools; ++i) {
        screen.Xdotool({"key", "alt+greater"});
        Settle(2);
      }
    }
    screen.Xdotool({"windowfocus", "--sync", customize});
    screen.Xdotool({"key", "Escape"});
    screen.WaitForNoWindow("^Customize Toolbars$", std::chrono::milliseconds(5000));
    return made;
  }
  // Whether the floating frame shows on the screen, not under another window: the top rows
  // of its caption, beside its title, are the caption's colour from end to end.
  bool FrameShownOnTop(const std::string& window) const {
    const auto geometry = screen.WindowGeometry(window);
    const auto image = test::XwdReadImage(screen.FramebufferFile());
    if (!geometry || !image || geometry->x + geometry->width > image->width ||
        geometry->y + geometry->height > image->height || geometry->x < 0 || geometry->y < 0)
      return false;
    for (int row = 0; row < 2; ++row) {
      const int y = geometry->y + kFrameBorder + row;
      for (int x = geometry->x + kFrameBorder;
           x < geometry->x + geometry->width - kFrameBorder - kFrameCaption; ++x)
        if (image->At(x, y) != kCaptionColor) return false;
    }
    return true;
  }
  // The caption of a floating frame: its border, height and colour (the palette's highlight).
  static constexpr int kFrameBorder = 3;
  static constexpr int kFrameCaption = 16;
  static constexpr uint32_t kCaptionColor = 0x308cc6;

  // A window's screen position.
  std::optional<std::pair<int, int>> Position(const std::string& window) const {
    const auto geometry = screen.WindowGeometry(window);
    if (!geometry) return std::nullopt;
    return std::make_pair(geometry->x, geometry->y);
  }
};


TEST_F(Kvt2ToolbarsDisplayTest, HiddenToolbarStaysHiddenAfterARestart) {
  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
  });
  bool made = false;
  bool hidden = false;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!frame.empty()) {
    const std::string toolbars = KeysUntilWindow(frame, {"alt+o", "t"}, "^Toolbars$");
    const std::string customize =
        toolbars.empty() ? std::string()
                         : KeysUntilWindow(toolbars, {"alt+c"}, "^Customize Toolbars$");
    if (!customize.empty()) {
      // A key sent as the dialog takes the focus can be lost on a loaded machine: try again.
      for (int attempt = 0; attempt < 5 && !made; ++attempt) {
        PressKeys(customize, {"alt+n"});
        made = !screen.WaitForWindow("^Custom 1$", 60).empty();
      }
      PressKeys(customize, {"Escape"});
      screen.WaitForNoWindow("^Customize Toolbars$", std::chrono::milliseconds(5000));
    }
    if (made)
      hidden = ToggleLastToolbar(frame) &&
               screen.WaitForNoWindow("^Custom 1$", std::chrono::milliseconds(5000));
    QuitFrame(frame);
  }
  runner.join();
  ASSERT_FALSE(frame.empty()) << run.err;
  ASSERT_TRUE(made) << "New made no floating toolbar: " << run.err;
  ASSERT_TRUE(hidden) << "the Toolbars dialog did not hide it: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;

  test::TProcessResult again;
  std::thread rerun([&] {
    again = test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE}, Environment());
  });
  bool stillHidden = false;
  bool shownAgain = false;
  const std::string second = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!second.empty()) {
    // The frame is up and has laid out its toolbars: the custom one stays out of sight. (An
    // absence has no state to wait for; a hidden toolbar shown late would show by then.)
    for (int i = 0; i < 20; ++i) test::TVirtualDisplay::Pause();
    stillHidden = screen.WaitForNoWindow("^Custom 1$", std::chrono::milliseconds(50));
    shownAgain = ToggleLastToolbar(second) && !screen.WaitForWindow("^Custom 1$", 100).empty();
    QuitFrame(second);
  }
  rerun.join();
  EXPECT_TRUE(stillHidden) << again.err;
  EXPECT_TRUE(shownAgain) << "the custom toolbar was lost: " << again.err;
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

// Under a window manager: a new toolbar floats inside the frame, below its menu bar (not over
// the File menu's title), and where the user drags it by its caption it is after a restart.
TEST_F(Kvt2ToolbarsDisplayTest, NewToolbarFloatsClearOfTheMenuAndKeepsItsPlace) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool})) GTEST_SKIP() << "openbox is needed";
  StartWindowManager();
  // The menu bar is this tall at least; the new toolbar's top must lie below it.
  constexpr int kMenuBarHeight = 20;
  constexpr int kDragX = 140;
  constexpr int kDragY = 100;

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
  });
  std::optional<std::pair<int, int>> framePlace, made, dragged;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  // With a few buttons, so that its caption has room to take hold of beside the close box.
  if (!frame.empty() && MakeCustomToolbar(frame, 4)) {
    framePlace = Position(frame);
    const std::string custom = screen.WaitForWindow("^Custom 1$", 40);
    made = Position(custom);
    if (made) {
      // Drag it by its caption, in steps as a hand does.
      const int x = made->first + 12, y = made->second + 8;
      screen.Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
      Settle(2);
      screen.Xdotool({"mousedown", "1"});
      for (int step = 1; step <= 5; ++step) {
        screen.Xdotool({"mousemove", std::to_string(x + kDragX * step / 5),
                        std::to_string(y + kDragY * step / 5)});
        Settle(1);
      }
      screen.Xdotool({"mouseup", "1"});
      Settle(6);
      dragged = Position(custom);
    }
    QuitFrame(frame);
  }
  runner.join();

  std::optional<std::pair<int, int>> restored;
  bool restoredOnTop = false;
  test::TProcessResult again;
  if (dragged) {
    std::thread rerun([&] {
      again = test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE}, Environment());
    });
    const std::string second = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
    if (!second.empty()) {
      const std::string custom = screen.WaitForWindow("^Custom 1$", 100);
      Settle(10);
      if (!custom.empty()) restored = Position(custom);
      if (!custom.empty())
        restoredOnTop =
            test::WaitUntil([&] { return FrameShownOnTop(custom); },
                            test::TVirtualDisplay::kStateWait, std::chrono::milliseconds(100));
      QuitFrame(second);
    }
    rerun.join();
  }
  StopWindowManager();

  ASSERT_FALSE(frame.empty()) << run.err;
  ASSERT_TRUE(framePlace && made) << "New made no floating toolbar: " << run.err;
  EXPECT_GE(made->second, framePlace->second + kMenuBarHeight)
      << "frame at " << framePlace->second << ", new toolbar at " << made->second;
  EXPECT_GE(made->first, framePlace->first);
  ASSERT_TRUE(dragged) << screen.Xdotool({"search", "--name", "^Custom 1$"}).out;
  EXPECT_NEAR(dragged->first, made->first + kDragX, 2);
  EXPECT_NEAR(dragged->second, made->second + kDragY, 2);
  ASSERT_TRUE(restored) << "the custom toolbar was not shown after a restart: " << again.err;
  EXPECT_NEAR(restored->first, dragged->first, 2);
  EXPECT_NEAR(restored->second, dragged->second, 2);
  EXPECT_TRUE(restoredOnTop) << "the custom toolbar came back under the main window";
}

// Under a window manager, as the user arranges it: the floating Notes toolbar's right edge
// dragged left until the frame has several rows; after a restart the frame comes back with
// those rows, over the main window, and the next exit keeps its layout.
TEST_F(Kvt2ToolbarsDisplayTest, AFloatingToolbarSizedToRowsComesBackSoOverTheWindow) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
    GTEST_SKIP() << "openbox is needed";
  // The Notes toolbar floats at (100, 150) in one row: style top and floating, the float place,
  // layout 0, index 0, a row of its own.
  WriteSettings("[Toolbars]\nNotes=10286400960000000001\n");
  StartWindowManager();

  // One run: the frame as it comes up, then sized by its right edge.
  using TGeometry = std::optional<test::TVirtualDisplay::TWindowGeometry>;
  // seen: as it came up; with afterSizing, the user sizes it and that is kept there.
  const auto runOnce = [&](TGeometry& seen, bool& onTop, TGeometry* afterSizing) {
    test::TProcessResult run;
    std::thread runner([&] {
      run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
    });
    const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
    const std::string notes = frame.empty() ? std::string() : screen.WaitForWindow("^Notes$", 100);
    if (!notes.empty()) {
      // Shown over the main window once that is up: on a loaded machine, a while later.
      onTop = test::WaitUntil([&] { return FrameShownOnTop(notes); },
                              test::TVirtualDisplay::kStateWait, std::chrono::milliseconds(100));
      seen = screen.WindowGeometry(notes);
      KeepScreen(afterSizing != nullptr ? "toolbar_rows_first.xwd" : "toolbar_rows_restored.xwd");
      if (afterSizing != nullptr && seen) {
        const int x = seen->x + seen->width - 2;
        const int y = seen->y + seen->height - kFrameBorder - 6;
        screen.Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        Settle(2);
        screen.Xdotool({"mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
          screen.Xdotool(
              {"mousemove", std::to_string(x - step * seen->width / 8), std::to_string(y)});
          Settle(1);
        }
        screen.Xdotool({"mouseup", "1"});
        Settle(6);
        *afterSizing = screen.WindowGeometry(notes);
      }
    }
    if (!frame.empty()) QuitFrame(frame);
    runner.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
  };
  TGeometry oneRow, sized, restored, third;
  bool firstOnTop = false, restoredOnTop = false, thirdOnTop = false;
  runOnce(oneRow, firstOnTop, &sized);
  const std::string settings = test::ReadWholeFile(SettingsFile().string());
  if (oneRow) runOnce(restored, restoredOnTop, nullptr);
  if (restored) runOnce(third, thirdOnTop, nullptr);
  StopWindowManager();

  ASSERT_TRUE(oneRow) << "the Notes toolbar did not float";
  ASSERT_TRUE(sized) << "the frame was lost while sized";
  EXPECT_GT(sized->height, oneRow->height) << "sizing gave no more rows";

  EXPECT_TRUE(firstOnTop) << "the Notes toolbar floats under the main window";
  ASSERT_TRUE(restored && third) << "the Notes toolbar was not shown after a restart";
  // With the rows it was sized to, and so again after the next restart.
  EXPECT_EQ(restored->width, sized->width);
  EXPECT_EQ(restored->height, sized->height);
  EXPECT_EQ(restored->width, third->width);
  EXPECT_EQ(restored->height, third->height);
  EXPECT_TRUE(restoredOnTop) << "after a restart the frame is under the main window";
  EXPECT_TRUE(thirdOnTop);
  EXPECT_EQ(settings.find("Notes=10286400960000000001"), std::string::npos)
      << "the sized layout was not kept: " << settings;
}

// Under a window manager: plain clicks on a floating toolbar's background leave it where it is
// (also where it overlaps the top edge, where a drop would dock it), and a double click there
// docks it.
TEST_F(Kvt2ToolbarsDisplayTest, AFloatingToolbarStaysOnClicksAndDocksOnADoubleClick) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
    GTEST_SKIP() << "openbox is needed";
  // The File toolbar floats at (10, 10): style top and floating, the float place, layout 0,
  // index 1, a row of its own.
  WriteSettings("[Toolbars]\nFile=10280a000a0000000101\n");
  // On the separator after its third button: its background, not a gadget.
  const int kBackgroundX = 72, kBackgroundY = 30;
  StartWindowManager();

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
  });
  std::optional<std::pair<int, int>> before;
  std::vector<std::pair<int, int>> afterClicks;
  bool docked = false;
  bool shownOnTop = false;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  const std::string file = frame.empty() ? std::string() : screen.WaitForWindow("^File$", 100);
  if (!file.empty()) {
    Settle(10);
    // Where the user sees it: over the main window, without being brought up.
    shownOnTop = test::WaitUntil([&] { return FrameShownOnTop(file); },
                                 test::TVirtualDisplay::kStateWait, std::chrono::milliseconds(100));
    before = Position(file);
    if (before) {
      const std::string x = std::to_string(before->first + kBackgroundX);
      const std::string y = std::to_string(before->second + kBackgroundY);
      for (int click = 0; click < 2; ++click) {
        screen.Xdotool({"mousemove", x, y});
        screen.Xdotool({"click", "1"});
        // Apart by more than a double click's time.
        Settle(8);
        const auto now = Position(file);
        afterClicks.push_back(now ? *now : std::make_pair(-1, -1));
      }
      screen.Xdotool({"mousemove", x, y});
      screen.Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
      docked = screen.WaitForNoWindow("^File$", std::chrono::milliseconds(5000));
    }
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();

  ASSERT_FALSE(frame.empty()) << run.err;
  ASSERT_TRUE(before) << "the File toolbar did not float: " << run.err;
  EXPECT_TRUE(shownOnTop) << "the File toolbar floats under the main window";
  for (const auto& place : afterClicks) {
    EXPECT_EQ(place.first, before->first);
    EXPECT_EQ(place.second, before->second);
  }
  EXPECT_EQ(afterClicks.size(), 2u);
  EXPECT_TRUE(docked) << "a double click did not dock it";
}

}  // namespace
}  // namespace kvt
