#pragma once
// Channel messages for the event buffer's tests, on channel 0 unless told.

#include "notation/midi_events/midi_file_buf.h"

namespace kvt::test {

inline TMidiMsg NoteOn(int key, int velocity = 64, int channel = 0) {
  return TMidiMsg::Channel(kMidiNoteOn, 0, channel, key, velocity);
}
inline TMidiMsg NoteOff(int key, int channel = 0) {
  return TMidiMsg::Channel(kMidiNoteOff, 0, channel, key, 0);
}
inline TMidiMsg Control(int controller, int value, int channel = 0) {
  return TMidiMsg::Channel(kMidiControlChange, 0, channel, controller, value);
}
inline TMidiMsg Program(int program, int channel = 0) {
  return TMidiMsg::Channel(kMidiProgramChange, 0, channel, program, 0);
}

}  // namespace kvt::test
