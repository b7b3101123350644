/*
 * Builds a page's controls from its rows and moves values between them and the shared options
 * using the same table. CreateControls gives a kCheck row one check box. Every other row gets a
 * list, a real field or an integer field under its control id, and the checked forms also get a
 * check box under checkId that enables the field. ShowRow and ReadRow find each control by id,
 * test its kind with a cast, and convert through ShowOption and StoreOption. TransferData runs one
 * of them over every row, and sets changed only when a read value differs from the stored value
 * after normalizing.
 */
#include "app/dialogs/options/option_table_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"

namespace kvt {

namespace {

// These three forms put their number field behind a check box with its own id.
bool HasCheckBox(const TOptionField& row) {
  return row.form == TOptionForm::kCheckedNumber || row.form == TOptionForm::kBackupQueue ||
         row.form == TOptionForm::kCheckedTenths;
}

bool IsTenths(const TOptionField& row) {
  return row.form == TOptionForm::kTenths || row.form == TOptionForm::kCheckedTenths;
}

}  // namespace

TOptionTablePage::TOptionTablePage(TKVPropertyDialog* dialog, int32_t resourceId,
                                   std::span<const TOptionField> rows, TOptionValues& values)
    : TKVTPropertyPage(dialog, resourceId), values(values), rows(rows) {}

void TOptionTablePage::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* form = new QFormLayout;
  for (const TOptionField& row : rows) {
    const QString text = QString::fromUtf8(row.text);
    if (row.form == TOptionForm::kCheck) {
      auto* box = new QCheckBox(text, &window);
      SetControlId(box, row.controlId);
      form->addRow(box);
      continue;
    }
    QWidget* field = nullptr;
    if (row.form == TOptionForm::kChoice) {
      auto* list = new TKRVComboBox(&window, false, 0);
      list->FillItems({row.choices.begin(), row.choices.end()});
      field = list;
    } else if (IsTenths(row)) {
      // The real field takes its range in units, so 1..50 tenths becomes 0.1..5.0 in steps of 0.1.
      field = new TEditRealNumber(&window, row.min / 10.0f, row.max / 10.0f, 0.1f);
    } else {
      field = new TEditNumber(&window, row.min, row.max, 1);
    }
    SetControlId(field, row.controlId);
    if (HasCheckBox(row)) {
      auto* box = new QCheckBox(QString::fromUtf8(row.checkText), &window);
      SetControlId(box, row.checkId);
      form->addRow(box);
      // The connection only covers later toggles; ShowRow sets the field's state when data is
      // first shown.
      QObject::connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
    }
    auto* label = new QLabel(text, &window);
    label->setBuddy(field);
    // Tab visits the field after its check box, in the order of the rows.
    field->raise();
    form->addRow(label, field);
  }
  layout->addLayout(form);
  AddMoreControls(window, *layout);
  layout->addStretch();
}

void TOptionTablePage::ShowRow(const TOptionField& row) {
  const TOptionShown shown = ShowOption(row, OptionValue(values, row.key));
  if (row.form == TOptionForm::kCheck) {
    if (auto* box = qobject_cast<QCheckBox*>(Control(row.controlId)))
      box->setChecked(shown.checked);
    return;
  }
  // The kind of control under the id decides how the number is set: a list gets the index, a real
  // field the value in units, an integer field the whole number.
  if (auto* list = dynamic_cast<TKRVComboBox*>(Control(row.controlId)))
    list->setCurrentIndex(static_cast<int>(shown.number));
  else if (auto* real = dynamic_cast<TEditRealNumber*>(Control(row.controlId)))
    real->SetValue(static_cast<float>(shown.number));
  else if (auto* number = dynamic_cast<TEditNumber*>(Control(row.controlId)))
    number->SetValue(static_cast<int32_t>(shown.number));
  // The field is enabled here explicitly because setChecked emits toggled only when the box's
  // state actually changes.
  if (auto* box = qobject_cast<QCheckBox*>(Control(row.checkId))) {
    box->setChecked(shown.checked);
    if (QWidget* field = Control(row.controlId)) field->setEnabled(shown.checked);
  }
}

// Starts unchecked with 0, so a missing control reads as unchecked and 0 and is stored as
// StoreOption converts that.
int32_t TOptionTablePage::ReadRow(const TOptionField& row) {
  TOptionShown shown;
  if (row.form == TOptionForm::kCheck) {
    if (auto* box = qobject_cast<QCheckBox*>(Control(row.controlId)))
      shown.checked = box->isChecked();
    return StoreOption(row, shown);
  }
  if (auto* list = dynamic_cast<TKRVComboBox*>(Control(row.controlId)))
    shown.number = list->currentIndex();
  else if (auto* real = dynamic_cast<TEditRealNumber*>(Control(row.controlId)))
    shown.number = real->GetValue();
  else if (auto* number = dynamic_cast<TEditNumber*>(Control(row.controlId)))
    shown.number = number->GetValue();
  if (auto* box = qobject_cast<QCheckBox*>(Control(row.checkId))) shown.checked = box->isChecked();
  return StoreOption(row, shown);
}

void TOptionTablePage::TransferData(TTransferDirection direction) {
  // Before the window exists there are no controls, so the options are left unchanged.
  if (!HasWindow()) return;
  for (const TOptionField& row : rows) {
    if (direction == TTransferDirection::SetData) {
      ShowRow(row);
    } else {
      const int32_t value = ReadRow(row);
      // A value read from a hand-edited file and shown in range is not a change of the user's.
      if (value != StoreOption(row, ShowOption(row, OptionValue(values, row.key)))) {
        values[row.key] = value;
        changed = true;
      }
    }
  }
}

}  // namespace kvt
