/*
 * Keeps the print preview's window placement as a record in the settings' placement section, and
 * the page-picture folder that printing's file dialogs start in for the rest of the run. The save
 * dialog is the program's own, filled from the print request.
 */
#include "app/shell/shell_print_services.h"

#include <optional>

#include "app/dialogs/base/file_dialogs.h"
#include "app/shell/window_placement_setting.h"
#include "utils/path_utils.h"
#include "utils/sys_info.h"

namespace kvt {

// The record is read under the window's name as UTF-8; an absent or unparsable record gives false
// and leaves placement as the caller passed it.
bool TSettingsPlacementStore::Load(const QString& name, TWindowPlacement& placement) {
  const std::optional<TStoredPlacement> stored = ParseWindowPlacement(
      settings.GetProfileString(kPlacementSection, name.toUtf8().constData(), ""));
  if (!stored) return false;
  placement.normal = stored->normal;
  // Only the maximised show command counts as maximised; any other stored command restores as a
  // normal window.
  placement.maximized = stored->showCommand == kShowMaximized;
  return true;
}

void TSettingsPlacementStore::Save(const QString& name, const TWindowPlacement& placement) {
  TStoredPlacement stored;
  stored.showCommand = placement.maximized ? kShowMaximized : kShowNormal;
  // The normal rectangle is written even for a maximised window, so Load gets back both the flag
  // and the rectangle to return to.
  stored.normal = placement.normal;
  // A place that cannot be stored is only not remembered.
  settings.WriteProfileString(kPlacementSection, name.toUtf8().constData(),
                              FormatWindowPlacement(stored).c_str());
}

std::string TShellPrintShell::FileDialogFolder(int kind) {
  // Only kind 0 has a remembered folder; every other kind gets an empty string.
  return kind == 0 ? pictureFolder : std::string();
}

bool TShellPrintShell::RunSaveDialog(QWidget* owner, const TPrintSaveRequest& request,
                                     std::string& path) {
  TOpenSaveData data;
  data.title = request.title;
  data.filter = request.filter;
  data.defaultExtension = request.defaultExtension;
  data.initialFolder = request.folder;
  // A cancelled dialog returns false and leaves path unchanged.
  if (!RunFileSaveDialog(owner, data)) return false;
  path = data.fileName;
  return true;
}

void TShellPrintShell::RememberFileDialogFolder(int kind, const std::string& path) {
  if (kind != 0) return;
  pictureFolder = path;
  // The folder is kept in NormalizeDirPath's form, and FileDialogFolder hands it back in that
  // form.
  NormalizeDirPath(pictureFolder, true);
}

}  // namespace kvt
