// kvt2 under a real (virtual) display, as a user starts a new score: File > New, the blank
// score, File Info, a few notes typed, Save As under a new name, quit; at the next start that
// file is the first of the recent files in the File menu, and choosing it opens it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/shell/new_score.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2NewFileDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("new_file_home");
  }

};

TEST_F(Kvt2NewFileDisplayTest, NewBlankScoreSavedAsIsFirstInTheRecentFilesAfterARestart) {
  const fs::path saved = home / "first tune.kvt";

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
  });
  std::string newDialog;
  std::string infoDialog;
  std::string song;
  std::string saveDialog;
  const std::string empty = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!empty.empty()) {
    newDialog = KeysUntilWindow(empty, {"alt+f", "n"}, "^New$");
    // "<Blank Score>" is selected on the first tab: OK.
    if (!newDialog.empty()) infoDialog = KeysUntilWindow(newDialog, {"Return"}, "^File Info$");
    if (!infoDialog.empty()) {
      FocusForTyping(infoDialog);
      screen.Xdotool({"type", "--delay", "20", "First Tune"});
      screen.Xdotool({"key", "Return"});
      song = screen.WaitForWindow("^Tarlowmede Razadove - \\[<SONG1>", 200);
    }
  }
  if (!song.empty()) {
    // A quarter note, twice, then a bar line.
    PressKeys(song, {"End", "3", "Return", "Return", "Tab"});
    // Saving an untitled score asks for its name.
    saveDialog = KeysUntilWindow(song, {"ctrl+s"}, "^Save");
    if (!saveDialog.empty()) {
      // The dialog offers a name of its own: replaced by the whole path.
      PressKeys(saveDialog, {"ctrl+a"});
      screen.Xdotool({"type", "--delay", "20", saved.string()});
      screen.Xdotool({"key", "Return"});
      EXPECT_TRUE(test::WaitUntil([&] { return fs::exists(saved); },
                                  test::TVirtualDisplay::kStateWait, std::chrono::milliseconds(50)))
          << "nothing was saved as " << saved;
    }
    QuitFrame(song);
  } else if (!empty.empty()) {
    QuitFrame(empty);
  }
  runner.join();
  ASSERT_FALSE(newDialog.empty()) << "File > New showed no dialog: " << run.err;
  ASSERT_FALSE(infoDialog.empty()) << "no File Info after the blank score: " << run.err;
  ASSERT_FALSE(song.empty()) << "no new score window: " << run.err;
  ASSERT_FALSE(saveDialog.empty()) << "no Save As dialog: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(saved)) << run.err;
  const std::unique_ptr<TMusicScore> written = LoadTemplateScore(saved.string(), TServices{});
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::u16string(written->GetSongInfoText(kSongTitle)), u"First Tune");
  EXPECT_EQ(written->GetStaff(0)->CountItemsOfType(kItemNote), 2);

  // Restarted: the File menu's first recent entry ("&1") is the saved file.
  test::TProcessResult again;
  std::thread rerun([&] {
    again = test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE}, Environment());
  });
  std::string reopened;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!frame.empty()) {
    reopened = KeysUntilWindow(frame, {"alt+f", "1"}, "^Tarlowmede Razadove - \\[first tune");
    QuitFrame(reopened.empty() ? frame : reopened);
  }
  rerun.join();
  EXPECT_FALSE(reopened.empty()) << "the saved file was not the first recent entry: " << again.err;
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

}  // namespace
}  // namespace kvt
