// kvt2 under a real (virtual) display: Ctrl+I opens File Info on the open score, a new title
// typed and OK, saved: the file holds the new title; Ctrl+Z before saving takes it back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2FileInfoDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("file_info_home");
  }
  void InfoKeys(const std::string& window, const std::string& keys, int pauses = 4) const {
    screen.Xdotool({"windowfocus", "--sync", window});
    screen.Xdotool({"key", keys});
    for (int i = 0; i < pauses; ++i) test::TVirtualDisplay::Pause();
  }
  // Opens File Info with Ctrl+I, types the title over the old one and presses OK.
  bool RetitleWith(const std::string& frame, const std::string& title) const {
    std::string dialog;
    for (int attempt = 0; attempt < 8 && dialog.empty(); ++attempt) {
      InfoKeys(frame, "ctrl+i", 4);
      dialog = screen.WaitForWindow("^File Info$", 40);
    }
    if (dialog.empty()) return false;
    for (int i = 0; i < 10; ++i) test::TVirtualDisplay::Pause();
    InfoKeys(dialog, "alt+t");
    InfoKeys(dialog, "ctrl+a");
    screen.Xdotool({"type", title});
    InfoKeys(dialog, "Return", 10);
    return true;
  }
  void ExitKvt2(const std::string& frame) const {
    for (int attempt = 0; attempt < 8; ++attempt) {
      InfoKeys(frame, "alt+f", 6);
      InfoKeys(frame, "x", 20);
      if (screen.WaitForWindow("^Tarlowmede Razadove - ", 1).empty()) return;
    }
  }
};

TEST_F(Kvt2FileInfoDisplayTest, CtrlIRetitlesTheScoreAndUndoTakesItBack) {
  const fs::path song = CopyExample("info.kvttxt");
  const std::string before = test::ReadWholeFile(song.string());
  ASSERT_NE(before.find("Title:\"Evening on the Quay\""), std::string::npos);

  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[info ", 200);
  bool undone = false, retitled = false;
  std::string afterUndo;
  if (!frame.empty()) {
    // First a title taken back by Undo and saved: the file keeps the old title.
    undone = RetitleWith(frame, "Wrong Title");
    InfoKeys(frame, "ctrl+z", 6);
    InfoKeys(frame, "ctrl+s", 4);
    for (int i = 0; i < 100; ++i) test::TVirtualDisplay::Pause();
    afterUndo = test::ReadWholeFile(song.string());
    retitled = RetitleWith(frame, "Morning on the Quay");
    InfoKeys(frame, "ctrl+s");
    for (int i = 0; i < 400 && test::ReadWholeFile(song.string()).find("Morning") ==
                                   std::string::npos;
         ++i)
      test::TVirtualDisplay::Pause();
  }
  if (!frame.empty()) ExitKvt2(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_TRUE(undone && retitled) << "File Info did not open: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(afterUndo.find("Wrong Title"), std::string::npos);
  const std::string after = test::ReadWholeFile(song.string());
  EXPECT_NE(after.find("|SongInfo|Title:\"Morning on the Quay\"|Author:\"The kvt2 developers\""),
            std::string::npos)
      << after.substr(0, 200);
}

}  // namespace
}  // namespace kvt
