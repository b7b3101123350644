// The score window shows marks as print does: each clear of the ink around it and the staves
// parted where their ink would meet, and no bar line joining the staves drawn through a mark
// between them, the same layout on screen as on paper.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/staff/music_score.h"
#include "tests/draw/layout/bar_line_fixtures.h"
#include "tests/draw/layout/mark_fixtures.h"

namespace kvt {
namespace {

// What the score window, active at zoom 20, draws of the score.
void DrawTheWindow(TMusicScore& score, TRecordingContext& dc) {
  score.SetZoom(20);
  TNullScoreEditHost host;
  TUndoActionMgr undo{20, 1000};
  TScoreEdit view(nullptr, score, undo, host);
  view.resize(900, 600);
  view.SetActive(true);
  view.Fonts().BeginDrawing(&dc, &dc);
  view.Layout().Draw(1 << 20, view.OriginX(), 0);
  view.Fonts().EndDrawing();
}

class ScoreEditMarksTest : public ::testing::TestWithParam<test::TMarkCase> {};

TEST_P(ScoreEditMarksTest, TheWindowShowsNoInkOnOtherInk) {
  TMusicScore score;
  GetParam().build(score);
  TRecordingContext dc;
  DrawTheWindow(score, dc);
  ASSERT_FALSE(dc.Ops().empty());
  const std::vector<std::string> collisions = test::InkCollisions(dc, score);
  EXPECT_TRUE(collisions.empty()) << collisions.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditMarksTest, ::testing::ValuesIn(test::MarkCases()),
                         [](const ::testing::TestParamInfo<test::TMarkCase>& info) {
                           return std::string(info.param.name);
                         });

class ScoreEditBarLinesTest : public ::testing::TestWithParam<test::TJoinCase> {};

TEST_P(ScoreEditBarLinesTest, TheWindowShowsNoBarLineThroughAMark) {
  TMusicScore score;
  GetParam().build(score);
  TRecordingContext dc;
  DrawTheWindow(score, dc);
  test::ExpectNoBarLineThroughAMark(dc, score, dc.DpiY(), "window");
}

INSTANTIATE_TEST_SUITE_P(Marks, ScoreEditBarLinesTest, ::testing::ValuesIn(test::JoinCases()),
                         [](const ::testing::TestParamInfo<test::TJoinCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
