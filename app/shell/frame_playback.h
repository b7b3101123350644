#pragma once
// TFramePlayback: the main frame's side of playing: it runs the frame's timer rhythm for the
// playback, shows its status texts through the services' status bar, has the playing window
// repaint what plays, and carries the frame's play commands: Stop (81, F6) and halt (83,
// Escape); Play (80), Record (213), Staff Play (222) and Pause (82) belong to the active score
// window and reach it through the frame's window commands.
//
// Owned by the frame; it detaches itself from the playback when it goes. UI thread only.

#include "app/shell/shell_playback.h"

namespace kvt {

class TTarlowmedeFrame;

inline constexpr int kCmdHaltPlay = 83;

class TFramePlayback final : public TPlaybackFrame {
public:
  // Attaches to the playback and registers Stop and halt in the application's table.
  TFramePlayback(TTarlowmedeFrame& frame, TShellPlayback& playback);
  ~TFramePlayback() override;
  TFramePlayback(const TFramePlayback&) = delete;
  TFramePlayback& operator=(const TFramePlayback&) = delete;

  void StartPlayTimer() override;
  void RestoreIdleTimer() override;
  void ShowStatus(const std::string& text) override;
  int MessageBox(uint32_t type, const std::string& caption, const std::string& text) override;
  void FollowPlay(TScoreDocument& document, bool end) override;
  void RecordingEnded(TScoreDocument* recorded) override;

private:
  TTarlowmedeFrame& frame;
  TShellPlayback& playback;
};

}  // namespace kvt
