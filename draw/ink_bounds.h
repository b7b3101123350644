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

// The path's figures as polylines, each curve followed in steps fine enough that the chords
// stay well within a device unit of it at the sizes music is drawn.
std::vector<std::vector<TDcPointF>> PathFigures(const TDcPath& path);

// Half the pen a path paints with (0 for a fill; a pen below one unit paints one unit).
double PathHalfPen(TPathPaint paint, double penWidth);

}  // namespace kvt
