/*
 * Records, per fixed-width column, how far a staff's ink reaches above and below its middle line,
 * and reads those columns back. Add grows both column arrays to the box's last column, raises each
 * covered column's reach to the box's distances, and keeps running maxima for HighestReach and
 * LowestReach. Extend only grows the arrays with empty columns. ReachBetween takes the largest
 * reach of one side over a column range, and LeastDistance pairs the upper outline's below side
 * with the lower outline's above side, keeping the largest sum.
 */
#include "draw/layout/staff_outline.h"

#include <algorithm>
#include <climits>

namespace kvt {

namespace {
// kNoInk equals kNoReach (INT_MIN), so any real reach, even a negative one, is larger and replaces
// it under std::max.
constexpr int kNoInk = TStaffOutline::kNoReach;
// A column index for x; ink far right is bounded by the layout's coordinate limits.
int ColumnOf(int x, int width) { return std::max(x, 0) / width; }
}  // namespace

// A width below 1 is raised to 1, so ColumnOf never divides by zero.
TStaffOutline::TStaffOutline(int columnWidth) : columnWidth(std::max(columnWidth, 1)) {}

void TStaffOutline::Add(const TDcRect& box) {
  if (box.IsEmpty()) return;
  const int first = ColumnOf(box.left, columnWidth);
  // right is exclusive, so right - 1 is the last covered x: with width 4, a box from 0 to 8 spans
  // columns 0 and 1.
  const int last = ColumnOf(box.right - 1, columnWidth);
  // Both sides grow together, so above and below always have the same length; new columns start
  // without ink.
  if (static_cast<int>(above.size()) <= last) {
    above.resize(static_cast<size_t>(last) + 1, kNoInk);
    below.resize(static_cast<size_t>(last) + 1, kNoInk);
  }
  // Most boxes (heads, stems, glyphs) span a few columns: one plain loop over both sides.
  const int up = -box.top, down = box.bottom;
  // highest and lowest start at 0, so a negative reach (a box wholly on the other side of the
  // line) never changes them.
  highest = std::max(highest, up);
  lowest = std::max(lowest, down);
  int* a = above.data();
  int* b = below.data();
  for (int c = first; c <= last; ++c) {
    if (a[c] < up) a[c] = up;
    if (b[c] < down) b[c] = down;
  }
}

void TStaffOutline::Extend(int right) {
  // Extend(8) with width 4 needs columns 0 and 1, so 2 columns; arrays already that long are left
  // as they are.
  const size_t columns = static_cast<size_t>(ColumnOf(right - 1, columnWidth)) + 1;
  if (above.size() >= columns) return;
  above.resize(columns, kNoInk);
  below.resize(columns, kNoInk);
}

int TStaffOutline::HighestReach() const { return highest; }

int TStaffOutline::LowestReach() const { return lowest; }

int TStaffOutline::ReachBetween(int left, int right, bool below) const {
  const std::vector<int>& side = below ? this->below : above;
  // An empty or reversed range, or an outline with no columns, reports kNoReach.
  if (right <= left || side.empty()) return kNoReach;
  // The range is clipped to the last stored column; a left edge past it makes the loop run zero
  // times and return kNoReach.
  const int last = std::min(ColumnOf(right - 1, columnWidth), static_cast<int>(side.size()) - 1);
  int reach = kNoReach;
  for (int c = ColumnOf(left, columnWidth); c <= last; ++c)
    reach = std::max(reach, side[static_cast<size_t>(c)]);
  return reach;
}

int TStaffOutline::LeastDistance(const TStaffOutline& upper, const TStaffOutline& lower) {
  // least starts at 0, so outlines sharing no inked column give 0, and a negative sum never lowers
  // the result.
  int least = 0;
  if (upper.columnWidth == lower.columnWidth) {
    // With equal widths, column c covers the same x span in both outlines, so columns pair
    // directly, up to the shorter array.
    const size_t columns = std::min(upper.below.size(), lower.above.size());
    for (size_t c = 0; c < columns; ++c) {
      const int down = upper.below[c], up = lower.above[c];
      // A column empty on either side sets no bound. Upper ink 10 below its line and lower ink 7
      // above its own need middle lines at least 17 apart.
      if (down != kNoInk && up != kNoInk) least = std::max(least, down + up);
    }
    return least;
  }
  // Both outlines count columns of their own width: compare them column by column of the
  // wider, each column of the other mapped into it.
  const int width = std::max(upper.columnWidth, lower.columnWidth);
  auto reach = [width](const std::vector<int>& side, int columnWidth, int x) {
    int most = kNoInk;
    const int from = x / columnWidth;
    // Width 6 over a side of width 2 at x 6: from is 3 and to is (6 + 6 - 1) / 2 + 1 = 6, so
    // columns 3 to 5, clipped to the side's length.
    const int to = std::min<int>((x + width - 1) / columnWidth + 1, static_cast<int>(side.size()));
    for (int c = from; c < to; ++c) most = std::max(most, side[static_cast<size_t>(c)]);
    return most;
  };
  // end is the x where the shorter outline stops; long long keeps size times width from
  // overflowing int.
  const long long end =
      std::min<long long>(static_cast<long long>(upper.below.size()) * upper.columnWidth,
                          static_cast<long long>(lower.above.size()) * lower.columnWidth);
  for (long long x = 0; x < end; x += width) {
    const int down = reach(upper.below, upper.columnWidth, static_cast<int>(x));
    const int up = reach(lower.above, lower.columnWidth, static_cast<int>(x));
    if (down == kNoInk || up == kNoInk) continue;
    least = std::max(least, down + up);
  }
  return least;
}

}  // namespace kvt
