// Slurs printed clear of the notes they pass: a slur drawn to the stem ends of its beamed notes
// goes out beyond their beam rather than across it, also where the other layer's head stands
// at its end, inside its beam; a slur entering a system passes over the first beamed note it
// meets there instead of starting at its stem.

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Fixtures, SlurFixtureTest,
                         ::testing::Values("slur_across_its_own_beam",
                                           "slur_under_a_head_of_the_other_layer",
                                           "slur_into_a_system_past_a_grace_note_onto_beamed_notes"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace kvt
