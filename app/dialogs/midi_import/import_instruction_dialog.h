#pragma once
// TImportInstructionDlg: the "Import Instruction" dialog (581). It shows the values of one
// import instruction: track number (101), pitch range (102 through 103), "Channel 1" to
// "Channel 16" (111 to 126), the four notate options (130 to 133) and the two resolutions
// (140, 141). The dialog only moves values between its controls and a TImportInstructionForm;
// EditImportInstruction writes them into the instruction on OK.

#include <QCheckBox>

#include <cstdint>

#include "app/dialogs/base/app_dialog.h"
#include "midi/import/import_wizard_logic.h"

namespace kvt {

class TEditNumber;
class TKRVComboBox;
struct TSMFImportInstructions;

inline constexpr int kImportInstructionDlgId = 581;

class TImportInstructionDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kTrackId = 101;
  static constexpr int32_t kLowPitchId = 102;
  static constexpr int32_t kHighPitchId = 103;
  static constexpr int32_t kFirstChannelId = 111;  // "Channel 1"; "Channel 16" is 126
  static constexpr int32_t kPedalMarksId = 130;
  static constexpr int32_t kPatchChangesId = 131;
  static constexpr int32_t kAutoBeamId = 132;
  static constexpr int32_t kCompoundTimeId = 133;
  static constexpr int32_t kNoteResolutionId = 140;
  static constexpr int32_t kRestResolutionId = 141;

  // highestTrack: the largest track number the track field accepts (held to 0..255).
  TImportInstructionDlg(QWidget* parent, const TImportInstructionForm& form, int highestTrack);

  // The controls' values.
  TImportInstructionForm Form() const;

  // OK runs the fields' close checks first (an out-of-range track number stays open).
  void accept() override;

private:
  TEditNumber* track;
  TKRVComboBox* lowPitch;
  TKRVComboBox* highPitch;
  QCheckBox* channels[16];
  QCheckBox* options[4];
  TKRVComboBox* noteResolution;
  TKRVComboBox* restResolution;
};

// Runs the dialog modally over the instruction; true on OK, the instruction then holding the
// dialog's values (held to the controls' ranges). On Cancel the instruction is untouched.
bool EditImportInstruction(QWidget* parent, TSMFImportInstructions& instruction, int highestTrack,
                           bool recording);

}  // namespace kvt
