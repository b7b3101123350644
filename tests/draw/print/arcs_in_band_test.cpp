// Slurs and ties over notes far beyond a staff's lines arc past the staff's boundary: the
// system widens the gap to the neighbouring staff instead of letting the arc into its lines.
// Each case is printed page by page on a recording context and read back through the
// music's invariants.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "notation/items/music_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "tests/draw/printed_music_check.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

struct TArcCase {
  const char* name;
  bool onLowerStaff;  // the arcs stand above the lower staff, else below the upper one
  bool tie;           // ties, else slurs
};

void PrintTo(const TArcCase& c, std::ostream* os) { *os << c.name; }

class ArcsInBand : public ::testing::TestWithParam<TArcCase> {};

TEST_P(ArcsInBand, TheArcStaysOutOfTheNeighboursLines) {
  const TArcCase& c = GetParam();
  TMusicScore score;
  for (int s = 0; s < 2; ++s) score.AddStaff(std::make_unique<TMusicStaff>());
  // The arcs' staff reaches just past the notes; its neighbour keeps little room on that side.
  const int sign = c.onLowerStaff ? -1 : 1;
  TMusicStaff& arcs = *score.GetStaff(c.onLowerStaff ? 1 : 0);
  TMusicStaff& plain = *score.GetStaff(c.onLowerStaff ? 0 : 1);
  arcs.SetBoundaries(c.onLowerStaff ? -14 : -12, c.onLowerStaff ? 12 : 14);
  plain.SetBoundaries(c.onLowerStaff ? -12 : -5, c.onLowerStaff ? 5 : 12);
  TStaffBuilder a(arcs), p(plain);
  for (int bar = 0; bar < 12; ++bar) {
    for (int i = 0; i < 4; ++i) {
      TMusicNote& note =
          a.Note(sign * 13, kDurQuarter, i == 3 ? 0 : (c.tie ? kMaskTieOut : kMaskSlur));
      note.SetStemDir(c.onLowerStaff ? kStemDown : kStemUp);
      note.SetTieDown(!c.onLowerStaff);
      note.SetSlurDown(!c.onLowerStaff);
      p.Note(0);
    }
    if (bar < 11) {
      a.Bar();
      p.Bar();
    }
  }

  const TPrintedMusicCheck check = PrintAndCheckMusic(score);
  EXPECT_GE(check.systems, 2);
  EXPECT_EQ(check.closedUpSystems, 0);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcsInBand,
                         ::testing::Values(TArcCase{"SlursOverTheLowerStaff", true, false},
                                           TArcCase{"SlursUnderTheUpperStaff", false, false},
                                           TArcCase{"TiesOverTheLowerStaff", true, true},
                                           TArcCase{"TiesUnderTheUpperStaff", false, true}),
                         [](const ::testing::TestParamInfo<TArcCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
