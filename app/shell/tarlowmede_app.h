#pragma once
// TTarlowmedeApp: the one application object of the editor. It owns what outlives any score
// window: the options, the remembered folders, the error log, the clip offered on the
// clipboard, the last status snapshot and the experimentation flag; it creates the main frame
// and runs the idle step. The settings store is the caller's and outlives the object.
//
// UI thread only, except the error log (error_log.h) and ErrorLogPrintf.

#include <QPointer>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/admin_confirm.h"
#include "app/shell/app_options.h"
#include "app/shell/error_log.h"
#include "app/shell/help_window.h"
#include "app/shell/selector_set.h"
#include "scripting/object_repository.h"
#include "tools/kv_app_base.h"

namespace kvt {

class TFileServices;
class TInstrumentTreeStore;
class TPianoBar;
class TPianoLink;
class TShellPlayback;
class TSysInfo;
class TTarlowmedeFrame;
class TUserObjectScripts;

// The status snapshot a score window compares its own with at idle time.
struct TEditStatusInfo {
  int32_t activeStaff = 0;
  int32_t caret = 0;
  int32_t anchor = 0;
  int32_t caret2 = 0;
  int32_t insertion = -1;  // -1: no editor
  int32_t durationTool = 0;
  int32_t flags = 0;  // bit 0 the player is active, bit 1 this score plays, bit 2 recording
  bool operator==(const TEditStatusInfo&) const = default;
};

inline constexpr char kAppName[] = "Tarlowmede Razadove";
inline constexpr char kProductVersion[] = "2.75";

class TTarlowmedeApp final : public TKVAppBase {
public:
  // Sets LC_NUMERIC back to "C" (the application object takes the user's locale) and loads the
  // options. argc and argv must outlive the object.
  TTarlowmedeApp(int& argc, char** argv, TSysInfo& settings);
  // Saves the options.
  ~TTarlowmedeApp() override;

  // The running application object, or null.
  static TTarlowmedeApp* Running();

  // Creates the main frame (not shown) once, remembers the score and MIDI folders and fills the
  // default copyright notice of new scores.
  TTarlowmedeFrame& InitMainWindow();
  TTarlowmedeFrame* Frame() const { return frame; }

  TSysInfo& Settings() { return settings; }
  TSysInfo* SettingsStore() override { return &settings; }
  TAppOptions& Options() { return options; }
  // Saves the options, the "Version" value of the product key; false when a write failed.
  bool SaveOptions();
  TKVErrorLog& ErrorLog() { return errorLog; }
  // The one MIDI manager and what plays through it; made with the first frame, kept until the
  // object ends (after the frame).
  TShellPlayback& Playback();
  // Recent files, templates, web access (file_services.h).
  TFileServices& Files() { return *files; }

  bool IsExperimentationEnabled() const { return experimentation; }
  void SetExperimentation(bool on) { experimentation = on; }

  // Folders (app_folders.h) and the two remembered for the file dialogs (0 scores, 1 MIDI).
  // A new plug-in folder takes effect at once: the types of the old one are forgotten and the
  // new one's load, as at the next start.
  std::string GetFolder(int kind, bool noDefault = false);
  bool SetFolder(int kind, const std::string& path);
  std::string& RememberedFolder(int which) { return remembered[which == 0 ? 0 : 1]; }
  bool IsPathInProgramFolder(const std::string& path) const;
  // Asks before an action that may need administrator rights (admin_confirm.h); true to go on.
  bool ConfirmAdminAction(const std::string& action = kDefaultAdminAction);

  TEditStatusInfo& LastStatus() { return lastStatus; }

  // The selector menus (selector_set.h). Loading takes the Config folder's selector files,
  // else the built-in ones, logs the files that did not load and gives the selector commands
  // their titles; InitMainWindow loads them once the frame's menus exist.
  TSelectorSet& Selectors() { return selectors; }
  void LoadSelectorMenus();

  // The current instrument tree (instrument_tree_store.h) of "&Predefined instruments...",
  // whose default is the one in the instrument-tree folder of the moment.
  TInstrumentTreeStore& InstrumentTrees();

  // The user-object plug-ins (user_object_scripts.h), made and loaded from the plug-in folder
  // when first asked for.
  TUserObjectScripts& UserObjectScripts();
  // The help text of a user-object type (or of one of its parameters, by section) from its
  // plug-in file in the plug-in folder; empty when there is none.
  std::string GetUserObjectHelpText(const std::string& typeName, std::string_view section = {});
  // Installs a user-object plug-in file (InstallPluginFile, scripting/object_repository.h)
  // into the plug-in folder and loads that folder again, so the type is usable at once; `type`
  // gets the type name the file's name gives.
  TPluginFileInstall InstallUserObjectFile(const std::string& path, std::string& type);
  // With "AutoPluginReload" of the settings' "Developer" section "Y" (a plug-in writer's
  // setting), the plug-ins whose files changed load again whenever the program is activated
  // while its main window is enabled.
  void ReloadPluginsOnActivation();

  // The number of alerts counted as seen (the alert log dialog selects the first after it).
  uint32_t AlertsSeen() const { return alertsSeen; }
  void SetAlertsSeen(uint32_t seen) { alertsSeen = seen; }

  // The one piano bar (piano_bar.h), made with the chosen style by the first toolbar that
  // holds it (a second call returns it as it is); null before that and once its toolbar is
  // gone. The link is the program's MIDI as the bar sees it.
  TPianoBar& MakePianoBar(QWidget* parent);
  TPianoBar* PianoBar() const;
  TPianoLink& PianoLink();

  // The idle step: the active score window refreshes its status snapshot; with none, the
  // snapshot is cleared once. Runs when the event loop is about to block after handling
  // events, once per such round.
  void IdleAction();
  int IdleCount() const { return idleRuns; }

  // The help window (app_help.cpp): opens it at a topic, or at a named anchor of the manual,
  // and raises it; false, showing nothing, when no manual is installed. While a modal dialog
  // runs, the window belongs to that dialog so that it takes input, and comes back to the
  // frame when the dialog ends.
  bool ShowHelpTopic(int topic);
  bool ShowHelpAnchor(const std::string& anchor);
  // Whether the manual is installed (the Help commands are enabled).
  static bool HasHelp();
  THelpWindow* HelpWindow() const { return helpWindow; }
  // F1 in a dialog: the control's topic from the dialog's map, else the dialog's topic.
  void ShowContextHelp(const TCtrlHelpRequest& request, const TCtrlHelpEntry* helpMap,
                       int32_t dialogId) override;
  // A dialog's Help button or a command: the topic of the id.
  void ShowCommandHelp(int32_t id) override;
  // From now on F1 on a highlighted menu item closes the menu and opens that command's topic
  // (the contents for an item without a command). Once; InitMainWindow calls it.
  void InstallMenuHelp();

private:
  // "Copyright © <year> <Name>" as the first notice of the default song information.
  void FillDefaultCopyright();
  void StartIdleStep();

  TSysInfo& settings;
  TAppOptions options;
  TKVErrorLog errorLog;
  std::unique_ptr<TFileServices> files;  // after the log: its thread writes there
  TTarlowmedeFrame* frame = nullptr;  // owned: deleted with the object
  bool experimentation = false;
  std::string remembered[2];
  TEditStatusInfo lastStatus;
  uint32_t alertsSeen = 0;
  bool eventsSinceIdle = true;
  int idleRuns = 0;
  TAdminConfirm adminConfirm;
  TSelectorSet selectors;
  std::unique_ptr<TShellPlayback> playback;
  // Made with the playback, which it observes: it goes first.
  std::unique_ptr<TPianoLink> pianoLink;
  QPointer<TPianoBar> pianoBar;
  std::unique_ptr<TUserObjectScripts> userObjectScripts;
  std::unique_ptr<TInstrumentTreeStore> instrumentTrees;
  QPointer<THelpWindow> helpWindow;
};

// Adds a formatted line to the running application's error log; nothing without one. Any
// thread.
void ErrorLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kvt
