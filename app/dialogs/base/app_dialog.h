#pragma once
// TKVTAppDialog: the base of the application's plain dialogs. It adds nothing to the dialog
// base but the program's default owner: a dialog made with its resource id alone belongs to the
// main window.

#include <cstdint>

#include "tools/kv_dlg_base.h"

namespace kvt {

class TKVTAppDialog : public TKVDlgBase {
public:
  TKVTAppDialog(QWidget* parent, int32_t resourceId) : TKVDlgBase(parent, resourceId) {}
  // Owned by the running application's main window (none without one).
  explicit TKVTAppDialog(int32_t resourceId);
};

}  // namespace kvt
