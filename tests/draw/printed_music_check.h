#pragma once
// The music's own invariants of a printed page, read from what a recording context kept of it
// (each operation tagged with the staff, item, part and voice that drew it, and the ink it
// really lays down: draw/ink_bounds.h):
// - every staff of a system puts its bar lines at the same places (within 0.1 pt) and counts
//   the same bars; a staff's multi-bar rest stands for the bar lines of the others inside it,
//   and a staff that draws neither note, rest nor bar line (its music has ended) is passed over;
// - every head, rest and flag shows its own voice's duration (each voice of a chord whose stems
//   part keeps its own), every beamed stem carries as many beams as its voice's duration asks,
//   and every head as many dots as its voice;
// - nothing a staff draws lies inside the lines of another staff of its system (staves layered
//   into one band share it), nor, unless the page closed the system's staves up to fit it
//   (nearer than their boundaries keep them, or as the page renderer reports: a system the
//   page could not hold with each staff's ink out of the others' bands), inside the rest of
//   that staff's band: the room its boundaries keep above and below its lines. Closed-up
//   systems are counted and held to the lines alone, and what stands inside another staff's
//   lines there is listed apart;
// - no ink of a mark (a user's object's too), text, lyric, tuplet number or hairpin lies over
//   the ink of a note (its head, accidental, stem, flag, dot, ledger line or articulation), a
//   rest, a beam, a bar line, a slur or tie, or another mark or text, and no rest over another
//   item's head. Ink meeting where it is meant to (a slur or tie at its notes, an accidental,
//   stem or dot at its own head, a tuplet bracket at its stems, the parts of one mark) is no
//   collision; ink that only touches (within a quarter point) is none either;
// - no slur or tie lies over the head, stem, flag, beam, accidental, dot or articulation of a
//   note other than its own two ends (what it starts at, and its end note but for that note's
//   accidentals, which it must clear); over a note of another layer of its staff it counts
//   apart, a slur's and a tie's each on its own;
// - no page number lies over any ink of its page, and no ending's label over a note, rest,
//   beam, slur or tie;
// - no tuplet number stands farther out from its group than a bracket would: more than two
//   spaces and an eighth of the group's width (what the bracket's slope may add at its middle)
//   beyond the outermost ink of the group's notes, beams and slurs on its side (and of a
//   user's object between them, which keeps its place), or beyond the staff's outer line
//   where the group lies within the staff;
// - no tuplet number stands inside a lyric line of its staff (between the tops and bottoms of
//   the line's syllables and within the line's width), even where it touches no syllable: at
//   the words' level it reads as one of them.
// Systems are found from the staff lines: a staff drawing its lines again at another height
// starts the next system.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/recording_context.h"
#include "notation/services/services.h"

namespace kvt {

class TKVBoolArray;
class TMusicScore;

// The kinds of ink over ink the check tells apart.
enum class TInkCollision : uint8_t {
  kMarkOnNote,          // a mark (a user's object too), text, lyric or tuplet number on a
                        // note, rest or beam
  kMarkOnMark,          // on another mark, text or lyric
  kSlurThroughMark,     // a slur or tie through a mark, text, lyric or hairpin
  kHairpinThroughNote,  // a hairpin through a note, rest or beam
  kHairpinThroughMark,  // through a mark, text, lyric or another hairpin
  kRestOnNote,          // a rest on another item's note head
  kMarkOnBarLine,       // a mark, text, lyric or hairpin on a bar line
  kNumberInWords,       // a tuplet number inside its staff's lyric line, also between words
  kArcThroughNote,      // a slur or tie through a note that is not one of its ends
  kPageNumberOnInk,     // a page number over any ink of its page
  kEndingOnNote,        // an ending's label on a note, rest, beam, slur or tie
  kTupletNumberAstray,  // a tuplet number farther from its group than a bracket stands
  kArcThroughLayer,     // a slur through a note of the other layer of its staff
  kTieThroughLayer,     // a tie through a note of the other layer of its staff
  kBracketOnNote,       // a tuplet bracket's line on a note, rest or beam
  kBracketOnMark,       // on a mark, text, lyric, hairpin, slur, tie, bar line or bracket
  kArcThroughSign,      // a slur through a clef, key or time signature; a tie through one that
                        // stands not between its two notes in one system but at its end
};
inline constexpr int kInkCollisionKinds = 17;
// A short name of each kind, for reports.
const char* InkCollisionName(TInkCollision kind);

// Where the notes, rests and bar lines were printed: for each (score staff, item), the systems
// that drew it, numbered from 1 over every page checked into one TPrintedMusicCheck.
struct TPrintedItems {
  std::map<std::pair<int, int>, std::vector<int>> notes;  // heads, rests and multi-bar rests
  std::map<std::pair<int, int>, std::vector<int>> bars;
};

struct TPrintedMusicCheck {
  int systems = 0;
  int barLines = 0;
  int notes = 0;
  int closedUpSystems = 0;  // held to the other staves' lines only, not their whole bands
  // The largest distance, in points, between bar lines that stand for one moment.
  double largestBarOffset = 0;
  // Bar lines out of step, glyphs of another voice's duration, beams or dots miscounted, and
  // drawn items inside another staff's lines in systems not closed up.
  std::vector<std::string> faults;
  // Drawn items inside another staff's band beyond its lines, in systems not closed up; each
  // item counted, the first of each two staves described.
  int bandIntrusions = 0;
  std::vector<std::string> bandFaults;
  // Drawn items inside another staff's lines in closed-up systems.
  int closedUpIntrusions = 0;
  std::vector<std::string> closedUpFaults;
  // Ink over ink: each pair of drawn items counted once, the first few of each kind described.
  std::array<int, kInkCollisionKinds> collisions{};
  int systemsWithCollisions = 0;
  int pagesWithCollisions = 0;
  std::vector<std::string> collisionFaults;
  // Of the pages checked into this object (not added from another).
  TPrintedItems printed;

  int CollisionCount() const;
  // Adds another check's counts and faults to this one, not what it found printed.
  void Add(const TPrintedMusicCheck& other);
  // One line of the collisions by kind, e.g. "12 collisions on 3 systems, 2 pages: 5 mark on
  // note, ...".
  std::string CollisionSummary() const;
};

// Checks one page drawn at `dpi` of `score`; adds to `check`. `page` names the page in faults.
// `closedUp`: for each system of the page, top to bottom, whether the page renderer closed it
// up to fit (TKVTNTNPrintData::ClosedUpSystems); systems past its end were not.
void CheckPrintedMusic(const TRecordingContext& recorded, const TMusicScore& score, int dpi,
                       const std::string& page, TPrintedMusicCheck& check,
                       const std::vector<bool>& closedUp = {});

// Prints the staves chosen of the score as Print does, on A4 at 600 dpi, each page on a
// recording context of its own, handed to `each` with its number (from 1); `each` answers
// whether to print the next page. `services` (not owned) draw what they serve, such as the
// user objects; by default none.
void PrintPagesOnA4(
    TMusicScore& score, const TKVBoolArray& staves,
    const std::function<bool(std::unique_ptr<TRecordingContext> page, int number)>& each,
    const TServices& services = TServices());

// Prints every staff of the score as Print does, on A4 at 600 dpi, each page on a recording
// context, and checks every page; the faults include every note, rest and bar line missed or
// printed again (tests/draw/printed_music_completeness.h). `services` as for PrintPagesOnA4.
TPrintedMusicCheck PrintAndCheckMusic(TMusicScore& score, const TServices& services = TServices());

}  // namespace kvt
