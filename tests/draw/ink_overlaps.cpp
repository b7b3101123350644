/*
 * Decides whether two inked shapes touch, within a margin. PathInkShape turns a path into polyline
 * figures with a half pen width, a filled flag and an ink box. BoxInkShape keeps only a box.
 * InkOverlaps first rejects shapes whose boxes overlap by no more than the margin. It then
 * measures distances between segments, or between segments and the shrunken box. Filled shapes
 * also count as meeting when they enclose the other shape, tested by even-odd containment.
 */
#include "tests/draw/ink_overlaps.h"

#include <algorithm>
#include <cmath>

namespace kvt {

namespace {

// Edges are inclusive, so a point on the border is held.
struct TBox {
  double left, top, right, bottom;
  bool Holds(TDcPointF p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
};

// This is twice the signed area of the triangle o, a, b. Its sign tells which side of the line
// from o to a the point b lies on.
double Cross(TDcPointF o, TDcPointF a, TDcPointF b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SegmentsCross(TDcPointF a, TDcPointF b, TDcPointF c, TDcPointF d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // Only a strict crossing counts. A touching or collinear case gives some zero, falls through,
  // and the point distances in SegmentToSegment then find it.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

double PointToSegment(TDcPointF p, TDcPointF a, TDcPointF b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // The projection is clamped onto the segment. For p (5, 5) against (0, 0) to (10, 0), t is 0.5
  // and the distance is 5. A zero-length segment measures from a.
  const double t =
      length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double SegmentToSegment(TDcPointF a, TDcPointF b, TDcPointF c, TDcPointF d) {
  if (SegmentsCross(a, b, c, d)) return 0;
  return std::min({PointToSegment(a, c, d), PointToSegment(b, c, d), PointToSegment(c, a, b),
                   PointToSegment(d, a, b)});
}

double SegmentToBox(TDcPointF a, TDcPointF b, const TBox& box) {
  // A segment with an end inside the box is at distance zero. A segment passing through without an
  // end inside crosses an edge instead.
  if (box.Holds(a) || box.Holds(b)) return 0;
  const TDcPointF corners[4] = {
      {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  double best = 1e300;
  for (int i = 0; i < 4; ++i)
    best = std::min(best, SegmentToSegment(a, b, corners[i], corners[(i + 1) % 4]));
  return best;
}

// Even-odd: inside an odd number of the figures' outlines.
bool Encloses(const std::vector<std::vector<TDcPointF>>& figures, TDcPointF p) {
  bool inside = false;
  for (const auto& figure : figures) {
    if (figure.size() < 3) continue;
    // j trails i, so the first edge checked is the closing one from the last point to the first.
    for (size_t i = 0, j = figure.size() - 1; i < figure.size(); j = i++) {
      const TDcPointF& a = figure[i];
      const TDcPointF& b = figure[j];
      // The half-open y test means b.y differs from a.y whenever the division runs, and it counts
      // a ray to the right of p.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
  }
  return inside;
}

template <typename TVisit>
bool AnySegment(const TInkShape& shape, TVisit visit) {
  for (const auto& figure : shape.figures) {
    // A single point is visited as a zero-length segment so that dots still count.
    if (figure.size() == 1 && visit(figure[0], figure[0])) return true;
    for (size_t i = 1; i < figure.size(); ++i)
      if (visit(figure[i - 1], figure[i])) return true;
  }
  return false;
}

bool ShapeMeetsBox(const TInkShape& shape, const TBox& box) {
  if (AnySegment(shape, [&](TDcPointF a, TDcPointF b) {
        const double d = SegmentToBox(a, b, box);
        // Only this shape's half pen widens the reach, since the box carries no pen.
        return d == 0 || d < shape.halfPen;
      }))
    return true;
  // The box lying wholly inside a filled outline is caught by testing its centre.
  return shape.filled &&
         Encloses(shape.figures, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

bool ShapesMeet(const TInkShape& a, const TInkShape& b, double margin) {
  // The two half pens add to the reach, and the margin is taken off it.
  const double reach = a.halfPen + b.halfPen - margin;
  if (AnySegment(a, [&](TDcPointF p, TDcPointF q) {
        return AnySegment(b, [&](TDcPointF r, TDcPointF s) {
          const double d = SegmentToSegment(p, q, r, s);
          return d == 0 || d < reach;
        });
      }))
    return true;
  // Only the other shape's first point is tested, which catches a shape lying wholly inside a
  // filled one.
  const auto firstPoint = [](const TInkShape& s) {
    for (const auto& figure : s.figures)
      if (!figure.empty()) return figure.front();
    return TDcPointF{};
  };
  return (a.filled && Encloses(a.figures, firstPoint(b))) ||
         (b.filled && Encloses(b.figures, firstPoint(a)));
}

}  // namespace

TInkShape PathInkShape(const TDcPath& path, TPathPaint paint, double penWidth) {
  TInkShape shape;
  shape.figures = PathFigures(path);
  shape.halfPen = PathHalfPen(paint, penWidth);
  shape.filled = paint != TPathPaint::kStroke;
  shape.box = PathInk(path, paint, penWidth);
  return shape;
}

TInkShape BoxInkShape(const TDcRect& box) {
  TInkShape shape;
  shape.box = box;
  return shape;
}

bool InkOverlaps(const TInkShape& a, const TInkShape& b, double margin) {
  if (a.box.IsEmpty() || b.box.IsEmpty()) return false;
  const double across = std::min(a.box.right, b.box.right) - std::max(a.box.left, b.box.left);
  const double down = std::min(a.box.bottom, b.box.bottom) - std::max(a.box.top, b.box.top);
  // Overlap must exceed the margin both ways. Boxes spanning 0 to 10 and 8 to 20 overlap by 2, so
  // a margin of 2 gives false.
  if (across <= margin || down <= margin) return false;
  // Two plain boxes meet on the box test alone.
  if (a.figures.empty() && b.figures.empty()) return true;
  if (!a.figures.empty() && !b.figures.empty()) return ShapesMeet(a, b, margin);
  const TInkShape& shape = a.figures.empty() ? b : a;
  const TDcRect& r = a.figures.empty() ? a.box : b.box;
  // The box shrunk by the margin: ink must reach that far into it.
  const TBox inner{r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
  return ShapeMeetsBox(shape, inner);
}

}  // namespace kvt
