#pragma once
// TEnteredNoteOutput: where a note entered in the editor sounds briefly, so the user hears what
// went in, with the instrument in force where it went in (SetEnteredNotePatch comes first).
// The program sends it to the MIDI output; TNullEnteredNoteOutput records the calls for tests
// and sounds nothing.
//
// Contract: device and channel are the staff's (0..15), key and velocity 0..127; the note stops
// by itself after the milliseconds. UI thread only.

#include <vector>

#include "notation/context/instrument_def.h"

namespace kvt {

class TEnteredNoteOutput {
public:
  virtual ~TEnteredNoteOutput() = default;
  virtual void PlayEnteredNote(int device, int channel, int key, int velocity,
                               int milliseconds) = 0;
  // The channel takes the instrument's bank and patch (those it has) for the notes that follow.
  virtual void SetEnteredNotePatch(int device, int channel, const TInstrumentDef& instrument) {}
};

class TNullEnteredNoteOutput : public TEnteredNoteOutput {
public:
  struct TCall {
    int device, channel, key, velocity, milliseconds;
    bool operator==(const TCall&) const = default;
  };
  void PlayEnteredNote(int device, int channel, int key, int velocity, int milliseconds) override {
    calls.push_back({device, channel, key, velocity, milliseconds});
  }
  // Records the patch (-1 for none) per call.
  void SetEnteredNotePatch(int, int, const TInstrumentDef& instrument) override {
    patches.push_back(instrument.HasPatch() ? instrument.GetPatch() : -1);
  }
  std::vector<TCall> calls;
  std::vector<int> patches;
};

}  // namespace kvt
