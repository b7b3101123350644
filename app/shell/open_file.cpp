#include "app/shell/open_file.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

#include <cctype>
#include <string_view>

#include "app/dialogs/midi_import/qt_midi_import_shell.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/editor/undo_snapshot.h"
#include "app/open_file_kind.h"
#include "app/shell/app_folders.h"
#include "app/shell/file_dialogs.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/mbl_message.h"
#include "app/shell/qt_user_tool_service.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/tarlowmede_app.h"
#include "app/string_table.h"
#include "midi/import/import_midi_file.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/load_left_out_report.h"
#include "notation/files/text/score_text_file.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "platform/qt_cursor_service.h"
#include "scripting/user_object_plugins.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/alert_log.h"
#include "utils/path_utils.h"
#include "utils/sys_status_bar.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

constexpr char kFileOpenCaption[] = "File Open";

// The text score reader with the shell's messages: nothing opened gives the open failure, a
// score cut short its load error; the part that was read still opens, marked damaged. What
// went past the score's limits is left out with a warning in the alert log.
std::unique_ptr<TMusicScore> LoadTextScore(QWidget* owner, const std::string& path, bool* damaged,
                                           TAlertLog& alerts) {
  TScoreLoadResult result = LoadTextScoreFile(path, TServices());
  if (!result.fileOpened) {
    FormatMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, kFileOpenCaption,
                     "File: %s\nThis file failed to open. It either does not exist, is in use by "
                     "another program, or is protected by the operating system.",
                     path.c_str());
    return nullptr;
  }
  if (result.score == nullptr) {
    MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileFailedToOpen, path.c_str());
    return nullptr;
  }
  if (result.status == TLoadStatus::kCorrupt) {
    MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileLoadError, path.c_str());
    if (damaged != nullptr) *damaged = true;
  }
  ReportLeftOutParts(result.repaired, path, alerts);
  return std::move(result.score);
}

// Backups open silently: a backup that does not load is no news worth a box.
std::unique_ptr<TMusicScore> LoadBackup(const std::string& path, TOpenFileKind kind) {
  if (kind == TOpenFileKind::kBinaryBackup) {
    TScoreFileHeader header;
    TScoreLoadResult result = ReadScoreFromFile(path.c_str(), header, TServices());
    if (static_cast<int>(result.status) > static_cast<int>(TLoadStatus::kOlder)) return nullptr;
    return std::move(result.score);
  }
  TScoreLoadResult result = LoadTextScoreFile(path, TServices());
  return std::move(result.score);
}

std::unique_ptr<TMusicScore> ImportMidi(TTarlowmedeFrame& frame, const std::string& path,
                                        int mode) {
  TQtCursorService cursor;
  TQtMidiImportShell shell(&frame, cursor);
  shell.SetFilePath(path);
  shell.SetUseImportWizard(frame.App().Options().Get(kOptUseImportWizOnOpen) != 0);
  shell.SetAlertLog(&frame.App().ErrorLog());
  // The frame's services: their cancel test is what keeps the progress dialog alive.
  std::unique_ptr<TMusicScore> score =
      ImportMidiFile(&shell, path, mode, &frame.App().Settings(), frame.Host().Services());
  shell.EndProgress();
  if (score != nullptr) {
    const std::string name = ExtractPathParts(path, kPathPartName);
    // The title field holds 64 units; Set cuts on a character boundary.
    score->SetSongInfoText(kSongTitle, Utf8ToUtf16(name));
  }
  return score;
}

}  // namespace

std::unique_ptr<TMusicScore> LoadNativeScoreFile(QWidget* owner, const std::string& path, int mode,
                                                 TScoreFileHeader& header, bool* damaged,
                                                 TSysStatusBar* status, TAlertLog* alerts) {
  auto showStatus = [status](const char* text) {
    if (status != nullptr) status->ShowStatusText(text, true);
  };
  if (damaged != nullptr) *damaged = false;
  if (mode == kOpenImport) return nullptr;
  TNullAlertLog noAlerts;
  if (!IsBinaryScoreFile(path.c_str()))
    return LoadTextScore(owner, path, damaged, alerts != nullptr ? *alerts : noAlerts);

  TScoreLoadResult result = ReadScoreFromFile(path.c_str(), header, TServices());
  if (IsRepairableStatus(result.status))
    showStatus("Checking file for improper binary to ascii conversion");
  if (IsTextModeCopyDamage(path.c_str(), result.status)) {
    const int answer = FormatMessageBox(
        owner, MB_YESNO | MB_ICONQUESTION, "Improper File Translation",
        "File: %s\n\nThis binary file appears to have been improperly treated as an ASCII file. "
        "Would you like this program to attempt an automatic recovery of this file?",
        path.c_str());
    // The repair works on a copy in memory: the file itself is never touched. A repair that
    // gives no score leaves the first load (and its header) as they were, so a score that
    // loaded in part still opens after its message.
    if (answer == IDYES) {
      showStatus("Creating a temporary binary version of the file");
      showStatus("Loading the temporary version of the file");
      TScoreFileHeader repairedHeader;
      TScoreLoadResult repaired = ReadRepairedScoreFile(path.c_str(), repairedHeader, TServices());
      if (repaired.score != nullptr) {
        result = std::move(repaired);
        header = repairedHeader;
      }
    }
  }
  if (result.score != nullptr && alerts != nullptr)
    ReportLeftOutParts(result.repaired, path, *alerts);
  switch (result.status) {
    case TLoadStatus::kNew:
    case TLoadStatus::kLoaded:
    case TLoadStatus::kOlder:
      if (result.score != nullptr) return std::move(result.score);
      break;
    case TLoadStatus::kTooNew:
      MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileVersionTooNew,
                 path.c_str(), header.GetWriterVersionText().c_str());
      return nullptr;
    case TLoadStatus::kNewerApp:
      MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileFromNewerApp,
                 path.c_str());
      return nullptr;
    case TLoadStatus::kRefused:
      MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileNotLoadable,
                 path.c_str());
      return nullptr;
    case TLoadStatus::kCorrupt:
      MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileLoadError, path.c_str());
      if (damaged != nullptr && result.score != nullptr) *damaged = true;
      return std::move(result.score);
    default: break;
  }
  MBLMessage(owner, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrFileFailedToOpen, path.c_str());
  return nullptr;
}

namespace {

// A user-object plug-in goes into the plug-in folder and its type loads at once; the user
// hears how that went either way.
void InstallUserObject(TTarlowmedeFrame& frame, const std::string& path) {
  std::string type;
  switch (frame.App().InstallUserObjectFile(path, type)) {
    case TPluginFileInstall::kInstalled:
      FormatMessageBox(&frame, MB_OK | MB_ICONINFORMATION, kFileOpenCaption,
                       "File: %s\n\nThe object type '%s' is installed and ready to use.",
                       path.c_str(), type.c_str());
      break;
    case TPluginFileInstall::kInvalidName: {
      std::string name(GetFileNamePart(path));
      name.resize(name.size() - (sizeof kPluginSuffix - 1));
      FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, kFileOpenCaption,
                       "File: %s\n\n'%s' is not a valid object type name, so the file was not "
                       "installed.",
                       path.c_str(), name.c_str());
      break;
    }
    case TPluginFileInstall::kFailed:
      FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, kFileOpenCaption,
                       "File: %s\n\nThe file could not be copied into the plug-in folder "
                       "'%s'.",
                       path.c_str(), frame.App().GetFolder(kFolderUserPlugins).c_str());
      break;
  }
}

// Offers the script for installation: a user-object plug-in (".kvtuser.lua") as above, any
// other script as a user tool, which goes into the user's tool file with the User Tools dialog
// opening on it (when a score window is there to run it in).
void InstallScript(TTarlowmedeFrame& frame, const std::string& path) {
  if (MBLMessage(&frame, MB_YESNOCANCEL | MB_ICONQUESTION, kStrPleaseConfirm, kStrAddScript,
                 path.c_str()) != IDYES)
    return;
  std::string name(GetFileNamePart(path));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view suffix = kPluginSuffix;
  if (name.size() >= suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    InstallUserObject(frame, path);
    return;
  }
  std::string reason;
  if (!InstallUserToolScript(frame.App().Settings(), path, reason)) {
    FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, "User Tools", "%s", reason.c_str());
    return;
  }
  // After the open path has returned, as a menu choice would.
  QPointer<TTarlowmedeFrame> target(&frame);
  QMetaObject::invokeMethod(
      &frame,
      [target] {
        if (target == nullptr) return;
        auto* window = dynamic_cast<TScoreWindow*>(target->Client().activeSubWindow());
        if (window != nullptr && window->View() != nullptr)
          window->View()->ExecuteCommand(kCmdUserTool);
      },
      Qt::QueuedConnection);
}

}  // namespace

TLoadedScore LoadScoreByKind(TTarlowmedeFrame& frame, const std::string& path, int mode) {
  const TOpenFileKind kind = GetOpenFileKind(path);
  TSysStatusBar& status = SysStatusBarOf(frame.Host().Services());
  const std::string name(GetFileNamePart(path));
  TLoadedScore loaded;
  switch (kind) {
    case TOpenFileKind::kScript:
      InstallScript(frame, path);
      break;
    case TOpenFileKind::kBinaryBackup:
    case TOpenFileKind::kTextBackup:
      status.ShowStatusText("Loading: " + name, true);
      loaded.score = LoadBackup(path, kind);
      break;
    case TOpenFileKind::kTextScore:
      status.ShowStatusText("Loading kvttxt: " + name, true);
      loaded.score = LoadTextScore(&frame, path, &loaded.damaged, frame.App().ErrorLog());
      // A read-only copy never writes back to the file it came from.
      loaded.bound = mode != kOpenReadOnly;
      break;
    case TOpenFileKind::kMidi:
      status.ShowStatusText("Importing: " + name, true);
      loaded.score = ImportMidi(frame, path, mode);
      break;
    case TOpenFileKind::kBinaryScore: {
      status.ShowStatusText(
          (IsBinaryScoreFile(path.c_str()) ? "Loading: " : "Loading kvttxt: ") + name, true);
      TScoreFileHeader header;
      loaded.score = LoadNativeScoreFile(&frame, path, mode, header, &loaded.damaged, &status,
                                         &frame.App().ErrorLog());
      loaded.bound = mode != kOpenReadOnly;
      status.ShowStatusText("", true);
      if (loaded.score != nullptr && !loaded.damaged && loaded.score->UsesExperimentalFeatures())
        frame.App().Files().Dialogs().ShowExperimentalNotice(&frame, path);
      break;
    }
    case TOpenFileKind::kUnknown: {
      std::string_view extension = GetExtensionPart(path);
      if (!extension.empty()) extension.remove_prefix(1);
      MBLMessage(&frame, MB_OK | MB_ICONEXCLAMATION, kStrFileOpen, kStrUnknownFileType,
                 path.c_str(), std::string(extension).c_str());
      break;
    }
  }
  // The load is over: its progress text goes.
  status.ShowStatusText("", true);
  return loaded;
}

void OpenFileByPath(TTarlowmedeFrame& frame, const std::string& path, int mode) {
  if (TScoreWindow* open = frame.FindScoreWindow(path)) {
    if (frame.Client().activeSubWindow() != open) frame.Client().setActiveSubWindow(open);
    open->Document().Revert();
    return;
  }
  TLoadedScore loaded = LoadScoreByKind(frame, path, mode);
  if (loaded.score == nullptr) return;
  CreateScoreWindow(frame, std::move(loaded.score), {path, mode, loaded.bound, loaded.damaged});
}

}  // namespace kvt
