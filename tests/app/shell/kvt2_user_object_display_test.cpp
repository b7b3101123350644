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
#include <vector>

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
    addDialog = KeysUntilWindow(window, {"End", "alt+i", "j"}, "^Add Object$");
  }
  if (!addDialog.empty()) {
    PressKeys(addDialog, {"ctrl+a"});
    screen.Xdotool({"type", "--delay", "20", "textbox"});
    screen.Xdotool({"key", "Return"});
    EXPECT_TRUE(screen.WaitForNoWindow("^Add Object$")) << "Add Object stayed open";
    PressKeys(window, {"ctrl+s"});
    EXPECT_TRUE(WaitForFileText(score, [](const std::string& text) {
      return text.find("|User|") != std::string::npos;
    })) << "the score was not saved with the object";
    printDialog = KeysUntilWindow(window, {"ctrl+p"}, "^Print");
    if (!printDialog.empty()) {
      PressKeys(printDialog, {"Return"});
      // The PDF is whole once its end line is written.
      EXPECT_TRUE(WaitForFileText(pdf, [](const std::string& text) {
        return text.find("%%EOF", text.size() < 16 ? 0 : text.size() - 16) != std::string::npos;
      })) << "no whole PDF was printed";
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
    dialog = KeysUntilWindow(window, {"Home", "shift+End", "alt+Return"}, "^Notation Properties$");
  }
  if (!dialog.empty()) {
    // The User page follows Clef (before Notes and Visibility): one page on from the first;
    // into its fields, then help, whose balloon is a window of its own: the first Escape goes
    // once it shows.
    PressKeys(dialog, {"ctrl+Tab", "Tab"});
    const std::vector<std::string> before = screen.ShownWindows();
    screen.Xdotool({"key", "F1"});
    EXPECT_FALSE(screen.WaitForNewWindow(before).empty()) << "F1 showed no help";
    screen.Xdotool({"key", "Escape"});
    keptByFirstEscape = !screen.WaitForWindow("^Notation Properties$", 20).empty();
    PressKeys(dialog, {"Escape"});
    closedBySecondEscape = screen.WaitForNoWindow("^Notation Properties$");
  }
  if (!window.empty()) {
    PressKeys(window, {"Escape"});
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
