#pragma once
// TToolbarNameDlg: the "Enter Name" dialog of renaming a toolbar: one edit of up to 31
// characters (what the toolbar file keeps of a title), starting with the current title.
//
// UI thread only.

#include <QString>

#include <cstdint>

#include "app/dialogs/base/line_text_dialog.h"

namespace kvt {

class TToolbarNameDlg final : public TLineTextDlg {
public:
  static constexpr int32_t kDialogId = 597;
  static constexpr int32_t kNameId = kTextId;

  TToolbarNameDlg(QWidget* parent, const QString& name);
  // The text as entered.
  QString Name() const { return Text(); }
};

// Runs the dialog on name; true on OK, with name holding the text.
bool EditToolbarName(QWidget* parent, QString& name);

}  // namespace kvt
