// The score window shows marks as print does: each clear of the ink around it and the staves
// parted where their ink would meet, the same layout on screen as on paper; tuplet numbers
// moved outwards clear of the slurs, ledger lines and articulations they would lie on; no bar
// line joining the staves drawn through a mark between them; no staff's ink in another's band;
// lyric lines moved clear of the beams, slurs and tuplet numbers of their staff; a long slur
// starting at its first note and arching close over a high one; slurs, ties and ending labels
// clear of the notes. Each reads what the window's own paint draws.

#include <gtest/gtest.h>

#include <functional>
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
#include "tests/draw/layout/arc_fixtures.h"
#include "tests/draw/layout/bar_line_fixtures.h"
#include "tests/draw/layout/lyric_fixtures.h"
#include "tests/draw/layout/mark_fixtures.h"
#include "tests/draw/layout/slur_fixtures.h"
#include "tests/draw/layout/squeezed_page_fixtures.h"
#include "tests/draw/layout/tuplet_fixtures.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

// What the score window paints of `score`, recorded; `drawn`, when given, then reads the
// window.
void DrawWindow(TMusicScore& score, TRecordingContext& dc,
                const std::function<void(TScoreEdit&)>& drawn = {}) {
  score.SetZoom(20);
  TNullScoreEditHost host;
  TUndoActionMgr undo{20, 1000};
  TScoreEdit view(nullptr, score, undo, host);
  view.resize(1800, 600);
  view.SetActive(true);
  view.SetPaintRecorder(&dc);
  // The window paints itself as it does on screen, its staves going to the recording.
  view.grab();
  view.SetPaintRecorder(nullptr);
  if (drawn) drawn(view);
}

// The printed-music check over what the score window draws of the score `build` makes.
TPrintedMusicCheck CheckWindow(void (*build)(TMusicScore&)) {
  TMusicScore score;
  build(score);
  TRecordingContext dc;
  DrawWindow(score, dc);
  TPrintedMusicCheck check;
  CheckPrintedMusic(dc, score, dc.DpiX(), "window", check);
  return check;
}

void ExpectNoCollisions(const TPrintedMusicCheck& check) {
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
}

class ScoreEditMarksTest : public ::testing::TestWithParam<test::TMarkCase> {};

TEST_P(ScoreEditMarksTest, TheWindowShowsNoInkOnOtherInk) {
  TMusicScore score;
  GetParam().build(score);
  TRecordingContext dc;
  DrawWindow(score, dc);
  ASSERT_FALSE(dc.Ops().empty());
  const std::vector<std::string> collisions = test::InkCollisions(dc, score);
  EXPECT_TRUE(collisions.empty()) << collisions.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditMarksTest, ::testing::ValuesIn(test::MarkCases()),
                         [](const ::testing::TestParamInfo<test::TMarkCase>& info) {
                           return std::string(info.param.name);
                         });

class ScoreEditTupletsTest : public ::testing::TestWithParam<test::TTupletCase> {};

TEST_P(ScoreEditTupletsTest, TheWindowShowsNoTupletNumberOnOtherInk) {
  ExpectNoCollisions(CheckWindow(GetParam().build));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditTupletsTest, ::testing::ValuesIn(test::TupletCases()),
                         [](const ::testing::TestParamInfo<test::TTupletCase>& info) {
                           return std::string(info.param.name);
                         });

class ScoreEditBarLinesTest : public ::testing::TestWithParam<test::TJoinCase> {};

TEST_P(ScoreEditBarLinesTest, TheWindowShowsNoBarLineThroughAMark) {
  TMusicScore score;
  GetParam().build(score);
  TRecordingContext dc;
  DrawWindow(score, dc);
  test::ExpectNoBarLineThroughAMark(dc, score, dc.DpiY(), "window");
}

INSTANTIATE_TEST_SUITE_P(Marks, ScoreEditBarLinesTest, ::testing::ValuesIn(test::JoinCases()),
                         [](const ::testing::TestParamInfo<test::TJoinCase>& info) {
                           return std::string(info.param.name);
                         });

// Staves whose marks stand far out from their lines: the window, which no page squeezes, keeps
// each staff's ink out of the others' bands.
TEST(ScoreEditFarMarksTest, TheWindowKeepsEachStaffsInkOutOfTheOthersBands) {
  const TPrintedMusicCheck check = CheckWindow(test::StavesWithFarMarksOnAShortPage);
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.closedUpSystems, 0);
  EXPECT_EQ(check.bandIntrusions, 0);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
  for (const std::string& fault : check.bandFaults) ADD_FAILURE() << fault;
}

class ScoreEditLyricsClearTest : public ::testing::TestWithParam<test::TLyricCase> {};

TEST_P(ScoreEditLyricsClearTest, TheWindowShowsNoLyricOnItsStaffsInk) {
  const TPrintedMusicCheck check = CheckWindow(GetParam().build);
  ExpectNoCollisions(check);
  EXPECT_EQ(check.bandIntrusions, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditLyricsClearTest, ::testing::ValuesIn(test::LyricCases()),
                         [](const ::testing::TestParamInfo<test::TLyricCase>& info) {
                           return std::string(info.param.name);
                         });

class ScoreEditTupletLyricsTest : public ::testing::TestWithParam<test::TLyricCase> {};

TEST_P(ScoreEditTupletLyricsTest, TheWindowShowsTheTripletsNumberAboveTheWords) {
  TMusicScore score;
  GetParam().build(score);
  TRecordingContext dc;
  DrawWindow(score, dc);
  EXPECT_GT(test::TupletNumberToWordsGap(dc, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditTupletLyricsTest,
                         ::testing::ValuesIn(test::TupletLyricCases()),
                         [](const ::testing::TestParamInfo<test::TLyricCase>& info) {
                           return std::string(info.param.name);
                         });

class ScoreEditArcsTest : public ::testing::TestWithParam<test::TArcCase> {};

TEST_P(ScoreEditArcsTest, TheWindowShowsNoSlurTieOrEndingOnTheNotes) {
  ExpectNoCollisions(CheckWindow(GetParam().build));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditArcsTest, ::testing::ValuesIn(test::ArcCases()),
                         [](const ::testing::TestParamInfo<test::TArcCase>& info) {
                           return std::string(info.param.name);
                         });

// A long slur over a high note near its start sits on its notes on screen as on paper.
TEST(ScoreEditSlursTest, TheWindowShowsALongSlurSittingOnItsNotes) {
  TMusicScore score;
  test::LongSlurOverAHighNoteNearItsStart(score);
  TRecordingContext dc;
  test::TSlurSeat seat;
  DrawWindow(score, dc, [&](TScoreEdit& view) {
    seat =
        test::SeatOfFirstSlur(*view.Layout().GetStaffDrawInfo(0), view.Layout().Metrics().Space());
  });
  EXPECT_LE(seat.startLift, 1.0);
  EXPECT_LE(seat.endLift, 1.0);
  EXPECT_LE(seat.apexBeyond, 3.0);
}

}  // namespace
}  // namespace kvt
