// The number field under a real display: Xvfb runs the small field-check program and xdotool
// types into it as a user would.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

class FieldCheckDisplayTest : public testing::Test {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  }

  test::TProcessResult Xdotool(std::vector<std::string> args) {
    return screen.Xdotool(std::move(args));
  }
  std::string WaitForWindow(const std::string& name, int tries = 100) {
    return screen.WaitForWindow("^" + name + "$", tries);
  }
  // Gives the window the focus and sends it `keys` (xdotool "key" or "type" and its text).
  void SendTo(const std::string& window, const std::vector<std::string>& keys) {
    Xdotool({"windowfocus", "--sync", window});
    EXPECT_TRUE(screen.WaitForFocus(window)) << "window " << window << " did not take the focus";
    Xdotool(keys);
  }

  test::TVirtualDisplay screen;
};

TEST_F(FieldCheckDisplayTest, LettersAreDroppedAndOutOfRangeKeepsTheDialogOpen) {
  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({KVT_FIELD_CHECK_PROGRAM},
                           {screen.DisplaySetting(), "QT_QPA_PLATFORM=xcb", "LC_ALL=C.UTF-8"});
  });
  const std::string dialog = WaitForWindow("Field Check");
  std::string box, stillOpen;
  if (!dialog.empty()) {
    // Before the 50: digits that would make it 150 or more are not taken, letters never.
    SendTo(dialog, {"type", "--delay", "30", "12abc"});
    Xdotool({"key", "Delete", "Delete"});
    Xdotool({"type", "--delay", "30", "0"});
    Xdotool({"key", "Return"});
    box = WaitForWindow("Tempo", 30);
    if (!box.empty()) SendTo(box, {"key", "Return"});
    // The box is gone and the dialog is still there; Escape then cancels it.
    EXPECT_TRUE(screen.WaitForNoWindow("^Tempo$")) << "the box stayed open";
    stillOpen = WaitForWindow("Field Check", 5);
    SendTo(dialog, {"key", "Escape"});
  }
  runner.join();
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared: " << run.err;
  EXPECT_FALSE(box.empty()) << run.out;
  EXPECT_EQ(stillOpen, dialog);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "box Tempo|Enter a whole number from 1 to 100.\nresult 2 text 0\n");
}

}  // namespace
}  // namespace kvt
