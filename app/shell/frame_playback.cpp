/*
 * TFramePlayback ties the shell playback to the main frame. The constructor makes this object the
 * playback's frame and passes on the application's activation changes. Timers, status text,
 * message boxes and options pages go on to the frame. FollowPlay repaints every window of the
 * playing document. RecordingEnded turns a take into a score, which goes either to the document
 * that played or into a new window. The destructor disconnects, halts play and then detaches, in
 * that order.
 */
#include "app/shell/frame_playback.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/dialogs/midi_import/qt_midi_import_shell.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/options_commands.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/tarlowmede_app.h"
#include "midi/import/import_midi_file.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "platform/qt_cursor_service.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"
#include "utils/sys_status_bar.h"

namespace kvt {

namespace {

// A steady clock, so times passed to CmStop are unaffected by changes of the wall clock.
int64_t SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TFramePlayback::TFramePlayback(TTarlowmedeFrame& frame, TShellPlayback& playback)
    : frame(frame), playback(playback) {
  playback.SetFrame(this);
  // The connection is kept so the destructor can end it; with &frame as context, Qt also drops it
  // if the frame goes first.
  activation = QObject::connect(
      qApp, &QGuiApplication::applicationStateChanged, &frame, [this](Qt::ApplicationState state) {
        // Only ApplicationActive counts as active; inactive, hidden and suspended states all
        // report false.
        this->playback.ApplicationActiveChanged(state == Qt::ApplicationActive);
      });
}

void RegisterPlayCommands(TCommandTable& commands, TShellPlayback& playback) {
  commands.Register(kCmdStop, [&playback](int32_t) { playback.CmStop(SteadyNowMs()); });
  commands.Register(
      kCmdHaltPlay, [&playback](int32_t) { playback.HaltPlay(); },
      [&playback](TCommandEnabler& enabler) {
        // Halt is enabled only while a document is playing.
        enabler.Enable(playback.PlayingDocument() != nullptr);
      });
}

TFramePlayback::~TFramePlayback() {
  // Disconnecting first stops activation callbacks; play then halts while this object is still the
  // playback's frame, and only after that does it detach.
  QObject::disconnect(activation);
  playback.HaltPlay();
  playback.SetFrame(nullptr);
}

void TFramePlayback::StartPlayTimer() { frame.StartPlayTimer(); }

void TFramePlayback::RestoreIdleTimer() { frame.RestoreIdleTimer(); }

void TFramePlayback::ShowStatus(const std::string& text) {
  SysStatusBarOf(frame.Host().Services()).ShowStatusText(text, true);
}

void TFramePlayback::ShowOptions(TOptionsPage page) { ShowOptionsPage(frame, page); }

int TFramePlayback::MessageBox(uint32_t type, const std::string& caption, const std::string& text) {
  return frame.Host().MessageBox(type, caption, text);
}

void TFramePlayback::FollowPlay(TScoreDocument& document, bool end) {
  // Several windows can show one document, and each of them is followed.
  for (QMdiSubWindow* child : frame.ScoreWindows()) {
    auto* window = dynamic_cast<TScoreWindow*>(child);
    // Windows of other documents, and windows without a view, are skipped.
    if (window == nullptr || &window->Document() != &document || window->View() == nullptr)
      continue;
    TScoreEdit& view = *window->View();
    // Chasing, the active staff's played item stays in sight.
    const int item = playback.PlayedItem(document.Score(), view.ActiveScoreStaff());
    // At the end of play there is no scrolling, only the repaint below.
    if (!end && playback.ChasesPlay() && item >= 0) view.EnsureItemVisible(item);
    // The played items are highlighted: the window shows where play stands, and where it ended.
    view.viewport()->update();
  }
}

void TFramePlayback::RecordingEnded(TScoreDocument& recorded) {
  TTarlowmedeApp& app = frame.App();
  TQtCursorService cursor;
  TQtMidiImportShell shell(&frame, cursor);
  shell.SetRecordingData(playback.RecordingData());
  std::unique_ptr<TMusicScore> score =
      ConvertRecordingToScore(&shell, &app.Settings(), frame.Host().Services());
  // A null score from the conversion leaves nothing to open.
  if (!score) return;
  // With option value 1 the playing document takes the score; any other value opens a new window.
  if (app.Options().Get(kOptRecImportAction) == 1) {
    recorded.TakeRecordedScore(std::move(score));
    return;
  }
  char name[32];
  // The counter is incremented first, so the first take is "Recording01"; from the hundredth on,
  // "%02d" gives three digits, which still fit in 32 chars.
  std::snprintf(name, sizeof name, "Recording%02d", ++recordings);
  // Unsaved from the start: closing it asks before the take is lost.
  if (TScoreWindow* window =
          CreateScoreWindow(frame, std::move(score), {name, kOpenRecording, false}))
    window->Document().SetModified(true);
}

}  // namespace kvt
