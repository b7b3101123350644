#pragma once
// The ink an operation of a device context really lays down, in device units: a path's curves
// are followed (their control points, which may stand far off, do not count) and widened by
// half its pen; a music glyph takes the box of its own outline (the font's metadata box, not
// its advance). Layout and the checks of printed pages compare ink with these, so that two
// marks count as touching only where their ink does. Pure functions; thread-safe.

#include <vector>

#include "draw/device_context.h"

namespace kvt {

// The smallest rectangle holding what the path paints; empty for an empty path. penWidth is
// in device units (a pen below one unit paints one unit).
TDcRect PathInk(const TDcPath& path, TPathPaint paint, double penWidth);

// The outline box of a music glyph drawn with its origin at `origin` at em `em` (device units).
TDcRect GlyphInk(char32_t codePoint, TDcPointF origin, double em);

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
