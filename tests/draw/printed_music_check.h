#pragma once
// The music's own invariants of a printed page, read from what a recording context kept of it
// (each operation tagged with the staff and item that drew it):
// - every staff of a system puts its bar lines at the same places (within 0.1 pt) and counts
//   the same bars; a staff's multi-bar rest stands for the bar lines of the others inside it;
// - every note, rest and chord is drawn with its own duration's head, flag or rest glyph;
// - nothing a staff draws lies inside the lines of another staff of its system (staves layered
//   into one band share it), unless the page closed the system's staves up to fit it (nearer
//   than their boundaries keep them): those systems are counted apart.
// Systems are found from the staff lines: a staff drawing its lines again at another height
// starts the next system.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/recording_context.h"

namespace kvt {

class TKVBoolArray;
class TMusicScore;

struct TPrintedMusicCheck {
  int systems = 0;
  int barLines = 0;
  int notes = 0;
  int closedUpSystems = 0;  // not held to the own-band rule
  // The largest distance, in points, between bar lines that stand for one moment.
  double largestBarOffset = 0;
  std::vector<std::string> faults;
};

// What an operation paints, in device units: a path's curves are followed, so that their
// control points (which may stand far off) do not count.
TDcRect PaintedExtent(const TRecordedOp& op);

// Checks one page drawn at `dpi` of `score`; adds to `check`. `page` names the page in faults.
void CheckPrintedMusic(const TRecordingContext& recorded, const TMusicScore& score, int dpi,
                       const std::string& page, TPrintedMusicCheck& check);

// Prints the staves chosen of the score as Print does, on A4 at 600 dpi, each page on a
// recording context of its own, handed to `each` with its number (from 1); `each` answers
// whether to print the next page.
void PrintPagesOnA4(
    TMusicScore& score, const TKVBoolArray& staves,
    const std::function<bool(std::unique_ptr<TRecordingContext> page, int number)>& each);

// Prints every staff of the score as Print does, on A4 at 600 dpi, each page on a recording
// context, and checks every page.
TPrintedMusicCheck PrintAndCheckMusic(TMusicScore& score);

}  // namespace kvt
