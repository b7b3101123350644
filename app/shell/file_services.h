#pragma once
// TFileServices: what the application keeps for its file commands: the recent files and their
// list file, the web settings, the upgrade check, the dialogs of File > New and History, the
// desktop's URL opener and the counters of untitled scores. Owned by the application object;
// made once the options are loaded, so the recent files load with them.
//
// UI thread only (the upgrade check's thread writes only to the alert log).

#include <chrono>
#include <memory>
#include <string>

#include "app/shell/file_dialogs.h"
#include "app/shell/new_score.h"
#include "app/shell/recent_files.h"
#include "app/shell/upgrade_check.h"
#include "app/shell/url_opener.h"
#include "app/shell/web_settings.h"

namespace kvt {

class TAlertLog;
class TSysInfo;

// How long after start the upgrade check waits before it asks.
inline constexpr std::chrono::milliseconds kUpgradeCheckDelay{10000};

// The recent files' list file: the Config folder and the name the program's ini file gives
// ("Config"/"FileMRU", "FileMRU.dat" by default).
std::string RecentFilesPath(TSysInfo& settings);

class TFileServices {
public:
  // Loads the recent files and the web settings; the log takes the upgrade check's line and
  // must outlive the object.
  TFileServices(TSysInfo& settings, TAlertLog& log);
  // Cancels the upgrade check and waits for its thread.
  ~TFileServices();

  TRecentFiles& Recent() { return recent; }
  // Writes the list file when the list changed (see TRecentFiles::Save).
  bool SaveRecent() { return recent.Save(recentPath); }
  const std::string& RecentPath() const { return recentPath; }
  // The list file moves to path (the Config folder changed): the list as it stands is written
  // there at once and kept there from now on. False when that write failed.
  bool MoveRecentList(std::string path);

  const TWebSettings& Web() const { return web; }
  void SetWeb(const TWebSettings& settings) { web = settings; }
  TUpgradeCheck& UpgradeCheck() { return upgradeCheck; }
  // Starts the upgrade check when it is on and a server is set; waits `delay` first.
  bool StartUpgradeCheck(bool enabled, std::chrono::milliseconds delay);

  TFileDialogs& Dialogs() { return *dialogs; }
  void SetDialogs(std::unique_ptr<TFileDialogs> replacement) { dialogs = std::move(replacement); }
  TUrlOpener& Urls() { return *urls; }
  void SetUrlOpener(std::unique_ptr<TUrlOpener> replacement) { urls = std::move(replacement); }

  TTitleCounter& SongTitles() { return songTitles; }
  TTitleCounter& ClipTitles() { return clipTitles; }

private:
  std::string recentPath;
  TRecentFiles recent;
  TWebSettings web;
  std::unique_ptr<TFileDialogs> dialogs;
  std::unique_ptr<TUrlOpener> urls;
  TTitleCounter songTitles{"SONG"};
  TTitleCounter clipTitles{"CLIP"};
  TUpgradeCheck upgradeCheck;  // last: its thread goes first
};

}  // namespace kvt
