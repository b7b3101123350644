/*
 * Builds application dialogs whose parent is the running application's main window, or no parent
 * when there is none.
 */
#include "app/dialogs/base/app_dialog.h"

namespace kvt {

namespace {

QWidget* MainWindowOrNull() {
  TKVAppBase* app = GetKVAppBase();
  return app != nullptr ? app->MainWindow() : nullptr;
}

}  // namespace

TKVTAppDialog::TKVTAppDialog(int32_t resourceId) : TKVDlgBase(MainWindowOrNull(), resourceId) {}

}  // namespace kvt
