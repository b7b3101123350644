// kvt2 under a real (virtual) display with two scores open: Options, the Color page, the editor
// background changed in the colour chooser by keyboard, OK: both score windows repaint in the
// new colour, read back from the display's framebuffer, and the settings file keeps it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/xwd_image.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kChosenBackground = 0x336699;
// A point of the piano system's background, clear of notes and marks, relative to the frame.
constexpr int kBackgroundX = 520;
constexpr int kBackgroundY = 415;

std::string ColorFramebufferFolder() {
  return (fs::path(test::ShellTestFolder()) / "color_framebuffer").string();
}

class Kvt2ColorDisplayTest : public test::TKvt2DisplayFixture {
protected:
  Kvt2ColorDisplayTest() : TKvt2DisplayFixture(ColorFramebufferFolder()) {}

  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    fs::create_directories(ColorFramebufferFolder());
    StartDisplay("color_home");
  }
  // The screen position of the frame's background point.
  std::optional<std::pair<int, int>> BackgroundPoint(const std::string& frame) const {
    const auto geometry = screen.WindowGeometry(frame);
    if (!geometry) return std::nullopt;
    return std::make_pair(geometry->x + kBackgroundX, geometry->y + kBackgroundY);
  }
  // The colour at the frame's background point, polled until it is `wanted` or a limit passes.
  std::optional<uint32_t> BackgroundColor(const std::string& frame, uint32_t wanted) const {
    std::optional<uint32_t> seen;
    for (int i = 0; i < 200; ++i) {
      if (const auto point = BackgroundPoint(frame))
        seen = test::XwdPixelAt(screen.FramebufferFile(), point->first, point->second);
      if (seen == wanted) break;
      test::TVirtualDisplay::Pause();
    }
    return seen;
  }
};

TEST_F(Kvt2ColorDisplayTest, EditorBackgroundRepaintsEveryScoreWindow) {
  for (const char* name : {"first.kvttxt", "second.kvttxt"}) CopyExample(name);

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE,
                            (home / "first.kvttxt").string(), (home / "second.kvttxt").string()},
                           Environment());
  });
  // The last score opened is the active one.
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[second ", 200);
  std::optional<uint32_t> before, second, first;
  std::string options, chooser, firstShown;
  if (!frame.empty()) {
    before = BackgroundColor(frame, 0xFFFFFF);
    options = KeysUntilWindow(frame, {"alt+o", "o"}, "^Options$");
  }
  if (!options.empty()) {
    // The Color page comes first; the editor background is the third entry of its list (Alt+L).
    PressKeys(options, {"alt+l"});
    chooser = KeysUntilWindow(options, {"Home", "Down", "Down", "alt+c"}, "^Select Color$");
  }
  if (!chooser.empty()) {
    PressKeys(chooser, {"alt+h"});
    PressKeys(chooser, {"ctrl+a"});
    screen.Xdotool({"type", "#336699"});
    screen.Xdotool({"key", "Return"});
    EXPECT_TRUE(screen.WaitForNoWindow("^Select Color$")) << "the colour chooser stayed open";
    // Change... keeps the focus and would take Return; from the list it reaches OK.
    PressKeys(options, {"alt+l"});
    PressKeys(options, {"Return"});
    second = BackgroundColor(frame, kChosenBackground);
    // The other score, first in the Window menu's list of windows.
    for (int attempt = 0; attempt < 8 && firstShown.empty(); ++attempt) {
      PressKeys(frame, {"alt+w", "1"});
      firstShown = screen.WaitForWindow("^Tarlowmede Razadove - \\[first ", 40);
    }
    if (!firstShown.empty()) first = BackgroundColor(frame, kChosenBackground);
  }
  if (!frame.empty()) QuitFrame(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the scores were not shown: " << run.err;
  ASSERT_FALSE(options.empty()) << "Options did not open: " << run.err;
  ASSERT_FALSE(chooser.empty()) << "the colour chooser did not open: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(before, std::optional<uint32_t>(0xFFFFFF)) << "not a background point";
  EXPECT_EQ(second, std::optional<uint32_t>(kChosenBackground)) << std::hex << second.value_or(0);
  ASSERT_FALSE(firstShown.empty()) << "the other score did not come to the front";
  EXPECT_EQ(first, std::optional<uint32_t>(kChosenBackground)) << std::hex << first.value_or(0);
  const std::string settings = test::ReadWholeFile(SettingsFile().string());
  EXPECT_NE(settings.find("Editor Background=RGB(51,102,153)"), std::string::npos) << settings;
}

}  // namespace
}  // namespace kvt
