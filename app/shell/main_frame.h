#pragma once
// TTarlowmedeFrame: the main window, a QMainWindow whose QMdiArea holds one window per open
// score. It carries the commands that belong to no score (opening files, exit, stop), the menus
// built from the command table, dropped files, the hand-over from a second start and timer 1
// (30,000 ms, 70 ms while a score plays: the timed autosave, or the play step), the status bar
// (status_bar.h) and the application toolbars (app_toolbars.h). Its playing side is
// TFramePlayback. Scripts and the later dialogs are not part of this frame: their commands have
// no handler, so the command table shows them disabled.
//
// UI thread only; made by TTarlowmedeApp::InitMainWindow, which owns it.

#include <QList>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/hand_over_message.h"
#include "app/shell/low_memory_warning.h"

class QMdiArea;
class QMdiSubWindow;

namespace kvt {

class TAppToolbars;
class TCommandEnabler;
class TFramePlayback;
class TScoreEdit;
class TScoreWindow;
class TScoreWindowHost;
class TMixerLauncher;
class TMusicStatusBar;
class TShellScoreWindowHost;
class TTarlowmedeApp;

inline constexpr char kFrameCaption[] = "Tarlowmede Razadove";
inline constexpr char kMainPlacementName[] = "Main";
inline constexpr int kIdleTimerMs = 30000;
inline constexpr int kPlayTimerMs = 70;

// Open modes: where an open came from; the score window uses it for its title and save target.
enum TOpenMode : int {
  kOpenNew = 0,
  kOpenDialog = 1,
  kOpenReadOnly = 2,
  kOpenRecent = 3,
  kOpenImport = 5,
  kOpenRecording = 6,
  kOpenDde = 7,
  kOpenCommandLine = 8,
  kOpenDropped = 9,
  kOpenSecondStart = 10,
  kOpenBackup = 11,
  kOpenRecovered = 12,
  kOpenPasteNew = 13,
  kOpenSelectorEdit = 15,
};

class TTarlowmedeFrame final : public QMainWindow {
public:
  explicit TTarlowmedeFrame(TTarlowmedeApp& app);
  ~TTarlowmedeFrame() override;

  TTarlowmedeApp& App() { return app; }
  QMdiArea& Client() { return *client; }
  TMusicStatusBar& StatusBar() { return *statusBar; }
  // What the score windows ask of the application and frame.
  TScoreWindowHost& Host();
  // The application toolbars (loaded by TTarlowmedeApp::InitMainWindow).
  TAppToolbars& Toolbars() { return *toolbars; }

  // The MDI children, in creation order.
  std::vector<QMdiSubWindow*> ScoreWindows() const;
  // The score window that shows the file at `path`, or null.
  TScoreWindow* FindScoreWindow(const std::string& path) const;
  // Applies a broadcast action (TWindowBroadcast) to every score window but `skip`.
  void BroadcastToScoreWindows(QMdiSubWindow* skip, int action);

  // Opens every autosave file that a session which ended left behind, each in a recovered
  // window (mode 12), and says so once; files another running instance holds are left alone.
  // The number of windows opened.
  int RecoverAutosavedFiles();

  // Timer 1's rhythm: 70 ms while a score plays, else 30,000 ms.
  void StartPlayTimer();
  void RestoreIdleTimer();
  int Timer1Interval() const { return timer1.interval(); }
  // What timer 1 does (public for the tests): the play step while a score plays, else the
  // timed autosave and the low-memory warning.
  void OnTimer1();
  TLowMemoryWarning& LowMemoryWarning() { return lowMemory; }
  // Milliseconds of the monotonic clock at the last timed autosave.
  int64_t LastAutoSaveMs() const { return lastAutoSaveMs; }
  void SetLastAutoSaveMs(int64_t ms) { lastAutoSaveMs = ms; }

  // The step after the frame is shown, from the event loop: timer 1 starts, then the start's
  // arguments (the program path not included): switches, then every existing path opened
  // (mode 8); then the recovery of autosaved files and, after an update that changed how the
  // folders are kept, the question whether to review them.
  void PostCreate(const std::vector<std::string>& arguments);
  // A second start's frame entries: arguments open with mode 10, "[Open(...)]" commands with
  // mode 7. Raises the frame first.
  void HandleHandOver(const std::vector<THandOverEntry>& entries);
  // The caption names the current score window, as MDI frames do, also while another program
  // is active (the idle step calls this after a title change); it is set only when it changes.
  void UpdateCaption();
  // Brings the frame to the front, restoring it when minimised.
  void RaiseFrame();

  // Dropped URLs: each local file opens (mode 9) from the event loop, after the drop has ended;
  // other URLs name nothing this program opens and are left alone.
  void OpenDroppedUrls(const QList<QUrl>& urls);

  // The number of score windows with unsaved changes.
  int CountUnsavedWindows() const;

  // The session ends (SIGTERM from a logout, a session manager, kill): nothing is asked.
  // Playback stops, every modified score keeps its autosave for the recovery at the next
  // start, the open files go to the recent files, the placement, the settings and the recent
  // files are written, and the application leaves its event loops with status 0. Runs once.
  void EndSession();
  // The hint a menu item shows in the status bar.
  QString MenuHintOf(int32_t id);

protected:
  // The hints of menu items come from the command table (MenuHintOf): the toolkit's own status
  // tips, empty for every action, would wipe them as an item is highlighted, so they are
  // dropped here.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void RegisterCommands();
  // The active score window's editing view, or null.
  TScoreEdit* ActiveView() const;
  // Undo and Redo: the active window's texts and state; without one, the menu's own texts,
  // disabled.
  void EnableViewCommand(TCommandEnabler& enabler);
  void BuildMenus();
  void OpenPaths(const std::vector<std::string>& paths, int mode);
  bool ShutDownCheck();
  // After a menu closed: when the menu bar kept the keyboard, it goes back to the score window.
  void ReturnKeysFromMenuBar();

  TTarlowmedeApp& app;
  QMdiArea* client;
  TMusicStatusBar* statusBar;  // before the host, whose services show their status there
  std::unique_ptr<TShellScoreWindowHost> host;
  std::unique_ptr<TFramePlayback> playback;  // after the host: it goes first
  std::unique_ptr<TAppToolbars> toolbars;
  std::unique_ptr<TMixerLauncher> mixers;
  QTimer timer1;
  TLowMemoryWarning lowMemory;
  int64_t lastAutoSaveMs;
  bool sessionEnded = false;
};

}  // namespace kvt
