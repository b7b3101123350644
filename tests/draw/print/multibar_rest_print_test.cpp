// Multi-bar rests on paper: beside staves that play, a rest this staff does not print as one
// (a multi-bar rest prints as one only where the page shows a single staff) still shows each of
// its bars, with their bar lines in step with the other staves and a whole rest in each; a
// staff printed alone shows the rest bar with its count.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A twelve-bar rest beside a staff of busy bars runs over several systems: in each, the rest's
// bars stand in step with the other staff's, and each system's bar number counts the rest's
// bars before it.
TEST(MultiBarRestPrint, ARestOverSeveralSystemsStaysInStepAndIsCounted) {
  auto score = test::LoadDrawFixture("multibar_rest_across_systems.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  const auto& staves = printed.Staves();
  ASSERT_GE(staves.size(), 6u);
  ASSERT_EQ(staves.size() % 2, 0u);
  std::vector<std::u16string> numbers;
  for (const TRecordedOp& op : printed.Page().Ops())
    if (op.kind == TRecordedOp::TKind::kText && !op.text.empty() &&
        std::all_of(op.text.begin(), op.text.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; }))
      numbers.push_back(op.text);
  int barsBefore = 0;
  for (size_t system = 0; system < staves.size() / 2; ++system) {
    SCOPED_TRACE("system " + std::to_string(system + 1));
    const test::TPrintedStaff& rests = staves[2 * system];
    const test::TPrintedStaff& notes = staves[2 * system + 1];
    ASSERT_EQ(rests.barLines.size(), notes.barLines.size());
    for (size_t i = 0; i < notes.barLines.size(); ++i)
      EXPECT_NEAR(rests.barLines[i], notes.barLines[i], 1.0);
    if (system > 0) {
      const std::string number = std::to_string(barsBefore + 1);
      EXPECT_NE(
          std::find(numbers.begin(), numbers.end(), std::u16string(number.begin(), number.end())),
          numbers.end())
          << "no bar number " << number;
    }
    // The system's left line, then one bar line after each bar.
    barsBefore += static_cast<int>(notes.barLines.size()) - 1;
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
