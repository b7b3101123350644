#pragma once
// TStaffOutline: how far a staff's ink reaches above and below its middle line, as a step
// function over x (a skyline on each side). Columns are a fixed width from x 0; ink left of 0
// counts in the first column. Stacking reads two facing outlines to set the gap between two
// staves, so a high mark widens only the gap it stands in, by what it needs where it stands.
//
// Units: device units of the layout, y relative to the staff's middle line (down positive).
// Memory is linear in the width laid out.

#include <climits>
#include <vector>

#include "draw/device_context.h"

namespace kvt {

class TStaffOutline {
public:
  // columnWidth at least 1.
  explicit TStaffOutline(int columnWidth = 1);

  // Adds ink covering box (y relative to the middle line); an empty box adds nothing.
  void Add(const TDcRect& box);
  // Columns up to x (exclusive) without ink, as adding a box that ends at x leaves them, so
  // that adding the boxes of a drawing whose right edge is known grows nothing.
  void Extend(int right);
  bool IsEmpty() const { return above.empty(); }
  // How far the ink reaches above (a distance up from the middle line) and below it at its
  // farthest; 0 without ink on that side.
  int HighestReach() const;
  int LowestReach() const;
  // How far the ink between x left and right (exclusive) reaches below the middle line
  // (`below`) or above it, at its farthest; negative where it stays on the other side.
  // kNoReach without ink there.
  static constexpr int kNoReach = INT_MIN;
  int ReachBetween(int left, int right, bool below) const;
  // The least distance between the middle lines of a staff whose outline is `upper` and the
  // staff below it (`lower`) at which no column of the upper's ink reaches the lower's ink:
  // the largest sum over x of the upper's reach below and the lower's reach above. 0 when
  // they share no column.
  static int LeastDistance(const TStaffOutline& upper, const TStaffOutline& lower);

private:
  int columnWidth;
  // Per column: how far up the ink reaches (-y of its top) and how far down (y of its bottom);
  // kNone where the column holds no ink.
  std::vector<int> above;
  std::vector<int> below;
  // The farthest reach on each side so far (0 without ink there), kept as boxes are added so
  // that asking for it walks no columns.
  int highest = 0;
  int lowest = 0;
};

}  // namespace kvt
