#pragma once
// Internal to the printed-music check and its users: nothing the score shows is left out of
// the printed pages, and nothing is printed twice. The check tallies, system by system, which
// notes, rests and bar lines each staff drew (TPrintedMusicCheck::printed); this compares the
// tally with the score once every page has been checked.

#include <string>
#include <vector>

#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_system.h"

namespace kvt {

class TKVBoolArray;
class TMusicScore;

namespace printed_music {

// Adds the notes, rests and bar lines that the system drew to `printed`, under `number`.
void TallyPrintedItems(const TSystem& system, int number, TPrintedItems& printed);

}  // namespace printed_music

// Every note, rest, chord, multi-bar rest and bar line of the staves chosen (the first 64
// chosen, as a page holds) that the score shows on any system (visibility Default or Always;
// bar lines of a staff with lines but its first, which opens it, and but those of a staff
// layered under the one above, which draws them), found among the pages checked into `check`:
// - a note, rest or chord in one system only;
// - a bar line in one, or in two systems one after the other when the second repeats it as
//   its opening bar;
// - the staff's closing bar on the last system of its music and on none after (a system that
//   ends inside a bar closes with a bar line drawn for the staff's last item);
// - a multi-bar rest in systems one after the other (it may be split over them).
// One fault line for each item missed or printed again, the first few described and the rest
// counted; none when all were printed once.
std::vector<std::string> CheckEveryItemPrinted(const TPrintedMusicCheck& check,
                                               const TMusicScore& score,
                                               const TKVBoolArray& staves);

}  // namespace kvt
