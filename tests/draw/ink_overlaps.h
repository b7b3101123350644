#pragma once
// Whether the ink of two painted operations overlaps, for the checks of printed pages: a path's
// figures followed (draw/ink_bounds.h) and widened by half its pen, a box where that is the
// ink. Pure functions; thread-safe.

#include <vector>

#include "draw/device_context.h"
#include "draw/ink_bounds.h"

namespace kvt {

// The ink of one painted operation as a shape that can be tested against another: a box, or
// the path's figures flattened into polylines with the pen's half width around them (a filled
// path also covers what its figures enclose).
struct TInkShape {
  TDcRect box;
  std::vector<std::vector<TDcPointF>> figures;  // empty: the box is the ink
  double halfPen = 0;
  bool filled = false;
};

TInkShape PathInkShape(const TDcPath& path, TPathPaint paint, double penWidth);
TInkShape BoxInkShape(const TDcRect& box);

// Whether the ink of a and b overlaps by more than `margin` device units (ink that only
// touches, or comes nearer than that, does not count).
bool InkOverlaps(const TInkShape& a, const TInkShape& b, double margin);

}  // namespace kvt
