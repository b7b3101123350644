// Opening MIDI files: one that holds no MIDI data gives one message and no window; a large one
// converts under the "Working" dialog, which shows its text and progress while the conversion
// runs and whose Cancel ends it with no window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/midi/many_notes_midi.h"
#include "tests/tools/recording_message_box.h"
#include "tools/gauge.h"
#include "tools/long_task_dialog.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// The long-task dialog shown now, or null.
TLongTaskDlg* ShownProgressDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = dynamic_cast<TLongTaskDlg*>(widget); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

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

// What the user sees of the "Working" dialog while the conversion runs, sampled by a timer
// that only fires while the conversion lets the events through.
struct TSeenProgress {
  int samples = 0;
  QString caption;
  QString status;
  int firstValue = -1;
  int lastValue = -1;
};

TEST_F(OpenMidiFileTest, TheWorkingDialogShowsTheConversionAndItsCancelEndsIt) {
  const std::string path = (folder / "many-notes.mid").string();
  std::ofstream(path, std::ios::binary) << test::ManyNotesMidi(12, 1500);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "converted");
    TSeenProgress seen;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      TLongTaskDlg* dialog = ShownProgressDialog();
      if (dialog == nullptr) return;
      ++seen.samples;
      seen.caption = dialog->windowTitle();
      seen.status = dialog->StatusLabel(0)->text();
      if (seen.firstValue < 0) seen.firstValue = dialog->Bar(0)->value();
      seen.lastValue = dialog->Bar(0)->value();
      if (cancel && seen.samples == 2) {
        boxes.Answer(IDYES);
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
      }
    });
    watch.start();
    boxes.boxes.clear();
    OpenFileByPath(*frame, path, kOpenDialog);
    watch.stop();
    EXPECT_GE(seen.samples, 2) << "the dialog never handled an event while converting";
    EXPECT_EQ(seen.caption.toStdString(), "Working");
    EXPECT_EQ(seen.status.toStdString(), "Converting MIDI data to notation");
    EXPECT_EQ(ShownProgressDialog(), nullptr) << "the dialog stayed";
    if (cancel) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Cancel Confirmation"));
      EXPECT_TRUE(frame->ScoreWindows().empty()) << "a cancelled import opened a window";
    } else {
      EXPECT_GT(seen.lastValue, seen.firstValue) << "the bar never moved";
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_EQ(frame->ScoreWindows().size(), 1u);
      test::DiscardScoreWindows(*frame);
    }
  }
}

}  // namespace
}  // namespace kvt
