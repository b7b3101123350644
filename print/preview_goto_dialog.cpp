/*
 * Builds the Goto Page dialog around one number field with bounds; accept will not close the
 * dialog while a control refuses its value.
 */
#include "print/preview_goto_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "tools/dialog_transfer.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {

TPreviewGotoDialog::TPreviewGotoDialog(QWidget* parent, int32_t minimum, int32_t current)
    : TKVDlgBase(parent, kGotoPageDlgId) {
  setWindowTitle(QStringLiteral("Goto Page"));
  // Brings the minimum into 1..kGotoPageMaximum so the field's lower bound never exceeds its upper
  // one; for example, 0 (no page numbers) becomes 1.
  minimum = std::clamp(minimum, 1, kGotoPageMaximum);
  field = new TEditNumber(this, minimum, kGotoPageMaximum, 1);
  SetControlId(field, kPageId);
  auto* label = new QLabel(QStringLiteral("&Page:"), this);
  label->setBuddy(field);
  auto* form = new QFormLayout;
  form->addRow(label, field);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  field->SetValue(current);
}

int32_t TPreviewGotoDialog::Value() const { return field->GetValue(); }

void TPreviewGotoDialog::accept() {
  // When a control refuses, OK does nothing and the dialog stays open, so the caller reads Value
  // only after an accepted entry.
  if (!ControlsCanClose(*this)) return;
  TKVDlgBase::accept();
}

}  // namespace kvt
