// kvt2 under a real (virtual) display with a window manager, as a user types into the dialogs
// the keys open: X (a text), F2 (Staff Properties) and Ctrl+F (Find) each open with the keyboard
// in their first field and its text selected, so the first keys typed replace it and none is
// lost; Return takes what was typed. The saved score shows what each dialog took.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2DialogKeysDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and openbox are needed";
    StartDisplay("dialog_keys_home");
  }

  // Types `text` into the dialog the keys of `window` open (named by `pattern`) as soon as it
  // shows, then Return; false when no dialog showed or it stayed open.
  bool TypeIntoDialog(const std::string& window, const std::vector<std::string>& keys,
                      const std::string& pattern, const std::string& text) {
    const std::string dialog = KeysUntilWindow(window, keys, pattern);
    if (dialog.empty()) return false;
    // The keys go to the dialog that has just taken the focus, as a user's would.
    FocusForTyping(dialog);
    screen.Xdotool({"type", "--delay", "30", text});
    screen.Xdotool({"key", "Return"});
    return screen.WaitForNoWindow(pattern);
  }
};

TEST_F(Kvt2DialogKeysDisplayTest, DialogsTakeTheFirstKeysTyped) {
  StartWindowManager(150);
  const fs::path score = home / "keys.kvttxt";
  std::ofstream(score, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"Oboe\"|Group:\"Standard\"\r\n"
         "|Clef|Type:Treble\r\n|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n"
         "!TarlowmedeRazadove-End\r\n";

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "120", KVT2_EXECUTABLE, score.string()},
                           Environment());
  });
  bool text = false, staff = false, find = false, saved = false;
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove - \\[keys", 200);
  if (!window.empty()) {
    PressKeys(window, {"End"});
    text = TypeIntoDialog(window, {"x"}, "^Notation Properties$", "dolce");
    staff = TypeIntoDialog(window, {"F2"}, "^Staff Properties$", "Flute");
    // From the first note on, each search finds what it asks for. The last expression comes
    // back selected: the new one replaces it.
    PressKeys(window, {"Home"});
    find = TypeIntoDialog(window, {"ctrl+f"}, "^Find$", "|Note*") &&
           TypeIntoDialog(window, {"ctrl+f"}, "^Find$", "|Text*");
    PressKeys(window, {"ctrl+s"});
    saved = WaitForFileText(score, [](const std::string& written) {
      return written.find("Flute") != std::string::npos;
    });
    QuitFrame(window);
  }
  runner.join();
  ASSERT_FALSE(window.empty()) << "the score did not open: " << run.err;
  EXPECT_TRUE(text) << "the text's dialog did not take the keys and close";
  EXPECT_TRUE(staff) << "Staff Properties did not take the keys and close";
  EXPECT_TRUE(find) << "Find did not take the keys and close";
  ASSERT_TRUE(saved) << test::ReadWholeFile(score.string());
  const std::string written = test::ReadWholeFile(score.string());
  EXPECT_NE(written.find("Name:\"Flute\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"dolce\""), std::string::npos) << written;
  EXPECT_EQ(written.find("Oboe"), std::string::npos) << written;
}

}  // namespace
}  // namespace kvt
