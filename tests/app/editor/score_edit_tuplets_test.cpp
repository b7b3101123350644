// The score window shows tuplet numbers as print does: each moved outwards clear of the slurs,
// ledger lines and articulations it would lie on, read back through the printed-music check.

#include <gtest/gtest.h>

#include <string>

#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/staff/music_score.h"
#include "tests/draw/layout/tuplet_fixtures.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

class ScoreEditTupletsTest : public ::testing::TestWithParam<test::TTupletCase> {};

TEST_P(ScoreEditTupletsTest, TheWindowShowsNoTupletNumberOnOtherInk) {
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
  CheckPrintedMusic(dc, score, dc.DpiX(), "window", check);
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditTupletsTest, ::testing::ValuesIn(test::TupletCases()),
                         [](const ::testing::TestParamInfo<test::TTupletCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
