#include "app/shell/tarlowmede_app.h"

#include <QAbstractEventDispatcher>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <clocale>
#include <cstdio>

#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/piano_bar.h"
#include "app/shell/piano_setup.h"
#include "app/shell/piano_shell_link.h"
#include "app/shell/shell_playback.h"
#include "app/shell/status_bar.h"
#include "app/shell/user_object_scripts.h"
#include "midi/import/instrument_tree_store.h"
#include "notation/staff/default_score_settings.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_type_text.h"
#include "tools/balloon_alert.h"
#include "tools/command_table.h"
#include "utils/sys_info.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

constexpr char kVersionKey[] = "Version";

// The log that ErrorLogPrintf writes to, set while the application object lives. Other threads
// read it, so it changes and is read only under the application lock.
TKVErrorLog* runningLog = nullptr;

}  // namespace

TTarlowmedeApp::TTarlowmedeApp(int& argc, char** argv, TSysInfo& settings)
    : TKVAppBase(argc, argv), settings(settings) {
  // The application object took the user's locale; numbers in files never follow it.
  std::setlocale(LC_NUMERIC, "C");
  setApplicationName(QString::fromLatin1(kAppName));
  options.Load(settings);
  LoadDrawingSettings(settings);
  files = std::make_unique<TFileServices>(settings, errorLog);
  // The recent files are written when the program is activated or deactivated.
  connect(this, &QGuiApplication::applicationStateChanged, this, [this] { files->SaveRecent(); });
  // An alert's balloon belongs to the program the user is in: leaving it takes the balloon.
  connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive)
      ReloadPluginsOnActivation();
    else if (frame != nullptr)
      frame->StatusBar().Balloon().Hide();
  });
  StartIdleStep();
  TKVAppLock lock;
  runningLog = &errorLog;
}

TTarlowmedeApp::~TTarlowmedeApp() {
  {
    TKVAppLock lock;
    runningLog = nullptr;
  }
  SaveOptions();
  delete helpWindow.data();
  delete frame;
}

TShellPlayback& TTarlowmedeApp::Playback() {
  if (!playback) {
    playback = std::make_unique<TShellPlayback>(settings, errorLog, options);
    pianoLink = std::make_unique<TShellPianoLink>(*this, *playback, *playback, *playback,
                                                  *playback);
  }
  return *playback;
}

TPianoLink& TTarlowmedeApp::PianoLink() {
  Playback();
  return *pianoLink;
}

TTarlowmedeApp* TTarlowmedeApp::Running() {
  return dynamic_cast<TTarlowmedeApp*>(QCoreApplication::instance());
}

TTarlowmedeFrame& TTarlowmedeApp::InitMainWindow() {
  remembered[0] = GetFolder(kFolderSongs);
  remembered[1] = GetFolder(kFolderMidiFiles);
  if (frame == nullptr) {
    frame = new TTarlowmedeFrame(*this);
    SetMainWindow(frame);
    InstallMenuHelp();
    CreateToolTip();
    FillDefaultCopyright();
    LoadSelectorMenus();
    frame->Toolbars().Load();
    // The toolbars' buttons take their state from the commands' enablers, as the menus do,
    // each time the program falls idle, after the idle step (StartIdleStep), which brings the
    // views' state up to date first.
    Commands().StartIdleRefresh();
  }
  return *frame;
}

void TTarlowmedeApp::FillDefaultCopyright() {
  // Every new score starts with this notice for the user to complete in File Info.
  char text[64];
  std::snprintf(text, sizeof text, "Copyright \u00A9 %04d %s", QDate::currentDate().year(),
                "<Name>");
  SetDefaultScoreText(kSongCopyright1, Utf8ToUtf16(text));
}

bool TTarlowmedeApp::SaveOptions() {
  bool ok = options.Save(settings);
  ok = files->SaveRecent() && ok;
  return settings.WriteProfileString(nullptr, kVersionKey, kProductVersion) && ok;
}

TUserObjectScripts& TTarlowmedeApp::UserObjectScripts() {
  if (!userObjectScripts)
    userObjectScripts = std::make_unique<TUserObjectScripts>(errorLog, GetProgramDataFolder(),
                                                             GetFolder(kFolderUserPlugins));
  return *userObjectScripts;
}

void TTarlowmedeApp::ReloadPluginsOnActivation() {
  if (!userObjectScripts || frame == nullptr || !frame->isEnabled()) return;
  if (settings.GetProfileString("Developer", "AutoPluginReload", "N") != "Y") return;
  userObjectScripts->Plugins().ReloadPluginFolder();
}

TPluginFileInstall TTarlowmedeApp::InstallUserObjectFile(const std::string& path,
                                                         std::string& type) {
  const std::string folder = GetFolder(kFolderUserPlugins);
  const TPluginFileInstall result = InstallPluginFile(folder, path, type);
  if (result == TPluginFileInstall::kInstalled)
    UserObjectScripts().Plugins().LoadPluginFolder(folder);
  return result;
}

std::string TTarlowmedeApp::GetUserObjectHelpText(const std::string& typeName,
                                                  std::string_view section) {
  return UserObjectHelpText(GetFolder(kFolderUserPlugins), typeName, section);
}

std::string TTarlowmedeApp::GetFolder(int kind, bool noDefault) {
  return kvt::GetFolder(settings, kind, noDefault);
}

bool TTarlowmedeApp::SetFolder(int kind, const std::string& path) {
  const bool stored = kvt::SetFolder(settings, kind, path);
  if (kind == kFolderUserPlugins && userObjectScripts) {
    TUserObjectPlugins& plugins = userObjectScripts->Plugins();
    const std::string folder = GetFolder(kFolderUserPlugins);
    if (folder != plugins.GetPluginFolder()) {
      for (const std::string& type : plugins.GetTypeNames()) plugins.RemoveType(type);
      plugins.LoadPluginFolder(folder);
    }
  }
  return stored;
}

bool TTarlowmedeApp::ConfirmAdminAction(const std::string& action) {
  return adminConfirm.Confirm(frame, action, IsRunningAsAdministrator());
}

bool TTarlowmedeApp::IsPathInProgramFolder(const std::string& path) const {
  return kvt::IsPathInProgramFolder(path, applicationDirPath().toStdString(),
                                    GetProgramDataFolder());
}

void TTarlowmedeApp::StartIdleStep() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
  if (dispatcher == nullptr) return;
  // The loop wakes for events and blocks when none are left: one idle step per such round, so
  // an idle step that posts nothing does not start another round.
  connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { eventsSinceIdle = true; });
  connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
    if (!eventsSinceIdle) return;
    eventsSinceIdle = false;
    IdleAction();
  });
}

void TTarlowmedeApp::IdleAction() {
  ++idleRuns;
  QMdiSubWindow* active = frame != nullptr ? frame->Client().activeSubWindow() : nullptr;
  auto* window = dynamic_cast<TScoreWindow*>(active);
  if (window != nullptr) {
    window->UpdateStatus();
    // The window's status is shown now: clear it once when no score window is active.
    lastStatus.insertion = 0;
  } else if (lastStatus.insertion != -1) {
    lastStatus = TEditStatusInfo();
  }
  if (frame != nullptr && !frame->StatusBar().isHidden()) frame->StatusBar().Refresh();
  if (pianoBar) {
    TScoreEdit* view = window != nullptr ? window->View() : nullptr;
    PianoFollowsStaff(*pianoBar, view != nullptr ? view->ActiveStaff() : nullptr);
  }
  if (frame != nullptr) frame->UpdateCaption();
}

void ErrorLogPrintf(const char* format, ...) {
  TKVAppLock lock;  // the log is not torn down while a line goes in
  if (runningLog == nullptr) return;
  va_list args;
  va_start(args, format);
  runningLog->PrintfV(format, args);
  va_end(args);
}

}  // namespace kvt
