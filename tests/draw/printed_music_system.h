#pragma once
// Internal to the printed-music check: a page's systems as the recording shows them, and the
// small helpers its rules share.

#include <map>
#include <string>
#include <vector>

#include "draw/recording_context.h"
#include "tests/draw/ink_overlaps.h"

namespace kvt {

class TMusicScore;
struct TPrintedMusicCheck;

namespace printed_music {

struct TBand {
  double top = 0, bottom = 0, left = 0, right = 0;
  int lines = 0;     // how many lines the staff draws
  double space = 0;  // between their middles; 0 for one line
};

struct TBarMark {
  double x = 0;  // the left edge of its first stroke
  double right = 0;
  bool joinsPrevious = false;  // drawn right after the previous stroke, by the same item
};

struct TRestSpan {
  double left = 0, right = 0;
};

struct TSystem {
  std::map<int, TBand> bands;  // by score staff index: the extent of its lines
  std::map<int, std::vector<TBarMark>> bars;
  std::map<int, std::vector<TRestSpan>> rests;
  std::vector<const TRecordedOp*> ops;
};

// A staff space of the staff in device units, from its lines as drawn; a staff of one line
// takes another staff's of the system (the score's staves share one size). 0 where no staff of
// the system shows two lines.
double StaffSpace(const TSystem& system, int staff);

std::string Format(const char* format, double a, double b = 0, double c = 0);
// What drew an operation, for a fault: the item's record name and the part drawn.
std::string DrawnBy(const TRecordedOp& op, const TMusicScore& score);

// Ink of a mark, text, lyric, tuplet number, hairpin, slur or rest over ink it must keep clear
// of (tests/draw/printed_music_check.h).
void CheckInkCollisions(const TSystem& system, const TMusicScore& score, double pointUnits,
                        const std::string& where, TPrintedMusicCheck& check);
// No page number over any ink of the page.
void CheckPageNumbers(const TRecordingContext& recorded, const TMusicScore& score,
                      double pointUnits, const std::string& page, TPrintedMusicCheck& check);
// Every head, rest, flag, beam and dot shows the duration of its own voice.
void CheckVoiceDurations(const TSystem& system, const TMusicScore& score, double pointUnits,
                         const std::string& where, TPrintedMusicCheck& check);

}  // namespace printed_music
}  // namespace kvt
