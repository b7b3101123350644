// Lyric lines kept clear of their staff's notes, on paper and on screen: hung where the
// staff's settings put them, the syllables would lie on a beam or a slur of their staff; laid
// out, the whole line moves away from the staff below (above) that ink, on one baseline, the gap
// to the next staff widens and the stored lyric settings stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/recording_context.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/draw/layout/lyric_fixtures.h"
#include "tests/draw/layout/recorded_layout.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

// The baselines of the syllables the staff drew (its hyphens left out).
std::vector<double> SyllableBaselines(const TRecordingContext& dc, int staff) {
  std::vector<double> out;
  for (const TRecordedOp& op : dc.Ops())
    if (op.source.staff == staff && op.source.part == TDrawnPart::kLyric && op.text != u"-")
      out.push_back(op.origin.y);
  return out;
}

void ExpectClear(const TPrintedMusicCheck& check) {
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
  EXPECT_EQ(check.bandIntrusions, 0);
  for (const std::string& fault : check.bandFaults) ADD_FAILURE() << fault;
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

class LyricClearanceTest : public ::testing::TestWithParam<test::TLyricCase> {};

TEST_P(LyricClearanceTest, TheLyricLineStandsClearOfItsStaffsInk) {
  TMusicScore score;
  GetParam().build(score);
  const int staff = GetParam().lyricStaff;
  const TStaffLyrics& lyrics = *score.GetStaff(staff)->GetLyrics();
  const int offset = lyrics.GetOffset();

  ExpectClear(PrintAndCheckMusic(score));
  for (const int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    const test::TRecordedLayout recorded(score, mode);
    TPrintedMusicCheck check;
    CheckPrintedMusic(recorded.dc, score, recorded.dc.DpiX(), "layout", check);
    ExpectClear(check);
    EXPECT_GT(recorded.layout->GetStaffDrawInfo(staff)->GetLyricShift(), 0);
    const std::vector<double> baselines = SyllableBaselines(recorded.dc, staff);
    ASSERT_GT(baselines.size(), 3u);
    for (const double y : baselines) EXPECT_EQ(y, baselines.front());
  }
  EXPECT_EQ(lyrics.GetOffset(), offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, LyricClearanceTest, ::testing::ValuesIn(test::LyricCases()),
                         [](const ::testing::TestParamInfo<test::TLyricCase>& info) {
                           return std::string(info.param.name);
                         });

// A triplet's number stands with its notes: the lyric line goes below it, not it below the line
// nor into the line between two words.
class LyricClearanceTupletTest : public ::testing::TestWithParam<test::TLyricCase> {};

TEST_P(LyricClearanceTupletTest, ATripletsNumberStandsBetweenItsBeamAndTheLyrics) {
  TMusicScore score;
  GetParam().build(score);
  ExpectClear(PrintAndCheckMusic(score));
  for (const int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    const test::TRecordedLayout recorded(score, mode);
    EXPECT_GT(test::TupletNumberToWordsGap(recorded.dc, 0), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LyricClearanceTupletTest,
                         ::testing::ValuesIn(test::TupletLyricCases()),
                         [](const ::testing::TestParamInfo<test::TLyricCase>& info) {
                           return std::string(info.param.name);
                         });

// The screen shows hidden notes, paper does not: their beam leaves the line where paper has it.
TEST(LyricClearanceHiddenTest, HiddenNotesLeaveTheLineWherePaperHasIt) {
  TMusicScore score;
  test::TStaffBuilder b(test::LyricStaff(score, u"sing-ing home a-gain", kLyricsBottom));
  test::BeamedEighths(b, 0, kStemDown);
  for (int i = 0; i <= score.GetStaff(0)->GetLastIndex(); ++i)
    score.GetStaff(0)->GetItem(i)->SetVisibility(kVisNever);
  for (const int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    const test::TRecordedLayout recorded(score, mode);
    EXPECT_EQ(recorded.layout->GetStaffDrawInfo(0)->GetLyricShift(), 0);
    EXPECT_EQ(SyllableBaselines(recorded.dc, 0).size(), 4u);
  }
}

}  // namespace
}  // namespace kvt
