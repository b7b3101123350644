// A staff's outline made room for in advance (its drawing's right edge known) answers exactly as
// one grown box by box: its reaches, the reach between two x, and the distance to another
// staff's outline.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/layout/staff_outline.h"

namespace kvt {
namespace {

struct TOutlineCase {
  const char* name;
  std::vector<TDcRect> boxes;
};

TStaffOutline Grown(const std::vector<TDcRect>& boxes, bool extendFirst) {
  TStaffOutline outline(10);
  if (extendFirst && !boxes.empty()) {
    int right = boxes.front().right;
    for (const TDcRect& box : boxes) right = std::max(right, box.right);
    outline.Extend(right);
  }
  for (const TDcRect& box : boxes) outline.Add(box);
  return outline;
}

TEST(StaffOutlineTest, ExtendedOutlineAnswersAsTheGrownOne) {
  const TOutlineCase cases[] = {
      {"one note", {{40, -30, 55, -10}}},
      {"ink ending on a column's edge", {{0, -5, 30, 5}, {30, 20, 40, 60}}},
      {"ink left of the staff", {{-25, -80, 5, -40}, {100, 10, 130, 45}}},
      {"wide lines and a high mark", {{0, -20, 400, -18}, {0, 18, 400, 20}, {210, -90, 260, -70}}},
  };
  const TStaffOutline below = Grown({{0, -50, 500, 0}}, false);
  for (const TOutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TStaffOutline grown = Grown(c.boxes, false);
    const TStaffOutline extended = Grown(c.boxes, true);
    EXPECT_EQ(extended.HighestReach(), grown.HighestReach());
    EXPECT_EQ(extended.LowestReach(), grown.LowestReach());
    EXPECT_EQ(TStaffOutline::LeastDistance(extended, below),
              TStaffOutline::LeastDistance(grown, below));
    EXPECT_EQ(TStaffOutline::LeastDistance(below, extended),
              TStaffOutline::LeastDistance(below, grown));
    for (int left = -20; left < 520; left += 15)
      for (const bool side : {false, true})
        EXPECT_EQ(extended.ReachBetween(left, left + 40, side),
                  grown.ReachBetween(left, left + 40, side))
            << "from x " << left;
  }
}

// The farthest reach on each side is the farthest any box reaches there, and 0 where no ink
// crosses to that side: ink wholly below the middle line reaches nothing above it.
TEST(StaffOutlineTest, ReachesAreTheFarthestBoxOnEachSide) {
  struct TReachCase {
    const char* name;
    std::vector<TDcRect> boxes;
    int highest;
    int lowest;
  };
  const TReachCase cases[] = {
      {"no ink", {}, 0, 0},
      {"only below the middle line", {{0, 10, 30, 40}, {50, 5, 60, 25}}, 0, 40},
      {"only above it", {{0, -40, 30, -10}}, 40, 0},
      {"across it, overlapping boxes", {{0, -20, 30, 20}, {10, -35, 20, 8}}, 35, 20},
      {"an empty box adds nothing", {{10, -90, 5, 90}, {0, -3, 10, 4}}, 3, 4},
  };
  for (const TReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TStaffOutline outline = Grown(c.boxes, false);
    EXPECT_EQ(outline.HighestReach(), c.highest);
    EXPECT_EQ(outline.LowestReach(), c.lowest);
  }
}

}  // namespace
}  // namespace kvt
