// Slurs printed clear of the notes they pass: a slur drawn to the stem ends of its beamed notes
// goes out beyond their beam rather than across it, also where the other layer's head stands
// at its end, inside its beam; a slur entering a system passes over the first beamed note it
// meets there instead of starting at its stem. A slur of a layered staff whose end would go
// out over the other layer's note in its column, reading as a slur to that note, stands on
// the other side of its own notes. A slur goes over a key change between its notes; a slur or
// tie going on into the next system ends short of the clef or key that its system ends with,
// and a tie coming into a system starts after a key change that follows a segno there, and after
// the time signature its staff's first layer prints there, wider than its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "tests/draw/print/printed_page.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

class SlurFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SlurFixtureTest, TheSlurClearsTheNotesBetweenItsEnds) {
  const auto score = test::LoadDrawFixture(std::string(GetParam()) + ".kvttxt");
  ASSERT_TRUE(score);
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SlurFixtureTest,
    ::testing::Values("slur_across_its_own_beam", "slur_under_a_head_of_the_other_layer",
                      "slur_into_a_system_past_a_grace_note_onto_beamed_notes",
                      "slurs_and_ties_past_the_signs_that_end_and_start_systems",
                      "tie_of_the_lower_layer_into_a_system_past_the_time_signature_of_the_upper"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

struct TSlurSide {
  const char* fixture;
  int staff;  // the layer whose slur is looked at
  bool below;
};

class SlurSideTest : public ::testing::TestWithParam<TSlurSide> {};

TEST_P(SlurSideTest, TheSlurStandsBeyondItsOwnNotesNotOverTheOtherLayers) {
  const TSlurSide& param = GetParam();
  const auto score = test::LoadDrawFixture(std::string(param.fixture) + ".kvttxt");
  ASSERT_TRUE(score);
  const test::TPrintedPage printed(*score);
  std::vector<TDcRect> slurs;
  int headsTop = INT_MAX, headsBottom = INT_MIN;
  for (const TRecordedOp& op : printed.Page().Ops()) {
    if (op.source.staff != param.staff) continue;
    if (op.source.part == TDrawnPart::kSlur) slurs.push_back(op.ink);
    if (op.source.part == TDrawnPart::kNote && op.kind == TRecordedOp::TKind::kGlyph) {
      headsTop = std::min(headsTop, op.ink.top);
      headsBottom = std::max(headsBottom, op.ink.bottom);
    }
  }
  ASSERT_EQ(slurs.size(), 1u);
  ASSERT_LE(headsTop, headsBottom);
  if (param.below)
    EXPECT_GT(slurs[0].top, headsBottom) << "the slur rises over its notes, to the other layer's";
  else
    EXPECT_LT(slurs[0].bottom, headsTop) << "the slur dips under its notes, to the other layer's";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SlurSideTest,
    ::testing::Values(TSlurSide{"slur_of_the_lower_layer_beside_a_note_of_the_upper", 1, true},
                      TSlurSide{"slur_of_the_upper_layer_over_a_note_of_the_lower", 0, false}),
    [](const ::testing::TestParamInfo<TSlurSide>& info) {
      return std::string(info.param.fixture);
    });

// A slur over a chord above the staff that goes on into the next system, a pedal mark under the
// staff after the chord: it runs to the system's end over the staff, as high as its chord (it
// took its end from the pedal mark and fell through the staff to it).
TEST(SlurPastTheSystemTest, KeepsToItsSideOfTheStaffPastAMarkOnTheOther) {
  const auto score = test::LoadDrawFixture("slur_into_the_next_system_over_a_pedal_mark.kvttxt");
  ASSERT_TRUE(score);
  const test::TPrintedPage printed(*score);
  // The first system's lines (its staff draws them before the second's), and its slur: the one
  // that reaches farthest right.
  int linesTop = INT_MAX;
  bool firstLines = true;
  TDcRect slur;
  for (const TRecordedOp& op : printed.Page().Ops()) {
    if (op.ink.IsEmpty()) continue;
    if (op.source.part == TDrawnPart::kStaffLines) {
      if (firstLines) linesTop = std::min(linesTop, op.ink.top);
    } else if (linesTop != INT_MAX) {
      firstLines = false;
    }
    if (op.source.part == TDrawnPart::kSlur && (slur.IsEmpty() || op.ink.right > slur.right))
      slur = op.ink;
  }
  ASSERT_FALSE(slur.IsEmpty());
  ASSERT_NE(linesTop, INT_MAX);
  EXPECT_LT(slur.bottom, linesTop) << "the slur falls into the staff";
}

}  // namespace
}  // namespace kvt
