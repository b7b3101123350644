// kvt2 under a real (virtual) display: File > Page Setup, the margins switched to centimetres
// and one typed, OK, saved: the file holds the typed value exactly, and it reopens.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2PageSetupDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("page_setup_home");
  }
};

TEST_F(Kvt2PageSetupDisplayTest, CentimetreMarginSavedExactly) {
  const fs::path song = CopyExample("margins.kvttxt");
  const std::string before = test::ReadWholeFile(song.string());
  ASSERT_NE(before.find("|Top:1.27|"), std::string::npos);

  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[margins ", 200);
  std::string dialog;
  if (!frame.empty()) {
    dialog = KeysUntilWindow(frame, {"alt+f", "g"}, "^Page Setup$");
  }
  if (!dialog.empty()) {
    // To the Margins page (past Fonts and Options), its units (Alt+U: Centimeters one down)
    // and its top margin (Alt+T). A mnemonic is last in its list: it opens no menu.
    PressKeys(dialog, {"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "alt+u"});
    PressKeys(dialog, {"Down", "alt+t"});
    PressKeys(dialog, {"ctrl+a"});
    // 25.4 cm is 10 inches; a factor other than 2.54 writes 25.42 back.
    screen.Xdotool({"type", "25.40"});
    screen.Xdotool({"key", "Return"});
    EXPECT_TRUE(screen.WaitForNoWindow("^Page Setup$")) << "Page Setup stayed open";
    PressKeys(frame, {"ctrl+s"});
    EXPECT_TRUE(WaitForFileText(song, [&](const std::string& text) { return text != before; }))
        << "the score was not saved";
  }
  if (!frame.empty()) QuitFrame(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_FALSE(dialog.empty()) << "Page Setup did not open: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string after = test::ReadWholeFile(song.string());
  EXPECT_NE(after.find("|PgMargins|Left:1.27|Top:25.40|Right:1.27|Bottom:1.27|"), std::string::npos)
      << after.substr(std::min(after.size(), after.find("|PgMargins")), 80);

  test::TProcessResult again;
  std::thread reopen([&] {
    again =
        test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string shown = screen.WaitForWindow("^Tarlowmede Razadove - \\[margins ", 200);
  if (!shown.empty()) QuitFrame(shown);
  reopen.join();
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

}  // namespace
}  // namespace kvt
