/*
 * Builds Staff Transpose from a TTransposeChoice: a semitone field bounded to -12..12, a playback
 * box and three exclusive key-preference buttons whose index is keyPreference. accept closes only
 * when the controls allow it. Choice reads all three back into a fresh TTransposeChoice.
 */
#include "app/dialogs/editor/staff_transpose_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/editor/undo_snapshot.h"
#include "tools/dialog_transfer.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {
// Both bounds of the semitone field: at most an octave down or up.
constexpr int kMaxSemitones = 12;
}  // namespace

TStaffTransposeDialog::TStaffTransposeDialog(QWidget* parent, const TTransposeChoice& choice)
    : TKVTAppDialog(parent, kCmdTransposeStaff),
      semitones(new TEditNumber(this, -kMaxSemitones, kMaxSemitones, 1)),
      playback(new QCheckBox(QStringLiteral("&Update staff play back transposition"), this)) {
  setWindowTitle(QStringLiteral("Staff Transpose"));
  SetControlId(semitones, kSemitonesId);
  SetControlId(playback, kUpdatePlaybackId);
  semitones->SetValue(choice.semitones);
  playback->setChecked(choice.updatePlayback);
  auto* label = new QLabel(QStringLiteral("&Transpose by how many semitones:"), this);
  label->setBuddy(semitones);
  auto* form = new QFormLayout;
  form->addRow(label, semitones);

  auto* group = new QGroupBox(QStringLiteral("New Key Signature Preference"), this);
  auto* groupLayout = new QVBoxLayout(group);
  static const char* const kTexts[] = {"&Minimize sharp/flat count in key",
                                       "Favor &Flat Keys in Ambiguous Cases",
                                       "Favor &Sharp Keys in Ambiguous Cases"};
  // Button i gets id kMinimizeId + i, so ids 103, 104 and 105 follow the order of kTexts and
  // preference indices 0, 1 and 2.
  for (int i = 0; i < 3; ++i) {
    preferences[i] = new QRadioButton(QString::fromUtf8(kTexts[i]), group);
    SetControlId(preferences[i], kMinimizeId + i);
    groupLayout->addWidget(preferences[i]);
  }
  // Out-of-range preferences are clamped: 5 checks the sharp-keys button, -1 the minimize button,
  // so one button is always checked.
  preferences[std::clamp(choice.keyPreference, 0, 2)]->setChecked(true);

  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(playback);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

QRadioButton& TStaffTransposeDialog::Preference(int keyPreference) const {
  // Same clamp as the constructor, so any index names one of the three buttons.
  return *preferences[std::clamp(keyPreference, 0, 2)];
}

void TStaffTransposeDialog::accept() {
  if (!ControlsCanClose(*this)) return;
  TKVTAppDialog::accept();
}

TTransposeChoice TStaffTransposeDialog::Choice() const {
  TTransposeChoice choice;
  choice.semitones = semitones->GetValue();
  choice.updatePlayback = playback->isChecked();
  for (int i = 0; i < 3; ++i)
    if (preferences[i]->isChecked()) choice.keyPreference = i;
  return choice;
}

}  // namespace kvt
