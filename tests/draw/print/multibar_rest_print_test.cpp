// Multi-bar rests on paper: beside staves that play, a rest this staff does not print as one
// (a multi-bar rest prints as one only where the page shows a single staff) still shows each of
// its bars, with their bar lines in step with the other staves and a whole rest in each; a
// staff printed alone shows the rest bar with its count.

#include <gtest/gtest.h>

#include "draw/layout/layout_metrics.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

constexpr int kWholeRestGlyph = kGlyphFirstRest;  // the whole rest is the first rest glyph

TEST(MultiBarRestPrint, EachHiddenBarShowsItsBarLineAndRestInStepWithTheOtherStaff) {
  auto score = test::LoadDrawFixture("multibar_rest_two_staves.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  const auto& staves = printed.Staves();
  ASSERT_EQ(staves.size(), 2u);
  const test::TPrintedStaff& rests = staves[0];
  const test::TPrintedStaff& notes = staves[1];
  // Both staves count five bars: the same bar lines at the same places.
  ASSERT_EQ(rests.barLines.size(), notes.barLines.size());
  for (size_t i = 0; i < notes.barLines.size(); ++i)
    EXPECT_NEAR(rests.barLines[i], notes.barLines[i], 1.0) << "bar line " << i;
  // Bar lines: the system's left line, four between the five bars and the closing double bar.
  ASSERT_GE(notes.barLines.size(), 6u);
  // One whole rest in the second bar and one in the third.
  const auto wholeRests = printed.GlyphsOn(rests, {kWholeRestGlyph});
  ASSERT_EQ(wholeRests.size(), 2u);
  for (int bar = 1; bar <= 2; ++bar) {
    const double x = wholeRests[static_cast<size_t>(bar - 1)]->origin.x;
    EXPECT_GT(x, rests.barLines[static_cast<size_t>(bar)]) << "bar " << bar + 1;
    EXPECT_LT(x, rests.barLines[static_cast<size_t>(bar) + 1]) << "bar " << bar + 1;
  }
}

TEST(MultiBarRestPrint, AStaffPrintedAloneShowsTheRestBarWithItsCount) {
  auto score = test::LoadDrawFixture("multibar_rest_two_staves.kvttxt");
  ASSERT_TRUE(score);
  score->DetachStaff(1);
  test::TPrintedPage printed(*score);
  ASSERT_EQ(printed.Staves().size(), 1u);
  const test::TPrintedStaff& staff = printed.Staves()[0];
  EXPECT_TRUE(printed.GlyphsOn(staff, {kWholeRestGlyph}).empty());
  bool count = false;
  for (const TRecordedOp& op : printed.Page().Ops())
    count = count || (op.kind == TRecordedOp::TKind::kText && op.text == u"2") ||
            (op.kind == TRecordedOp::TKind::kGlyph && op.codePoint == U'\uE082');
  EXPECT_TRUE(count) << "the rest's bar count is not printed";
}

}  // namespace
}  // namespace kvt
