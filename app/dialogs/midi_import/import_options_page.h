#pragma once
// TImportOptionsDlg: the "Import" page (582) of the options dialog, the default import options
// kept in the settings section "Import": the four notate options, "Note Resolution:", "Rest
// Resolution:", "Separate MIDI channels" and "Maximum single track chord size:" (2 to 127),
// each registered under its id below. The page reads the eight settings when it is made
// and writes all eight back when the options dialog closes with OK.
//
// The settings store outlives the page.

#include <cstdint>
#include <memory>

#include "app/dialogs/base/app_property_page.h"
#include "app/dialogs/midi_import/import_option_controls.h"
#include "midi/import/import_data.h"

namespace kvt {

class TSysInfo;

inline constexpr int32_t kImportOptionsPageId = 582;

class TImportOptionsDlg : public TKVTPropertyPage {
public:
  static constexpr int32_t kPedalMarksId = 101;
  static constexpr int32_t kPatchChangesId = 102;
  static constexpr int32_t kAutoBeamId = 103;
  static constexpr int32_t kCompoundTimeId = 104;
  static constexpr int32_t kNoteResolutionId = 105;
  static constexpr int32_t kRestResolutionId = 106;
  static constexpr int32_t kExtractChannelsId = 107;
  static constexpr int32_t kMaxChordSizeId = 108;

  TImportOptionsDlg(TKVPropertyDialog* dialog, TSysInfo& settings);

  const TImportOptions& Options() const { return options; }
  void TransferData(TTransferDirection direction) override;
  // Collects the controls and stores the eight settings.
  bool ApplyPage() override;

protected:
  void CreateControls(QWidget& window) override;

private:
  TSysInfo& settings;
  TImportOptions options;
  TImportOptionControls controls;
};

// The page for the options dialog (the caller adds it under "Import" and keeps it alive).
std::unique_ptr<TImportOptionsDlg> CreateImportOptionsPage(TKVPropertyDialog* dialog,
                                                           TSysInfo& settings);

}  // namespace kvt
