#include "app/dialogs/midi_import/import_options_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/dialogs/midi_import/import_choice_lists.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"

namespace kvt {

TImportOptionsDlg::TImportOptionsDlg(TKVPropertyDialog* dialog, TSysInfo* settings)
    : TKVPropertyPage(dialog), settings(settings) {
  options.Load(settings);
}

void TImportOptionsDlg::CreateControls(QWidget& window) {
  static const char* const kTexts[4] = {"Notate Pedal Marks", "Insert Instrument Changes",
                                        "Automatic Beam", "Detect Compound Time"};
  static constexpr int32_t kFlagIds[4] = {kPedalMarksId, kPatchChangesId, kAutoBeamId,
                                          kCompoundTimeId};
  auto* layout = new QVBoxLayout(&window);
  for (int i = 0; i < 4; ++i) {
    flags[i] = new QCheckBox(QString::fromUtf8(kTexts[i]), &window);
    SetControlId(flags[i], kFlagIds[i]);
    layout->addWidget(flags[i]);
  }
  auto list = [&window](bool rests) {
    auto* box = new TKRVComboBox(&window, false, 0);
    box->FillItems(ImportResolutionNames(rests));
    box->SetTransferMode(TKRVComboBox::kTransferIndex);
    return box;
  };
  auto* fields = new QFormLayout;
  auto addRow = [&window, fields](const char* text, QWidget* field) {
    auto* label = new QLabel(QString::fromUtf8(text), &window);
    label->setBuddy(field);
    fields->addRow(label, field);
  };
  noteResolution = list(false);
  SetControlId(noteResolution, kNoteResolutionId);
  addRow("&Note Resolution:", noteResolution);
  restResolution = list(true);
  SetControlId(restResolution, kRestResolutionId);
  addRow("&Rest Resolution:", restResolution);
  layout->addLayout(fields);
  extractChannels = new QCheckBox(QStringLiteral("Separate MIDI channels"), &window);
  SetControlId(extractChannels, kExtractChannelsId);
  layout->addWidget(extractChannels);
  auto* chordFields = new QFormLayout;
  maxChordSize = new TEditNumber(&window, kImportMinChordSize, kImportMaxChordSize, 1);
  SetControlId(maxChordSize, kMaxChordSizeId);
  auto* chordLabel = new QLabel(QStringLiteral("&Maximum single track chord size:"), &window);
  chordLabel->setBuddy(maxChordSize);
  chordFields->addRow(chordLabel, maxChordSize);
  layout->addLayout(chordFields);
  layout->addStretch();
}

void TImportOptionsDlg::TransferData(TTransferDirection direction) {
  if (!HasWindow() || !flags[0] || !maxChordSize) return;
  int32_t* const fields[4] = {&options.addPedalMarks, &options.addPatchChanges, &options.autoBeam,
                              &options.detectCompoundTime};
  if (direction == TTransferDirection::SetData) {
    for (int i = 0; i < 4; ++i) flags[i]->setChecked(*fields[i] != 0);
    noteResolution->setCurrentIndex(options.noteResolution);
    restResolution->setCurrentIndex(options.restResolution);
    extractChannels->setChecked(options.extractChannels != 0);
    maxChordSize->SetValue(options.maxChordSize);
    return;
  }
  for (int i = 0; i < 4; ++i) *fields[i] = flags[i]->isChecked() ? 1 : 0;
  options.noteResolution = noteResolution->currentIndex();
  options.restResolution = restResolution->currentIndex();
  options.extractChannels = extractChannels->isChecked() ? 1 : 0;
  options.maxChordSize = maxChordSize->GetValue();
  options.Clamp();
}

bool TImportOptionsDlg::ApplyPage() {
  TKVPropertyPage::ApplyPage();
  // A store that refuses a write keeps its old values; the options dialog still closes.
  options.Save(settings);
  return true;
}

std::unique_ptr<TImportOptionsDlg> CreateImportOptionsPage(TKVPropertyDialog* dialog,
                                                           TSysInfo* settings) {
  return std::make_unique<TImportOptionsDlg>(dialog, settings);
}

}  // namespace kvt
