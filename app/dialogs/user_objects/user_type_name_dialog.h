#pragma once
// TUserTypeNameDlg: "Enter New User Type", one edit of up to 64 characters for the name of a
// new user-object type, starting with the name given.
//
// UI thread only.

#include <QPointer>

#include <cstdint>
#include <string>

#include "app/dialogs/base/app_dialog.h"

class QLineEdit;

namespace kvt {

class TUserTypeNameDlg final : public TKVTAppDialog {
public:
  static constexpr int32_t kNameId = 101;
  static constexpr int kMaxNameChars = 64;

  TUserTypeNameDlg(QWidget* parent, const std::string& name);
  QLineEdit& Edit() const { return *edit; }
  // The text as entered, without blanks around it.
  std::string Name() const;

private:
  QPointer<QLineEdit> edit;
};

// Runs the dialog on name; true on OK, with name holding the trimmed text.
bool AskUserTypeName(QWidget* parent, std::string& name);

}  // namespace kvt
