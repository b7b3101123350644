#include "app/dialogs/user_objects/user_type_name_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt {

namespace {

// Its help is the Manage Objects window's, which asks it.
constexpr int32_t kTypeNameDialogId = 16390;

}  // namespace

TUserTypeNameDlg::TUserTypeNameDlg(QWidget* parent, const std::string& name)
    : TKVTAppDialog(parent, kTypeNameDialogId) {
  setWindowTitle(QStringLiteral("Enter New User Type"));
  edit = new QLineEdit(QString::fromStdString(name), this);
  edit->setMaxLength(kMaxNameChars);
  SetControlId(edit, kNameId);
  auto* label = new QLabel(QStringLiteral("&Type name:"), this);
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

std::string TUserTypeNameDlg::Name() const { return edit->text().trimmed().toStdString(); }

bool AskUserTypeName(QWidget* parent, std::string& name) {
  TUserTypeNameDlg dialog(parent, name);
  if (dialog.exec() != IDOK) return false;
  name = dialog.Name();
  return true;
}

}  // namespace kvt
