// Vertical stacking of a system's staves.

#include <gtest/gtest.h>

#include <vector>

#include "draw/layout/staff_stacking.h"

namespace kvt {
namespace {

TStackInput Staff(int upper = 8, int lower = 8) {
  TStackInput s;
  s.upper = upper;
  s.lower = lower;
  return s;
}

TEST(StaffStacking, OriginsFollowTheExtentsOfEachStaff) {
  const std::vector<TStackInput> staves{Staff(8, 10), Staff(6, 8)};
  const TStackResult r = StackStaves(staves, false, 5);
  ASSERT_EQ(r.staves.size(), 2u);
  EXPECT_EQ(r.staves[0].originY, 40);
  EXPECT_EQ(r.staves[1].originY, 40 + 50 + 30);
  EXPECT_EQ(r.totalHeight, 120 + 40);
  EXPECT_EQ(r.groups, 2);
  EXPECT_EQ(r.linedGroups, 2);
}

TEST(StaffStacking, LayeredStavesShareOneOriginAndTheGroupMaxima) {
  std::vector<TStackInput> staves{Staff(6, 12), Staff(10, 8), Staff(8, 8), Staff(8, 8)};
  staves[0].layerWithNext = true;
  staves[1].layerWithNext = true;
  TStackResult r = StackStaves(staves, true, 1);
  EXPECT_EQ(r.groups, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.staves[static_cast<size_t>(i)].originY, 10) << i;
    EXPECT_EQ(r.staves[static_cast<size_t>(i)].upper, 10);
    EXPECT_EQ(r.staves[static_cast<size_t>(i)].lower, 12);
    EXPECT_TRUE(r.staves[static_cast<size_t>(i)].layered);
  }
  EXPECT_TRUE(r.staves[0].startsGroup);
  EXPECT_FALSE(r.staves[1].startsGroup);
  EXPECT_EQ(r.staves[3].originY, 22 + 8);
  // Without layering every staff is its own group.
  r = StackStaves(staves, false, 1);
  EXPECT_EQ(r.groups, 4);
  // The last staff never layers with a next one.
  staves[3].layerWithNext = true;
  EXPECT_FALSE(StackStaves(staves, true, 1).staves[3].layeredWithNext);
}

TEST(StaffStacking, ConnectionBitsJoinNeighbouringGroups) {
  std::vector<TStackInput> staves{Staff(), Staff(), Staff()};
  staves[0].bracketWithNext = true;
  staves[1].bracketWithNext = true;
  staves[0].braceWithNext = true;
  staves[1].connectBarsWithNext = true;
  staves[2].bracketWithNext = true;  // the last staff joins nothing
  const TStackResult r = StackStaves(staves, false, 1);
  EXPECT_EQ(r.staves[0].bracketBits, kJoinedToNext);
  EXPECT_EQ(r.staves[1].bracketBits, kJoinedToPrevious | kJoinedToNext);
  EXPECT_EQ(r.staves[2].bracketBits, kJoinedToPrevious);
  EXPECT_EQ(r.staves[0].braceBits, kJoinedToNext);
  EXPECT_EQ(r.staves[1].braceBits, kJoinedToPrevious);
  EXPECT_EQ(r.staves[2].braceBits, 0);
  EXPECT_EQ(r.staves[0].connectBits, 0);
  EXPECT_EQ(r.staves[1].connectBits, kJoinedToNext);
  EXPECT_EQ(r.staves[2].connectBits, kJoinedToPrevious);
}

TEST(StaffStacking, CollapsedStaffWithoutExtentsIsEmptyAndTakesNoHeight) {
  std::vector<TStackInput> staves{Staff(), Staff(), Staff()};
  staves[1].collapsed = true;
  staves[0].connectBarsWithNext = true;
  const TStackResult r = StackStaves(staves, false, 1);
  EXPECT_TRUE(r.staves[1].empty);
  EXPECT_EQ(r.staves[2].originY, r.staves[0].originY + 8 + 8);
  // The bar line of staff 0 would run into the empty staff and reach nothing: dropped.
  EXPECT_EQ(r.staves[0].connectBits & kJoinedToNext, 0);
}

TEST(StaffStacking, NoStavesAndHugeExtentsStayBounded) {
  EXPECT_EQ(StackStaves({}, false, 10).totalHeight, 0);
  const std::vector<TStackInput> staves(64, Staff(100000, -100000));
  const TStackResult r = StackStaves(staves, false, 20000);
  EXPECT_EQ(r.totalHeight, 64 * 2 * 255 * 20000);
}

TEST(StaffStacking, ClosingGapsTakesTheSameShareOfEachGapDownToItsMinimum) {
  // Three five-line staves ten steps out each way; a gap's minimum keeps four steps of lines
  // and one space (two steps) on each side, so each inner extent can give up four steps.
  struct Case {
    int limit;
    bool fits;
    int origins[3];
    int total;
  };
  const Case cases[] = {
      {60, true, {10, 30, 50}, 60},   // fits already: nothing moves
      {52, true, {10, 26, 42}, 52},   // half of each spare room goes
      {40, false, {10, 22, 34}, 44},  // every gap at its minimum, the outer room kept
  };
  for (const Case& c : cases) {
    const std::vector<TStackInput> staves{Staff(10, 10), Staff(10, 10), Staff(10, 10)};
    TStackResult r = StackStaves(staves, false, 1);
    EXPECT_EQ(CloseStackGaps(r, c.limit, 1), c.fits) << c.limit;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r.staves[i].originY, c.origins[i]) << c.limit;
    EXPECT_EQ(r.totalHeight, c.total) << c.limit;
  }
  // A gap already under its minimum stays as it is, and the others give up the rest.
  const std::vector<TStackInput> tight{Staff(10, 3), Staff(3, 10), Staff(10, 10)};
  TStackResult r = StackStaves(tight, false, 1);
  ASSERT_EQ(r.totalHeight, 46);
  EXPECT_TRUE(CloseStackGaps(r, 42, 1));
  EXPECT_EQ(r.staves[1].originY, 16);
  EXPECT_EQ(r.staves[2].originY, 32);
}

// A staff whose lines reach past its boundaries: the system still holds them, before and
// after its gaps are closed, the room going to the outer extents.
TEST(StaffStacking, TheSystemHoldsLinesThatReachPastTheBoundaries) {
  std::vector<TStackInput> staves{Staff(10, 10), Staff(10, 10), Staff(10, 10)};
  staves[1].lines = 61;  // 60 steps each way from its middle line
  TStackResult r = StackStaves(staves, false, 1);
  // Staff 1 stands 30 steps down: its top line 30 steps above the top, its bottom 30 below.
  EXPECT_EQ(r.staves[1].originY, 60);
  EXPECT_EQ(r.staves[0].upper, 40);
  EXPECT_EQ(r.staves[2].lower, 40);
  EXPECT_EQ(r.totalHeight, 120);
  EXPECT_FALSE(CloseStackGaps(r, 100, 1));
  EXPECT_GE(r.staves[1].originY, 60);
  EXPECT_GE(r.totalHeight, r.staves[1].originY + 60);
}

// Of an even number of lines one more stands below the middle line than above it: six lines
// reach four steps up and six down. The system holds them, and a gap closed up keeps a staff
// space between them and the next staff's lines.
TEST(StaffStacking, EvenLinesReachFurtherDownThanUp) {
  std::vector<TStackInput> single{Staff(2, 2)};
  single[0].lines = 6;
  const TStackResult alone = StackStaves(single, false, 1);
  EXPECT_EQ(alone.staves[0].originY, 4);
  EXPECT_EQ(alone.totalHeight, 4 + 6);

  std::vector<TStackInput> staves{Staff(12, 12), Staff(12, 12)};
  staves[0].lines = 6;
  staves[1].lines = 5;
  TStackResult r = StackStaves(staves, false, 1);
  EXPECT_FALSE(CloseStackGaps(r, 20, 1));
  // Six steps of lines and two of room below the first staff's middle line, two of room and
  // four of lines above the second's.
  EXPECT_EQ(r.staves[1].originY - r.staves[0].originY, 6 + 2 + 2 + 4);
}

// Between two staves the facing outlines set the gap: it widens to their least distance and
// no further, and closing gaps never goes below it. Above the first staff and below the last
// the ink's room is added to the extents. The bands share the widened gap as their ink asks.
TEST(StaffStacking, FacingOutlinesSetTheGapAndHoldWhenGapsClose) {
  std::vector<TStackInput> staves{Staff(10, 10), Staff(10, 10), Staff(10, 10)};
  staves[0].upperMarks = 4;
  staves[0].lowerMarks = 5;
  staves[1].upperMarks = 2;
  staves[1].leastInkGapAbove = 26;  // wider than the extents' 20
  staves[2].leastInkGapAbove = 8;   // narrower: the extents hold
  staves[2].lowerMarks = 3;
  TStackResult r = StackStaves(staves, false, 1);
  EXPECT_EQ(r.staves[0].originY, 14);
  EXPECT_EQ(r.staves[1].originY, 14 + 26);
  EXPECT_EQ(r.staves[2].originY, 40 + 20);
  EXPECT_EQ(r.totalHeight, 60 + 10 + 3);
  // The 6 steps beyond the extents go to the two bands as their ink reaches (5 and 2: too
  // much, so in proportion).
  EXPECT_EQ(r.staves[0].lowerMarks + r.staves[1].upperMarks, 6);
  EXPECT_EQ(r.staves[0].lowerMarks, 4);
  EXPECT_EQ(r.staves[1].lowerMarks, 0);
  // Closed as far as it goes: the first gap stays at its outlines' distance, the second gives
  // up the spare of its extents (four steps each side).
  EXPECT_FALSE(CloseStackGaps(r, 40, 1));
  EXPECT_EQ(r.staves[1].originY - r.staves[0].originY, 26);
  EXPECT_EQ(r.staves[2].originY - r.staves[1].originY, 12);
}

// Two five-line staves twelve steps out each way (eight beyond their lines), closed to fit a
// page. Squeezed, the gap keeps each staff's ink (reaching past its lines as the case says,
// half a space of clearance added) out of the other's band, the rooms beyond the lines sharing
// a narrower gap in their proportion; when that is not enough the system is closed up and the
// gap keeps the ink out of the other's lines only, and off the other's ink.
TEST(StaffStacking, SqueezedGapsKeepInkOutOfTheBandsAndClosedUpOutOfTheLines) {
  struct Case {
    const char* name;
    int inkBelow;  // the upper staff's ink reach below its middle line (steps)
    int inkAbove;  // the lower staff's above its middle line
    int leastInk;  // the facing outlines' least distance
    int limit;
    int gap;  // between the middle lines afterwards
    bool closedUp;
    bool fits;
  };
  const Case cases[] = {
      // Ink six steps past the lines: the natural gap of 24 squeezes down to 8 + 7 x 16 / 8.
      {"fits as it is", 10, 0, 0, 48, 24, false, true},
      {"squeezed by half its spare", 10, 0, 0, 47, 23, false, true},
      {"squeezed to the band floor", 10, 0, 0, 46, 22, false, true},
      {"closed up part of the way", 10, 0, 0, 44, 20, true, true},
      {"closed up to the lines floor", 10, 0, 0, 30, 15, true, false},
      // The lower staff's ink reaches past its own room: no squeeze keeps the bands, closed up
      // it stands half a space clear of the upper staff's lines.
      {"ink past the room", 0, 14, 0, 40, 19, true, false},
      // The facing ink asks more than the bands or the lines.
      {"facing ink holds", 10, 10, 27, 30, 27, true, false},
      // No ink past the lines: the lines keep a staff space clear of each other, each within
      // its extent (four steps of lines and two of room on each side).
      {"lines a space apart", 0, 0, 0, 30, 12, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TStackInput> staves{Staff(12, 12), Staff(12, 12)};
    staves[0].inkBelow = c.inkBelow;
    staves[0].inkAbove = 4;
    staves[1].inkAbove = c.inkAbove;
    staves[1].inkBelow = 4;
    staves[1].leastInkGapAbove = c.leastInk;
    TStackResult r = StackStaves(staves, false, 1);
    EXPECT_EQ(CloseStackGaps(r, c.limit, 1), c.fits);
    EXPECT_EQ(r.staves[1].originY - r.staves[0].originY, c.gap);
    EXPECT_EQ(r.closedUp, c.closedUp);
  }
}

}  // namespace
}  // namespace kvt
