// Bar lines that join two staves, on paper and on screen: a text, hairpin or fermata standing
// between the staves across a bar line is not crossed by it (the joining stretch leaves a gap
// around the mark's ink, the staves' own lines keep their bar line whole), and wherever no mark
// stands the bar line runs unbroken from the upper staff's lines to the lower's, however far
// the marks elsewhere parted the staves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/recording_context.h"
#include "tests/draw/layout/bar_line_fixtures.h"
#include "tests/draw/layout/recorded_layout.h"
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

}  // namespace
}  // namespace kvt
