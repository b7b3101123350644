/*
 * Builds and drives the frame's status bar: an open-file button, one tab per score window, an
 * alert gadget, the play state image and time, and the active staff's info. Refresh reconciles the
 * tabs with the MDI area's windows, follows the active window, redraws the play area and staff
 * info, and announces new alerts in a balloon through TStatusAlertAnnouncer. The playback observer
 * callbacks update only the play part between refreshes. Tabs are tied to windows by the window
 * pointer stored as tab data, and the selectingTab guard keeps tab changes made by the bar itself
 * from activating windows. The message and the tabs share room: a shown message hides the tabs, an
 * empty one brings them back.
 */
#include "app/shell/status_bar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include "app/editor/context_popup.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/alert_log_menu.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/mdi_client.h"
#include "app/shell/shell_playback.h"
#include "app/shell/status_gadgets.h"
#include "app/shell/status_open_menu.h"
#include "app/shell/status_texts.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/music_staff.h"
#include "tools/balloon_alert.h"
#include "tools/command_table.h"
#include "utils/debug_log.h"

namespace kvt {

namespace {

constexpr int kStatusGadgetPointSize = 8;
constexpr int kTabsControlId = 200;
constexpr int kBorderHeight = 1;
constexpr int kTabsWidth = 600;
// A tab title is cut to this many UTF-16 units.
constexpr int kTabTextChars = 276;
constexpr int kStaffInfoChars = 34;
constexpr int kPlayTimeChars = 19;

// Keeps at most limit UTF-16 units and drops one more when the last kept unit is a high surrogate,
// so no pair is split; limit 3 on "ab" followed by an emoji (units 2 and 3) keeps only "ab".
QString CutText(const QString& text, int limit) {
  if (text.size() <= limit) return text;
  return text.left(text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
}

}  // namespace

// The unnamed flag is ignored; non-empty text goes through ShowStatus, which puts a space before
// it.
void TMusicStatusBar::TSysStatusText::ShowStatusText(const std::string& text, bool) {
  // An empty text ends a progress message: the tabs come back.
  if (text.empty())
    bar.ClearMessage();
  else
    bar.ShowStatus(QString::fromStdString(text));
}

// Registers with the application's playback at once; SetPlayback and the destructor keep exactly
// one registration on whichever playback play points to.
TMusicStatusBar::TMusicStatusBar(TTarlowmedeApp& app, QMdiArea& client, QWidget* parent)
    : TStatusBar95(parent), app(app), client(client), play(&app.Playback()) {
  play->AddObserver(this);
  setObjectName(QStringLiteral("MusicStatusBar"));
  QFont gadgetFont = font();
  gadgetFont.setPointSize(kStatusGadgetPointSize);
  setFont(gadgetFont);

  fileButton = new QToolButton(this);
  fileButton->setAutoRaise(true);
  fileButton->setFocusPolicy(Qt::NoFocus);
  fileButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  fileButton->setToolTip(QStringLiteral("Open a file"));
  // The button runs the same command registered further down, so the open menu has a single
  // handler.
  connect(fileButton, &QToolButton::clicked, this,
          [this] { this->app.Commands().Execute(kCmdStatusBarOpenMenu); });
  tabs = new QTabBar(this);
  // The object name carries kTabsControlId: "WindowTabs200".
  tabs->setObjectName(QStringLiteral("WindowTabs%1").arg(kTabsControlId));
  tabs->setShape(QTabBar::RoundedSouth);
  tabs->setDocumentMode(true);
  tabs->setDrawBase(false);
  tabs->setExpanding(false);
  tabs->setFocusPolicy(Qt::NoFocus);
  tabs->setUsesScrollButtons(true);
  tabs->setElideMode(Qt::ElideRight);
  tabs->setMaximumWidth(kTabsWidth);
  tabs->setFont(QGuiApplication::font());
  // currentChanged also fires when the bar itself changes the current tab; OnTabChanged ignores
  // those through selectingTab.
  connect(tabs, &QTabBar::currentChanged, this, &TMusicStatusBar::OnTabChanged);
  connect(tabs, &QTabBar::tabBarDoubleClicked, this, &TMusicStatusBar::OnTabDoubleClicked);
  // One character wide; it shows "-" until CheckAlerts finds an alert waiting.
  alert = new TStatusTextGadget(kAlertGadgetId, 1, this);
  alert->SetText(QStringLiteral("-"));
  alert->OnPress([this](Qt::MouseButton button, QPoint at) { OnAlertPress(button, at); });
  // The state image and the play time both seek on a left click, each measuring the click against
  // its own width.
  stateImage = new TStatusImageGadget(kStateImageGadgetId, kStateImageBlank, this);
  stateImage->OnPress([this](Qt::MouseButton button, QPoint at) {
    OnPlayAreaPress(button, at, stateImage->width());
  });
  playTime = new TStatusTextGadget(kPlayTimeGadgetId, kPlayTimeChars, this);
  playTime->OnPress([this](Qt::MouseButton button, QPoint at) {
    OnPlayAreaPress(button, at, playTime->width());
  });
  staffInfo = new TStatusTextGadget(kStaffInfoGadgetId, kStaffInfoChars, this);
  staffInfo->OnPress([this](Qt::MouseButton button, QPoint at) { OnStaffInfoPress(button, at); });

  Insert(fileButton);
  Insert(new TKVStatusSeparatorGadget(1, 1, this));
  // At their own width: the message left of them keeps room for passing hints.
  Insert(tabs);
  Insert(alert);
  Insert(new TKVStatusSeparatorGadget(1, 0, this));
  Insert(stateImage);
  Insert(playTime);
  Insert(new TKVStatusSeparatorGadget(0, 0, this));
  Insert(staffInfo);

  // The bar and the tabs are as high as the gadget font's text plus eight border lines.
  const int height =
      QFontMetrics(gadgetFont).boundingRect(QStringLiteral("QWqy")).height() + 8 * kBorderHeight;
  tabs->setFixedHeight(height);
  // The bar holds them whole: its own layout adds the room of its top edge.
  setMinimumHeight(std::max(height, layout()->minimumSize().height()));

  balloon = new TBalloonAlert(this);
  balloon->SetPreferAbove(true);  // the bar stands at the frame's bottom
  // A progress message takes the tabs' room until it is cleared (ShowStatus); a passing hint of
  // a menu item or button leaves them, whoever clears the message.
  connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
    if (message.isEmpty()) ShowTabs(true);
  });
  // Activating a score window clears any hint, makes sure the window has a tab and selects it;
  // other subwindows are ignored here.
  connect(&client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (dynamic_cast<TScoreWindow*>(window) == nullptr) return;
    ClearHint();
    AddOrUpdateTab(window);
    SelectTab(window);
  });
  // Does nothing while the application has no frame; the destructor unregisters the command.
  this->app.Commands().Register(kCmdStatusBarOpenMenu, [this](int32_t) {
    if (TTarlowmedeFrame* frame = this->app.Frame()) RunStatusOpenMenu(*frame, *this);
  });
  // Starts with an empty message, which also shows the tabs through SetText.
  ClearMessage();
}

TMusicStatusBar::~TMusicStatusBar() {
  play->RemoveObserver(this);
  app.Commands().Unregister(kCmdStatusBarOpenMenu);
}

// play is set in the constructor and is never null; the registration moves from the old playback
// to the new one.
void TMusicStatusBar::SetPlayback(TPlaybackState& playback) {
  play->RemoveObserver(this);
  play = &playback;
  play->AddObserver(this);
}

// Between idle steps only the play's part changes: the tabs' images, the state and the time.
void TMusicStatusBar::OnPlayStateChanged() {
  // Every subwindow's tab icon is checked, because the playing window need not be the active one.
  for (QMdiSubWindow* window : client.subWindowList()) UpdateTabIcon(window);
  RefreshPlay();
}

void TMusicStatusBar::OnPlayPositionMoved() { UpdatePlayTime(); }

void TMusicStatusBar::Refresh() {
  SyncTabs();
  QMdiSubWindow* active = client.activeSubWindow();
  // Selection and message are touched only when the active window changed since the last call.
  if (active != lastActive) {
    // Once when no window is active any more: no tab, no message.
    if (active == nullptr) ClearMessage();
    SelectTab(active);
    lastActive = active;
  }
  // Without an active score window the remembered caret text is dropped, so the time gadget does
  // not show a stale position.
  if (dynamic_cast<TScoreWindow*>(active) == nullptr) caretPosition.clear();
  RefreshPlay();
  auto* window = dynamic_cast<TScoreWindow*>(active);
  ShowStaffInfo(window != nullptr && window->View() != nullptr ? window->View()->ActiveStaff()
                                                               : nullptr);
  CheckAlerts();
}

// Image 2 is for recording, 0 for paused and 1 for playing, each with value 0; otherwise image 3
// with -1, and the time gadget shows the caret position with no progress.
void TMusicStatusBar::RefreshPlay() {
  if (ActivePlaying() != nullptr) {
    UpdatePlayTime();
    const TPlayState state = play->State();
    SetStateImage(state == TPlayState::kRecording ? 2 : state == TPlayState::kPaused ? 0 : 1, 0);
  } else {
    playTime->SetText(caretPosition);
    playTime->SetProgress(0);
    SetStateImage(3, -1);
  }
}

// --- window tabs

int TMusicStatusBar::TabOf(const QMdiSubWindow* window) const {
  // A linear search over the window pointers stored as tab data; -1 when the window has no tab.
  const auto key = reinterpret_cast<quintptr>(window);
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabData(i).value<quintptr>() == key) return i;
  }
  return -1;
}

// Non-score windows get -1; a score window's image depends on its file name and, for the playing
// window, on recording, paused or playing.
int TMusicStatusBar::TabImageOf(QMdiSubWindow* window) const {
  auto* score = dynamic_cast<TScoreWindow*>(window);
  if (score == nullptr) return -1;
  TTabPlayState state = TTabPlayState::kNone;
  if (IsPlayingWindow(window)) {
    const TPlayState playState = play->State();
    state = playState == TPlayState::kRecording ? TTabPlayState::kRecording
            : playState == TPlayState::kPaused  ? TTabPlayState::kPaused
                                                : TTabPlayState::kPlaying;
  }
  return TabImageIndex(score->Document().FileName(), state);
}

void TMusicStatusBar::AddOrUpdateTab(QMdiSubWindow* window) {
  if (window == nullptr) return;
  const QString text = CutText(window->windowTitle(), kTabTextChars);
  int index = TabOf(window);
  // The guard is saved and restored rather than cleared, so a call made while another guarded step
  // runs keeps the outer guard.
  const bool selecting = selectingTab;
  selectingTab = true;  // a first tab becomes the current one: that activates nothing
  if (index < 0) {
    index = tabs->addTab(text);
    tabs->setTabData(index, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
    tabs->setTabToolTip(index, text);
  } else if (tabs->tabText(index) != text) {
    tabs->setTabText(index, text);
    tabs->setTabToolTip(index, text);
  }
  selectingTab = selecting;
  UpdateTabIcon(window);
}

void TMusicStatusBar::UpdateTabIcon(QMdiSubWindow* window) {
  const int index = TabOf(window);
  if (index < 0) return;
  const int image = TabImageOf(window);
  // An unchanged image is not drawn again.
  const auto key = reinterpret_cast<quintptr>(window);
  const auto shown = tabImages.find(key);
  if (shown != tabImages.end() && shown->second == image) return;
  tabImages[key] = image;
  tabs->setTabIcon(index, TabImageIcon(image));
}

void TMusicStatusBar::RemoveTab(QMdiSubWindow* window) {
  const int index = TabOf(window);
  if (index < 0) return;
  // The cached image is dropped with the tab, so a later window at the same address gets its icon
  // drawn.
  tabImages.erase(reinterpret_cast<quintptr>(window));
  const bool selecting = selectingTab;
  selectingTab = true;
  // Removing a tab can move the current index and emit currentChanged; the guard keeps that from
  // activating another window.
  tabs->removeTab(index);
  selectingTab = selecting;
}

void TMusicStatusBar::SelectTab(QMdiSubWindow* window) {
  const int index = TabOf(window);
  // Returns early when the window has no tab or its tab is already current, so no signal is
  // emitted.
  if (index < 0 || index == tabs->currentIndex()) return;
  const bool selecting = selectingTab;
  selectingTab = true;
  tabs->setCurrentIndex(index);
  selectingTab = selecting;
}

void TMusicStatusBar::SyncTabs() {
  // Removes tabs whose window is gone, walking backwards so a removal does not shift tabs not yet
  // checked, then adds or retitles a tab for each score window in creation order.
  const QList<QMdiSubWindow*> windows = client.subWindowList(QMdiArea::CreationOrder);
  for (int i = tabs->count() - 1; i >= 0; --i) {
    const auto key = tabs->tabData(i).value<quintptr>();
    const bool open = std::any_of(windows.begin(), windows.end(), [key](QMdiSubWindow* window) {
      return reinterpret_cast<quintptr>(window) == key;
    });
    // The stale pointer serves only as a key for the tab lookup and the cache; it is never
    // dereferenced.
    if (!open) RemoveTab(reinterpret_cast<QMdiSubWindow*>(key));
  }
  for (QMdiSubWindow* window : windows) {
    if (dynamic_cast<TScoreWindow*>(window) != nullptr) AddOrUpdateTab(window);
  }
}

void TMusicStatusBar::OnTabChanged(int index) {
  // Ignores changes the bar made itself and the -1 of an emptied tab bar; otherwise activates the
  // window the tab points to, if it is still open and not already active.
  if (selectingTab || index < 0) return;
  const auto key = tabs->tabData(index).value<quintptr>();
  for (QMdiSubWindow* window : client.subWindowList()) {
    if (reinterpret_cast<quintptr>(window) == key && window != client.activeSubWindow())
      client.setActiveSubWindow(window);
  }
}

// The clicked tab is ignored: a double click toggles the active window between maximised and
// normal.
void TMusicStatusBar::OnTabDoubleClicked(int) {
  QMdiSubWindow* active = client.activeSubWindow();
  if (active == nullptr) return;
  if (active->isMaximized()) {
    active->showNormal();
    // At once, so the restored windows are usable when the click has been handled.
    if (auto* area = dynamic_cast<TKVTMDIClient*>(&client)) area->GiveUsableSizes();
  } else
    active->showMaximized();
}

// --- message and hints

void TMusicStatusBar::SetHintCommand(int id) {
  // Id 0 clears the hint and the message; any other id stores the command HintCommandOf maps it
  // to, for HelpForHint.
  if (id == 0) {
    ClearHint();
    return;
  }
  hintCommand = HintCommandOf(id);
}

void TMusicStatusBar::ShowMenuHint(int id, const QString& hint) {
  SetHintCommand(id);
  // The base SetText is called directly, bypassing this class's SetText, so ShowTabs is not called
  // from here; an empty hint clears the text.
  if (id != 0) TStatusBar95::SetText(hint.isEmpty() ? QString() : StatusPart(hint));
}

void TMusicStatusBar::ClearHint() {
  hintCommand = 0;
  ClearMessage();
}

void TMusicStatusBar::HelpForHint() { app.ShowHelpTopic(hintCommand); }

void TMusicStatusBar::ClearMessage() {
  // repaint rather than update, so the cleared text shows at once.
  SetText(QString());
  repaint();
}

void TMusicStatusBar::ShowStatus(const QString& text) {
  // "Saving" shows as " Saving", painted at once.
  SetText(QLatin1Char(' ') + text);
  repaint();
}

void TMusicStatusBar::SetText(const QString& text) {
  TStatusBar95::SetText(text);
  // The tabs give their room to the message the bar shows. A text that a tooltip took leaves
  // them: hidden for it, they would wait for a message to be cleared that the bar never showed.
  ShowTabs(currentMessage().isEmpty());
}

void TMusicStatusBar::ShowTabs(bool shown) {
  // Acts only when visibility changes, so each switch is logged once.
  if (tabs->isHidden() != shown) return;
  tabs->setVisible(shown);
  DebugPrintf("window tabs %s\n", shown ? "shown" : "hidden");
}

// --- play time, state, staff

bool TMusicStatusBar::IsPlayingWindow(const QMdiSubWindow* window) const {
  // const_cast only so that dynamic_cast can take the window.
  auto* score = dynamic_cast<TScoreWindow*>(const_cast<QMdiSubWindow*>(window));
  return score != nullptr && play->PlayingDocument() == &score->Document();
}

// Null unless the active window's document is the one playing; the play gadgets show play data
// only then.
const QWidget* TMusicStatusBar::ActivePlaying() const {
  QMdiSubWindow* active = client.activeSubWindow();
  return IsPlayingWindow(active) ? active : nullptr;
}

void TMusicStatusBar::UpdatePlayTime() {
  if (ActivePlaying() == nullptr) return;
  // No countdown shows as -1, a length not known yet (0) as unknown.
  const int countdown = play->CountdownSeconds();
  const int64_t length = play->PlayLengthMs();
  const TPlayTimeText shown =
      FormatPlayTime(countdown > 0 ? countdown : -1, play->PlayTimeMs(), length > 0 ? length : -1);
  playTime->SetText(QString::fromStdString(shown.text));
  playTime->SetProgress(shown.percent);
}

void TMusicStatusBar::ClearPlayTime() {
  // Clears the time and progress only while some document is playing; otherwise the gadget is left
  // as it is.
  if (play->PlayingDocument() == nullptr) return;
  playTime->SetText(QString());
  playTime->SetProgress(0);
}

const QString& TMusicStatusBar::PlayTimeText() const { return playTime->Text(); }

void TMusicStatusBar::ShowCaretPosition(const QString& text) {
  caretPosition = text;
  // The caret text is always remembered, but shown only while the active window is not playing;
  // RefreshPlay shows it later.
  if (ActivePlaying() == nullptr) playTime->SetText(caretPosition);
}
int TMusicStatusBar::PlayProgress() const { return playTime->Progress(); }

void TMusicStatusBar::SetStateImage(int state, int value) {
  stateImage->SetImage(StateImageIndex(state, value));
}

int TMusicStatusBar::StateImage() const { return stateImage->Image(); }

void TMusicStatusBar::ShowStaffInfo(const TMusicStaff* staff) {
  // No staff shows a single space; the gadget is repainted only when its text changes.
  const QString text =
      staff == nullptr ? QStringLiteral(" ")
                       : QString::fromStdString(StaffInfoText(staff->GetChannel(), staff->GetName(),
                                                              staff->GetInstrument().GetName()));
  if (text == staffInfo->Text()) return;
  staffInfo->SetText(text);
  staffInfo->repaint();
}

const QString& TMusicStatusBar::StaffInfo() const { return staffInfo->Text(); }

void TMusicStatusBar::OnPlayAreaPress(Qt::MouseButton button, QPoint at, int width) {
  if (button != Qt::LeftButton || ActivePlaying() == nullptr) return;
  // The click's x becomes a percentage of the gadget's width, then a time within the play length
  // to seek to.
  play->SeekToMs(PercentToMs(ClickPercent(at.x(), 0, width), play->PlayLengthMs()));
}

void TMusicStatusBar::OnStaffInfoPress(Qt::MouseButton button, QPoint at) {
  if (button != Qt::RightButton) return;
  auto* window = dynamic_cast<TScoreWindow*>(client.activeSubWindow());
  if (window == nullptr || window->View() == nullptr) return;
  // The menu the context-menu key would give (the press lies outside the view, so nothing
  // in the score is under it), shown where the user clicked.
  const TContextPopup popup = PrepareKeyboardPopup(*window->View());
  // The prepared popup may have no menu; then nothing is shown.
  if (popup.menu) popup.menu->exec(staffInfo->mapToGlobal(at));
}

// --- alerts

void TMusicStatusBar::CheckAlerts() {
  const TKVErrorLog::TSnapshot log = app.ErrorLog().Snapshot();
  // Alerts wait while more were logged than the application marks seen; the gadget then shows a
  // highlighted "!", otherwise "-".
  const bool waiting = log.total > app.AlertsSeen();
  alert->SetHighlighted(waiting);
  alert->SetText(waiting ? QStringLiteral("!") : QStringLiteral("-"));
  const QWidget* frame = window();
  // Balloons appear only while the program is active, its top-level window neither minimised nor
  // disabled, and no balloon is already up; otherwise the announcer holds the alert back.
  const bool canShow = QGuiApplication::applicationState() == Qt::ApplicationActive &&
                       !frame->isMinimized() && frame->isEnabled() && !balloon->IsShowing();
  const std::optional<TAlertAnnouncement> next =
      announcer.Next(log.total, static_cast<uint32_t>(log.lines.size()), app.AlertsSeen(), canShow);
  if (!next) return;
  // The seventh alert is titled "Alert #7".
  const std::string title = "Alert #" + std::to_string(next->number);
  balloon->SetTimeout(next->timeoutMs);
  // Anchored at the horizontal middle of the alert gadget's top edge.
  balloon->Show(alert, alert->width() / 2, 0, log.lines[next->keptIndex],
                TBalloonAlert::kIconWarning, title);
}

bool TMusicStatusBar::IsAlertHighlighted() const { return alert->IsHighlighted(); }

void TMusicStatusBar::OnAlertPress(Qt::MouseButton button, QPoint at) {
  if (button == Qt::LeftButton) {
    // Hides any balloon before opening the log, so it does not stay over the log.
    balloon->Hide();
    ShowAlertLog(app);
  } else if (button == Qt::RightButton) {
    QMenu menu(this);
    AddAlertMenuItems(menu, app);
    menu.exec(alert->mapToGlobal(at));
  }
}

// Any id other than the staff info and play time ids gives the alert gadget.
TStatusTextGadget& TMusicStatusBar::Gadget(int id) const {
  switch (id) {
    case kStaffInfoGadgetId: return *staffInfo;
    case kPlayTimeGadgetId: return *playTime;
    default: return *alert;
  }
}

}  // namespace kvt
