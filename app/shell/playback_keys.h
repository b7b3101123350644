#pragma once
// What the piano bar needs of the MIDI side:
// - TPlaybackKeys: the keys that playback holds down now, per output device and channel (the
//   events of the playing song up to the play position, as of the last play-timer step; a
//   TPlaybackObserver of TPlaybackState hears of each step). Empty while nothing plays.
// - TLiveNoteOutput: the notes the user plays on the piano, sent at once to the program's
//   MIDI output (the ports are opened as the "MidiPortUsage" option allows). A note-off is
//   only ever sent for a key the caller itself turned on.
// - TPlayedNoteRecorder: while a recording runs, the notes played on the piano go into it as a
//   MIDI keyboard's would.
// The application's playback (TShellPlayback, reached through TTarlowmedeApp::Playback())
// implements them; the null ones sound, light and record nothing, for tests of the views.
//
// Contract: UI thread only. device 0..15, channel 0..15, key and velocity 0..127; values
// outside are ignored (no keys, nothing sent).

#include <bitset>
#include <cstdint>

namespace kvt {

using TMidiKeySet = std::bitset<128>;

class TPlaybackKeys {
public:
  virtual ~TPlaybackKeys() = default;
  virtual TMidiKeySet SoundingKeys(int device, int channel) const = 0;
};

class TLiveNoteOutput {
public:
  virtual ~TLiveNoteOutput() = default;
  virtual void NoteOn(int device, int channel, int key, int velocity) = 0;
  virtual void NoteOff(int device, int channel, int key) = 0;
};

class TPlayedNoteRecorder {
public:
  virtual ~TPlayedNoteRecorder() = default;
  // shortMsg: a short message with the port in bits 24-27. False (nothing done) when no
  // recording runs.
  virtual bool RecordPlayedNote(uint32_t shortMsg) = 0;
};

class TNullPlaybackKeys final : public TPlaybackKeys {
public:
  TMidiKeySet SoundingKeys(int, int) const override { return {}; }
};

class TNullLiveNoteOutput final : public TLiveNoteOutput {
public:
  void NoteOn(int, int, int, int) override {}
  void NoteOff(int, int, int) override {}
};

class TNullPlayedNoteRecorder final : public TPlayedNoteRecorder {
public:
  bool RecordPlayedNote(uint32_t) override { return false; }
};

}  // namespace kvt
