// kvt2 under a real (virtual) display, as a user adds a user object: a score opened from the
// command line, Insert > Object, the TextBox type typed into "Add Object", OK, save,
// print to PDF: the saved score holds the object, and the PDF holds what its plug-in drew.
// And as a user asks for an object's help: its properties, the User page, F1 shows the
// plug-in's help in a balloon, which the first Escape only hides; the second closes the dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2UserObjectDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("user_object_home");
  }
};

TEST_F(Kvt2UserObjectDisplayTest, InsertedObjectIsSavedAndItsDrawingPrinted) {
  const fs::path score = home / "boxed.kvttxt";
  const fs::path pdf = home / "boxed.pdf";
  std::ofstream(score, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"|Group:\"Standard\"\r\n"
         "|Clef|Type:Treble\r\n|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n"
         "!TarlowmedeRazadove-End\r\n";

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, score.string()},
                           Environment());
  });
  std::string addDialog;
  std::string printDialog;
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove - \\[boxed", 200);
  if (!window.empty()) {
    Settle();  // the view takes the focus
    addDialog = KeysUntilWindow(window, {"End", "alt+i", "j"}, "^Add Object$");
  }
  if (!addDialog.empty()) {
    screen.Xdotool({"windowfocus", "--sync", addDialog});
    screen.Xdotool({"key", "ctrl+a"});
    screen.Xdotool({"type", "--delay", "20", "textbox"});
    screen.Xdotool({"key", "Return"});
    Settle(20);
    screen.Xdotool({"windowfocus", "--sync", window});
    screen.Xdotool({"key", "ctrl+s"});
    Settle(20);
    printDialog = KeysUntilWindow(window, {"ctrl+p"}, "^Print");
    if (!printDialog.empty()) {
      screen.Xdotool({"windowfocus", "--sync", printDialog});
      screen.Xdotool({"key", "Return"});
      for (int i = 0; i < 200 && !fs::exists(pdf); ++i) test::TVirtualDisplay::Pause();
      Settle(20);
    }
  }
  if (!window.empty()) QuitFrame(window);
  runner.join();
  ASSERT_FALSE(window.empty()) << "the score did not open: " << run.err;
  ASSERT_FALSE(addDialog.empty()) << "Insert > User Object showed no Add Object: " << run.err;
  // The loaded type's spelling, at the caret.
  EXPECT_NE(test::ReadWholeFile(score.string()).find("|User|TextBox|"), std::string::npos)
      << test::ReadWholeFile(score.string());
  ASSERT_FALSE(printDialog.empty()) << "Print showed no dialog: " << run.err;
  ASSERT_TRUE(fs::exists(pdf)) << run.err;
  // The plug-in draws its caption as text: the PDF carries it.
  const test::TProcessResult text = test::RunProcess({"/usr/bin/pdftotext", pdf.string(), "-"}, {});
  EXPECT_NE(text.out.find("Caption"), std::string::npos) << text.out;
}

TEST_F(Kvt2UserObjectDisplayTest, F1OnTheUserPageShowsHelpThatEscapeHides) {
  const fs::path score = home / "helped.kvttxt";
  std::ofstream(score, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"|Group:\"Standard\"\r\n"
         "|Clef|Type:Treble\r\n|User|TextBox|Pos:0|Text:\"Hi\"\r\n|Note|Dur:4th|Pos:0\r\n"
         "!TarlowmedeRazadove-End\r\n";

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, score.string()},
                           Environment());
  });
  std::string dialog;
  bool keptByFirstEscape = false;
  bool closedBySecondEscape = false;
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove - \\[helped", 200);
  if (!window.empty()) {
    Settle();  // the view takes the focus
    dialog = KeysUntilWindow(window, {"Home", "shift+End", "alt+Return"}, "^Notation Properties$");
  }
  if (!dialog.empty()) {
    // The User page follows Clef (before Notes and Visibility): one page on from the first;
    // into its fields, then help.
    screen.Xdotool({"windowfocus", "--sync", dialog});
    for (const char* key : {"ctrl+Tab", "Tab", "F1", "Escape"}) {
      screen.Xdotool({"key", key});
      Settle(4);
    }
    keptByFirstEscape = !screen.WaitForWindow("^Notation Properties$", 20).empty();
    screen.Xdotool({"windowfocus", "--sync", dialog});
    screen.Xdotool({"key", "Escape"});
    for (int i = 0; i < 40 && !closedBySecondEscape; ++i) {
      closedBySecondEscape = screen.WaitForWindow("^Notation Properties$", 1).empty();
      Settle(1);
    }
  }
  if (!window.empty()) {
    screen.Xdotool({"windowfocus", "--sync", window});
    screen.Xdotool({"key", "Escape"});
    QuitFrame(window);
  }
  runner.join();
  ASSERT_FALSE(window.empty()) << "the score did not open: " << run.err;
  ASSERT_FALSE(dialog.empty()) << "Alt+Enter showed no property dialog: " << run.err;
  EXPECT_TRUE(keptByFirstEscape) << "no help balloon took the first Escape";
  EXPECT_TRUE(closedBySecondEscape) << "the second Escape did not close the dialog";
}

}  // namespace
}  // namespace kvt
