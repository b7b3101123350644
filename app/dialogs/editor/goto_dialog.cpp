/*
 * Shows a bar-number field bounded by the request's firstBar..lastBar and preset to its bar, plus
 * a Make Selection box preset from the request. accept refuses to close while the controls object,
 * and Apply copies both values back into a request.
 */
#include "app/dialogs/editor/goto_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/editor/staff_commands.h"
#include "tools/dialog_transfer.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {

TGotoDialog::TGotoDialog(QWidget* parent, const TGotoRequest& request)
    : TKVTAppDialog(parent, kCmdGoto),
      bar(new TEditNumber(this, request.firstBar, request.lastBar, 1)),
      selection(new QCheckBox(this)) {
  setWindowTitle(QStringLiteral("Goto Measure"));
  SetControlId(bar, kBarNumberId);
  SetControlId(selection, kMakeSelectionId);
  bar->SetValue(request.bar);
  selection->setText(QStringLiteral("Make &Selection"));
  selection->setChecked(request.makeSelection);
  auto* label = new QLabel(QStringLiteral("&Bar Number:"), this);
  // The buddy lets the label's &B mnemonic move focus to the number field.
  label->setBuddy(bar);
  auto* form = new QFormLayout;
  form->addRow(label, bar);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(selection);
  layout->addWidget(buttons);
}

void TGotoDialog::Apply(TGotoRequest& request) const {
  request.bar = bar->GetValue();
  request.makeSelection = selection->isChecked();
}

void TGotoDialog::accept() {
  // When ControlsCanClose refuses (for example a bar outside the range), the dialog stays open and
  // the caller's request is untouched.
  if (!ControlsCanClose(*this)) return;
  TKVTAppDialog::accept();
}

}  // namespace kvt
