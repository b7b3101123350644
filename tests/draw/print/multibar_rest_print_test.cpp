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

// A number printed on the page: a text of digits, or one digit drawn with the music font's
// time-signature digits; where its baseline starts.
struct TPrintedNumber {
  std::u16string digits;
  double x = 0;
  double y = 0;
};

std::vector<TPrintedNumber> PrintedNumbers(const TRecordingContext& page) {
  std::vector<TPrintedNumber> numbers;
  for (const TRecordedOp& op : page.Ops()) {
    if (op.kind == TRecordedOp::TKind::kText && !op.text.empty() &&
        std::all_of(op.text.begin(), op.text.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; }))
      numbers.push_back({op.text, op.origin.x, op.origin.y});
    if (op.kind == TRecordedOp::TKind::kGlyph && op.codePoint >= U'\uE080' &&
        op.codePoint <= U'\uE089')
      numbers.push_back(
          {std::u16string(1, static_cast<char16_t>(u'0' + (op.codePoint - U'\uE080'))), op.origin.x,
           op.origin.y});
  }
  return numbers;
}

// Whether `number` is printed within the box (left, top)-(right, bottom) of the page.
bool PrintedWithin(const std::vector<TPrintedNumber>& numbers, const std::string& number,
                   double left, double top, double right, double bottom) {
  const std::u16string digits(number.begin(), number.end());
  return std::any_of(numbers.begin(), numbers.end(), [&](const TPrintedNumber& n) {
    return n.digits == digits && n.x >= left && n.x <= right && n.y >= top && n.y <= bottom;
  });
}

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
  const std::vector<TPrintedNumber> numbers = PrintedNumbers(printed.Page());
  int barsBefore = 0;
  for (size_t system = 0; system < staves.size() / 2; ++system) {
    SCOPED_TRACE("system " + std::to_string(system + 1));
    const test::TPrintedStaff& rests = staves[2 * system];
    const test::TPrintedStaff& notes = staves[2 * system + 1];
    ASSERT_EQ(rests.barLines.size(), notes.barLines.size());
    for (size_t i = 0; i < notes.barLines.size(); ++i)
      EXPECT_NEAR(rests.barLines[i], notes.barLines[i], 1.0);
    if (system > 0) {
      // Over the system's first bar, between the system above and this one's top line.
      const std::string number = std::to_string(barsBefore + 1);
      ASSERT_GE(rests.barLines.size(), 2u);
      EXPECT_TRUE(PrintedWithin(numbers, number, 0, staves[2 * system - 1].bottom,
                                rests.barLines[1], rests.top))
          << "no bar number " << number << " over the system's first bar";
    }
    // The system's left line, then one bar line after each bar.
    barsBefore += static_cast<int>(notes.barLines.size()) - 1;
  }
}

// Each bar of the other staff is wider than the line, so every system holds one bar and ends
// inside the rest: the rest's staff closes each system with the bar line the other staff has
// there, not with its whole rest running into the margin.
TEST(MultiBarRestPrint, ARestBrokenAtTheEndOfABarWiderThanTheLineClosesWithItsBarLine) {
  auto score = test::LoadDrawFixture("multibar_rest_in_bars_wider_than_the_line.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  const auto& staves = printed.Staves();
  ASSERT_EQ(staves.size(), 4u) << "two systems of one bar each";
  for (size_t system = 0; system < 2; ++system) {
    SCOPED_TRACE("system " + std::to_string(system + 1));
    const test::TPrintedStaff& rests = staves[2 * system];
    const test::TPrintedStaff& notes = staves[2 * system + 1];
    ASSERT_EQ(rests.barLines.size(), notes.barLines.size());
    for (size_t i = 0; i < notes.barLines.size(); ++i)
      EXPECT_NEAR(rests.barLines[i], notes.barLines[i], 1.0) << "bar line " << i;
    EXPECT_EQ(printed.GlyphsOn(rests, {kWholeRestGlyph}).size(), 1u);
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
  // The count stands over the rest's bar, the second, above the staff's top line. A staff
  // alone draws no line at the system's start: its first bar line ends the first bar.
  ASSERT_GE(staff.barLines.size(), 2u);
  const double height = staff.bottom - staff.top;
  EXPECT_TRUE(PrintedWithin(PrintedNumbers(printed.Page()), "2", staff.barLines[0],
                            staff.top - 2 * height, staff.barLines[1], staff.top))
      << "the rest's bar count is not printed over its bar";
}

// The upper layer of a layered staff rests eight bars, printed as one rest, while the lower
// layer plays a bar of sixteenths in each; the rest runs over several systems. The lower
// layer's bar lines stand under the rest, and each system is numbered by its first bar, not
// by the bar inside the rest it starts at.
TEST(MultiBarRestPrint, ALayerPlayingUnderTheOtherLayersRestKeepsItsBarLinesAndNumbers) {
  auto score = test::LoadDrawFixture("layered_multibar_rest_across_systems.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  const auto& staves = printed.Staves();
  ASSERT_GE(staves.size(), 3u);
  const std::vector<TPrintedNumber> numbers = PrintedNumbers(printed.Page());
  int barsBefore = 0;
  for (size_t system = 0; system < staves.size(); ++system) {
    SCOPED_TRACE("system " + std::to_string(system + 1));
    const test::TPrintedStaff& staff = staves[system];
    const int bars = static_cast<int>(printed.GlyphsOn(staff, {kGlyphFilledHead}).size()) / 16;
    // A staff alone draws no line at the system's start: one line after each bar (the last
    // system closes the staff, with lines of its own).
    if (system + 1 < staves.size()) {
      EXPECT_EQ(staff.barLines.size(), static_cast<size_t>(bars))
          << "a bar of the lower layer has no bar line";
    }
    if (system > 0) {
      const std::string number = std::to_string(barsBefore + 1);
      ASSERT_GE(staff.barLines.size(), 1u);
      EXPECT_TRUE(PrintedWithin(numbers, number, 0, staves[system - 1].bottom, staff.barLines[0],
                                staff.top))
          << "no bar number " << number << " over the system's first bar";
    }
    barsBefore += bars;
  }
  EXPECT_EQ(barsBefore, 10);
}

}  // namespace
}  // namespace kvt
