// The analyses of TMidiFileBuf over its channel messages.
#include <bitset>

#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

namespace {

// True for a channel message whose channel bit is set in the 16-bit mask; records of any other
// kind never match, whatever their byte 0 holds.
bool OnChannel(TMidiMsg msg, uint16_t channelMask) {
  return msg.IsChannelMessage() && (channelMask & (1u << msg.GetChannel()));
}

// A note number usable as an index: raw words from files may carry bytes above 127.
bool IsNoteNumber(int note) { return note >= 0 && note < 128; }

}  // namespace

uint16_t TMidiFileBuf::GetChannelsUsed(int commandMask, uint16_t channelMask) const {
  uint16_t used = 0;
  const int count = GetEventCount();
  for (int i = 0; i < count; ++i) {
    const TMidiMsg msg = GetEvent(i).msg;
    // commandMask is indexed by the command index 0-7 (bit 1 for note-on), not by the status byte.
    if (OnChannel(msg, channelMask) && (commandMask & (1 << msg.GetCommand())))
      used |= static_cast<uint16_t>(1u << msg.GetChannel());
  }
  return used;
}

int TMidiFileBuf::GetLowestNote(uint16_t channelMask) const {
  int lowest = -1;
  const int count = GetEventCount();
  for (int i = 0; i < count; ++i) {
    const TMidiMsg msg = GetEvent(i).msg;
    // The test is on the command alone, so a note-on of velocity 0 also counts; -1 stays when no
    // note matches.
    if (OnChannel(msg, channelMask) && msg.GetCommand() == kMidiNoteOn &&
        IsNoteNumber(msg.GetData1()) && (lowest < 0 || msg.GetData1() < lowest))
      lowest = msg.GetData1();
  }
  return lowest;
}

int TMidiFileBuf::GetHighestNote(uint16_t channelMask) const {
  int highest = -1;
  const int count = GetEventCount();
  for (int i = 0; i < count; ++i) {
    const TMidiMsg msg = GetEvent(i).msg;
    // Starting from -1, any valid note beats it, so -1 comes back only when no note-on matches.
    if (OnChannel(msg, channelMask) && msg.GetCommand() == kMidiNoteOn &&
        IsNoteNumber(msg.GetData1()) && msg.GetData1() > highest)
      highest = msg.GetData1();
  }
  return highest;
}

int TMidiFileBuf::GetWidestSpread(uint16_t channelMask) const {
  // One bit per note now held across all masked channels; the same note on two channels shares one
  // bit.
  std::bitset<128> sounding;
  int widest = 0;
  const int count = GetEventCount();
  for (int i = 0; i < count; ++i) {
    const TMidiMsg msg = GetEvent(i).msg;
    // Other commands pass this test but fall through both branches below without changing the set.
    if (!OnChannel(msg, channelMask) || !IsNoteNumber(msg.GetData1())) continue;
    const int note = msg.GetData1();
    if (msg.IsNoteOff()) {
      sounding.reset(note);
    } else if (msg.IsNoteOn()) {
      // The note just set guarantees both scans stop inside 0..127; e.g. notes 40 and 64 sounding
      // give a spread of 24.
      sounding.set(note);
      int low = 0;
      while (!sounding.test(low)) ++low;
      int high = 127;
      while (!sounding.test(high)) --high;
      if (high - low > widest) widest = high - low;
    }
  }
  // 0 when no two distinct notes ever sound together.
  return widest;
}

void TMidiFileBuf::GetPatchesAndDrumKeys(int port, uint16_t channelMask, uint16_t drumChannelMask,
                                         uint16_t programs[128], uint16_t drumKeys[128]) const {
  // Each entry ends up as a bitmask of the channels that used that program or key.
  for (int i = 0; i < 128; ++i) programs[i] = drumKeys[i] = 0;
  const int count = GetEventCount();
  for (int i = 0; i < count; ++i) {
    const TMidiMsg msg = GetEvent(i).msg;
    // port is masked to 4 bits so it can match GetPort.
    if (!msg.IsChannelMessage() || msg.GetPort() != (port & 15)) continue;
    const int value = msg.GetData1();
    // data1 is the program number for a program change and the key for a note; both index the
    // 128-entry tables.
    if (!IsNoteNumber(value)) continue;
    const uint16_t bit = static_cast<uint16_t>(1u << msg.GetChannel());
    if (msg.GetCommand() == kMidiProgramChange && (channelMask & bit)) programs[value] |= bit;
    // IsNoteOn leaves out velocity 0, so released keys are not counted as drum keys.
    if (msg.IsNoteOn() && (drumChannelMask & bit)) drumKeys[value] |= bit;
  }
}

}  // namespace kvt
