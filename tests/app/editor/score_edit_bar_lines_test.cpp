// The score window shows joined bar lines as print does: no bar line crosses a mark standing
// between the staves, and wherever no mark stands the bar line joins the staves whole.

#include <gtest/gtest.h>

#include <string>

#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/staff/music_score.h"
#include "tests/draw/layout/bar_line_fixtures.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

class ScoreEditBarLinesTest : public ::testing::TestWithParam<test::TJoinCase> {};

TEST_P(ScoreEditBarLinesTest, TheWindowShowsNoBarLineThroughAMark) {
  TMusicScore score;
  GetParam().build(score);
  score.SetZoom(20);
  TNullScoreEditHost host;
  TUndoActionMgr undo{20, 1000};
  TScoreEdit view(nullptr, score, undo, host);
  view.resize(900, 600);
  view.SetActive(true);
  TRecordingContext dc;
  view.Fonts().BeginDrawing(&dc, &dc);
  view.Layout().Draw(1 << 20, view.OriginX(), 0);
  view.Fonts().EndDrawing();
  TPrintedMusicCheck check;
  CheckPrintedMusic(dc, score, dc.DpiY(), "window", check);
  EXPECT_EQ(check.collisions[static_cast<int>(TInkCollision::kMarkOnBarLine)], 0)
      << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
  test::ExpectJoinedAroundMarks(dc);
}

INSTANTIATE_TEST_SUITE_P(Marks, ScoreEditBarLinesTest, ::testing::ValuesIn(test::JoinCases()),
                         [](const ::testing::TestParamInfo<test::TJoinCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
