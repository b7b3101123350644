// Opening a file named as a MIDI file that holds no MIDI data: one message, and no window.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"

namespace kvt {
namespace {

class OpenMidiFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    // Without the wizard on open a wrong answer shows as a window, not as a dialog waiting.
    app.Options().Set(kOptUseImportWizOnOpen, 0);
    folder = std::filesystem::path(test::ShellTestFolder()) / "midi-open";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    test::DiscardScoreWindows(*frame);
    app.Options() = TAppOptions();
  }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  std::filesystem::path folder;
  test::TRecordingMessageBoxService boxes;
};

TEST_F(OpenMidiFileTest, RandomBytesNamedMidSaySoAndOpenNothing) {
  std::string noise;
  for (int i = 0; i < 2048; ++i) noise += static_cast<char>((i * 197 + 31) % 256);
  const std::string path = (folder / "noise.mid").string();
  std::ofstream(path, std::ios::binary) << noise;
  OpenFileByPath(*frame, path, kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text.toStdString(),
            "File: " + path + "\nThis file is not a Standard MIDI File.");
  EXPECT_TRUE(frame->ScoreWindows().empty());
}

}  // namespace
}  // namespace kvt
