#pragma once
// TPianoLink: what the piano bar needs of the program's MIDI: whether the MIDI keyboard input
// is active, where the notes the user plays on the bar go, and which keys playback sounds now.
// TNullPianoLink is a program without MIDI: input off, nothing sounding; it keeps what it is
// sent, for tests.
//
// Contract: UI thread only; the link outlives every bar that uses it.

#include <vector>

#include "app/shell/piano_key_bit_set.h"
#include "notation/midi_events/midi_msg.h"

namespace kvt {

class TPianoLink {
public:
  virtual ~TPianoLink() = default;
  virtual bool IsMidiInputActive() const = 0;
  // A note-on or note-off of a key the user plays on the bar (port, channel and velocity from
  // the bar's template): to the MIDI output at once, and into the MIDI input path when input
  // is active, else to the active editor's note entry.
  virtual void SendPlayedNote(TMidiMsg message) = 0;
  // The keys that playback sounds now on the channel (0..15) of the output port (0..15).
  virtual TKeyBitSet SoundingKeys(int port, int channel) const = 0;
};

class TNullPianoLink : public TPianoLink {
public:
  bool IsMidiInputActive() const override { return midiInputActive; }
  void SendPlayedNote(TMidiMsg message) override { sent.push_back(message); }
  TKeyBitSet SoundingKeys(int port, int channel) const override {
    return port == soundingPort && channel == soundingChannel ? sounding : TKeyBitSet();
  }

  bool midiInputActive = false;
  std::vector<TMidiMsg> sent;
  // What SoundingKeys answers for the one port and channel.
  TKeyBitSet sounding;
  int soundingPort = 0;
  int soundingChannel = 0;
};

}  // namespace kvt
