#include "app/dialogs/user_objects/user_type_name_dialog.h"

namespace kvt {

namespace {

// Its help is the Manage Objects window's, which asks it.
constexpr int32_t kTypeNameDialogId = 16390;

}  // namespace

TUserTypeNameDlg::TUserTypeNameDlg(QWidget* parent, const std::string& name)
    : TLineTextDlg(parent, {kTypeNameDialogId, "Enter New User Type", "&Type name:", kMaxNameChars},
                   QString::fromStdString(name)) {}

bool AskUserTypeName(QWidget* parent, std::string& name) {
  TUserTypeNameDlg dialog(parent, name);
  if (dialog.exec() != IDOK) return false;
  name = dialog.Name();
  return true;
}

}  // namespace kvt
