// Staves layered into one print as layers of one staff: the first staff of the layered group
// draws the staff's clef, key, time signature and bar lines, the layers below it only their
// music. Each layer writing its own showed "4/4" over "C" and every bar line twice.

#include <gtest/gtest.h>

#include "draw/layout/layout_metrics.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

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

}  // namespace
}  // namespace kvt
