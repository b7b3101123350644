// Staves layered into one print as layers of one staff: the first staff of the layered group
// draws the staff's clef, key, time signature and bar lines, the layers below it only their
// music. Each layer writing its own showed "4/4" over "C" and every bar line twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/layout/layout_metrics.h"
#include "notation/items/clef_data.h"
#include "tests/draw/layout/mark_fixtures.h"
#include "tests/draw/print/printed_page.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

constexpr int kLayeredTrebleClefGlyph = 2;
constexpr int kGlyphCommonTime = 40;

TEST(LayeredStavesPrint, TheLayersShareTheFirstStaffsSignaturesAndBarLines) {
  auto score = test::LoadDrawFixture("layered_staves.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  // The soprano in common time over the alto in 4/4, on one staff.
  ASSERT_EQ(printed.Staves().size(), 1u);
  const test::TPrintedStaff& staff = printed.Staves()[0];
  EXPECT_EQ(printed.GlyphsOn(staff, {kGlyphCommonTime}).size(), 1u);
  int digits = 0;
  for (const TRecordedOp& op : printed.Page().Ops())
    if (op.kind == TRecordedOp::TKind::kText && op.text == u"4") ++digits;
  EXPECT_EQ(digits, 0) << "the lower layer's 4/4 is drawn over the common time";
  // Single, double, single, closing bar lines, each stroke drawn once.
  EXPECT_EQ(staff.barLines.size(), 6u);
  EXPECT_EQ(staff.barStrokes.size(), staff.barLines.size());
  // The music of both layers: sixteen quarter notes each.
  EXPECT_EQ(printed.GlyphsOn(staff, {kGlyphFilledHead}).size(), 32u);
}

// The upper layer ends after its first bar; the lower layer and a staff below play on over
// several systems. Where the upper layer has no music the lower layer draws the shared frame:
// every system's layered staff has its clef and the bar lines the staff below has.
TEST(LayeredStavesPrint, TheLayerThatGoesOnDrawsTheFrameWhereTheFirstEnded) {
  TMusicScore score;
  score.SetAllowLayering(true);
  const auto staff = [&score](int bars) -> TMusicStaff& {
    TMusicStaff& added = test::NewStaff(score);
    test::TStaffBuilder b(added);
    b.Add(std::make_unique<TClefData>(kClefTreble));
    b.QuarterBars(bars);
    return added;
  };
  staff(1).SetLayerWithNext(true);
  staff(40);
  staff(40);
  TKVBoolArray staves(score.GetStaffCount());
  staves.SetAll(true);
  const char32_t trebleClef = MusicGlyphAt(kLayeredTrebleClefGlyph)->codePoint;
  TPrintedMusicCheck check;
  int clefs = 0;
  PrintPagesOnA4(score, staves, [&](std::unique_ptr<TRecordingContext> page, int n) {
    CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check);
    for (const TRecordedOp& op : page->Ops())
      clefs += op.kind == TRecordedOp::TKind::kGlyph && op.codePoint == trebleClef;
    return true;
  });
  ASSERT_GE(check.systems, 2);
  EXPECT_EQ(clefs, 2 * check.systems);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

// A layered staff whose partner is left out of the print keeps its staff to itself: it does
// not join the next staff printed, another instrument's.
TEST(LayeredStavesPrint, ALayerWithoutItsPartnerStaysOffTheNextStaff) {
  TMusicScore score;
  score.SetAllowLayering(true);
  for (int s = 0; s < 3; ++s) {
    TMusicStaff& staff = test::NewStaff(score);
    test::TStaffBuilder(staff).QuarterBars(4);
    staff.SetLayerWithNext(s == 0);
    score.SetStaffIncluded(s, s != 1);
  }
  test::TPrintedPage printed(score);
  EXPECT_EQ(printed.Staves().size(), 2u);
  // All three printed: the first two share a staff.
  score.SetStaffIncluded(1, true);
  EXPECT_EQ(test::TPrintedPage(score).Staves().size(), 2u);
  // The partner left out is itself layered with the next: the three stay one staff.
  score.GetStaff(1)->SetLayerWithNext(true);
  score.SetStaffIncluded(1, false);
  EXPECT_EQ(test::TPrintedPage(score).Staves().size(), 1u);
}

// A layer of three lines over one of five: the bar lines reach over all five lines, as on a
// staff whose layers have the same lines, and the check reads the layers as one staff. Over a
// layer without lines, which shows no bar lines, the layer below draws them: they went missing.
TEST(LayeredStavesPrint, BarLinesSpanTheLinesOfEveryLayer) {
  const auto barLinesWithUpperLines = [](int lines, TPrintedMusicCheck& check) {
    TMusicScore score;
    score.SetAllowLayering(true);
    for (int s = 0; s < 2; ++s) {
      TMusicStaff& staff = test::NewStaff(score);
      test::TStaffBuilder(staff).QuarterBars(4);
      staff.SetLayerWithNext(s == 0);
      staff.SetLines(s == 0 ? lines : 5);
    }
    TKVBoolArray staves(score.GetStaffCount());
    staves.SetAll(true);
    PrintPagesOnA4(score, staves, [&](std::unique_ptr<TRecordingContext> page, int n) {
      CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check);
      return true;
    });
    test::TPrintedPage printed(score);
    EXPECT_EQ(printed.Staves().size(), 1u);
    return printed.Staves().empty() ? size_t{0} : printed.Staves()[0].barLines.size();
  };
  TPrintedMusicCheck same, fewer, none;
  const size_t expected = barLinesWithUpperLines(5, same);
  EXPECT_GE(expected, 4u);
  EXPECT_EQ(barLinesWithUpperLines(3, fewer), expected);
  EXPECT_EQ(barLinesWithUpperLines(0, none), expected);
  EXPECT_EQ(none.barLines, same.barLines);
  EXPECT_EQ(fewer.barLines, same.barLines);
  for (const std::string& fault : fewer.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(fewer.bandIntrusions, 0);
}

// A staff layered with a staff of words (its notes hidden, as a file with lyrics comes in
// from MIDI) has one voice on paper: its rests inside its beams keep their places among the
// notes. As rests of a first layer they once climbed over their own beam, far above the staff.
TEST(LayeredStavesPrint, RestsOfAStaffLayeredWithAStaffOfWordsStayAmongItsNotes) {
  auto score = test::LoadDrawFixture("rests_in_beams_layered_with_a_staff_of_words.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  ASSERT_EQ(printed.Staves().size(), 1u);
  const test::TPrintedStaff& staff = printed.Staves()[0];
  const double space = (staff.bottom - staff.top) / 4;
  std::vector<const TRecordedOp*> rests;
  for (const TRecordedOp* op : printed.GlyphsOn(staff, {kGlyphFirstRest + 3, kGlyphFirstRest + 4}))
    rests.push_back(op);
  ASSERT_EQ(rests.size(), 4u);  // two sixteenth rests in beams and two eighth rests
  for (const TRecordedOp* rest : rests) {
    EXPECT_GE(rest->ink.top, staff.top - space / 2) << "a rest at x " << rest->origin.x;
    EXPECT_LE(rest->ink.bottom, staff.bottom + space / 2) << "a rest at x " << rest->origin.x;
  }
}

}  // namespace
}  // namespace kvt
