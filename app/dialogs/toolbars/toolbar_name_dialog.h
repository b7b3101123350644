#pragma once
// TToolbarNameDlg: the "Enter Name" dialog of renaming a toolbar: one edit of up to 31
// characters (what the toolbar file keeps of a title), starting with the current title.
//
// UI thread only.

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

class TToolbarNameDlg final : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 597;
  static constexpr int32_t kNameId = 101;

  TToolbarNameDlg(QWidget* parent, const QString& name);
  QLineEdit& Edit() const { return *edit; }
  // The text as entered.
  QString Name() const;

private:
  QPointer<QLineEdit> edit;
};

// Runs the dialog on name; true on OK, with name holding the text.
bool EditToolbarName(QWidget* parent, QString& name);

}  // namespace kvt
