// kvt2 under a real (virtual) display, the property dialog as a user reaches it: two bars of
// the example selected, Properties (Alt+Enter), the Notes page changed, OK, saved; then Ctrl+Z
// and saved again: the file is the original once more.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2PropertiesDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("properties_home");
  }

  // Saves with Ctrl+S and waits until the file differs from `before`; the new text.
  std::string SaveOver(const std::string& frame, const fs::path& song,
                       const std::string& before) const {
    PressKeys(frame, {"ctrl+s"});
    WaitForFileText(song, [&](const std::string& text) { return text != before; });
    return test::ReadWholeFile(song.string());
  }
};

// The text without the editor's state line, which a save adds (active staff and caret).
std::string WithoutEditorLine(std::string text) {
  const size_t editor = text.find("|Editor|");
  if (editor != std::string::npos) text.erase(editor, text.find("\r\n", editor) + 2 - editor);
  return text;
}

TEST_F(Kvt2PropertiesDisplayTest, NotesChangedThroughPropertiesAndUndoneSaveTheOriginal) {
  const fs::path song = CopyExample("quay.kvttxt");
  const std::string original = test::ReadWholeFile(song.string());

  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  std::string dialog;
  std::string changed;
  std::string undone;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[quay ", 200);
  if (!frame.empty()) {
    // Past the first bar, then two bars selected: notes and bar lines only.
    dialog = KeysUntilWindow(
        frame, {"Home", "ctrl+Right", "ctrl+shift+Right", "ctrl+shift+Right", "alt+Return"},
        "^Notation Properties$");
  }
  if (!dialog.empty()) {
    // From the first page back past Visibility to Notes, "&Muted" on, OK.
    PressKeys(dialog, {"ctrl+shift+Tab", "ctrl+shift+Tab"});
    ToggleByMnemonic(dialog, "alt+m");
    PressKeys(dialog, {"Return"});
    EXPECT_TRUE(screen.WaitForNoWindow("^Notation Properties$")) << "the dialog stayed open";
    changed = SaveOver(frame, song, original);
    PressKeys(frame, {"ctrl+z"});
    undone = SaveOver(frame, song, changed);
  }
  if (!frame.empty()) QuitFrame(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_FALSE(dialog.empty()) << "Alt+Enter showed no property dialog: " << run.err;
  EXPECT_NE(changed.find("Muted"), std::string::npos) << "the Notes page changed nothing";
  EXPECT_EQ(WithoutEditorLine(undone), WithoutEditorLine(original));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace kvt
