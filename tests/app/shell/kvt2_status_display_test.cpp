// kvt2 under a real (virtual) display, as the user reads its status bar: the caret's position
// changes as the caret moves to another bar, and a menu item highlighted with the keys shows
// its hint. The program writes what its status bar draws to its diagnostics (KVT_DEBUG), which
// go to a file here, so each step waits for the text it makes to be drawn.

#include <gtest/gtest.h>

#include <filesystem>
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
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("status_home");
    trace = home / "trace.txt";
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
  const fs::path song = CopyExample("position.kvttxt");
  test::TProcessResult run;
  std::thread runner([&] {
    std::vector<std::string> environment = Environment();
    environment.push_back("KVT_DEBUG=1");
    run = test::RunProcess({"/bin/sh", "-c", "exec /usr/bin/timeout 90 \"$1\" \"$2\" 2>\"$3\"",
                            "sh", KVT2_EXECUTABLE, song.string(), trace.string()},
                           environment);
  });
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

}  // namespace
}  // namespace kvt
