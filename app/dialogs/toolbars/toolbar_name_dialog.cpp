#include "app/dialogs/toolbars/toolbar_name_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/toolbars/toolbar_catalog.h"

namespace kvt {

TToolbarNameDlg::TToolbarNameDlg(QWidget* parent, const QString& name)
    : TKVTAppDialog(parent, kDialogId) {
  setWindowTitle(QStringLiteral("Enter Name"));
  edit = new QLineEdit(name, this);
  edit->setMaxLength(static_cast<int>(kMaxToolbarTitle));
  SetControlId(edit, kNameId);
  auto* label = new QLabel(QStringLiteral("&Name:"), this);
  label->setBuddy(edit);
  auto* form = new QFormLayout;
  form->addRow(label, edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QString TToolbarNameDlg::Name() const { return edit->text(); }

bool EditToolbarName(QWidget* parent, QString& name) {
  TToolbarNameDlg dialog(parent, name);
  if (dialog.exec() != IDOK) return false;
  name = dialog.Name();
  return true;
}

}  // namespace kvt
