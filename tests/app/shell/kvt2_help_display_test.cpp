// kvt2 under a real (virtual) display: Help > Contents opens the help window, and F1 in three
// dialogs (File History, Goto Measure, Options) opens each dialog's page in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2HelpDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("help_home");
  }
  // Opens a dialog with `keys` on the frame, presses F1 in it and closes it again; the title of
  // the help window F1 showed, or "" (and why) when a step did not happen.
  std::string HelpOfDialog(const std::string& frame, const std::vector<std::string>& keys,
                           const std::string& dialogTitle, const std::string& helpTitle) const {
    const std::string dialog = KeysUntilWindow(frame, keys, "^" + dialogTitle + "$");
    if (dialog.empty()) return "no dialog " + dialogTitle;
    Settle(10);
    const std::string help = KeysUntilWindow(dialog, {"F1"}, "^" + helpTitle + "$");
    for (int attempt = 0; attempt < 6 && !screen.WaitForWindow("^" + dialogTitle + "$", 1).empty();
         ++attempt) {
      screen.Xdotool({"windowfocus", "--sync", dialog});
      screen.Xdotool({"key", "Escape"});
      Settle(6);
    }
    return help.empty() ? "no help for " + dialogTitle : helpTitle;
  }
};

TEST_F(Kvt2HelpDisplayTest, HelpMenuAndF1InDialogsOpenTheirPages) {
  const fs::path song = CopyExample("helpsong.kvttxt");

  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[helpsong", 200);
  std::string contents;
  std::string history, goTo, options;
  if (!frame.empty()) {
    Settle(10);
    contents = KeysUntilWindow(frame, {"alt+h", "c"}, "^Help - Contents$");
    history = HelpOfDialog(frame, {"alt+f", "h"}, "File History", "Help - File Menu");
    goTo = HelpOfDialog(frame, {"alt+e", "g"}, "Goto Measure", "Help - Edit Menu");
    options = HelpOfDialog(frame, {"alt+o", "o"}, "Options", "Help - Dialogs and Windows");
    QuitFrame(frame);
  }
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  EXPECT_FALSE(contents.empty()) << "Help > Contents showed no help window";
  EXPECT_EQ(history, "Help - File Menu");
  EXPECT_EQ(goTo, "Help - Edit Menu");
  EXPECT_EQ(options, "Help - Dialogs and Windows");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace kvt
