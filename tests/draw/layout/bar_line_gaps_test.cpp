// Bar lines that join two staves, on paper and on screen: a text, hairpin or fermata standing
// between the staves across a bar line is not crossed by it (the joining stretch leaves a gap
// around the mark's ink, the staves' own lines keep their bar line whole), and wherever no mark
// stands the bar line runs unbroken from the upper staff's lines to the lower's, however far
// the marks elsewhere parted the staves.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "draw/recording_context.h"
#include "tests/draw/layout/bar_line_fixtures.h"
#include "tests/draw/layout/recorded_layout.h"
#include "tests/draw/print/printed_page.h"
#include "tests/draw/printed_music_check.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

using test::TJoinCase;

class BarLineGapsTest : public ::testing::TestWithParam<TJoinCase> {
protected:
  void SetUp() override { GetParam().build(score); }
  TMusicScore score;
};

TEST_P(BarLineGapsTest, OnPaperNoBarLineCrossesTheMark) {
  TKVBoolArray staves(score.GetStaffCount());
  staves.SetAll(true);
  int pages = 0;
  PrintPagesOnA4(score, staves, [&](std::unique_ptr<TRecordingContext> page, int n) {
    ++pages;
    test::ExpectNoBarLineThroughAMark(*page, score, 600, "page " + std::to_string(n));
    return true;
  });
  EXPECT_EQ(pages, 1);
}

TEST_P(BarLineGapsTest, OnScreenNoBarLineCrossesTheMark) {
  const test::TRecordedLayout recorded(score, kDrawModeEdit);
  test::ExpectNoBarLineThroughAMark(recorded.dc, score, recorded.dc.DpiY(), "screen");
}

INSTANTIATE_TEST_SUITE_P(Marks, BarLineGapsTest, ::testing::ValuesIn(test::JoinCases()),
                         [](const ::testing::TestParamInfo<TJoinCase>& info) {
                           return std::string(info.param.name);
                         });

// A hairpin over a staff without lines, braced to a piano staff above whose bar lines join down
// to it, across the bar line where the staves stand closest: the staff without lines prints no
// bar line of its own, and the join keeps clear of the hairpin all the same (it crossed it).
TEST(BarLineGapsTest, AJoinToAStaffWithoutLinesKeepsClearOfItsHairpin) {
  const auto score =
      test::LoadDrawFixture("hairpin_over_a_staff_without_lines_joined_from_above.kvttxt");
  ASSERT_TRUE(score);
  ASSERT_EQ(score->GetStaff(1)->GetLines(), 0);
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  EXPECT_EQ(check.collisions[static_cast<int>(TInkCollision::kMarkOnBarLine)], 0)
      << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
  EXPECT_GT(check.barLines, 0);
}

// Two joined staves, one of which ends after its first bar while the other plays three: the
// bar lines of the staff that goes on join the other staff up to its closing bar line, and
// past it stay on their own staff's lines (the ended staff has no bar line there to meet).
struct TEndedStaffCase {
  const char* name;
  int upperBars;
  int lowerBars;
};

class BarLinesPastAnEndedStaffTest : public ::testing::TestWithParam<TEndedStaffCase> {};

TEST_P(BarLinesPastAnEndedStaffTest, StayOnTheirOwnStaff) {
  const TEndedStaffCase& c = GetParam();
  TMusicScore score;
  TMusicStaff& top = test::NewStaff(score);
  top.SetConnectBarsWithNext(true);
  test::TStaffBuilder(top).QuarterBars(c.upperBars);
  test::TStaffBuilder(test::NewStaff(score)).QuarterBars(c.lowerBars);
  const int ended = c.upperBars < c.lowerBars ? 0 : 1;
  const int goesOn = 1 - ended;
  TKVBoolArray staves(score.GetStaffCount());
  staves.SetAll(true);
  int pages = 0;
  PrintPagesOnA4(score, staves, [&](std::unique_ptr<TRecordingContext> page, int) {
    ++pages;
    int linesTop[2] = {INT_MAX, INT_MAX}, linesBottom[2] = {INT_MIN, INT_MIN};
    int endedAt = INT_MIN;
    std::vector<TDcRect> bars;  // the bar lines of the staff that goes on
    for (const TRecordedOp& op : page->Ops()) {
      const int staff = op.source.staff;
      if (op.ink.IsEmpty() || staff < 0 || staff > 1) continue;
      if (op.source.part == TDrawnPart::kStaffLines) {
        linesTop[staff] = std::min(linesTop[staff], op.ink.top);
        linesBottom[staff] = std::max(linesBottom[staff], op.ink.bottom);
      } else if (op.source.part == TDrawnPart::kBarLine) {
        if (staff == ended) endedAt = std::max(endedAt, op.ink.right);
        else bars.push_back(op.ink);
      }
    }
    EXPECT_NE(endedAt, INT_MIN);
    const int between = (linesBottom[0] + linesTop[1]) / 2;
    int joined = 0, alone = 0;
    for (const TDcRect& bar : bars) {
      SCOPED_TRACE("bar line at x " + std::to_string(bar.left));
      if (bar.left <= endedAt) {
        joined += goesOn == 0 ? bar.bottom >= between : bar.top <= between;
        continue;
      }
      ++alone;
      // A closing bar line's thick stroke stands a little past the lines: half a space.
      const int slack = (linesBottom[goesOn] - linesTop[goesOn]) / 8;
      EXPECT_GE(bar.top, linesTop[goesOn] - slack);
      EXPECT_LE(bar.bottom, linesBottom[goesOn] + slack);
    }
    EXPECT_GE(joined, 1);
    EXPECT_GE(alone, 2);
    return true;
  });
  EXPECT_EQ(pages, 1);
}

INSTANTIATE_TEST_SUITE_P(JoinedStaves, BarLinesPastAnEndedStaffTest,
                         ::testing::Values(TEndedStaffCase{"LowerStaffEndsFirst", 3, 1},
                                           TEndedStaffCase{"UpperStaffEndsFirst", 1, 3}),
                         [](const ::testing::TestParamInfo<TEndedStaffCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
