// kvt2 under a real (virtual) display, as the user reads its status bar: the caret's position
// changes as the caret moves to another bar, a menu item highlighted with the keys shows its
// hint, and under a window manager a first start's frame fits the screen with its status bar,
// and a first click into a score window behind another only brings it forward, its caret where
// it was, and a score handed over by a second start while the mouse rests on a staff label's
// tooltip leaves the window tabs in the bar. The program writes what its status bar draws to
// its diagnostics (KVT_DEBUG), which go to a file here, so each step waits for the text it makes
// to be drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2StatusDisplayTest : public test::TKvt2DisplayFixture {
protected:
  Kvt2StatusDisplayTest() : TKvt2DisplayFixture(FramebufferFolder("status_framebuffer")) {}

  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("status_home");
    trace = home / "trace.txt";
  }

  // kvt2 started with `files` (in the private home), its diagnostics going to the trace.
  test::TProcessResult Run(const std::vector<std::string>& files) const {
    std::vector<std::string> environment = Environment();
    environment.push_back("KVT_DEBUG=1");
    std::vector<std::string> command = {
        "/bin/sh", "-c",           "t=$1; shift; exec /usr/bin/timeout 90 \"$@\" 2>\"$t\"",
        "sh",      trace.string(), KVT2_EXECUTABLE};
    for (const std::string& file : files) command.push_back(CopyExample(file).string());
    return test::RunProcess(command, environment);
  }
  // The last text the status gadget `id` drew (101 the staff, 102 the position); empty
  // before any.
  std::string LastDrawn(int id) const {
    const std::string text = test::ReadWholeFile(trace.string());
    const std::string mark = "status gadget " + std::to_string(id) + " shows \"";
    const size_t at = text.rfind(mark);
    if (at == std::string::npos) return std::string();
    const size_t start = at + mark.size();
    return text.substr(start, text.find('"', start) - start);
  }

  // Sends `keys` to `window` until the trace holds `drawn` (a key sent while the program was
  // still busy can be lost on a loaded machine).
  bool KeysUntilDrawn(const std::string& window, const std::vector<std::string>& keys,
                      const std::string& drawn) const {
    const auto done = [&](const std::string& text) {
      return text.find(drawn) != std::string::npos;
    };
    for (int attempt = 0; attempt < 4; ++attempt) {
      PressKeys(window, keys);
      if (WaitForFileText(trace, done, std::chrono::seconds(5))) return true;
    }
    return false;
  }

  fs::path trace;
};

TEST_F(Kvt2StatusDisplayTest, PositionFollowsTheCaretAndMenuItemsShowTheirHints) {
  test::TProcessResult run;
  std::thread runner([&] { run = Run({"position.kvttxt"}); });
  bool firstBar = false, secondBar = false, hint = false, hintGone = false;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[position ", 200);
  if (!frame.empty()) {
    firstBar = KeysUntilDrawn(frame, {"Home"}, "status gadget 102 shows \"4/4  Bar 1\"");
    secondBar = KeysUntilDrawn(frame, {"ctrl+Right"}, "status gadget 102 shows \"4/4  Bar 2\"");
    // The File menu opens with its first item highlighted; the arrow goes to the second.
    hint = KeysUntilDrawn(frame, {"alt+f", "Down"}, "status bar shows \"Open an existing score\"");
    PressKeys(frame, {"Escape", "Escape"});
    hintGone = WaitForFileText(trace, [](const std::string& text) {
      const size_t shown = text.rfind("status bar shows \"Open an existing score\"");
      return shown != std::string::npos &&
             text.find("status bar shows \"\"", shown) != std::string::npos;
    });
    QuitFrame(frame);
  }
  runner.join();
  const std::string drawn = test::ReadWholeFile(trace.string());
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << drawn;
  EXPECT_TRUE(firstBar) << drawn;
  EXPECT_TRUE(secondBar) << drawn;
  EXPECT_TRUE(hint) << drawn;
  EXPECT_TRUE(hintGone) << "the hint stayed after the menu closed: " << drawn;
  EXPECT_EQ(run.exitCode, 0) << drawn;
}

// The first start (no placement stored) on a screen smaller than the toolbars and the piano
// together: the frame, its status bar at the bottom, lies within the screen.
TEST_F(Kvt2StatusDisplayTest, FirstStartFitsTheScreen) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
    GTEST_SKIP() << "openbox is needed";
  StartWindowManager();
  test::TProcessResult run;
  std::thread runner([&] { run = Run({}); });
  std::optional<test::TVirtualDisplay::TWindowGeometry> placed;
  std::string screenSize;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!frame.empty()) {
    // Maximised by the window manager once shown: the size it settles at.
    Settle();
    placed = screen.WindowGeometry(frame);
    screenSize = screen.Xdotool({"getdisplaygeometry"}).out;
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  ASSERT_TRUE(placed.has_value()) << test::ReadWholeFile(trace.string());
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(screenSize.c_str(), "%d %d", &width, &height), 2) << screenSize;
  // (The tool reports the top below the window manager's title bar once more, so the height
  // is checked against the screen's alone.)
  EXPECT_GE(placed->x, 0);
  EXPECT_LE(placed->x + placed->width, width) << placed->width << "x" << placed->height;
  EXPECT_LT(placed->height, height) << placed->width << "x" << placed->height;
  EXPECT_EQ(run.exitCode, 0);
}

// Two windows side by side, the second active with its caret moved on: a click into the first
// brings it forward showing its own caret's place and staff; the next click there moves them.
TEST_F(Kvt2StatusDisplayTest, FirstClickIntoAWindowBehindOnlyBringsItForward) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
    GTEST_SKIP() << "openbox is needed";
  StartWindowManager();
  test::TProcessResult run;
  std::thread runner([&] { run = Run({"first.kvttxt", "second.kvttxt"}); });
  const std::string opening = "4/4  Bar 1";
  const std::string openingStaff = "ch1 Voice: Choir Aahs";
  bool moved = false, tiled = false, firstActive = false, movedByClick = false;
  std::string position, staff;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[second ", 200);
  if (!frame.empty()) {
    moved = KeysUntilDrawn(frame, {"ctrl+Right", "ctrl+Right"}, "Bar 3\"");
    // Window > Tile: the active window goes on the left, the first on the right.
    PressKeys(frame, {"alt+w", "t"});
    Settle();
    const auto geometry = screen.WindowGeometry(frame);
    tiled = geometry.has_value();
    if (tiled) {
      // Near the right edge of the staves on the right, on from the caret at their start.
      const int right = std::min(geometry->x + geometry->width, 800);
      const int x = right - 40;
      const int y = geometry->y + geometry->height / 2;
      screen.Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
      Settle(2);
      screen.Xdotool({"click", "1"});
      firstActive = !screen.WaitForWindow("^Tarlowmede Razadove - \\[first ", 100).empty();
      // Drawn once the idle step after the activation has run.
      test::WaitUntil([&] { return LastDrawn(102) == opening; }, std::chrono::seconds(10),
                      std::chrono::milliseconds(50));
      Settle();
      position = LastDrawn(102);
      staff = LastDrawn(101);
      screen.Xdotool({"click", "1"});
      movedByClick = test::WaitUntil(
          [&] { return LastDrawn(102) != opening || LastDrawn(101) != openingStaff; },
          std::chrono::seconds(10), std::chrono::milliseconds(50));
    }
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  const std::string drawn = test::ReadWholeFile(trace.string());
  ASSERT_FALSE(frame.empty()) << "the scores were not shown: " << drawn;
  ASSERT_TRUE(moved) << drawn;
  ASSERT_TRUE(tiled);
  ASSERT_TRUE(firstActive) << "the click did not bring the first window forward: " << drawn;
  EXPECT_EQ(position, opening) << "the first click moved the caret: " << drawn;
  EXPECT_EQ(staff, openingStaff) << "the first click changed the staff: " << drawn;
  EXPECT_TRUE(movedByClick) << "the second click did not place the caret: " << drawn;
  EXPECT_EQ(run.exitCode, 0) << drawn;
}

// The mouse rests on a staff's label until its tooltip shows; a second start hands over
// another score meanwhile. The loader's status text goes to the tooltip, and the window tabs
// stay in the bar with the new window's tab (with KVT_TEST_SCREENS set, the screen is kept
// there as tabs.xwd).
TEST_F(Kvt2StatusDisplayTest, TabsStayWhenAScoreOpensUnderATooltip) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
    GTEST_SKIP() << "openbox is needed";
  StartWindowManager();
  test::TProcessResult run;
  std::thread runner([&] { run = Run({"resting.kvttxt"}); });
  bool tip = false, handed = false;
  std::string lastTabs;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[resting ", 200);
  if (!frame.empty()) {
    Settle();
    // Down the staff labels, right of the vertical toolbar and below the bar numbers, until
    // one shows its tooltip.
    const auto geometry = screen.WindowGeometry(frame);
    for (int y = 160; geometry && !tip && y < std::min(geometry->height, 480); y += 25) {
      screen.Xdotool(
          {"mousemove", std::to_string(geometry->x + 95), std::to_string(geometry->y + y)});
      tip = WaitForFileText(
          trace,
          [](const std::string& text) {
            return text.find("tooltip shows \"Voice from bar 1") != std::string::npos;
          },
          std::chrono::seconds(2));
    }
    if (tip) {
      const fs::path other = CopyExample("handed.kvttxt");
      // The second start hands the file over and ends.
      test::RunProcess({"/usr/bin/timeout", "30", KVT2_EXECUTABLE, other.string()}, Environment());
      handed = !screen.WaitForWindow("^Tarlowmede Razadove - \\[handed ", 200).empty();
      Settle(20);
      KeepScreen("tabs.xwd");
      const std::string text = test::ReadWholeFile(trace.string());
      const size_t at = text.rfind("window tabs ");
      if (at != std::string::npos) lastTabs = text.substr(at, text.find('\n', at) - at);
    }
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  const std::string drawn = test::ReadWholeFile(trace.string());
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << drawn;
  ASSERT_TRUE(tip) << "no staff label showed its tooltip: " << drawn;
  ASSERT_TRUE(handed) << "the second start's score did not open: " << drawn;
  EXPECT_NE(lastTabs, "window tabs hidden") << drawn;
  EXPECT_EQ(run.exitCode, 0) << drawn;
}

}  // namespace
}  // namespace kvt
