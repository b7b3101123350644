// The import wizard: its buttons follow the page, Step 3 rescans only after the scan options
// changed (losing manual edits) and re-applies the Step 1 options every time, Delete asks and
// needs a selected row, and Finish and Cancel end the run as they say.
#include "app/dialogs/midi_import/import_wizard.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/dialogs/midi_import/import_instruction_dialog.h"
#include "app/dialogs/midi_import/import_list_page.h"
#include "app/dialogs/midi_import/import_wizard_pages.h"
#include "app/dialogs/midi_import/qt_midi_import_shell.h"
#include "midi/import/import_convert.h"
#include "midi/import/import_data.h"
#include "notation/midi_events/midi_msg.h"
#include "tests/tools/mnemonic_check.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"
#include "tools/property_tab.h"
#include "tools/tab_stops.h"
#include "utils/cursor_service.h"

namespace kvt {
namespace {

class ImportWizardTest : public testing::Test {
protected:
  void SetUp() override {
    // One track, two channels: two instructions when channels go to their own staves.
    data.Reset(1);
    TMidiFileBuf& events = data.GetTrack(0)->GetEvents();
    events.AddEvent(0, TMidiMsg::Channel(kMidiNoteOn, 0, 0, 48, 90));
    events.AddEvent(96, TMidiMsg::Channel(kMidiNoteOff, 0, 0, 48, 0));
    events.AddEvent(0, TMidiMsg::Channel(kMidiNoteOn, 0, 1, 70, 90));
    events.AddEvent(96, TMidiMsg::Channel(kMidiNoteOff, 0, 1, 70, 0));
    ScanImportInstructions(data, data.GetOptions().extractChannels != 0,
                           data.GetOptions().maxChordSize);
    ASSERT_EQ(data.GetInstructions().size(), 2u);
    wizard = std::make_unique<TImportWizard>(nullptr, data, "/music/song.mid", shell,
                                             NullCursorService());
    wizard->Create();
  }

  int Page() const { return wizard->Tab()->Selected(); }
  void Press(int id) { QTest::mouseClick(wizard->Button(id), Qt::LeftButton); }
  // The control of the shown page registered under id.
  template <class T>
  T* OnPage(int32_t id) const {
    return dynamic_cast<T*>(wizard->GetCurrentPage()->Control(id));
  }
  QListWidget* List() const { return wizard->ListPage().List(); }
  void PressPageButton(int32_t id) { QTest::mouseClick(OnPage<QPushButton>(id), Qt::LeftButton); }
  void ExpectButtons(bool back, bool next, bool finish) {
    EXPECT_EQ(wizard->Button(kWizardBackId)->isEnabled(), back);
    EXPECT_EQ(wizard->Button(kWizardNextId)->isEnabled(), next);
    EXPECT_EQ(wizard->Button(IDOK)->isEnabled(), finish);
  }
  void ToStep3() {
    while (Page() < 3) Press(kWizardNextId);
    ASSERT_EQ(Page(), 3);
  }

  TKVTImportData data;
  test::TRecordingMessageBoxService boxes;
  TQtMidiImportShell shell{nullptr, NullCursorService()};
  std::unique_ptr<TImportWizard> wizard;
};

TEST_F(ImportWizardTest, ButtonsFollowThePages) {
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("MIDI Import Wizard"));
  EXPECT_EQ(wizard->GetPageCount(), 5);
  EXPECT_EQ(Page(), 0);
  ExpectButtons(false, true, false);
  Press(kWizardNextId);
  ExpectButtons(true, true, false);
  ToStep3();
  Press(kWizardNextId);
  EXPECT_EQ(Page(), 4);
  ExpectButtons(true, false, true);
  Press(kWizardBackId);
  EXPECT_EQ(Page(), 3);
  ExpectButtons(true, true, false);
}

// The resolution lists of Step 1 and the chord size of Step 2 are made before their labels:
// each label's Alt+letter still reaches its own field, from anywhere on the page.
TEST_F(ImportWizardTest, EachLabelsLetterReachesItsField) {
  wizard->activateWindow();
  QApplication::setActiveWindow(wizard.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
  const struct {
    int step;
    Qt::Key key;
    int32_t field;
  } cases[] = {{1, Qt::Key_O, TImportDefaultsPage::kNoteResolutionId},
               {1, Qt::Key_R, TImportDefaultsPage::kRestResolutionId},
               {2, Qt::Key_M, TImportScanPage::kMaxChordSizeId}};
  for (const auto& c : cases) {
    while (Page() < c.step) Press(kWizardNextId);
    ASSERT_EQ(Page(), c.step);
    // From the first option of the page, where the keyboard is after Next.
    wizard->GetCurrentPage()
        ->Control(c.step == 1 ? TImportDefaultsPage::kPedalMarksId
                              : TImportScanPage::kExtractChannelsId)
        ->setFocus();
    QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
    EXPECT_EQ(FocusOwner(QApplication::focusWidget()), OnPage<QWidget>(c.field))
        << "step " << c.step << " Alt+" << QKeySequence(c.key).toString().toStdString();
  }
  // And every other label of every step.
  EXPECT_EQ(test::MnemonicFaults(*wizard), "");
}

TEST_F(ImportWizardTest, TheIntroNamesTheFile) {
  auto* name = OnPage<QLabel>(TImportIntroPage::kFileNameId);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("/music/song.mid"));

  // A long path loses its middle and keeps the file name.
  const std::string longPath = "/home/" + std::string(300, 'x') + "/final song.mid";
  TImportWizard other(nullptr, data, longPath, shell, NullCursorService());
  other.Create();
  const QString shown =
      dynamic_cast<QLabel*>(other.GetCurrentPage()->Control(TImportIntroPage::kFileNameId))->text();
  EXPECT_LT(shown.size(), static_cast<qsizetype>(longPath.size()));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/")));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("final song.mid")));
}

TEST_F(ImportWizardTest, StepThreeRescansOnlyAfterTheScanOptionsChanged) {
  ToStep3();
  ASSERT_EQ(List()->count(), 2);
  EXPECT_EQ(List()->currentRow(), 0);
  // A manual edit: the second row deleted after the question.
  List()->setCurrentRow(1);
  boxes.Answer(IDYES);
  PressPageButton(kImportDeleteId);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Delete Confirmation"));
  EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, MB_ICONQUESTION);
  EXPECT_EQ(boxes.boxes[0].text,
            QStringLiteral("Are you sure that you want to delete the current instruction?"));
  ASSERT_EQ(List()->count(), 1);

  // Back to Step 2 and on without a change: the edit stays.
  Press(kWizardBackId);
  Press(kWizardNextId);
  EXPECT_EQ(List()->count(), 1);

  // Back, a new chord size, and on: a new scan, the edit lost.
  Press(kWizardBackId);
  ASSERT_EQ(Page(), 2);
  TEditNumber* chord = OnPage<TEditNumber>(TImportScanPage::kMaxChordSizeId);
  chord->selectAll();
  QTest::keyClicks(chord, "30");
  Press(kWizardNextId);
  EXPECT_EQ(data.GetOptions().maxChordSize, 30);
  EXPECT_EQ(List()->count(), 2);
}

TEST_F(ImportWizardTest, StepOneOptionsApplyToEveryInstructionOnEachVisit) {
  Press(kWizardNextId);
  ASSERT_EQ(Page(), 1);
  OnPage<TKRVComboBox>(TImportDefaultsPage::kNoteResolutionId)
      ->setCurrentIndex(3);  // "Eighth Note"
  OnPage<TKRVComboBox>(TImportDefaultsPage::kRestResolutionId)
      ->setCurrentIndex(4);  // "Sixteenth Rest"
  // On the box itself: the wide control's empty right part is not its button.
  QCheckBox* pedal = OnPage<QCheckBox>(TImportDefaultsPage::kPedalMarksId);
  QTest::mouseClick(pedal, Qt::LeftButton, {}, QPoint(6, pedal->height() / 2));
  ToStep3();
  for (const TSMFImportInstructions& instruction : data.GetInstructions()) {
    EXPECT_EQ(instruction.noteResolution, 3);
    EXPECT_EQ(instruction.restResolution, 4);
    EXPECT_TRUE(instruction.Has(kImportPedalMarks));
  }
  // An instruction edited by hand takes the defaults again on the next visit.
  data.GetInstructions()[0].noteResolution = 6;
  Press(kWizardBackId);
  Press(kWizardNextId);
  EXPECT_EQ(data.GetInstructions()[0].noteResolution, 3);
}

TEST_F(ImportWizardTest, DeleteNeedsASelectedRowAndNoKeepsIt) {
  ToStep3();
  List()->setCurrentRow(-1);
  List()->clearSelection();
  PressPageButton(kImportDeleteId);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(List()->count(), 2);
  List()->setCurrentRow(0);
  boxes.Answer(IDNO);
  PressPageButton(kImportDeleteId);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(List()->count(), 2);
}

TEST_F(ImportWizardTest, AddAndEditGoThroughTheInstructionDialog) {
  ToStep3();
  test::WhenModal<TImportInstructionDlg>([](TImportInstructionDlg& dialog) {
    // The file has one track: the highest track number is 0.
    EXPECT_EQ(static_cast<TEditNumber*>(dialog.Control(TImportInstructionDlg::kTrackId))->Maximum(),
              0);
    QTest::mouseClick(dialog.Control(TImportInstructionDlg::kFirstChannelId + 9), Qt::LeftButton);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  PressPageButton(kImportAddId);
  ASSERT_EQ(List()->count(), 3);
  // A new instruction starts with every channel.
  EXPECT_EQ(data.GetInstructions().back().channelMask, 0xFFFFu & ~(1u << 9));
  EXPECT_EQ(List()->currentRow(), 0);

  List()->setCurrentRow(1);
  test::WhenModal<TImportInstructionDlg>([](TImportInstructionDlg& dialog) {
    QTest::mouseClick(dialog.Control(TImportInstructionDlg::kFirstChannelId + 5), Qt::LeftButton);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  PressPageButton(kImportEditId);
  EXPECT_EQ(data.GetInstructions()[1].channelMask, (1u << 1) | (1u << 5));
  EXPECT_EQ(List()->item(1)->text().toStdString(),
            FormatInstructionText(data.GetInstructions()[1]));
  EXPECT_EQ(List()->currentRow(), 1);
}

TEST_F(ImportWizardTest, FinishEndsWithOkAndCancelWithout) {
  ToStep3();
  Press(kWizardNextId);
  Press(IDOK);
  EXPECT_EQ(wizard->result(), IDOK);

  test::WhenModal<TImportWizard>(
      [](TImportWizard& run) { QTest::mouseClick(run.Button(IDCANCEL), Qt::LeftButton); });
  EXPECT_FALSE(RunImportWizard(nullptr, data, "x.mid", shell, NullCursorService()));
  test::WhenModal<TImportWizard>([](TImportWizard& run) {
    for (int i = 0; i < 4; ++i) QTest::mouseClick(run.Button(kWizardNextId), Qt::LeftButton);
    QTest::mouseClick(run.Button(IDOK), Qt::LeftButton);
  });
  EXPECT_TRUE(RunImportWizard(nullptr, data, "x.mid", shell, NullCursorService()));
}

}  // namespace
}  // namespace kvt
