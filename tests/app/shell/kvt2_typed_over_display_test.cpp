// kvt2 under a real (virtual) display and a window manager, as a user fills a dialog: the text
// a dialog opens with is selected, so what the user types replaces it. File > New from the
// Piano template: the File Info title "Piano" typed over; Options > Folders > Modify: the
// Folder Name typed over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "app/shell/new_score.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2TypedOverDisplayTest : public test::TKvt2DisplayFixture {
protected:
  Kvt2TypedOverDisplayTest() : TKvt2DisplayFixture(FramebufferFolder("typed_over_screen")) {}
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and openbox are needed";
    StartDisplay("typed_over_home");
    StartWindowManager();
  }
  void TearDown() override { StopWindowManager(); }
};

TEST_F(Kvt2TypedOverDisplayTest, TheTemplatesTitleIsTypedOver) {
  const fs::path saved = home / "my song.kvt";
  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
  });
  std::string info, song;
  const std::string empty = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!empty.empty()) {
    const std::string newDialog = KeysUntilWindow(empty, {"alt+f", "n"}, "^New$");
    // In the template list, which has the keyboard: the Piano template, then OK.
    if (!newDialog.empty()) info = KeysUntilWindow(newDialog, {"p", "Return"}, "^File Info$");
    if (!info.empty()) {
      FocusForTyping(info);
      Settle(6);
      KeepScreen("file_info_typed_over.xwd");
      screen.Xdotool({"type", "--delay", "20", "My Song"});
      screen.Xdotool({"key", "Return"});
      song = screen.WaitForWindow("^Tarlowmede Razadove - \\[<SONG1>", 200);
    }
  }
  if (!song.empty()) {
    const std::string save = KeysUntilWindow(song, {"ctrl+s"}, "^Save");
    if (!save.empty()) {
      PressKeys(save, {"ctrl+a"});
      screen.Xdotool({"type", "--delay", "20", saved.string()});
      screen.Xdotool({"key", "Return"});
      test::WaitUntil([&] { return fs::exists(saved); }, test::TVirtualDisplay::kStateWait,
                      std::chrono::milliseconds(50));
    }
    QuitFrame(song);
  } else if (!empty.empty()) {
    QuitFrame(empty);
  }
  runner.join();
  ASSERT_FALSE(info.empty()) << "no File Info after New from the Piano template: " << run.err;
  ASSERT_TRUE(fs::exists(saved)) << run.err;
  const std::unique_ptr<TMusicScore> written = LoadTemplateScore(saved.string(), TServices{});
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::u16string(written->GetSongInfoText(kSongTitle)), u"My Song");
}

TEST_F(Kvt2TypedOverDisplayTest, TheFolderNameIsTypedOver) {
  const fs::path chosen = home / "my scores";
  fs::create_directories(chosen);
  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, Environment());
  });
  std::string name;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove$", 200);
  if (!frame.empty()) {
    const std::string options = KeysUntilWindow(frame, {"alt+o", "o"}, "^Options$");
    // The last page, Folders, by Ctrl+Shift+Tab from the first; the first folder; Modify.
    if (!options.empty())
      name = KeysUntilWindow(options, {"ctrl+shift+Tab", "Tab", "Home", "alt+m"}, "^Folder Name$");
    if (!name.empty()) {
      FocusForTyping(name);
      Settle(6);
      KeepScreen("folder_name_typed_over.xwd");
      screen.Xdotool({"type", "--delay", "20", chosen.string()});
      screen.Xdotool({"key", "Return"});
      screen.WaitForNoWindow("^Folder Name$", std::chrono::milliseconds(5000));
      PressKeys(options, {"Escape"});
    }
    QuitFrame(frame);
  }
  runner.join();
  ASSERT_FALSE(name.empty()) << "Modify showed no Folder Name dialog: " << run.err;
  const std::string settings = test::ReadWholeFile(SettingsFile().string());
  EXPECT_NE(settings.find("Songs=" + chosen.string() + "\n"), std::string::npos) << settings;
}

}  // namespace
}  // namespace kvt
