#pragma once
// The "Staff Transpose" dialog of command 66: the semitones (-12..12), "&Update staff play back
// transposition" and the "New Key Signature Preference" (fewest accidentals, flat keys or sharp
// keys in ambiguous cases). Starts from the choice given; OK closes only with semitones inside
// the range; Choice answers what is shown.

#include "app/dialogs/base/app_dialog.h"
#include "app/editor/edit_dialogs.h"

class QCheckBox;
class QRadioButton;

namespace kvt {

class TEditNumber;

class TStaffTransposeDialog : public TKVTAppDialog {
public:
  static constexpr int32_t kSemitonesId = 101;
  static constexpr int32_t kUpdatePlaybackId = 102;
  static constexpr int32_t kMinimizeId = 103;
  static constexpr int32_t kFavorFlatsId = 104;
  static constexpr int32_t kFavorSharpsId = 105;

  TStaffTransposeDialog(QWidget* parent, const TTransposeChoice& choice);
  TTransposeChoice Choice() const;
  TEditNumber& Semitones() const { return *semitones; }
  QCheckBox& UpdatePlayback() const { return *playback; }
  QRadioButton& Preference(int keyPreference) const;
  void accept() override;

private:
  TEditNumber* semitones;
  QCheckBox* playback;
  QRadioButton* preferences[3];
};

}  // namespace kvt
