// Bar lines that join two staves, on paper and on screen: a text, hairpin or fermata standing
// between the staves across a bar line is not crossed by it (the joining stretch leaves a gap
// around the mark's ink, the staves' own lines keep their bar line whole), and wherever no mark
// stands the bar line runs unbroken from the upper staff's lines to the lower's, however far
// the marks elsewhere parted the staves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "tests/draw/layout/bar_line_fixtures.h"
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
    TPrintedMusicCheck check;
    CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check);
    EXPECT_EQ(check.systems, 1);
    EXPECT_EQ(check.collisions[static_cast<int>(TInkCollision::kMarkOnBarLine)], 0)
        << check.CollisionSummary();
    for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
    test::ExpectJoinedAroundMarks(*page);
    return true;
  });
  EXPECT_EQ(pages, 1);
}

TEST_P(BarLineGapsTest, OnScreenNoBarLineCrossesTheMark) {
  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts(data, colors, 20);
  TScoreDrawInfo layout(score, fonts, kDrawModeEdit);
  for (int s = 0; s < score.GetStaffCount(); ++s) layout.AddStaff(s);
  layout.LayoutStavesFromItems({}, 1 << 20);
  layout.BreakAndJustify(1 << 20);
  TRecordingContext dc;
  fonts.BeginDrawing(&dc, &dc);
  layout.Draw(1 << 20, 100, 0);
  fonts.EndDrawing();
  TPrintedMusicCheck check;
  CheckPrintedMusic(dc, score, dc.DpiY(), "screen", check);
  EXPECT_EQ(check.collisions[static_cast<int>(TInkCollision::kMarkOnBarLine)], 0)
      << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
  test::ExpectJoinedAroundMarks(dc);
}

INSTANTIATE_TEST_SUITE_P(Marks, BarLineGapsTest, ::testing::ValuesIn(test::JoinCases()),
                         [](const ::testing::TestParamInfo<TJoinCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
