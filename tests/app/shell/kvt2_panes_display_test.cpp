// kvt2 under a real (virtual) display with a window manager, driven by keys as a user would:
// the recovery warning keeps the keys even when the window manager focuses the frame behind
// it; the bar-number ruler stands over the bar lines after the view scrolled past a multi-bar
// rest; bar lines joining a staff that rests in a multi-bar rest reach it; the staff-label
// pane widens as Alt+Plus zooms in. Each leaves its screen in the test folder
// (panes_framebuffer) to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "draw/items/item_color.h"
#include "draw/staff_color_handles.h"
#include "notation/files/text/score_text_file.h"
#include "notation/staff/music_score.h"
#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/notation/realistic_score.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"
#include "tests/utils/xwd_image.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

std::string PanesFramebufferFolder() {
  return (fs::path(test::ShellTestFolder()) / "panes_framebuffer").string();
}

uint32_t Rgb(TColorRef c) { return (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c); }

class Kvt2PanesDisplayTest : public test::TKvt2DisplayFixture {
protected:
  Kvt2PanesDisplayTest() : TKvt2DisplayFixture(PanesFramebufferFolder()) {}

  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and " << kWindowManagerTool << " are needed";
    fs::create_directories(PanesFramebufferFolder());
    StartDisplay("panes_home");
    StartWindowManager();
  }
  // The long score of three staves, a two-bar rest in the first one's fifth bar.
  fs::path WriteLongScore() const {
    const fs::path path = home / "long.kvttxt";
    EXPECT_TRUE(SaveTextScoreFile(path.string(), *MakeRealisticScore(3, 80, 7)));
    return path;
  }
  // The screen as it is now, kept under `name` beside the framebuffer for a look.
  std::optional<test::TXwdImage> Screen(const std::string& name) const {
    // The server writes its framebuffer as it draws: wait until the program has drawn.
    Settle();
    fs::copy_file(screen.FramebufferFile(), fs::path(PanesFramebufferFolder()) / (name + ".xwd"),
                  fs::copy_options::overwrite_existing);
    return test::XwdReadImage(screen.FramebufferFile());
  }
  // Starts kvt2 on the arguments in `runner`; the caller joins it.
  std::thread Start(std::vector<std::string> arguments, test::TProcessResult& result) const {
    arguments.insert(arguments.begin(), {"/usr/bin/timeout", "90", KVT2_EXECUTABLE});
    return std::thread(
        [this, arguments, &result] { result = test::RunProcess(arguments, Environment()); });
  }

  // File > Exit, answering No when the program asks to save the changes.
  void QuitWithoutSaving(const std::string& frame) const {
    if (frame.empty()) return;
    PressKeys(frame, {"alt+f", "x"});
    const std::string question = screen.WaitForWindow("^Save Confirmation$", 100);
    if (!question.empty()) PressKeys(question, {"n"});
    QuitFrame(frame);
  }

  TStaffColorHandles colors;  // the program's colours as installed
};

// Columns where `image` holds a vertical run of `color` at least `length` long between rows
// `top` and `bottom`.
std::vector<int> ColumnsWithRuns(const test::TXwdImage& image, uint32_t color, int top, int bottom,
                                 int length) {
  std::vector<int> columns;
  for (int x = 0; x < image.width; ++x) {
    int run = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
      run = image.At(x, y) == color ? run + 1 : 0;
      if (run >= length) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

bool Near(const std::vector<int>& columns, int x, int by) {
  return std::any_of(columns.begin(), columns.end(),
                     [x, by](int c) { return std::abs(c - x) <= by; });
}

// A killed session left its autosave. The warning comes up over the recovered window; the
// window manager then gives the focus to the frame behind it (as it does when it maps the
// frame last). Return alone, sent to whatever has the focus, answers the warning.
TEST_F(Kvt2PanesDisplayTest, TheRecoveryWarningKeepsTheKeys) {
  LeaveKilledSessionsAutosave();
  test::TProcessResult run;
  std::thread runner = Start({}, run);
  const std::string warning = screen.WaitForWindow("^Warning$", 200);
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[<Recovered", 100);
  bool focusCameBack = false;
  bool answered = false;
  if (!warning.empty() && !frame.empty()) {
    screen.Xdotool({"windowfocus", "--sync", frame});
    focusCameBack = screen.WaitForFocus(warning);
    Screen("recovery_warning");
    screen.Xdotool({"key", "Return"});
    answered = screen.WaitForNoWindow("^Warning$");
    Screen("recovered_window");
  }
  QuitWithoutSaving(frame);
  runner.join();
  ASSERT_FALSE(warning.empty()) << "no recovery warning: " << run.err;
  ASSERT_FALSE(frame.empty()) << "no recovered window";
  EXPECT_TRUE(focusCameBack) << "the warning did not take the focus back from the frame";
  EXPECT_TRUE(answered) << "Return did not answer the warning";
}

// Home, then Ctrl+Right seven times: the view has scrolled past the first staff's two-bar
// rest. Each tick of the ruler stands over a bar line of that staff, and each bar line has its
// tick.
TEST_F(Kvt2PanesDisplayTest, TheRulerStandsOverTheBarLinesPastAMultiBarRest) {
  const fs::path song = WriteLongScore();
  test::TProcessResult run;
  std::thread runner = Start({song.string()}, run);
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[long", 200);
  std::optional<test::TXwdImage> image;
  if (!frame.empty()) {
    std::vector<std::string> keys = {"Home"};
    for (int i = 0; i < 7; ++i) keys.push_back("ctrl+Right");
    PressKeys(frame, keys);
    image = Screen("ruler");
  }
  QuitFrame(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_TRUE(image.has_value());
  // The active staff's lines: the rows its colour crosses most of the screen on.
  const uint32_t staffColor = Rgb(colors.GetColor(TStaffColorHandles::kActiveStaffIndex));
  std::vector<int> lines;
  for (int y = 0; y < image->height; ++y) {
    int count = 0;
    for (int x = 0; x < image->width; ++x) count += image->At(x, y) == staffColor;
    if (count > image->width / 2) lines.push_back(y);
  }
  ASSERT_GE(lines.size(), 5u) << "no active staff found on the screen";
  const int top = lines.front();
  const int bottom = lines.back();
  // Bar lines run from the top line to the bottom one; ticks rise above the staves, in the
  // colour of the active staff's hidden items (the editor shows hidden items).
  const std::vector<int> bars = ColumnsWithRuns(*image, staffColor, top, bottom + 1, bottom - top);
  const uint32_t tickColor = Rgb(colors.GetColor(HiddenColorIndex(true, true)));
  const std::vector<int> ticks = ColumnsWithRuns(*image, tickColor, 0, top - 20, 4);
  ASSERT_GE(ticks.size(), 2u);
  const int firstTick = ticks.front();
  int matched = 0;
  for (const int x : ticks) {
    EXPECT_TRUE(Near(bars, x, 3)) << "a tick at x " << x << " stands over no bar line";
    matched += Near(bars, x, 3);
  }
  for (const int x : bars)
    if (x > firstTick)
      EXPECT_TRUE(Near(ticks, x, 3)) << "the bar line at x " << x << " has no tick";
  EXPECT_GE(matched, 2);
}

// Two staves whose bar lines join; the lower one rests for four bars while the upper one
// plays. Under each bar line of the upper staff (the active one) the lower staff shows a bar
// line of its own, and the join between the staves is drawn.
TEST_F(Kvt2PanesDisplayTest, JoinedBarLinesReachAStaffThatRests) {
  std::string bars;
  for (int i = 0; i < 6; ++i)
    bars +=
        "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n|Note|Dur:4th|Pos:2\r\n"
        "|Note|Dur:4th|Pos:3\r\n|Bar\r\n";
  const std::string oneBar = bars.substr(0, bars.size() / 6);
  const std::string start = "|Clef|Type:Treble\r\n|TimeSig|Signature:4/4\r\n";
  const fs::path song = home / "rests.kvttxt";
  std::ofstream(song, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"\r\n"
      << "|StaffProperties|WithNextStaff:Bracket,ConnectBars\r\n"
      << start << bars << "|AddStaff|Name:\"B\"\r\n"
      << start << oneBar << "|RestMultiBar|NumBars:4|WhenHidden:ShowBars,ShowRests\r\n|Bar\r\n"
      << oneBar << "!TarlowmedeRazadove-End\r\n";
  // Each staff's lines: the rows its colour crosses most of the screen on.
  const auto staffLines = [](const test::TXwdImage& image, uint32_t color) {
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y) {
      int count = 0;
      for (int x = 0; x < image.width; ++x) count += image.At(x, y) == color;
      if (count > image.width / 2) rows.push_back(y);
    }
    return rows;
  };
  const uint32_t upperColor = Rgb(colors.GetColor(TStaffColorHandles::kActiveStaffIndex));
  const uint32_t lowerColor = Rgb(colors.GetColor(StaffColorIndex(0, true, false)));
  test::TProcessResult run;
  std::thread runner = Start({song.string()}, run);
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[rests", 200);
  std::optional<test::TXwdImage> image;
  if (!frame.empty()) {
    // The caret to the first staff, which then shows as the active one; on a loaded machine
    // the window may draw it a little later.
    PressKeys(frame, {"ctrl+Home"});
    for (int attempt = 0; attempt < 20; ++attempt) {
      image = Screen("joined_rest");
      if (image && staffLines(*image, upperColor).size() >= 5) break;
    }
  }
  QuitFrame(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_TRUE(image.has_value());
  const std::vector<int> upperLines = staffLines(*image, upperColor);
  const std::vector<int> lowerLines = staffLines(*image, lowerColor);
  ASSERT_GE(upperLines.size(), 5u) << "no active staff found on the screen";
  // The rest bar covers much of the lower staff's middle line.
  ASSERT_GE(lowerLines.size(), 4u) << "no lower staff found on the screen";
  const int upperBottom = upperLines.back();
  const int lowerTop = lowerLines.front();
  const int lowerBottom = lowerLines.back();
  ASSERT_LT(upperBottom, lowerTop);
  const std::vector<int> upperBars = ColumnsWithRuns(
      *image, upperColor, upperLines.front(), upperBottom + 1, upperBottom - upperLines.front());
  const std::vector<int> lowerBars =
      ColumnsWithRuns(*image, lowerColor, lowerTop, lowerBottom + 1, lowerBottom - lowerTop);
  ASSERT_GE(upperBars.size(), 6u);
  ASSERT_FALSE(lowerBars.empty());
  int checked = 0;
  for (const int x : upperBars) {
    // Left of the staves the active staff's band has its edge, no bar line.
    if (x < lowerBars.front() - 2) continue;
    ++checked;
    EXPECT_TRUE(Near(lowerBars, x, 2)) << "the bar line at x " << x << " has none below it";
    int joined = 0;
    for (int y = upperBottom + 1; y < lowerTop; ++y)
      joined += image->At(x, y) == upperColor || image->At(x, y) == lowerColor;
    EXPECT_GE(joined, (lowerTop - upperBottom - 1) * 4 / 5) << "no join at x " << x;
  }
  // At least the bar lines from the rest's start to its end.
  EXPECT_GE(checked, 5);
}

// Alt+Plus three times: the label pane is wider at once, without the window being resized.
TEST_F(Kvt2PanesDisplayTest, TheLabelPaneWidensAsTheViewZooms) {
  const fs::path song = WriteLongScore();
  test::TProcessResult run;
  std::thread runner = Start({song.string()}, run);
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[long", 200);
  const uint32_t panel = Rgb(colors.GetColor(TStaffColorHandles::kLabelPanelIndex));
  // The pane's width: the longest run of its background across a row, over the rows of the
  // screen's middle (some rows cross a label).
  auto paneWidth = [&](const test::TXwdImage& image) {
    int widest = 0;
    for (int y = image.height / 3; y < image.height * 2 / 3; ++y) {
      int run = 0;
      for (int x = 0; x < image.width; ++x) {
        run = image.At(x, y) == panel ? run + 1 : 0;
        widest = std::max(widest, run);
      }
    }
    return widest;
  };
  std::optional<test::TXwdImage> before;
  std::optional<test::TXwdImage> after;
  if (!frame.empty()) {
    PressKeys(frame, {"Home"});
    before = Screen("labels_before_zoom");
    // One at a time: an Alt key followed by another is taken for a menu's.
    for (int i = 0; i < 3; ++i) PressKeys(frame, {"alt+plus"});
    after = Screen("labels_after_zoom");
  }
  QuitWithoutSaving(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_TRUE(before.has_value() && after.has_value());
  EXPECT_GT(paneWidth(*after), paneWidth(*before) + 10);
}

}  // namespace
}  // namespace kvt
