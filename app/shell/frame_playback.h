#pragma once
// TFramePlayback: the main frame's side of playing: it runs the frame's timer rhythm for the
// playback, shows its status texts through the services' status bar, has the playing window
// repaint what plays and opens what was recorded. RegisterPlayCommands gives the frame its
// play commands: Stop (81, F6) and halt (83, Escape); Play (80), Record (213), Staff Play (222)
// and Pause (82) belong to the active score window and reach it through the frame's window
// commands.
//
// Owned by the frame; it halts play and detaches itself from the playback when it goes. UI
// thread only.

#include <QMetaObject>

#include "app/shell/shell_playback.h"

namespace kvt {

class TCommandTable;
class TTarlowmedeFrame;

inline constexpr int kCmdHaltPlay = 83;

class TFramePlayback final : public TPlaybackFrame {
public:
  // Attaches to the playback.
  TFramePlayback(TTarlowmedeFrame& frame, TShellPlayback& playback);
  ~TFramePlayback() override;
  TFramePlayback(const TFramePlayback&) = delete;
  TFramePlayback& operator=(const TFramePlayback&) = delete;

  void StartPlayTimer() override;
  void RestoreIdleTimer() override;
  void ShowStatus(const std::string& text) override;
  int MessageBox(uint32_t type, const std::string& caption, const std::string& text) override;
  void ShowOptions(TOptionsPage page) override;
  // Repaints the window's play highlight; while play goes on and "ChasePlayingNotes" is on,
  // the active staff's played item is scrolled into sight.
  void FollowPlay(TScoreDocument& document, bool end) override;
  // "RecImportAction" 0: the recording opens as a new score "Recording01", "Recording02", ...
  // (counted from the program's start); 1: the window that played takes its staves.
  void RecordingEnded(TScoreDocument& recorded) override;

private:
  TTarlowmedeFrame& frame;
  TShellPlayback& playback;
  QMetaObject::Connection activation;  // the program's activation moves the ports
  int recordings = 0;
};

// Stop and halt in the table, acting on the playback (which outlives the table's use).
void RegisterPlayCommands(TCommandTable& commands, TShellPlayback& playback);

}  // namespace kvt
