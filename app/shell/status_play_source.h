#pragma once
// TStatusPlaySource: what the status bar reads of playback, and the one thing it asks of it
// (a jump to a time). The frame hands the bar its source; TNullStatusPlaySource answers that
// nothing plays, for runs without playback and for tests.
//
// UI thread only. The source outlives the status bar it is given to.

#include <cstdint>

class QWidget;

namespace kvt {

class TStatusPlaySource {
public:
  virtual ~TStatusPlaySource() = default;
  // The score window whose score plays (or records); null when nothing plays.
  virtual const QWidget* PlayingWindow() const = 0;
  virtual bool IsPaused() const = 0;
  virtual bool IsRecording() const = 0;
  // The count-in value while the sequencer counts in before the music; -1 otherwise.
  virtual int CountIn() const = 0;
  // The played time and the song's length, in milliseconds (the length is -1 when unknown).
  virtual int64_t PositionMs() const = 0;
  virtual int64_t LengthMs() const = 0;
  // Jumps the playing score to the time (within 0 .. the length).
  virtual void SeekMs(int64_t ms) = 0;
};

class TNullStatusPlaySource final : public TStatusPlaySource {
public:
  const QWidget* PlayingWindow() const override { return nullptr; }
  bool IsPaused() const override { return false; }
  bool IsRecording() const override { return false; }
  int CountIn() const override { return -1; }
  int64_t PositionMs() const override { return 0; }
  int64_t LengthMs() const override { return -1; }
  void SeekMs(int64_t) override {}
};

}  // namespace kvt
