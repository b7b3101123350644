/*
 * Four open commands share one pattern. Each fills a TOpenSaveData with a start folder, a filter
 * and a default extension, and asks through AskForFile. A non-empty result goes to OpenFileByPath
 * with a mode that tells how the file opens. Open and Import store the chosen file's folder in
 * remembered folders 0 and 1, so each dialog reopens where it was last used. A cancelled dialog
 * gives an empty path, and every command then returns without changing any state.
 */
#include "app/shell/file_commands.h"

#include <filesystem>

#include "app/dialogs/base/file_dialogs.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "utils/file_utils.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

// The chosen path in its on-disk spelling; empty when cancelled.
std::string AskForFile(TTarlowmedeFrame& frame, TOpenSaveData& data) {
  if (!RunFileOpenDialog(&frame, data)) return {};
  return GetTrueFileName(data.fileName);
}

// The result is stored as a remembered folder, so the next dialog of the same kind starts in the
// folder of the file picked now.
std::string FolderOf(const std::string& path) {
  std::string folder = path;
  NormalizeDirPath(folder, true);
  return folder;
}

}  // namespace

void CmFileOpen(TTarlowmedeFrame& frame) {
  TTarlowmedeApp& app = frame.App();
  TOpenSaveData data;
  data.initialFolder = app.RememberedFolder(0);
  data.filter =
      "KVT Files|*.kvt;*.kvttxt|Midi Files|*.mid;*.rmi;*.kar|"
      "Song Files|*.kvt;*.krv;*.kvttxt;*.mid;*.rmi;*.kar|";
  // The filter index is read here and written back after a choice, so the dialog reopens on the
  // file type picked last.
  data.filterIndex = app.Options().Get(kOptOpenFilterIndex);
  data.defaultExtension = "kvt";
  data.showReadOnly = true;
  const std::string path = AskForFile(frame, data);
  if (path.empty()) return;
  // This runs only after a file was chosen; cancelling keeps the old folder and filter index.
  app.RememberedFolder(0) = FolderOf(path);
  app.Options().Set(kOptOpenFilterIndex, data.filterIndex);
  // The dialog's read-only check box picks the mode: ticked opens with kOpenReadOnly, otherwise
  // with kOpenDialog.
  OpenFileByPath(frame, path, data.readOnly ? kOpenReadOnly : kOpenDialog);
}

void CmFileOpenBackup(TTarlowmedeFrame& frame) {
  TTarlowmedeApp& app = frame.App();
  const std::string backups = app.GetFolder(kFolderBackups, true);
  TOpenSaveData data;
  // When the Backups folder is not a directory, the dialog falls back to the Open command's
  // remembered folder.
  data.initialFolder = IsDirectory(backups) ? backups : app.RememberedFolder(0);
  data.filter = "KVT Backup Files|*.kvt.bak;*.kvttxt.bak|";
  data.defaultExtension = "kvt.bak";
  const std::string path = AskForFile(frame, data);
  if (!path.empty()) OpenFileByPath(frame, path, kOpenBackup);
}

void CmFileOpenSample(TTarlowmedeFrame& frame) {
  TOpenSaveData data;
  data.initialFolder = GetSamplesFolder();
  data.filter = "KVT Files|*.kvt|";
  data.defaultExtension = "kvt";
  const std::string path = AskForFile(frame, data);
  // Samples always open read-only, so saving never targets the samples folder in place.
  if (!path.empty()) OpenFileByPath(frame, path, kOpenReadOnly);
}

void CmFileImport(TTarlowmedeFrame& frame) {
  TTarlowmedeApp& app = frame.App();
  TOpenSaveData data;
  data.initialFolder = app.RememberedFolder(1);
  data.filter =
      "Midi Files|*.mid;*.midi;*.smf;*.rmi;*.kar|KVT Text Files|*.kvttxt|"
      "All Import Types|*.mid;*.midi;*.smf;*.rmi;*.kar;*.kvttxt|";
  data.defaultExtension = "mid";
  const std::string path = AskForFile(frame, data);
  if (path.empty()) return;
  // Import keeps its own folder in slot 1, apart from Open's slot 0, so the two dialogs remember
  // different places.
  app.RememberedFolder(1) = FolderOf(path);
  OpenFileByPath(frame, path, kOpenImport);
}

}  // namespace kvt
