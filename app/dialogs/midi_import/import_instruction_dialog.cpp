/*
 * Builds the "Import Instruction" dialog from a TImportInstructionForm and reads it back into one.
 * The constructor lays out several groups: the track field, the two pitch lists, a four-by-four
 * grid of channel boxes, a two-by-two grid of notate options and the two resolution lists. It then
 * fills each control from the form, holding the list indices to their ranges. Form() collects the
 * controls into a fresh form. accept() lets OK close only once the controls' close checks pass.
 * EditImportInstruction runs the dialog and writes the form into the instruction only on OK.
 */
#include "app/dialogs/midi_import/import_instruction_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "midi/import/import_instructions.h"
#include "app/dialogs/midi_import/import_choice_lists.h"
#include "tools/combo_box.h"
#include "tools/dialog_transfer.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The list transfers its selected index, so the index itself is the value: the MIDI pitch for the
// pitch lists and the duration code for the resolution lists.
TKRVComboBox* MakeList(QWidget* parent, const std::vector<std::string>& items) {
  auto* box = new TKRVComboBox(parent, false, 0);
  box->FillItems(items);
  box->SetTransferMode(TKRVComboBox::kTransferIndex);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TImportInstructionDlg::TImportInstructionDlg(QWidget* parent, const TImportInstructionForm& form,
                                             int highestTrack)
    : TKVTAppDialog(parent, kImportInstructionDlgId) {
  setWindowTitle(QStringLiteral("Import Instruction"));
  auto* fields = new QFormLayout;

  // The field's upper bound is the caller's highestTrack held to 0..kImportMaxTrack. A negative
  // highestTrack gives a field that takes only 0.
  track = new TEditNumber(this, 0, std::clamp(highestTrack, 0, kImportMaxTrack), 1);
  SetControlId(track, kTrackId);
  fields->addRow(MakeLabel(this, "&Track Number:", track), track);

  const std::vector<std::string> pitches = ImportPitchNames();
  lowPitch = MakeList(this, pitches);
  highPitch = MakeList(this, pitches);
  SetControlId(lowPitch, kLowPitchId);
  SetControlId(highPitch, kHighPitchId);
  auto* range = new QHBoxLayout;
  range->addWidget(lowPitch);
  range->addWidget(new QLabel(QStringLiteral("through"), this));
  range->addWidget(highPitch);
  fields->addRow(MakeLabel(this, "&Range:", lowPitch), range);

  auto* channelGrid = new QGridLayout;
  // Channel c goes to row c / 4, column c % 4 with id kFirstChannelId + c. For example "Channel
  // 11" (c = 10) sits in row 2, column 2 under id 121.
  for (int c = 0; c < 16; ++c) {
    channels[c] = new QCheckBox(QStringLiteral("Channel %1").arg(c + 1), this);
    SetControlId(channels[c], kFirstChannelId + c);
    channelGrid->addWidget(channels[c], c / 4, c % 4);
  }

  // These ids follow the order of kImportNotateTexts, so options[i] pairs text i with id i and
  // with the form field set for index i below.
  static constexpr int32_t kOptionIds[4] = {kPedalMarksId, kPatchChangesId, kAutoBeamId,
                                            kCompoundTimeId};
  auto* optionGrid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    options[i] = new QCheckBox(QString::fromUtf8(kImportNotateTexts[i]), this);
    SetControlId(options[i], kOptionIds[i]);
    optionGrid->addWidget(options[i], i / 2, i % 2);
  }

  auto* resolutions = new QFormLayout;
  noteResolution = MakeList(this, ImportResolutionNames(false));
  restResolution = MakeList(this, ImportResolutionNames(true));
  SetControlId(noteResolution, kNoteResolutionId);
  SetControlId(restResolution, kRestResolutionId);
  resolutions->addRow(MakeLabel(this, "&Note Resolution:", noteResolution), noteResolution);
  resolutions->addRow(MakeLabel(this, "R&est Resolution:", restResolution), restResolution);

  QDialogButtonBox* buttons = MakeOkCancelButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(channelGrid);
  layout->addLayout(optionGrid);
  layout->addLayout(resolutions);
  layout->addWidget(buttons);

  track->SetValue(form.track);
  // The clamps keep a stored value inside the list. A low pitch of 200 shows as 127, and a
  // negative one as 0; the resolutions are held to 0..kImportMaxDurationCode the same way.
  lowPitch->setCurrentIndex(std::clamp(form.lowPitch, 0, 127));
  highPitch->setCurrentIndex(std::clamp(form.highPitch, 0, 127));
  for (int c = 0; c < 16; ++c) channels[c]->setChecked(form.channels[c]);
  options[0]->setChecked(form.pedalMarks);
  options[1]->setChecked(form.patchChanges);
  options[2]->setChecked(form.autoBeam);
  options[3]->setChecked(form.compoundTime);
  noteResolution->setCurrentIndex(std::clamp(form.noteResolution, 0, kImportMaxDurationCode));
  restResolution->setCurrentIndex(std::clamp(form.restResolution, 0, kImportMaxDurationCode));
}

// Builds a new form from the controls as they stand. The pitch and resolution values are the
// lists' current indices.
TImportInstructionForm TImportInstructionDlg::Form() const {
  TImportInstructionForm form;
  form.track = track->GetValue();
  form.lowPitch = lowPitch->currentIndex();
  form.highPitch = highPitch->currentIndex();
  for (int c = 0; c < 16; ++c) form.channels[c] = channels[c]->isChecked();
  form.pedalMarks = options[0]->isChecked();
  form.patchChanges = options[1]->isChecked();
  form.autoBeam = options[2]->isChecked();
  form.compoundTime = options[3]->isChecked();
  form.noteResolution = noteResolution->currentIndex();
  form.restResolution = restResolution->currentIndex();
  return form;
}

// Returning before the base accept leaves the dialog open with the user's edits when a control's
// check fails.
void TImportInstructionDlg::accept() {
  if (!ControlsCanClose(*this)) return;
  TKVTAppDialog::accept();
}

bool EditImportInstruction(QWidget* parent, TSMFImportInstructions& instruction, int highestTrack,
                           bool /*recording*/) {
  TImportInstructionDlg dialog(parent, TImportInstructionForm::From(instruction), highestTrack);
  // Any result other than IDOK counts as Cancel, and the instruction keeps its values.
  if (dialog.exec() != IDOK) return false;
  dialog.Form().WriteTo(instruction, highestTrack);
  return true;
}

}  // namespace kvt
