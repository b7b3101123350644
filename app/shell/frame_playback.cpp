#include "app/shell/frame_playback.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <chrono>

#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/services/services.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"
#include "utils/sys_status_bar.h"

namespace kvt {

namespace {

int64_t SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TFramePlayback::TFramePlayback(TTarlowmedeFrame& frame, TShellPlayback& playback)
    : frame(frame), playback(playback) {
  playback.SetFrame(this);
  TCommandTable& commands = frame.App().Commands();
  commands.Register(kCmdStop, [this](int32_t) { this->playback.CmStop(SteadyNowMs()); });
  commands.Register(
      kCmdHaltPlay, [this](int32_t) { this->playback.HaltPlay(); },
      [this](TCommandEnabler& enabler) {
        enabler.Enable(this->playback.PlayingDocument() != nullptr);
      });
}

TFramePlayback::~TFramePlayback() {
  playback.HaltPlay();
  playback.SetFrame(nullptr);
}

void TFramePlayback::StartPlayTimer() { frame.StartPlayTimer(); }

void TFramePlayback::RestoreIdleTimer() { frame.RestoreIdleTimer(); }

void TFramePlayback::ShowStatus(const std::string& text) {
  SysStatusBarOf(frame.Host().Services()).ShowStatusText(text, true);
}

int TFramePlayback::MessageBox(uint32_t type, const std::string& caption,
                               const std::string& text) {
  return frame.Host().MessageBox(type, caption, text);
}

void TFramePlayback::FollowPlay(TScoreDocument& document, bool) {
  // The played items are highlighted: the window shows where play stands, and where it ended.
  for (QMdiSubWindow* child : frame.ScoreWindows()) {
    auto* window = dynamic_cast<TScoreWindow*>(child);
    if (window != nullptr && &window->Document() == &document && window->View() != nullptr)
      window->View()->viewport()->update();
  }
}

void TFramePlayback::RecordingEnded(TScoreDocument*) {
  // The recorded events stay with the playback (Import Recording reads them).
}

}  // namespace kvt
