#pragma once
// TPlayLimits and TPlayCut: how far one performance of a staff may go, and where it was cut.
//
// A score's repeats, endings and jumps multiply; a few kilobytes of score can expand to more
// notes than any performance holds. Every rendering of a staff (TStaffMidiPlayerIndex::
// PlayUntil) is held to these limits, beside the step budget that ends every walk:
// - play time: no item starts at or after `ticks` (24 hours at the player's start tempo
//   of 120 quarters a minute, 192 ticks a quarter);
// - notes: the notes played (each member of a chord is one), over all staves of the score,
//   may not pass `notes`;
//   each staff gets its share (notes / staff count), so the staves that a score renders side
//   by side or one after another add up to no more than the whole.
// The first item that would break a limit is not played; the staff ends there and its cut
// records where. Callers that render a whole score report the earliest cut (FormatPlayCut)
// to the services' alert log.

#include <cstdint>
#include <string>

namespace kvt {

struct TPlayLimits {
  int64_t notes = 10'000'000;
  int64_t ticks = 24LL * 3600 * 2 * 192;
};

// Why and where a rendering stopped before the score's end.
struct TPlayCut {
  enum TReason : uint8_t { kNone, kTooManyNotes, kTooLong };
  TReason reason = kNone;
  int32_t staff = 0;  // 0-based
  int32_t bar = 1;    // 1-based, counted in play order
  int32_t tick = 0;   // the song position of the item not played
  bool IsCut() const { return reason != kNone; }
};

// The earlier of two cuts in song time (a cut beats none).
TPlayCut EarlierPlayCut(const TPlayCut& a, const TPlayCut& b);

// Ticks of the player's start tempo as play time, "h:mm:ss".
std::string FormatPlayTicks(int64_t ticks);

// One line for the alert log and the converter: what was cut, where (staff, bar and play time
// at the start tempo) and which limit; empty for no cut.
std::string FormatPlayCut(const TPlayCut& cut, const TPlayLimits& limits);

}  // namespace kvt
