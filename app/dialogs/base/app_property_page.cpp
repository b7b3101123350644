/*
 * Sends the page's help requests to the running application. F1 passes the focused control, its id
 * and the cursor position; the Help button passes only the page's topic. Without an application
 * nothing is shown, but command 9 still counts as handled.
 */
#include "app/dialogs/base/app_property_page.h"

#include <QApplication>
#include <QCursor>

#include "tools/kv_dlg_base.h"

namespace kvt {

void TKVTPropertyPage::RequestContextHelp() {
  TKVAppBase* app = GetKVAppBase();
  if (app == nullptr) return;
  TCtrlHelpRequest request;
  request.control = QApplication::focusWidget();
  request.controlId = ControlId(request.control);
  request.globalPos = QCursor::pos();
  app->ShowContextHelp(request, HelpMap(), resourceId);
}

bool TKVTPropertyPage::EvCommand(int id) {
  if (id == kHelpButtonId) {
    if (TKVAppBase* app = GetKVAppBase()) app->ShowCommandHelp(resourceId);
    return true;
  }
  return TKVPropertyPage::EvCommand(id);
}

}  // namespace kvt
