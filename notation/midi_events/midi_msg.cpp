/*
 * Implements the packing of TMidiMsg. Byte reads and writes go through GetByte and SetByte on the
 * one 32-bit word, so each write changes a single byte and leaves the others. The channel-message
 * setters clamp data bytes and lift a zero note-on velocity to 1. The makers for tempo, time
 * signature, key signature and wait records first place their value in the low bytes, then stamp
 * the kind and port into byte 3.
 */
#include "notation/midi_events/midi_msg.h"

#include <algorithm>

namespace kvt {

namespace {

int ClampData(int value) { return std::clamp(value, 0, 127); }

}  // namespace

int TMidiMsg::GetByte(int i) const {
  // An index outside 0-3 yields 0 instead of shifting past the word.
  if (i < 0 || i > 3) return 0;
  return static_cast<int>((word >> (8 * i)) & 0xFF);
}

void TMidiMsg::SetByte(int i, int value) {
  const unsigned shift = 8u * static_cast<unsigned>(i);
  // Clears the target byte, then ORs in only the low 8 bits of value; e.g. 0x1FF written to byte 1
  // stores 0xFF without touching byte 2.
  word = (word & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
}

// Kind goes to the high nibble of byte 3, port to the low nibble.
void TMidiMsg::SetKindAndPort(int kind, int port) { SetByte(3, ((kind & 15) << 4) | (port & 15)); }

bool TMidiMsg::IsNoteOn() const {
  return IsChannelMessage() && GetCommand() == kMidiNoteOn && GetData2() > 0;
}

bool TMidiMsg::IsNoteOff() const {
  if (!IsChannelMessage()) return false;
  // A note-on of velocity 0 counts as a note off, as a device would take it.
  return GetCommand() == kMidiNoteOff || (GetCommand() == kMidiNoteOn && GetData2() == 0);
}

int TMidiMsg::DataByteCount(int command) {
  static constexpr int kCounts[8] = {2, 2, 2, 2, 1, 1, 2, 0};
  // Indexed by command & 7, so any int gives one of the eight counts.
  return kCounts[command & 7];
}

int TMidiMsg::GetSortPriority() const {
  if (!IsChannelMessage()) return 2;
  switch (GetCommand()) {
    case kMidiNoteOff: return 0;
    // A note-on of velocity 0 ranks with note off (0), a sounding one ranks 4, so at one time
    // every release comes before a new note.
    case kMidiNoteOn: return GetData2() == 0 ? 0 : 4;
    case kMidiControlChange:
      // Sustain below 65 is a release and sorts before ordinary records (1); 65 and above is a
      // press and sorts after them (3).
      if (GetData1() == kMidiControllerSustain) return GetData2() < 65 ? 1 : 3;
      return 2;
    default: return 2;
  }
}

uint32_t TMidiMsg::GetTempoMicros() const {
  return GetKind() == kMidiKindTempo ? (word & 0xFFFFFF) : 0;
}

int TMidiMsg::GetTempoBpm() const {
  if (GetKind() != kMidiKindTempo) return 45;
  const uint32_t micros = GetTempoMicros();
  // A record of 0 microseconds (possible in a damaged file) must not divide by zero.
  if (micros == 0) return 60000000;
  // e.g. 500000 microseconds gives 120; 16777215 gives 3, raised to 8.
  return std::max(static_cast<int>(60000000u / micros), 8);
}

void TMidiMsg::FixNoteOnVelocity() {
  if (IsChannelMessage() && GetCommand() == kMidiNoteOn && GetData2() == 0) SetByte(2, 1);
}

void TMidiMsg::SetCommand(int command) {
  // Keeps the channel; the kind is reset to channel with the port kept, and the velocity is fixed
  // because the new command may be a note-on whose data2 is 0.
  SetByte(0, 0x80 | ((command & 7) << 4) | GetChannel());
  SetKindAndPort(kMidiKindChannel, GetPort());
  FixNoteOnVelocity();
}

// Keeps the command nibble of the status byte.
void TMidiMsg::SetChannel(int channel) { SetByte(0, (GetStatus() & 0xF0) | (channel & 15)); }

void TMidiMsg::SetPort(int port) { SetKindAndPort(GetKind(), port); }

void TMidiMsg::SetData(int data1, int data2) {
  SetByte(1, ClampData(data1));
  SetByte(2, ClampData(data2));
  FixNoteOnVelocity();
}

// The velocity is untouched here, so no velocity fix is needed.
void TMidiMsg::SetData1(int data1) { SetByte(1, ClampData(data1)); }

void TMidiMsg::SetData2(int data2) {
  SetByte(2, ClampData(data2));
  FixNoteOnVelocity();
}

void TMidiMsg::Set(int command, int port, int channel, int data1, int data2) {
  // Zeroing first clears any earlier kind and port bits.
  word = 0;
  SetByte(0, 0x80 | ((command & 7) << 4) | (channel & 15));
  SetKindAndPort(kMidiKindChannel, port);
  SetData(data1, data2);
}

TMidiMsg TMidiMsg::Channel(int command, int port, int channel, int data1, int data2) {
  TMidiMsg msg;
  msg.Set(command, port, channel, data1, data2);
  return msg;
}

TMidiMsg TMidiMsg::TempoFromBpm(int bpm) {
  // A bpm below 4 becomes 4; e.g. 120 bpm gives 500000 microseconds, and 4 bpm gives 15000000,
  // which still fits in 24 bits.
  return Tempo(60000000u / static_cast<uint32_t>(std::max(bpm, 4)));
}

TMidiMsg TMidiMsg::Tempo(uint32_t micros) {
  // Clamping to 24 bits leaves byte 3 zero before SetKindAndPort writes it.
  TMidiMsg msg(std::clamp<uint32_t>(micros, 1, kMidiMaxTempoMicros));
  msg.SetKindAndPort(kMidiKindTempo, 0);
  return msg;
}

TMidiMsg TMidiMsg::TimeSignature(int numerator, int denominatorPower) {
  TMidiMsg msg;
  msg.SetByte(0, std::clamp(numerator, 0, 255));
  msg.SetByte(1, std::clamp(denominatorPower, 0, 255));
  msg.SetKindAndPort(kMidiKindTimeSig, 0);
  return msg;
}

TMidiMsg TMidiMsg::KeySignature(int count, bool minor) {
  const int clamped = std::clamp(count, -32768, 32767);
  // The uint16_t cast keeps the two's-complement bits in bytes 0-1; e.g. -3 stores 0xFFFD, which
  // GetKeySigCount reads back as -3.
  TMidiMsg msg(static_cast<uint32_t>(static_cast<uint16_t>(clamped)));
  msg.SetByte(2, minor ? 1 : 0);
  msg.SetKindAndPort(kMidiKindKeySig, 0);
  return msg;
}

TMidiMsg TMidiMsg::Wait(int length) {
  // The length fills bytes 0-1 only, leaving byte 3 free for the kind.
  TMidiMsg msg(static_cast<uint32_t>(std::clamp(length, 0, 65535)));
  msg.SetKindAndPort(kMidiKindWait, 0);
  return msg;
}

}  // namespace kvt
