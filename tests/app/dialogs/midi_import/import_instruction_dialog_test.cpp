// The "Import Instruction" dialog: channel boxes follow the channel mask both ways, the track
// field's range follows the file's highest track, and Cancel leaves the instruction alone.
#include "app/dialogs/midi_import/import_instruction_dialog.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "midi/import/import_instructions.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// Returns the check box for a 1-based channel. Channel ids run on from kFirstChannelId, so channel
// 1 is kFirstChannelId and channel 16 is kFirstChannelId + 15; qobject_cast gives null if that
// control is not a QCheckBox.
QCheckBox* ChannelBox(TImportInstructionDlg& dialog, int channel) {
  return qobject_cast<QCheckBox*>(
      dialog.Control(TImportInstructionDlg::kFirstChannelId + channel - 1));
}

// Left-clicks the control registered under id, for example IDOK or IDCANCEL to end the modal run.
void Click(TKVDlgBase& dialog, int id) { QTest::mouseClick(dialog.Control(id), Qt::LeftButton); }

TEST(ImportInstructionDialog, ChannelBoxesShowTheMaskAndClicksChangeIt) {
  // The masks cover no channel, only the lowest, only the highest, an alternating pattern and all
  // sixteen.
  for (uint16_t mask :
       {uint16_t{0}, uint16_t{0x0001}, uint16_t{0x8000}, uint16_t{0xA5A5}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(mask);
    TSMFImportInstructions instruction;
    instruction.channelMask = mask;
    instruction.track = 2;
    instruction.lowPitch = 40;
    instruction.highPitch = 90;
    instruction.noteResolution = 4;
    // The lambda checks and edits the dialog while EditImportInstruction below has it open, so it
    // is registered before that call.
    test::WhenModal<TImportInstructionDlg>([mask](TImportInstructionDlg& dialog) {
      // Bit c - 1 stands for channel c: with 0xA5A5, channel 1 (bit 0) is checked and channel 2
      // (bit 1) is not.
      for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(ChannelBox(dialog, c)->isChecked(), (mask & (1u << (c - 1))) != 0) << c;
      // Clicking channels 3 and 16 flips bits 2 and 15, which together make 0x8004.
      QTest::mouseClick(ChannelBox(dialog, 3), Qt::LeftButton);
      QTest::mouseClick(ChannelBox(dialog, 16), Qt::LeftButton);
      Click(dialog, IDOK);
    });
    // The third argument is the highest track number; track 2 lies within 0 to 5, so OK is
    // accepted and the call returns true.
    ASSERT_TRUE(EditImportInstruction(nullptr, instruction, 5, false));
    // XOR with 0x8004 undoes exactly the two flips, for example 0xA5A5 ^ 0x8004 = 0x25A1.
    EXPECT_EQ(instruction.channelMask, mask ^ 0x8004);
    // The other fields went through unchanged.
    EXPECT_EQ(instruction.track, 2);
    EXPECT_EQ(instruction.lowPitch, 40);
    EXPECT_EQ(instruction.highPitch, 90);
    EXPECT_EQ(instruction.noteResolution, 4);
  }
}

TEST(ImportInstructionDialog, OptionsAndListsWriteBackOnOkAndCancelKeepsAll) {
  TSMFImportInstructions instruction;
  instruction.options = kImportAutoBeam;
  // The copy is taken before the dialog runs, so every field touched under Cancel can be compared
  // against it.
  const TSMFImportInstructions before = instruction;
  test::WhenModal<TImportInstructionDlg>([](TImportInstructionDlg& dialog) {
    // A channel, an option and a list are all changed, and Cancel must discard all three.
    QTest::mouseClick(ChannelBox(dialog, 1), Qt::LeftButton);
    Click(dialog, TImportInstructionDlg::kPedalMarksId);
    static_cast<TKRVComboBox*>(dialog.Control(TImportInstructionDlg::kHighPitchId))
        ->setCurrentIndex(72);
    Click(dialog, IDCANCEL);
  });
  // Cancel makes the call return false.
  EXPECT_FALSE(EditImportInstruction(nullptr, instruction, 0, false));
  EXPECT_EQ(instruction.channelMask, before.channelMask);
  EXPECT_EQ(instruction.options, before.options);
  EXPECT_EQ(instruction.highPitch, before.highPitch);

  test::WhenModal<TImportInstructionDlg>([](TImportInstructionDlg& dialog) {
    // Options is a bit set: starting from kImportAutoBeam alone, pedal marks on and auto beam off
    // leave exactly kImportPedalMarks.
    Click(dialog, TImportInstructionDlg::kPedalMarksId);  // on
    Click(dialog, TImportInstructionDlg::kAutoBeamId);    // off
    // The combo index is the stored value: index 36 gives lowPitch 36, 72 gives highPitch 72, and
    // 6 gives restResolution 6.
    static_cast<TKRVComboBox*>(dialog.Control(TImportInstructionDlg::kLowPitchId))
        ->setCurrentIndex(36);
    static_cast<TKRVComboBox*>(dialog.Control(TImportInstructionDlg::kHighPitchId))
        ->setCurrentIndex(72);
    static_cast<TKRVComboBox*>(dialog.Control(TImportInstructionDlg::kRestResolutionId))
        ->setCurrentIndex(6);
    Click(dialog, IDOK);
  });
  ASSERT_TRUE(EditImportInstruction(nullptr, instruction, 0, true));
  EXPECT_EQ(instruction.options, kImportPedalMarks);
  EXPECT_EQ(instruction.lowPitch, 36);
  EXPECT_EQ(instruction.highPitch, 72);
  EXPECT_EQ(instruction.restResolution, 6);
}

TEST(ImportInstructionDialog, TheTrackFieldAcceptsZeroToTheHighestTrackOnly) {
  const struct {
    int highest;
    int maximum;
  } cases[] = {{-1, 0}, {0, 0}, {4, 4}, {255, 255}, {300, 255}};
  for (const auto& c : cases) {
    // The dialog is built without being run modally, so only the field ranges are read.
    TImportInstructionDlg dialog(nullptr, TImportInstructionForm(), c.highest);
    auto* track = static_cast<TEditNumber*>(dialog.Control(TImportInstructionDlg::kTrackId));
    EXPECT_EQ(track->Minimum(), 0) << c.highest;
    EXPECT_EQ(track->Maximum(), c.maximum) << c.highest;
  }

  // A number past the highest track keeps the dialog open with the field's message.
  test::TRecordingMessageBoxService boxes;
  TSMFImportInstructions instruction;
  test::WhenModal<TImportInstructionDlg>([&boxes](TImportInstructionDlg& dialog) {
    auto* track = static_cast<TEditNumber*>(dialog.Control(TImportInstructionDlg::kTrackId));
    // Typing past it is not taken; a text put there otherwise is refused at OK.
    track->selectAll();
    // With a maximum of 4, the key "9" is not taken, so the text never becomes 9.
    QTest::keyClicks(track, "9");
    EXPECT_NE(track->text(), QStringLiteral("9"));
    // Setting the inner QLineEdit directly passes by the keystroke check, so only the check at OK
    // can refuse it.
    track->findChild<QLineEdit*>()->setText(QStringLiteral("9"));
    Click(dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The message names the field's range, 0 to the highest track passed in (4 here).
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Enter a whole number from 0 to 4."));
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Track Number"));
    track->selectAll();
    // 4 is within range, so this OK closes the dialog and the call returns true.
    QTest::keyClicks(track, "4");
    Click(dialog, IDOK);
  });
  ASSERT_TRUE(EditImportInstruction(nullptr, instruction, 4, false));
  EXPECT_EQ(instruction.track, 4);
}

}  // namespace
}  // namespace kvt
