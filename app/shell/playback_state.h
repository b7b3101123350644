#pragma once
// TPlaybackState: playback as the status bar shows it: the state, the document that plays,
// the play time and the song's length, the start countdown, and the seek of a click on the
// play time. Observers
// hear of every change of state (play, pause, stop, recording) and of every move of the play
// position (at the frame's play timer, 70 ms while a score plays; never while nothing plays).
// The application's playback (TShellPlayback, reached through TTarlowmedeApp::Playback())
// implements it; TNullPlaybackState answers that nothing plays, for tests of the views.
//
// Contract: UI thread only. Observers are the caller's: an observer removes itself before it
// is destroyed; observers are told in the order they were added.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kvt {

class TScoreDocument;

enum class TPlayState { kStopped, kPlaying, kPaused, kRecording };

class TPlaybackObserver {
public:
  virtual ~TPlaybackObserver() = default;
  // Play started or stopped, was paused or resumed.
  virtual void OnPlayStateChanged() {}
  // The play position moved (the play timer's step, or a seek).
  virtual void OnPlayPositionMoved() {}
};

class TPlaybackState {
public:
  virtual ~TPlaybackState() = default;
  virtual TPlayState State() const = 0;
  // The document whose score plays (or records); null while nothing plays.
  virtual TScoreDocument* PlayingDocument() const = 0;
  // Milliseconds of the song up to the play position (a play from the caret starts past 0);
  // 0 while nothing plays.
  virtual int64_t PlayTimeMs() const = 0;
  // Milliseconds of the whole song compiled for play; 0 while nothing plays.
  virtual int64_t PlayLengthMs() const = 0;
  // Whole seconds left of the start countdown; 0 when none runs.
  virtual int CountdownSeconds() const = 0;
  // Moves the play position to ms of the song (held within 0 and the length); a paused play
  // stays paused. False while nothing plays or the sequencer refuses the move.
  virtual bool SeekToMs(int64_t ms) = 0;

  void AddObserver(TPlaybackObserver* observer) { observers.push_back(observer); }
  void RemoveObserver(TPlaybackObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
  }

protected:
  void NotifyStateChanged() {
    for (TPlaybackObserver* observer : std::vector<TPlaybackObserver*>(observers))
      observer->OnPlayStateChanged();
  }
  void NotifyPositionMoved() {
    for (TPlaybackObserver* observer : std::vector<TPlaybackObserver*>(observers))
      observer->OnPlayPositionMoved();
  }

private:
  std::vector<TPlaybackObserver*> observers;
};

class TNullPlaybackState final : public TPlaybackState {
public:
  TPlayState State() const override { return TPlayState::kStopped; }
  TScoreDocument* PlayingDocument() const override { return nullptr; }
  int64_t PlayTimeMs() const override { return 0; }
  int64_t PlayLengthMs() const override { return 0; }
  int CountdownSeconds() const override { return 0; }
  bool SeekToMs(int64_t) override { return false; }
};

}  // namespace kvt
