/*
 * Builds the Record options page: the table-driven options from RecordOptionFields, plus a form
 * with the MIDI input device, an echo check box, the echo play device and the echo channel. The
 * page works on its own TMidiInputChoice, copied from ports.Input() when the page is constructed.
 * TransferData fills the four controls from that copy on SetData. On GetData it rebuilds the copy
 * from the controls and sets inputChanged when it differs. ApplyPage calls ports.SetInput only
 * when a difference is found while the base page applies.
 */
#include "app/dialogs/options/record_options_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "tools/combo_box.h"

namespace kvt {

namespace {

// Sixteen MIDI channels; the channel list has one extra row ahead of them for the original
// channel.
constexpr int kEchoChannels = 16;

// The index of name in the list, 0 (the first) when it is not there.
int IndexIn(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  // A stored device name missing from the current list falls back to row 0, so the combo never
  // starts unset.
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

// The control id lets TransferData find the combo through Control(id). The buddy label lets the &
// mnemonic in its text move focus to the combo.
TKRVComboBox* AddRecordList(TKVPropertyPage& page, QWidget& window, QFormLayout& form, int32_t id,
                            const char* text, const std::vector<std::string>& items) {
  auto* list = new TKRVComboBox(&window, false, 0);
  list->FillItems(items);
  page.SetControlId(list, id);
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  label->setBuddy(list);
  list->raise();
  form.addRow(label, list);
  return list;
}

}  // namespace

TRecordOptionsDlg::TRecordOptionsDlg(TKVPropertyDialog* dialog, TOptionValues& values,
                                     TMidiPortChoices& ports)
    : TOptionTablePage(dialog, kPageId, RecordOptionFields(), values),
      ports(ports),
      choice(ports.Input()) {}

void TRecordOptionsDlg::AddMoreControls(QWidget& window, QVBoxLayout& layout) {
  auto* form = new QFormLayout;
  AddRecordList(*this, window, *form, kInputId, "&Input Device:", ports.InputDevices());
  auto* echo = new QCheckBox(QStringLiteral("&Echo MIDI input"), &window);
  SetControlId(echo, kEchoId);
  form->addRow(echo);
  AddRecordList(*this, window, *form, kEchoDeviceId, "Ech&o input to play device:",
                ports.OutputDevices());
  // Row 0 is "Use original channel" and row c is "Channel c", so row = echoChannel + 1.
  std::vector<std::string> channels = {"Use original channel"};
  for (int c = 1; c <= kEchoChannels; ++c) channels.push_back("Channel " + std::to_string(c));
  AddRecordList(*this, window, *form, kEchoChannelId, "Echo to MIDI &Channel:", channels);
  layout.addLayout(form);
}

void TRecordOptionsDlg::TransferData(TTransferDirection direction) {
  TOptionTablePage::TransferData(direction);
  if (!HasWindow()) return;
  auto* input = dynamic_cast<TKRVComboBox*>(Control(kInputId));
  auto* echo = qobject_cast<QCheckBox*>(Control(kEchoId));
  auto* device = dynamic_cast<TKRVComboBox*>(Control(kEchoDeviceId));
  auto* channel = dynamic_cast<TKRVComboBox*>(Control(kEchoChannelId));
  const std::vector<std::string> inputs = ports.InputDevices();
  const std::vector<std::string> outputs = ports.OutputDevices();
  if (direction == TTransferDirection::SetData) {
    input->setCurrentIndex(IndexIn(inputs, choice.input));
    echo->setChecked(choice.echo);
    device->setCurrentIndex(IndexIn(outputs, choice.echoDevice));
    // echoChannel -1 shows row 0, and echoChannel 9 shows row 10, "Channel 10". Values outside
    // -1..15 are clamped to the first or last row.
    channel->setCurrentIndex(std::clamp(choice.echoChannel + 1, 0, kEchoChannels));
    return;
  }
  // Starts from a default choice; fields not read below keep their defaults.
  TMidiInputChoice now;
  if (input->currentIndex() >= 0 && input->currentIndex() < static_cast<int>(inputs.size()))
    now.input = inputs[input->currentIndex()];
  now.echo = echo->isChecked();
  // With echo off, device and channel stay at their defaults. A choice that turns echo off
  // therefore also drops the old echo device and channel.
  if (now.echo) {
    if (device->currentIndex() >= 0 && device->currentIndex() < static_cast<int>(outputs.size()))
      now.echoDevice = outputs[device->currentIndex()];
    // Row 0 gives -1 (original channel) and row 16 gives 15.
    now.echoChannel = channel->currentIndex() - 1;
  }
  // Only a real difference marks the input as changed. Once set, the flag is not cleared here,
  // even if a later transfer matches again.
  if (!(now == choice)) {
    choice = now;
    inputChanged = true;
  }
}

bool TRecordOptionsDlg::ApplyPage() {
  // The flag is cleared so that SetInput runs only for a change found during this apply. It is
  // then ORed with its old value so InputChanged still reports any earlier change.
  const bool before = inputChanged;
  inputChanged = false;
  TOptionTablePage::ApplyPage();
  if (inputChanged) ports.SetInput(choice);
  inputChanged = inputChanged || before;
  // Always reports success.
  return true;
}

}  // namespace kvt
