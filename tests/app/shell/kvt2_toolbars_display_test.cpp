// kvt2 under a real (virtual) display, as a user arranges the toolbars: Options > Toolbars...,
// Customize..., New makes a floating toolbar; hidden again through the Toolbars dialog, it is
// still there and still hidden after a restart, and the Toolbars dialog shows it again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

class Kvt2ToolbarsDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("toolbars_home");
  }

  // Whether a window named by `pattern` is shown, waiting up to `tries` pauses for `shown`.
  bool WaitShown(const std::string& pattern, bool shown, int tries) const {
    for (int i = 0; i < tries; ++i) {
      const test::TProcessResult found =
          screen.Xdotool({"search", "--onlyvisible", "--name", pattern});
      if ((found.exitCode == 0 && !found.out.empty()) == shown) return true;
      test::TVirtualDisplay::Pause();
    }
    return false;
  }
  // In the Toolbars dialog: toggles the last toolbar's selection and takes it with OK.
  bool ToggleLastToolbar(const std::string& frame) const {
    const std::string dialog = KeysUntilWindow(frame, {"alt+o", "t"}, "^Toolbars$");
    if (dialog.empty()) return false;
    PressKeys(dialog, {"End", "space", "Return"});
    return WaitShown("^Toolbars$", false, 100);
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
        made = WaitShown("^Custom 1$", true, 60);
      }
      PressKeys(customize, {"Escape"});
      WaitShown("^Customize Toolbars$", false, 100);
    }
    if (made) hidden = ToggleLastToolbar(frame) && WaitShown("^Custom 1$", false, 100);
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
    stillHidden = WaitShown("^Custom 1$", false, 1);
    shownAgain = ToggleLastToolbar(second) && WaitShown("^Custom 1$", true, 100);
    QuitFrame(second);
  }
  rerun.join();
  EXPECT_TRUE(stillHidden) << again.err;
  EXPECT_TRUE(shownAgain) << "the custom toolbar was lost: " << again.err;
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

}  // namespace
}  // namespace kvt
