#pragma once
// A Standard MIDI File made here for the tests of long imports: `tracks` tracks of `notes`
// quarter notes each (96 ticks a quarter), one channel a track, pitches varying, so that
// converting it takes many of the conversion's steps.

#include <cstdint>
#include <string>

namespace kvt::test {

inline std::string BigEndianBytes(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

inline std::string ManyNotesMidi(int tracks, int notes) {
  std::string file = "MThd" + BigEndianBytes(6, 4) + BigEndianBytes(1, 2) +
                     BigEndianBytes(static_cast<uint32_t>(tracks), 2) + BigEndianBytes(96, 2);
  for (int t = 0; t < tracks; ++t) {
    std::string events;
    const char channel = static_cast<char>(t % 16);
    for (int n = 0; n < notes; ++n) {
      const char pitch = static_cast<char>(48 + (n * 7 + t * 3) % 36);
      events += std::string{0, static_cast<char>(0x90 | channel), pitch, 80};
      events += std::string{96, static_cast<char>(0x80 | channel), pitch, 0};
    }
    events += std::string{0, static_cast<char>(0xFF), 0x2F, 0};
    file += "MTrk" + BigEndianBytes(static_cast<uint32_t>(events.size()), 4) + events;
  }
  return file;
}

}  // namespace kvt::test
