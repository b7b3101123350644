#pragma once
// TUserTypeNameDlg: "Enter New User Type", one edit of up to 64 characters for the name of a
// new user-object type, starting with the name given.
//
// UI thread only.

#include <cstdint>
#include <string>

#include "app/dialogs/base/line_text_dialog.h"

namespace kvt {

class TUserTypeNameDlg final : public TLineTextDlg {
public:
  static constexpr int32_t kNameId = kTextId;
  static constexpr int kMaxNameChars = 64;

  TUserTypeNameDlg(QWidget* parent, const std::string& name);
  // The text as entered, without blanks around it.
  std::string Name() const { return Text().trimmed().toStdString(); }
};

// Runs the dialog on name; true on OK, with name holding the trimmed text.
bool AskUserTypeName(QWidget* parent, std::string& name);

}  // namespace kvt
