/*
 * TFileServices is built here. The constructor picks the recent list file, installs the Qt dialogs
 * and the desktop URL opener, and loads the recent files and the web settings. The destructor
 * stops the upgrade check's thread before the members go.
 */
#include "app/shell/file_services.h"

#include <QCoreApplication>

#include "app/program_entry.h"
#include "app/shell/app_folders.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {

std::string RecentFilesPath(TSysInfo& settings) {
  std::string name = kRecentFilesName;
  // Without a QCoreApplication instance, the ini file is not consulted and the default name is
  // used.
  if (QCoreApplication::instance() != nullptr) {
    const std::string ini = GetProgramIniPath(
        GetProgramFilePath(QCoreApplication::applicationFilePath().toStdString()));
    name = GetProgramIniString("FileMRU", kRecentFilesName, "Config", ini);
  }
  // A name from the ini file stays inside the Config folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    name = kRecentFilesName;
  std::string folder = GetFolder(settings, kFolderConfig);
  // A separator is added only when the folder lacks one, so a "/" is never doubled.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

TFileServices::TFileServices(TSysInfo& settings, TAlertLog& log)
    : recentPath(RecentFilesPath(settings)),
      dialogs(std::make_unique<TQtFileDialogs>()),
      urls(std::make_unique<TDesktopUrlOpener>()),
      upgradeCheck(log) {
  recent.Load(recentPath, settings);
  web.Load(settings);
}

TFileServices::~TFileServices() {
  // Cancellation is requested before Join waits for the thread.
  upgradeCheck.Cancel();
  upgradeCheck.Join();
}

bool TFileServices::MoveRecentList(std::string path) {
  recentPath = std::move(path);
  // MarkChanged forces Save to write, since Save skips an unchanged list and the new file would
  // otherwise never be created.
  recent.MarkChanged();
  return recent.Save(recentPath);
}

bool TFileServices::StartUpgradeCheck(bool enabled, std::chrono::milliseconds delay) {
  if (!enabled) return false;
  // When the check is disabled, nothing starts and the result is false.
  return upgradeCheck.Start(web.upgradeServer, kProductVersion, delay);
}

}  // namespace kvt
