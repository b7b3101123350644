#pragma once
// TRecordOptionsDlg: the "Record" page (585) of the options dialog: the MIDI input device, the
// echo of the input to a play device on its own or a chosen channel, and where a recording is
// imported ("RecImportAction"). OK hands the input choice to the MIDI manager when it changed.
//
// The options and the ports outlive the page.

#include <cstdint>

#include "app/dialogs/options/midi_port_choices.h"
#include "app/dialogs/options/option_table_page.h"

namespace kvt {

class TRecordOptionsDlg : public TOptionTablePage {
public:
  static constexpr int32_t kPageId = 585;
  static constexpr int32_t kInputId = 101;
  static constexpr int32_t kEchoId = 102;
  static constexpr int32_t kEchoDeviceId = 103;
  static constexpr int32_t kEchoChannelId = 104;

  TRecordOptionsDlg(TKVPropertyDialog* dialog, TOptionValues& values, TMidiPortChoices& ports);
  void TransferData(TTransferDirection direction) override;
  bool ApplyPage() override;
  bool InputChanged() const { return inputChanged; }

protected:
  void AddMoreControls(QWidget& window, QVBoxLayout& layout) override;

private:
  TMidiPortChoices& ports;
  TMidiInputChoice choice;
  bool inputChanged = false;
};

}  // namespace kvt
