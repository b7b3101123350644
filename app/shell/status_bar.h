#pragma once
// TMusicStatusBar: the main frame's status bar. Left to right: the message, the file-menu
// button (command 203, the open menu of status_open_menu.h), the window tabs (one per score
// window, the way to switch between them), the alert indicator ("-", "!" while alerts wait
// unseen) that announces new alerts in balloons and opens the alert log, the state image, the
// play time with its progress band (in its place, while the active window does not play, the
// caret's musical position that the window's view hands on), and the active staff's MIDI
// channel and instrument.
//
// It has no timer of its own: the application's idle step calls Refresh, which brings the tabs,
// the state image, the play time, the staff information and the alerts up to date and repaints
// only what changed; between idle steps it observes playback (playback_state.h): each play
// position step updates the play time and its band, each change of state refreshes the bar.
// A window plays when its document is the playing one.
//
// Made by the main frame, which it outlives not: the application, the MDI area and the
// playback outlive it. UI thread only.

#include <QPointer>
#include <map>

#include "app/shell/status_alerts.h"
#include "app/shell/playback_state.h"
#include "tools/status_bar95.h"
#include "utils/sys_status_bar.h"

class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QToolButton;

namespace kvt {

class TBalloonAlert;
class TMusicStaff;
class TStatusImageGadget;
class TStatusTextGadget;
class TTarlowmedeApp;

inline constexpr int kCmdStatusBarOpenMenu = 203;
inline constexpr int kStaffInfoGadgetId = 101;
inline constexpr int kPlayTimeGadgetId = 102;
inline constexpr int kStateImageGadgetId = 103;
inline constexpr int kAlertGadgetId = 104;

class TMusicStatusBar final : public TStatusBar95, private TPlaybackObserver {
public:
  TMusicStatusBar(TTarlowmedeApp& app, QMdiArea& client, QWidget* parent = nullptr);
  ~TMusicStatusBar() override;

  // The idle step's refresh (see above).
  void Refresh();
  // Where playback is read: the application's playback from the start. It outlives the bar.
  void SetPlayback(TPlaybackState& playback);

  // --- window tabs (the windows' titles and images; Refresh keeps them in step)
  void AddOrUpdateTab(QMdiSubWindow* window);
  void UpdateTabIcon(QMdiSubWindow* window);
  void RemoveTab(QMdiSubWindow* window);
  // Selects the window's tab; null selects none.
  void SelectTab(QMdiSubWindow* window);
  QTabBar& Tabs() { return *tabs; }
  int TabImageOf(QMdiSubWindow* window) const;

  // --- message and hints
  // The command whose hint shows (menu selection); the toolbars' show/hide items share 20310;
  // 0 clears the hint.
  void SetHintCommand(int id);
  int HintCommand() const { return hintCommand; }
  void ClearHint();
  // The hint of the menu item highlighted now ("status text\ntooltip text"; the status part
  // shows), remembered as the hint command; id 0 (a menu closed) clears it. The tabs stay.
  void ShowMenuHint(int id, const QString& hint);
  // Opens the help at the hint command's topic, or at its contents without one.
  void HelpForHint();
  void ClearMessage();
  // A progress message, after one leading blank, shown at once (cut as SetText cuts).
  void ShowStatus(const QString& text);
  // A hint or message (status_bar95.h); while it shows the window tabs give it their room,
  // unless a tooltip takes the text.
  void SetText(const QString& text);
  // The settings store's and the loaders' status text goes here.
  TSysStatusBar& SysStatus() { return sysStatus; }

  // --- play time, state, staff
  // The active window's play time and progress when it is the playing one.
  void UpdatePlayTime();
  void ClearPlayTime();
  const QString& PlayTimeText() const;
  // The caret's position text of the active score window's view (editor_status.h); forgotten
  // when no score window is active.
  void ShowCaretPosition(const QString& text);
  const QString& CaretPosition() const { return caretPosition; }
  int PlayProgress() const;
  // Image value + 4 for state 3, else the state (0..2).
  void SetStateImage(int state, int value);
  int StateImage() const;
  // "chN name: instrument" of the staff, blank for none.
  void ShowStaffInfo(const TMusicStaff* staff);
  const QString& StaffInfo() const;

  // --- alerts
  // Takes the indicator's look from the log and announces the next alert in a balloon when
  // the program may show one (status_alerts.h).
  void CheckAlerts();
  bool IsAlertHighlighted() const;
  TBalloonAlert& Balloon() { return *balloon; }

  TStatusTextGadget& Gadget(int id) const;
  TStatusImageGadget& StateImageGadget() const { return *stateImage; }
  QToolButton& FileMenuButton() const { return *fileButton; }

private:
  class TSysStatusText final : public TSysStatusBar {
  public:
    explicit TSysStatusText(TMusicStatusBar& bar) : bar(bar) {}
    void ShowStatusText(const std::string& text, bool repaint) override;

  private:
    TMusicStatusBar& bar;
  };

  void OnPlayStateChanged() override;
  void OnPlayPositionMoved() override;
  bool IsPlayingWindow(const QMdiSubWindow* window) const;
  // The play time, its band and the state image, as the active window plays or not.
  void RefreshPlay();
  // The playing window when it is the active one, else null.
  const QWidget* ActivePlaying() const;
  void SyncTabs();
  int TabOf(const QMdiSubWindow* window) const;
  void OnPlayAreaPress(Qt::MouseButton button, QPoint at, int width);
  void OnAlertPress(Qt::MouseButton button, QPoint at);
  void OnStaffInfoPress(Qt::MouseButton button, QPoint at);
  void OnTabChanged(int index);
  void OnTabDoubleClicked(int index);
  // Shows or hides the window tabs; the change goes to the diagnostics (KVT_DEBUG).
  void ShowTabs(bool shown);

  TTarlowmedeApp& app;
  QMdiArea& client;
  TPlaybackState* play;
  TSysStatusText sysStatus{*this};
  QToolButton* fileButton;
  QTabBar* tabs;
  TStatusTextGadget* alert;
  TStatusImageGadget* stateImage;
  TStatusTextGadget* playTime;
  TStatusTextGadget* staffInfo;
  TBalloonAlert* balloon;
  TStatusAlertAnnouncer announcer;
  int hintCommand = 0;
  QString caretPosition;
  bool selectingTab = false;
  QPointer<QMdiSubWindow> lastActive;
  std::map<quintptr, int> tabImages;  // the image each window's tab shows
};

}  // namespace kvt
