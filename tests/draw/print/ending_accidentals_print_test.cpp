// Accidentals after first and second endings print as written: the same bars without the
// endings show the same signs. A tie into the endings once left the A of the key after them
// marked with the tied A's natural.

#include <gtest/gtest.h>

#include <map>

#include "draw/layout/layout_metrics.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

// How many of each accidental sign the first page shows (key signatures draw only flats here,
// the same in both scores).
std::map<char32_t, int> AccidentalsOnPage(const char* fixture) {
  std::map<char32_t, int> signs;
  auto score = test::LoadDrawFixture(fixture);
  if (!score) return signs;
  test::TPrintedPage printed(*score);
  for (const TRecordedOp& op : printed.Page().Ops())
    if (op.kind == TRecordedOp::TKind::kGlyph &&
        test::IsCodeOf(op.codePoint, {kGlyphSharp, kGlyphNatural, kGlyphDoubleSharp}))
      ++signs[op.codePoint];
  return signs;
}

TEST(EndingAccidentalsPrint, TheBarsAfterTheEndingsShowTheSignsOfTheSameBarsWithoutThem) {
  const auto withEndings = AccidentalsOnPage("tie_into_endings.kvttxt");
  const auto without = AccidentalsOnPage("tie_into_endings_without_endings.kvttxt");
  EXPECT_FALSE(without.empty());
  EXPECT_EQ(withEndings, without);
}

}  // namespace
}  // namespace kvt
