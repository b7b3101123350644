/*
 * Shows the preview's two Qt dialogs modally and copies their answer out only on OK; on cancel the
 * out parameters keep their values.
 */
#include "print/preview_dialogs.h"

#include "print/preview_copy_dialog.h"
#include "print/preview_goto_dialog.h"
#include "tools/message_box_service.h"

namespace kvt {

bool TQtPreviewDialogs::GotoPage(QWidget* parent, int32_t minimum, int32_t& page) {
  TPreviewGotoDialog dialog(parent, minimum, page);
  if (dialog.exec() != IDOK) return false;
  page = dialog.Value();
  return true;
}

bool TQtPreviewDialogs::AskCopyTarget(QWidget* parent, bool& toFile) {
  TPreviewCopyDialog dialog(parent);
  if (dialog.exec() != IDOK) return false;
  toFile = dialog.ToFile();
  return true;
}

}  // namespace kvt
