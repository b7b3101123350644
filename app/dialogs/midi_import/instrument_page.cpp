/*
 * The "Instrument" property page edits a TInstrumentValues whose fields may hold a mixed value. A
 * number equal to kInstrumentMixed shows as an empty field, and a state of 2 shows as a partly
 * checked tristate box. TransferData moves every field in both directions through the helpers
 * below. The Predefined instruments button collects the controls, runs the patch list dialog over
 * the values and shows the result. AddInstrumentPropPage adds the page only when values.count is
 * at least 1.
 */
#include "app/dialogs/midi_import/instrument_page.h"

#include <QGridLayout>
#include <QLabel>

#include "midi/import/instrument_values.h"
#include "app/dialogs/midi_import/patch_list_dialog.h"
#include "notation/context/instrument_def.h"
#include "tools/edit_number.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"
#include "tools/property_dialog.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

TEditNumber* MakeNumber(QWidget& window, int minimum, int maximum) {
  auto* field = new TEditNumber(&window, minimum, maximum, 1);
  // An empty field stands for a mixed value.
  field->SetAllowEmpty(true);
  // Room for the widest value ("-120") and a margin beside the arrows.
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-1200")) + 24);
  return field;
}

QLabel* MakeLabel(QWidget& window, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  label->setBuddy(buddy);
  return label;
}

// kInstrumentMixed maps to kEmptyIntValue here and back again in GetNumber. A field left empty
// therefore keeps its value mixed, and clearing a field makes it mixed.
void SetNumber(TEditNumber& field, int32_t value) {
  field.SetValue(value == kInstrumentMixed ? kEmptyIntValue : value);
}

int32_t GetNumber(const TEditNumber& field) {
  const int32_t value = field.GetValue();
  return value == kEmptyIntValue ? kInstrumentMixed : value;
}

// A state of 2 makes the box tristate and partly checked. Any other nonzero state is checked, and
// 0 is unchecked. A box shown with 0 or 1 is not tristate, so the user cannot set it to mixed.
void SetState(QCheckBox& box, int32_t state) {
  box.setTristate(state == 2);
  box.setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
}

// This is the reverse of SetState: partly checked gives 2, so an untouched mixed box stays mixed.
int32_t GetState(const QCheckBox& box) {
  switch (box.checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

}  // namespace

TNtnPropInstrumentPage::TNtnPropInstrumentPage(TKVPropertyDialog* dialog, TInstrumentValues& values,
                                               TInstrumentTreeStore* store)
    : TKVTPropertyPage(dialog, kInstrumentPageId), values(values), store(store) {}

void TNtnPropInstrumentPage::CreateControls(QWidget& window) {
  auto* grid = new QGridLayout(&window);
  name = new TKRVEdit(&window, kInstrumentNameUnits - 1);
  SetControlId(name, kNameId);
  grid->addWidget(MakeLabel(window, "&Name:", name), 0, 0);
  // Row 0 holds the label in column 0 and the name across columns 1 to 4.
  grid->addWidget(name, 0, 1, 1, 4);

  sendPatch = new QCheckBox(QStringLiteral("Send &Patch"), &window);
  patch = MakeNumber(window, 0, 127);
  SetControlId(sendPatch, kSendPatchId);
  SetControlId(patch, kPatchId);
  grid->addWidget(sendPatch, 1, 0, 1, 2);
  grid->addWidget(patch, 1, 2);

  sendBank = new QCheckBox(QStringLiteral("Send &Bank Select"), &window);
  bankMSB = MakeNumber(window, 0, 127);
  bankLSB = MakeNumber(window, 0, 127);
  SetControlId(sendBank, kSendBankId);
  SetControlId(bankMSB, kBankMSBId);
  SetControlId(bankLSB, kBankLSBId);
  grid->addWidget(sendBank, 2, 0, 1, 2);
  grid->addWidget(bankMSB, 2, 2);
  grid->addWidget(bankLSB, 2, 3);

  auto* levels = new QGridLayout;
  static const char* const kLevels[8] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
  // Velocity i sits in row i / 4, with its label in column (i % 4) * 2 and its field beside it.
  // For example "mf" (i = 4) takes row 1, columns 0 and 1. The ids run from kFirstVelocityId to
  // kFirstVelocityId + 7.
  for (int i = 0; i < 8; ++i) {
    velocities[i] = MakeNumber(window, 0, 127);
    SetControlId(velocities[i], kFirstVelocityId + i);
    levels->addWidget(MakeLabel(window, kLevels[i], velocities[i]), i / 4, (i % 4) * 2);
    levels->addWidget(velocities[i], i / 4, (i % 4) * 2 + 1);
  }
  grid->addLayout(levels, 3, 0, 1, 5);

  transposition = MakeNumber(window, -120, 120);
  SetControlId(transposition, kTranspositionId);
  grid->addWidget(MakeLabel(window, "&Transposition:", transposition), 4, 0, 1, 2);
  grid->addWidget(transposition, 4, 2);

  bendState = new QCheckBox(QStringLiteral("Set Pitch Bend &Range:"), &window);
  bendRange = MakeNumber(window, 0, 24);
  SetControlId(bendState, kBendStateId);
  SetControlId(bendRange, kBendRangeId);
  grid->addWidget(bendState, 5, 0, 1, 2);
  grid->addWidget(bendRange, 5, 2);

  auto* predefined = new QPushButton(QStringLiteral("&Predefined instruments..."), &window);
  SetControlId(predefined, kPredefinedId);
  // Without a tree store the button is disabled, and PickPredefined also checks for the store
  // before using it.
  predefined->setEnabled(store != nullptr);
  QObject::connect(predefined, &QPushButton::clicked, predefined, [this] { PickPredefined(); });
  grid->addWidget(predefined, 6, 0, 1, 3, Qt::AlignLeft);
  // Row 7 and column 4 take the spare space, keeping the controls at the top left.
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(4, 1);
}

void TNtnPropInstrumentPage::TransferData(TTransferDirection direction) {
  // Returns when no window or controls exist; name and bendRange are the first and last of the
  // transferred controls to be made.
  if (!HasWindow() || !name || !bendRange) return;
  if (direction == TTransferDirection::SetData) {
    name->setText(QString::fromStdU16String(values.name));
    SetState(*sendPatch, values.sendPatch);
    SetNumber(*patch, values.patch);
    SetState(*sendBank, values.sendBank);
    SetNumber(*bankMSB, values.bankMSB);
    SetNumber(*bankLSB, values.bankLSB);
    for (int i = 0; i < 8; ++i) SetNumber(*velocities[i], values.velocities[i]);
    SetNumber(*transposition, values.transposition);
    SetState(*bendState, values.bendState);
    SetNumber(*bendRange, values.bendRange);
    return;
  }
  // The name is read as UTF-8 with a limit of four times the field's length, then converted to
  // UTF-16 for values.name.
  values.name = Utf8ToUtf16(name->GetText(4 * (kInstrumentNameUnits - 1)));
  values.sendPatch = GetState(*sendPatch);
  values.patch = GetNumber(*patch);
  values.sendBank = GetState(*sendBank);
  values.bankMSB = GetNumber(*bankMSB);
  values.bankLSB = GetNumber(*bankLSB);
  for (int i = 0; i < 8; ++i) values.velocities[i] = GetNumber(*velocities[i]);
  values.transposition = GetNumber(*transposition);
  values.bendState = GetState(*bendState);
  values.bendRange = GetNumber(*bendRange);
}

// The patch list dialog runs modally and uncentered over picked and the store. The result is true
// only when it closes with OK.
bool TNtnPropInstrumentPage::RunTreeDialog(TInstrumentValues& picked) {
  TKVPatchListDlg dialog(GetOwnerWindow(), picked, *store);
  return ExecuteDialogUncentered(dialog) == IDOK;
}

void TNtnPropInstrumentPage::PickPredefined() {
  if (!store) return;
  // Collecting the controls first lets the tree dialog start from what is on screen, not from the
  // last transfer. The controls are refreshed from values only on OK.
  TransferData(TTransferDirection::GetData);
  if (RunTreeDialog(values)) TransferData(TTransferDirection::SetData);
}

std::unique_ptr<TNtnPropInstrumentPage> AddInstrumentPropPage(TKVPropertyDialog& dialog,
                                                              TInstrumentValues& values,
                                                              TInstrumentTreeStore* store) {
  // A count below 1 gives no page and returns nullptr. Otherwise the caller keeps the returned
  // page alive, since the dialog is given only a raw pointer to it.
  if (values.count < 1) return nullptr;
  auto page = std::make_unique<TNtnPropInstrumentPage>(&dialog, values, store);
  dialog.AddPage("Instrument", page.get());
  return page;
}

}  // namespace kvt
