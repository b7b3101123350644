/*
 * Wraps the page-picture export in its dialog steps. ChoosePictureFile asks the shell's save
 * dialog for a path; CopyPagePicture runs ExportPagePicture under a busy cursor and shows a
 * message box when the export fails.
 */
#include "print/page_picture_file.h"

#include "print/page_picture.h"
#include "tools/message_box_service.h"
#include "utils/busy_cursor.h"
#include "utils/cursor_service.h"

namespace kvt {

bool ChoosePictureFile(QWidget* owner, const TPrintServices& services, std::string& path) {
  TPrintShell& shell = PrintShellOf(services);
  const TPrintSaveRequest request{kPictureDialogTitle, kPictureFileFilter, kPictureFileExtension,
                                  shell.FileDialogFolder(kPictureFolderKind)};
  // The dialog writes into a local, so path keeps its old value when the user cancels.
  std::string chosen;
  if (!shell.RunSaveDialog(owner, request, chosen)) return false;
  path = chosen;
  shell.RememberFileDialogFolder(kPictureFolderKind, path);
  return true;
}

int CopyPagePicture(QWidget* owner, TKVTNTNPrintData& data, int dpiX, int dpiY,
                    const std::string* fileName, int n, const TPrintServices& services) {
  int result = 0;
  {
    // The wait cursor lives only in this block, so the normal cursor is back before any error box
    // shows.
    TKVBusyCursor wait(CursorServiceOf(services.core));
    result = ExportPagePicture(data, dpiX, dpiY, fileName, n, AlertLogOf(services));
  }
  if (!result)
    MessageBoxOf(services).Show(
        owner, MB_OK | MB_ICONEXCLAMATION, QStringLiteral("Bitmap Copy Error"),
        QStringLiteral(
            "Operation failed: Probably due to insufficient memory or no DIB.DRV file."));
  return result;
}

}  // namespace kvt
