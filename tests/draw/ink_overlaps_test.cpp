/*
 * Checks InkOverlaps on boxes, a stroked diagonal and a filled closed curve, each with a margin of
 * 2. Every case is checked with its shapes in both orders, so the verdict must not depend on which
 * shape comes first.
 */
#include "tests/draw/ink_overlaps.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

// An arch from (0, 0) to (100, 0) whose controls stand 100 below: the curve reaches 75.
TDcPath OverlapArch() {
  TDcPath path;
  path.MoveTo({0, 0});
  // At t = 0.5 the cubic's y is (0 + 3·100 + 3·100 + 0) / 8 = 75, so the arch's deepest ink is at
  // (50, 75).
  path.CubicTo({0, 100}, {100, 100}, {100, 0});
  return path;
}

TEST(InkOverlapsTest, OnlyWhereInkMeetsByMoreThanTheMargin) {
  TDcPath diagonal;
  diagonal.MoveTo({0, 0});
  diagonal.LineTo({100, 100});
  // The arch closed along its chord and filled: a slur's shape, hollow under its belly.
  TDcPath slur = OverlapArch();
  // The return curve's middle lies at x (100 + 270 + 30 + 0) / 8 = 50 and y (0 + 60 + 60 + 0) / 8
  // = 15. At x 50 the fill therefore spans y 15 to 75. The box at y 60 to 70 lies inside that
  // band, and the box at y 2 to 10 lies above it.
  slur.CubicTo({90, 20}, {10, 20}, {0, 0});
  slur.Close();
  // A pen of 4 gives a half width of 2, the same as the margin. The line y = x stays about |60 −
  // 35| / √2 ≈ 17.7 from the corner (60, 35) of the box it passes.
  const TInkShape line = PathInkShape(diagonal, TPathPaint::kStroke, 4);
  const TInkShape filled = PathInkShape(slur, TPathPaint::kFill, 0);
  struct TCase {
    const char* what;
    TInkShape a, b;
    bool overlaps;
  };
  // The touching boxes share only x 9 to 10, one unit, which is within the margin of 2 and so is
  // no overlap.
  const TCase cases[] = {
      {"boxes overlapping", BoxInkShape({0, 0, 10, 10}), BoxInkShape({5, 5, 20, 20}), true},
      {"boxes touching", BoxInkShape({0, 0, 10, 10}), BoxInkShape({9, 0, 20, 10}), false},
      {"a line through a box", line, BoxInkShape({40, 40, 60, 60}), true},
      {"a line past a box's corner", line, BoxInkShape({60, 10, 90, 35}), false},
      {"a box inside a slur's ink", filled, BoxInkShape({45, 60, 55, 70}), true},
      {"a box under a slur's belly", filled, BoxInkShape({45, 2, 55, 10}), false},
      {"a line through a slur", line, filled, true},
      {"nothing", BoxInkShape({}), BoxInkShape({0, 0, 10, 10}), false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(InkOverlaps(c.a, c.b, 2), c.overlaps) << c.what;
    EXPECT_EQ(InkOverlaps(c.b, c.a, 2), c.overlaps) << c.what << ", turned round";
  }
}

}  // namespace
}  // namespace kvt
