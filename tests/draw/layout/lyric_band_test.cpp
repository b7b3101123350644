// Marks below (or above) a staff keep clear of its lyric lines: they move between the staff
// and the lines, or beyond the lines when the room between is too small.

#include "draw/layout/lyric_band.h"

#include <vector>

#include <gtest/gtest.h>

#include "draw/layout/staff_outline.h"

namespace kvt {
namespace {

TEST(LyricBandTest, MarksMoveOutOfTheBand) {
  constexpr int kTop = -4, kBottom = 4;  // a five-line staff
  const TLyricBand below{true, true, 9.0f, 13.0f};
  const TLyricBand tight{true, true, 6.0f, 10.0f};
  const TLyricBand above{true, false, -13.0f, -9.0f};
  struct Case {
    const char* name;
    TLyricBand band;
    float position;
    float expected;
  } cases[] = {
      {"no lyrics", TLyricBand{}, 9.0f, 9.0f},
      {"overlapping the lines: between staff and lines", below, 9.0f, 7.0f},
      {"inside the lines", below, 11.5f, 7.0f},
      {"already between", below, 6.5f, 6.5f},
      {"beyond the lines", below, 15.0f, 15.0f},
      // Between would touch a head on the bottom line.
      {"no room between: beyond the lines", tight, 7.0f, 12.0f},
      {"above the staff with lyrics below", below, -9.0f, -9.0f},
      {"on the staff", below, 3.0f, 3.0f},
      {"lyrics on top: between lines and staff", above, -10.0f, -7.0f},
      {"lyrics on top, mark below", above, 9.0f, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(ClearOfLyricBand(c.band, c.position, 2.0f, 2.0f, kTop, kBottom), c.expected);
  }
}

TEST(LyricBandTest, UnevenMarksKeepTheirInkClear) {
  // A glyph hanging 3 steps below its position and 1 above it.
  const TLyricBand below{true, true, 9.0f, 13.0f};
  EXPECT_FLOAT_EQ(ClearOfLyricBand(below, 8.0f, 1.0f, 3.0f, -4, 4), 6.0f);
  EXPECT_FLOAT_EQ(ClearOfLyricBand(below, 8.0f, 1.5f, 3.0f, -4, 4),
                  14.5f);  // would touch the staff
  const TLyricBand above{true, false, -13.0f, -9.0f};
  EXPECT_FLOAT_EQ(ClearOfLyricBand(above, -10.0f, 1.0f, 3.0f, -4, 4), -8.0f);
  EXPECT_FLOAT_EQ(ClearOfLyricBand(above, -10.0f, 1.0f, 5.0f, -4, 4), -18.0f);  // too tall: beyond
}

// The lines move by whole steps (10 units) as far as the farthest syllable asks, keeping the
// pad (2 units) from the ink that stands where the syllable does.
TEST(LyricBandTest, LinesMoveClearOfTheInkWhereTheirSyllablesStand) {
  constexpr int kStep = 10, kPad = 2;
  // A beam under the staff from x 100 to 200 reaching 60 below the middle line, a stem at
  // x 300 reaching 45, and ink above the middle line only at x 400.
  TStaffOutline ink(kStep);
  ink.Add({100, 40, 200, 60});
  ink.Add({300, -40, 302, 45});
  ink.Add({400, -70, 420, -50});
  const TDcRect underBeam{120, 50, 150, 80};
  struct Case {
    const char* name;
    bool below;
    std::vector<TDcRect> syllables;
    int expected;
  } cases[] = {
      {"no syllables", true, {}, 0},
      {"under the beam: below its ink", true, {underBeam}, 2},
      {"the farthest syllable sets the move", true, {{300, 55, 330, 80}, underBeam}, 2},
      {"clear of the stem already", true, {{290, 47, 320, 70}}, 0},
      {"beside the ink: stays", true, {{230, 30, 280, 60}}, 0},
      {"the pad counts beside too", true, {{201, 55, 230, 80}}, 1},
      {"above the staff: up over the ink", false, {{390, -80, 430, -62}}, 1},
      {"above, where the ink stays below: stays", false, {{110, -60, 190, -20}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LyricLinesClearance(c.below, c.syllables, ink, {}, kPad, kStep), c.expected);
  }
}

// A tuplet number moves the lines wherever it stands within their width, also between two
// syllables, as at the words' level it would read as one of them.
TEST(LyricBandTest, LinesMoveClearOfTupletNumbersAcrossTheirWidth) {
  constexpr int kStep = 10, kPad = 2;
  const TStaffOutline noInk(kStep);
  // Two syllables below the staff, their inner edge 50 below the middle line, with a gap
  // from x 140 to 300 between them; the same above the staff for lyrics on top.
  const std::vector<TDcRect> below{{100, 50, 140, 80}, {300, 50, 340, 80}};
  const std::vector<TDcRect> above{{100, -80, 140, -50}, {300, -80, 340, -50}};
  struct Case {
    const char* name;
    bool below;
    std::vector<TDcRect> numbers;
    int expected;
  } cases[] = {
      {"no number", true, {}, 0},
      {"between the syllables, in the line", true, {{200, 40, 220, 65}}, 2},
      {"between the syllables, clear above the line", true, {{200, 20, 220, 45}}, 0},
      {"beyond the line's last syllable", true, {{360, 40, 380, 65}}, 0},
      {"just before the first syllable", true, {{80, 40, 99, 65}}, 2},
      {"just after the last syllable", true, {{341, 40, 360, 65}}, 2},
      {"on the staff's other side", true, {{200, -65, 220, -40}}, 0},
      {"lyrics on top: between, in the line", false, {{200, -65, 220, -40}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LyricLinesClearance(c.below, c.below ? below : above, noInk, c.numbers, kPad, kStep),
              c.expected);
  }
}

}  // namespace
}  // namespace kvt
