#pragma once
// TStaffTieList: the notes of a staff walk that are tied into a following note and not yet
// resolved, at most 24. A plain value.

#include <cstdint>

namespace kvt {

// One pending tie, packed in 16 bits: byte 0 the signed staff position; byte 1 bits 0-3 the
// accidental code, bit 4 a mark handed from the tying member to the note that continues it,
// bit 5 set when the tie starts on a grace note. Beside the bits, the ticks in which the tied
// note still sounds on under the other voice of a split stem: how far the tie reaches past
// notes that do not continue it.
class TStaffTieEntry {
public:
  TStaffTieEntry() = default;
  // Position saturated to -128..127, accidental to 0..15, ticks to 0..INT32_MAX.
  TStaffTieEntry(int position, int accidental, bool mark, bool fromGrace = false,
                 int64_t soundsOn = 0);

  int GetPosition() const { return static_cast<int8_t>(bits & 0xFF); }
  int GetAccidental() const { return (bits >> 8) & 15; }
  bool GetMark() const { return (bits >> 12) & 1; }
  bool IsFromGrace() const { return (bits >> 13) & 1; }
  uint16_t GetBits() const { return bits; }
  int32_t GetSoundsOn() const { return soundsOn; }
  // A note of the other voice lasting `ticks` has passed under the tied note.
  void PassTicks(int64_t ticks);

  friend bool operator==(TStaffTieEntry a, TStaffTieEntry b) = default;

private:
  uint16_t bits = 0;
  int32_t soundsOn = 0;
};

inline constexpr int kMaxStaffTies = 24;

class TStaffTieList {
public:
  void Clear() { count = 0; }
  int GetCount() const { return count; }
  // False when 24 entries are held.
  bool Add(int position, int accidental, bool mark);
  bool Add(TStaffTieEntry entry);
  // False past the count.
  bool GetEntry(int i, TStaffTieEntry& entry) const;
  // Searches from the newest entry for one at the position whose accidental equals
  // `accidental` (5 matches any); copies it out and, with remove, takes it out (later entries
  // move down). False when none.
  bool Find(int position, int accidental, TStaffTieEntry& entry, bool remove);

private:
  TStaffTieEntry entries[kMaxStaffTies];
  int32_t count = 0;
};

}  // namespace kvt
