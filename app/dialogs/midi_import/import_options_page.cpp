/*
 * The options dialog's "Import" page. It loads its options from the settings once, when the page
 * is constructed. It shows and reads them through the shared TImportOptionControls, and ApplyPage
 * saves them back.
 */
#include "app/dialogs/midi_import/import_options_page.h"

#include <QVBoxLayout>

namespace kvt {

TImportOptionsDlg::TImportOptionsDlg(TKVPropertyDialog* dialog, TSysInfo& settings)
    : TKVTPropertyPage(dialog, kImportOptionsPageId), settings(settings) {
  // The options are loaded here, not each time the page is shown, so values read from the controls
  // persist while the page's window is destroyed and remade.
  options.Load(settings);
}

void TImportOptionsDlg::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  controls.AddNotateControls(*this, window, *layout, kPedalMarksId, kNoteResolutionId,
                             kRestResolutionId);
  controls.AddScanControls(*this, window, *layout, "Separate MIDI channels", kExtractChannelsId,
                           kMaxChordSizeId);
  layout->addStretch();
}

void TImportOptionsDlg::TransferData(TTransferDirection direction) {
  // Without a window there are no controls to move, so the options stay as they are.
  if (!HasWindow()) return;
  if (direction == TTransferDirection::SetData)
    controls.Show(options);
  else
    controls.Read(options);
}

bool TImportOptionsDlg::ApplyPage() {
  TKVTPropertyPage::ApplyPage();
  // A store that refuses a write keeps its old values; the options dialog still closes.
  options.Save(settings);
  return true;
}

std::unique_ptr<TImportOptionsDlg> CreateImportOptionsPage(TKVPropertyDialog* dialog,
                                                           TSysInfo& settings) {
  return std::make_unique<TImportOptionsDlg>(dialog, settings);
}

}  // namespace kvt
