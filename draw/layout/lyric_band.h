#pragma once
// The band a staff's lyric lines take (in staff steps, positive downwards) and the place of an
// expression or hairpin kept clear of it. Lyric lines stand where the staff's lyric settings
// put them; a mark that the score places below the staff (above, for lyrics on top) and that
// would run into the lines moves between the staff and the band, or beyond the band when the
// room between them is too small (a mark between keeps a step clear of the outer staff line,
// where heads on that line reach).
// The lines themselves stand clear of their staff's notes: where a note, stem, beam, slur, tie
// or tuplet number reaches into them, all the staff's lines move away from it together for the
// system.

#include <span>
#include <vector>

#include "draw/device_context.h"

namespace kvt {

class TScoreDrawInfo;
class TStaffOutline;

struct TLyricBand {
  bool present = false;
  bool below = true;  // lyric placement Bottom
  float top = 0;      // upper edge of the first line's text
  float bottom = 0;   // lower edge of the last line's text
};

// The band of the staff at slot; not present without lyric lines or in staff-only mode.
TLyricBand GetLyricBand(TScoreDrawInfo& score, int slot);

// The position of a mark at position whose ink reaches `up` steps above and `down` steps below
// it, moved out of the band. Only marks outside the staff on the band's side move: below the
// bottom line for a band below, above the top line for a band above.
float ClearOfLyricBand(const TLyricBand& band, float position, float up, float down, int topLine,
                       int bottomLine);

// How far (whole steps, >= 0, away from the staff) lyric lines on the side `below` must move so
// that each of their syllables `lyrics` keeps `pad` clear of the ink `notes` records where it
// stands, and the lines keep it clear of each of `numbers` standing within their width (or
// within `pad` of it), also between syllables: a tuplet number at the words' level reads as one of
// them (y relative to the middle line, all as without a move).
int LyricLinesClearance(bool below, std::span<const TDcRect> lyrics, const TStaffOutline& notes,
                        std::span<const TDcRect> numbers, int pad, int step);

// Sets the lyric lines of the staves first..last (a group of layered staves) clear of the
// group's notes, stems, beams, slurs and ties (`notes`) and of its tuplet numbers where they
// stand with their notes (`numbers`); `lyrics[slot - first]` is the ink of a staff's lyric
// lines as recorded at their current place. Answers whether a line moved.
bool MoveLyricLinesClear(TScoreDrawInfo& score, int first, int last,
                         std::span<const std::vector<TDcRect>> lyrics, const TStaffOutline& notes,
                         std::span<const TDcRect> numbers);

}  // namespace kvt
