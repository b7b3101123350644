// kvt2 under a real (virtual) display with a window manager: the balloon that announces an
// alert goes as soon as the user moves to another program's window, long before its time-out,
// as the window system tells the program it is no longer active.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/shell/status_alerts.h"
#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2AlertBalloonDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool, "xmessage"}))
      GTEST_SKIP() << "Xvfb, xdotool, openbox and xmessage are needed";
    StartDisplay("alert_balloon_home");
  }
};

TEST_F(Kvt2AlertBalloonDisplayTest, BalloonGoesWhenAnotherProgramTakesTheFocus) {
  StartWindowManager(120);
  // A font no machine has: opening the score logs an alert.
  const fs::path score = home / "fonts.kvttxt";
  std::ofstream(score, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n"
         "|Font|Style:StaffItalic|Typeface:\"Gamba Sans Nowhere\"|Size:10|Bold:Y|Italic:Y|"
         "CharSet:0\r\n|AddStaff|Name:\"A\"|Group:\"Standard\"\r\n|Clef|Type:Treble\r\n"
         "|Note|Dur:4th|Pos:0\r\n!TarlowmedeRazadove-End\r\n";
  test::TProcessResult run, other;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, score.string()},
                           Environment());
  });
  std::string balloon, message;
  bool gone = false;
  std::chrono::milliseconds shownFor{0};
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove - \\[fonts", 200);
  std::thread otherRunner;
  if (!window.empty()) {
    balloon = screen.WaitForWindow("^Alert #1$", 200);
    const auto shown = std::chrono::steady_clock::now();
    if (!balloon.empty()) {
      // Another program's window, given the focus as a user's click would.
      otherRunner = std::thread([&] {
        other =
            test::RunProcess({"/usr/bin/timeout", "60", test::TVirtualDisplay::FindTool("xmessage"),
                              "-title", "another", "another program"},
                             Environment());
      });
      message = screen.WaitForWindow("^another$", 200);
      if (!message.empty()) {
        screen.Xdotool({"windowactivate", message});
        screen.WaitForFocus(message, std::chrono::seconds(5));
        gone = screen.WaitForNoWindow("^Alert #1$");
        shownFor = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - shown);
        screen.Xdotool({"windowkill", message});
      }
    }
    QuitFrame(window);
  }
  runner.join();
  if (otherRunner.joinable()) otherRunner.join();
  ASSERT_FALSE(window.empty()) << "the score did not open: " << run.err;
  ASSERT_FALSE(balloon.empty()) << "no alert balloon: " << run.err;
  ASSERT_FALSE(message.empty()) << "the other program did not show: " << other.err;
  EXPECT_TRUE(gone) << "the balloon stayed while another program was active";
  EXPECT_LT(shownFor.count(), kAlertBalloonLongMs) << "it went only at its time-out";
}

}  // namespace
}  // namespace kvt
