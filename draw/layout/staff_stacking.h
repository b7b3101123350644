#pragma once
// The vertical stacking of a system's staves: which staves form a group (layered staves share
// one origin), each group's origin from the largest extents of its members, the total height,
// and the bracket, brace and connected-bar-line bits that join neighbouring groups.
//
// Units: extents in steps, y in logical units (one step = stepHeight). Pure function of its
// input; any counts and extents are accepted (extents are clamped to 0..255 steps, as the
// staff layout stores them, so the height cannot overflow for 64 staves).

#include <cstdint>
#include <span>
#include <vector>

namespace kvt {

class TMusicStaff;

struct TStackInput {
  int lines = 5;
  int upper = 0;  // extents in steps (absolute values of the staff's boundaries)
  int lower = 0;
  // How far the staff's ink reaches beyond its extents (steps): room above the first group
  // and below the last; between groups the bands share the gap as their ink asks. The lyric
  // lines keep hanging from the extents.
  int upperMarks = 0;
  int lowerMarks = 0;
  // How far the staff's ink reaches above and below its middle line (steps, 0: no ink on that
  // side), from its outline (draw/layout/staff_outline.h). Between groups the gap keeps each
  // group's ink out of the other's extents; closed to fit a page, out of the other's band as
  // the check of printed music shares it, and at the closest out of the other's lines.
  int inkAbove = 0;
  int inkBelow = 0;
  // The least distance (steps) between the middle lines of the previous group and this
  // staff's group at which their facing outlines keep their ink apart. 0: none.
  int leastInkGapAbove = 0;
  bool collapsed = false;
  bool layerWithNext = false;
  bool bracketWithNext = false;
  bool braceWithNext = false;
  bool connectBarsWithNext = false;
};

// Bits of a connection pair: joined to the previous group, joined to the next.
inline constexpr uint8_t kJoinedToPrevious = 1;
inline constexpr uint8_t kJoinedToNext = 2;

struct TStackedStaff {
  int originY = 0;    // y of the middle line
  int lineCount = 0;  // the staff's own lines
  int upper = 0;      // the group's extents
  int lower = 0;
  int upperMarks = 0;  // the group's band beyond the extents
  int lowerMarks = 0;
  int inkAbove = 0;  // the group's ink reach (steps from the middle line)
  int inkBelow = 0;
  int leastInkGapAbove = 0;  // the group's least distance from the previous group (steps)
  bool startsGroup = true;
  bool layered = false;
  bool layeredWithNext = false;
  bool collapsed = false;
  bool empty = false;
  uint8_t bracketBits = 0;
  uint8_t braceBits = 0;
  uint8_t connectBits = 0;
};

struct TStackResult {
  std::vector<TStackedStaff> staves;
  int groups = 0;
  int linedGroups = 0;
  int firstLinedStaff = 0;
  int totalHeight = 0;
  // Set by CloseStackGaps when the band floors were not enough: the gaps stand at their lines
  // floors.
  bool closedUp = false;
};

// The stack input of a staff: its lines, boundaries and connection flags.
TStackInput StackInputOf(const TMusicStaff& staff);

TStackResult StackStaves(std::span<const TStackInput> staves, bool layering, int stepHeight);

// Moves the groups of a stack closer until its total height is at most heightLimit. Every gap
// between neighbouring groups gives up the same share of its room down to its band floor:
// each group's ink stays out of the other's band, the room its extents keep beyond its
// lines, where the gap is narrower than both rooms shared in their proportion. When that is
// not enough the system is closed up (stack.closedUp): every gap gives up the same share of
// what it has left down to its lines floor, where each group's ink stays out of the other's
// lines and off the other's ink, and the lines keep one staff space clear of each other within
// the extents. The room above the first group and below the last stays. Answers whether the
// stack now fits; when it cannot, every gap is at its lines floor.
bool CloseStackGaps(TStackResult& stack, int heightLimit, int stepHeight);

}  // namespace kvt
