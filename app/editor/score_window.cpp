#include "app/editor/score_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <optional>

#include "app/editor/file_info_command.h"
#include "app/editor/page_setup_command.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_printing.h"
#include "app/editor/score_window_host.h"
#include "app/editor/score_window_panes.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "midi/play/midi_playback_service.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/qpainter_context.h"
#include "tools/command_enabler.h"

namespace kvt {
namespace {

constexpr int kUndoSegmentSize = 1000;

std::optional<TMediaKey> MediaKeyOf(int key) {
  switch (key) {
    case Qt::Key_Back: return TMediaKey::kBack;
    case Qt::Key_Forward: return TMediaKey::kForward;
    case Qt::Key_HomePage: return TMediaKey::kHome;
    case Qt::Key_MediaStop: return TMediaKey::kStop;
    case Qt::Key_MediaTogglePlayPause: return TMediaKey::kPlayPause;
    case Qt::Key_MediaPlay: return TMediaKey::kPlay;
    case Qt::Key_MediaPause: return TMediaKey::kPause;
    default: return std::nullopt;
  }
}

}  // namespace

// The client area: lays the panes out when resized and paints the corner between them as two
// triangles in the panes' colours.
class TScoreWindow::TBody final : public QWidget {
public:
  TBody(TScoreWindow& window, const TStaffColorHandles& colors) : window(window), colors(colors) {}

protected:
  void resizeEvent(QResizeEvent*) override { window.LayoutPanes(); }
  void paintEvent(QPaintEvent*) override {
    const TPaneLayout& layout = window.PaneLayout();
    const int w = layout.labels.width();
    const int h = layout.barNumbers.height();
    if (w <= 0 || h <= 0) return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColorOf(colors.GetColor(TStaffColorHandles::kActiveBackgroundIndex)));
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w, h)}));
    painter.setBrush(QColorOf(colors.GetColor(TStaffColorHandles::kLabelPanelIndex)));
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(w, h), QPoint(0, h)}));
  }

private:
  TScoreWindow& window;
  const TStaffColorHandles& colors;
};

TScoreWindow::TScoreWindow(TScoreWindowHost& host, const std::string& path,
                           std::unique_ptr<TMusicScore> score, int openMode, bool hasFile,
                           TAutosaveClaim recoveredClaim, QWidget* parent)
    : QMdiSubWindow(parent), host(host), pageAlerts(host.AlertLog()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("TKVT2ScoreWindow");
  document = std::make_unique<TScoreDocument>(host, path, std::move(score), openMode, hasFile,
                                              std::move(recoveredClaim));
  undo = std::make_unique<TUndoActionMgr>(host.Options().undoLevels, kUndoSegmentSize);
  body = new TBody(*this, host.EditHost().Colors());
  labelsPane = new TStaffLabelsWindow(host.EditHost().Colors(), body);
  barNumbersPane = new TBarNumbersPanel(host.EditHost().Colors(), body);
  labelsPane->installEventFilter(this);
  barNumbersPane->installEventFilter(this);
  MakeView();
  setWidget(body);
  document->AttachClient(this);
  if (!document->IsUntitled() && !document->IsSelector()) host.AddRecentFile(document->FileName());
  TitleChanged();
  LayoutPanes();
  // The view edits while its window is the active one.
  connect(this, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates before, Qt::WindowStates now) {
            if (view != nullptr) view->SetActive(now.testFlag(Qt::WindowActive));
            // Activated while a button is down: by the press that the toolkit delivers next
            // (it gives the focus to the widget under a press before the press itself).
            if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive) &&
                QGuiApplication::mouseButtons() != Qt::NoButton) {
              activatedByPress = true;
              QTimer::singleShot(0, this, [this] { activatedByPress = false; });
            }
          });
}

TScoreWindow::~TScoreWindow() {
  if (document->IsPlayingHere()) host.StopPlay();
  AddToRecentFiles();
  document->AttachClient(nullptr);
}

void TScoreWindow::AddToRecentFiles() {
  if (!document->IsUntitled() && !document->IsSelector()) host.AddRecentFile(document->FileName());
}

void TScoreWindow::MakeView() {
  delete view;
  view = new TScoreEdit(body, document->Score(), *undo, host.EditHost());
  view->setObjectName("ScoreEdit");
  view->show();
  labelsPane->SetView(view);
  barNumbersPane->SetView(view);
  setFocusProxy(view);
  view->viewport()->installEventFilter(this);
  // A zoom or a new set of staves changes the labels' width and the bar numbers' height.
  view->SetLayoutChanged([this] { LayoutPanes(); });
  seenSerial = undo->StateSerial();
}

void TScoreWindow::AddToArea(QMdiArea& area) {
  QMdiSubWindow* active = area.activeSubWindow();
  const bool maximised = active == nullptr || active->isMaximized();
  area.addSubWindow(this);
  if (maximised) {
    showMaximized();
  } else {
    show();
  }
}

void TScoreWindow::LayoutPanes() {
  const TScoreWindowOptions options = host.Options();
  TPaneMetrics metrics;
  metrics.showLabelPanel = options.showLabelPanel;
  metrics.showLabels = options.showLabels;
  metrics.showBarNumberPanel = options.showBarNumberPanel;
  metrics.borderWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  metrics.musicFontSize = view->Fonts().GetMusicEm(0);
  const TScoreDrawInfo& layout = view->Layout();
  metrics.editorLabelWidth =
      layout.GetStaffCount() > 0 ? layout.GetStaffLabelWidth(false, true) : 0;
  paneLayout = ComputePaneLayout(body->size(), metrics);
  labelsPane->SetShowLabels(options.showLabels);
  labelsPane->setGeometry(paneLayout.labels);
  labelsPane->setVisible(!paneLayout.labels.isEmpty());
  barNumbersPane->setGeometry(paneLayout.barNumbers);
  barNumbersPane->setVisible(!paneLayout.barNumbers.isEmpty());
  view->setGeometry(paneLayout.editor);
  body->update();
}

void TScoreWindow::UpdateStatus() {
  if (view->hasFocus()) view->UpdateStatus();
  // The panes follow the caret, the active staff, the scrolling and every change of the score:
  // a staff added, deleted or moved may leave all the rest where it was.
  const bool changed = undo->StateSerial() != seenSerial;
  const TPaneState state{view->Caret().caret, view->ActiveStaffIndex(), view->OriginX(),
                         view->ScrollY(),     view->IsActive(),         view->IsViewerMode()};
  if (changed || !(state == paneState)) {
    paneState = state;
    labelsPane->update();
    barNumbersPane->update();
  }
  // A dialog that edits the score opens its undo entry first; nothing has changed until it
  // closes with OK (Cancel takes the entry back), so the title waits for it.
  if (changed && QApplication::activeModalWidget() == nullptr) {
    seenSerial = undo->StateSerial();
    document->SetModified(false);
  }
}

bool TScoreWindow::Execute(int command) {
  TCommandEnabler enabler(command);
  if (!Enable(enabler) || !enabler.enabled.value_or(false)) return false;
  switch (command) {
    case kCmdSave: document->Save(); break;
    case kCmdSaveAs: document->SaveAs(); break;
    case kCmdRevert: document->Revert(); break;
    case kCmdClose: QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); break;
    case kCmdPause: MidiPlaybackServiceOf(host.Services()).TogglePause(); break;
    case kCmdExport: document->Export(); break;
    case kCmdImportRecording: document->ImportRecording(); break;
    case kCmdRefreshScore: RefreshScore(); break;
    case kCmdPrint: Print(); break;
    case kCmdPrintPreview: PrintPreview(); break;
    case kCmdPageSetup:
      if (RunPageSetup(*view)) document->SetModified(false);
      break;
    case kCmdInfo:
      if (RunFileInfo(*view, host)) document->SetModified(false);
      break;
    default: document->Play(command); break;
  }
  return true;
}

bool TScoreWindow::Enable(TCommandEnabler& enabler) {
  const TMidiPlaybackService& playback = MidiPlaybackServiceOf(host.Services());
  const TScoreDocument* playing = host.PlayingDocument();
  const bool anyPlaying = playing != nullptr || playback.IsPlaying();
  const bool recording = anyPlaying && playback.IsRecording();
  const bool here = playing == document.get();
  switch (enabler.Id()) {
    case kCmdSave:
    case kCmdSaveAs:
    case kCmdClose: enabler.Enable(true); return true;
    case kCmdRevert: enabler.Enable(!document->IsUntitled() && !anyPlaying); return true;
    case kCmdPrint:
    case kCmdPrintPreview:
    case kCmdRefreshScore: enabler.Enable(view->CanEdit()); return true;
    case kCmdExport: enabler.Enable(true); return true;
    case kCmdImportRecording: enabler.Enable(!anyPlaying); return true;
    case kCmdPageSetup:
      enabler.Enable(view->CanEdit() &&
                     view->Host().Dialogs().IsAvailable(TEditDialog::kPageSetup));
      return true;
    case kCmdInfo: enabler.Enable(true); return true;
    case kCmdPlay:
      enabler.SetCheck(anyPlaying && !recording ? kChecked : kUnchecked);
      enabler.Enable(!recording);
      return true;
    case kCmdRecord:
      enabler.SetCheck(recording ? kChecked : kUnchecked);
      enabler.Enable(!anyPlaying || (here && recording));
      return true;
    case kCmdStaffPlay: {
      const TMusicStaff* staff = document->Score().GetStaff(ActiveStaff());
      enabler.Enable(!anyPlaying && staff != nullptr && !staff->IsMuted());
      return true;
    }
    case kCmdPause:
      enabler.SetCheck(anyPlaying && playback.IsPaused() ? kChecked : kUnchecked);
      enabler.Enable(here && !recording);
      return true;
    default: return false;
  }
}

bool TScoreWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click into a window that is not the current one only brings that window forward: the
  // caret, the selection and the active staff stay where the user left them. The current
  // window is asked of the area, not the application, so that coming back from another program
  // with a click into the same window still places the caret.
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    QMdiArea* area = mdiArea();
    if (area != nullptr && (area->currentSubWindow() != this || activatedByPress)) {
      area->setActiveSubWindow(this);
      activatedByPress = false;
      swallowRelease = true;
      return true;
    }
  } else if (type == QEvent::MouseButtonRelease && swallowRelease) {
    swallowRelease = false;
    return true;
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

void TScoreWindow::Broadcast(TWindowBroadcast action) {
  switch (action) {
    case TWindowBroadcast::kDeactivate: view->clearFocus(); break;
    case TWindowBroadcast::kSaveIfModified:
      if (document->IsModified()) document->Save();
      break;
    case TWindowBroadcast::kRedraw:
      view->viewport()->update();
      labelsPane->update();
      barNumbersPane->update();
      break;
    case TWindowBroadcast::kApplyUndoDepth: undo->Resize(host.Options().undoLevels); break;
    case TWindowBroadcast::kAutoSave: document->AutoSave(); break;
    case TWindowBroadcast::kDeleteAutosave: document->DeleteAutosave(); break;
    case TWindowBroadcast::kReformat:
      view->Reformat();
      LayoutPanes();
      break;
    case TWindowBroadcast::kReformatAndRedraw:
      view->Reformat();
      LayoutPanes();
      view->viewport()->update();
      labelsPane->update();
      barNumbersPane->update();
      break;
  }
}

bool TScoreWindow::AgreeToClose() {
  closeAgreed = document->CanClose();
  return closeAgreed;
}

void TScoreWindow::closeEvent(QCloseEvent* event) {
  if (closeAgreed || document->CanClose()) {
    event->accept();
    QMdiSubWindow::closeEvent(event);
  } else {
    event->ignore();
  }
}

void TScoreWindow::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<TMediaKey> key = MediaKeyOf(event->key())) {
    document->MediaKey(*key);
    event->accept();
    return;
  }
  QMdiSubWindow::keyPressEvent(event);
}

uint64_t TScoreWindow::StateSerial() const { return undo->StateSerial(); }

void TScoreWindow::CommitPendingEdit() {
  // The caret and selection are saved with the score.
  view->StoreEditorState();
}

void TScoreWindow::TitleChanged() {
  const QString title = QString::fromStdString(document->Title());
  if (windowTitle() != title) setWindowTitle(title);
}

void TScoreWindow::ScoreReplaced() {
  // No snapshot may refer to the old score.
  undo->Clear();
  MakeView();
  LayoutPanes();
  view->SetActive(true);
  view->setFocus();
}

int TScoreWindow::ActiveStaff() const { return view->ActiveScoreStaff(); }

int TScoreWindow::CaretIndex() const { return view->Caret().caret; }

void TScoreWindow::PlayStarted() {
  view->setFocus();
  if (host.Options().chasePlayingNotes) view->ScrollCaretIntoView();
}

void TScoreWindow::StaffAppended(int scoreStaff) {
  // No history entry refers to a score of this size.
  undo->Clear();
  view->RelayoutShown();
  view->ShowStaff(scoreStaff);
  LayoutPanes();
}

void TScoreWindow::ScrollByKey(int direction) {
  if (direction == 0) {
    view->ScrollToSlot(0);
    return;
  }
  // A page, as the scroll bar's own page step goes.
  view->horizontalScrollBar()->triggerAction(direction > 0 ? QAbstractSlider::SliderPageStepAdd
                                                           : QAbstractSlider::SliderPageStepSub);
}

void TScoreWindow::Print() {
  // The caret and selection go with the score, as for a save.
  CommitPendingEdit();
  PrintWindowScore(this, document->Score(),
                   document->IsUntitled() ? std::string() : document->FileName(), host, pageAlerts);
  // The print dialog and the job's progress took the focus and left none behind them: keys go
  // to the score again.
  view->activateWindow();
  view->setFocus();
}

void TScoreWindow::PrintPreview() {
  CommitPendingEdit();
  PreviewWindowScore(document->Score(), ActiveStaff(), CaretIndex(), host, pageAlerts);
}

}  // namespace kvt
