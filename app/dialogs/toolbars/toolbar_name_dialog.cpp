/*
 * Sets up the rename dialog as a line-text dialog limited to kMaxToolbarTitle characters, and runs
 * it, copying the text back only on OK.
 */
#include "app/dialogs/toolbars/toolbar_name_dialog.h"

#include "app/dialogs/toolbars/toolbar_catalog.h"

namespace kvt {

TToolbarNameDlg::TToolbarNameDlg(QWidget* parent, const QString& name)
    : TLineTextDlg(parent,
                   {kDialogId, "Enter Name", "&Name:", static_cast<int>(kMaxToolbarTitle)}, name) {}

bool EditToolbarName(QWidget* parent, QString& name) {
  TToolbarNameDlg dialog(parent, name);
  if (dialog.exec() != IDOK) return false;
  name = dialog.Name();
  return true;
}

}  // namespace kvt
