/*
 * Builds and transfers the import option controls shared by the options page and the wizard's
 * Steps 1 and 2. AddNotateControls makes the four notate boxes and the two resolution lists.
 * AddScanControls makes the channel box and the chord size field. Both register their controls
 * under the calling page's ids and add them to the layout the page gives. Show and Read test each
 * pointer, so they skip any group that was never made and any control whose window is gone. Read
 * ends by clamping the options.
 */
#include "app/dialogs/midi_import/import_option_controls.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/dialogs/midi_import/import_choice_lists.h"
#include "midi/import/import_data.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/property_page.h"

namespace kvt {

namespace {

void AddLabelledRow(QWidget& window, QFormLayout& form, const char* text, QWidget* field) {
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  label->setBuddy(field);
  form.addRow(label, field);
}

// The list transfers its index, and Show and Read use that same index as the duration code.
TKRVComboBox* MakeResolutionList(QWidget& window, bool rests) {
  auto* box = new TKRVComboBox(&window, false, 0);
  box->FillItems(ImportResolutionNames(rests));
  box->SetTransferMode(TKRVComboBox::kTransferIndex);
  return box;
}

// The notate options in the order of their texts.
constexpr int32_t TImportOptions::*kNotateFields[4] = {
    &TImportOptions::addPedalMarks, &TImportOptions::addPatchChanges, &TImportOptions::autoBeam,
    &TImportOptions::detectCompoundTime};

}  // namespace

void TImportOptionControls::AddNotateControls(TKVPropertyPage& page, QWidget& window,
                                              QVBoxLayout& layout, int32_t firstFlagId,
                                              int32_t noteResolutionId, int32_t restResolutionId) {
  // Flag i gets id firstFlagId + i, so the options page's 101 gives ids 101 to 104 and the
  // wizard's 102 gives 102 to 105. Text i and kNotateFields[i] name the same option.
  for (int i = 0; i < 4; ++i) {
    flags[i] = new QCheckBox(QString::fromUtf8(kImportNotateTexts[i]), &window);
    page.SetControlId(flags[i], firstFlagId + i);
    layout.addWidget(flags[i]);
  }
  noteResolution = MakeResolutionList(window, false);
  restResolution = MakeResolutionList(window, true);
  page.SetControlId(noteResolution, noteResolutionId);
  page.SetControlId(restResolution, restResolutionId);
  auto* form = new QFormLayout;
  AddLabelledRow(window, *form, "N&ote Resolution:", noteResolution);
  AddLabelledRow(window, *form, "&Rest Resolution:", restResolution);
  layout.addLayout(form);
}

void TImportOptionControls::AddScanControls(TKVPropertyPage& page, QWidget& window,
                                            QVBoxLayout& layout, const char* channelText,
                                            int32_t extractChannelsId, int32_t maxChordSizeId) {
  extractChannels = new QCheckBox(QString::fromUtf8(channelText), &window);
  page.SetControlId(extractChannels, extractChannelsId);
  layout.addWidget(extractChannels);
  // The field accepts kImportMinChordSize to kImportMaxChordSize.
  maxChordSize = new TEditNumber(&window, kImportMinChordSize, kImportMaxChordSize, 1);
  page.SetControlId(maxChordSize, maxChordSizeId);
  auto* form = new QFormLayout;
  AddLabelledRow(window, *form, "&Maximum single track chord size:", maxChordSize);
  layout.addLayout(form);
}

void TImportOptionControls::Show(const TImportOptions& options) const {
  // options.*kNotateFields[i] reads the field paired with text i through a pointer to member. Any
  // nonzero value shows as checked.
  for (int i = 0; i < 4; ++i)
    if (flags[i]) flags[i]->setChecked(options.*kNotateFields[i] != 0);
  if (noteResolution) noteResolution->setCurrentIndex(options.noteResolution);
  if (restResolution) restResolution->setCurrentIndex(options.restResolution);
  if (extractChannels) extractChannels->setChecked(options.extractChannels != 0);
  if (maxChordSize) maxChordSize->SetValue(options.maxChordSize);
}

void TImportOptionControls::Read(TImportOptions& options) const {
  // A checked box stores 1 and an unchecked one 0. A field whose control was not made keeps its
  // value.
  for (int i = 0; i < 4; ++i)
    if (flags[i]) options.*kNotateFields[i] = flags[i]->isChecked() ? 1 : 0;
  if (noteResolution) options.noteResolution = noteResolution->currentIndex();
  if (restResolution) options.restResolution = restResolution->currentIndex();
  if (extractChannels) options.extractChannels = extractChannels->isChecked() ? 1 : 0;
  if (maxChordSize) options.maxChordSize = maxChordSize->GetValue();
  // Clamp runs over the options after the transfer, holding the values just read to their ranges.
  options.Clamp();
}

}  // namespace kvt
