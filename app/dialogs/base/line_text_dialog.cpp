/*
 * Builds a one-field form that holds a label and an edit, followed by OK and Cancel.
 */
#include "app/dialogs/base/line_text_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt {

TLineTextDlg::TLineTextDlg(QWidget* parent, const TLineTextRequest& request, const QString& text)
    : TKVTAppDialog(parent, request.dialogId) {
  setWindowTitle(QString::fromUtf8(request.title));
  edit = new QLineEdit(text, this);
  // A starting text longer than the limit is cut to it by QLineEdit.
  edit->setMaxLength(request.maxLength);
  // The id lets the dialog base find the edit, for example for control help.
  SetControlId(edit, kTextId);
  auto* label = new QLabel(QString::fromUtf8(request.label), this);
  // The buddy makes the label's '&' mnemonic move the focus to the edit.
  label->setBuddy(edit);
  auto* form = new QFormLayout;
  form->addRow(label, edit);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QString TLineTextDlg::Text() const { return edit->text(); }

}  // namespace kvt
