#include "draw/ink_bounds.h"

#include <algorithm>
#include <cmath>

#include "draw/music_font_profile.h"

namespace kvt {

namespace {

// Steps per cubic curve: at the sizes music is drawn, the chords stay well within a device unit
// of the curve.
constexpr int kCurveSteps = 32;

int FloorToInt(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9))); }
int CeilToInt(double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e9, 1e9))); }

double HalfPen(TPathPaint paint, double penWidth) {
  return paint == TPathPaint::kFill ? 0 : std::max(penWidth, 1.0) / 2;
}

// The path's figures as polylines, each curve followed in steps.
std::vector<std::vector<TDcPointF>> Flatten(const TDcPath& path) {
  std::vector<std::vector<TDcPointF>> figures;
  TDcPointF at{};
  for (const TDcPath::TElement& e : path.Elements()) {
    switch (e.kind) {
      case TDcPath::TKind::kMove:
        figures.push_back({e.p[0]});
        at = e.p[0];
        break;
      case TDcPath::TKind::kLine:
        if (figures.empty()) figures.push_back({at});
        figures.back().push_back(e.p[0]);
        at = e.p[0];
        break;
      case TDcPath::TKind::kCubic:
        if (figures.empty()) figures.push_back({at});
        for (int i = 1; i <= kCurveSteps; ++i) {
          const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
          const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          figures.back().push_back({a * at.x + b * e.p[0].x + c * e.p[1].x + d * e.p[2].x,
                                    a * at.y + b * e.p[0].y + c * e.p[1].y + d * e.p[2].y});
        }
        at = e.p[2];
        break;
      case TDcPath::TKind::kClose:
        if (!figures.empty() && !figures.back().empty()) {
          figures.back().push_back(figures.back().front());
          at = figures.back().front();
        }
        break;
    }
  }
  return figures;
}

TDcRect BoxOf(const std::vector<std::vector<TDcPointF>>& figures, double half) {
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const auto& figure : figures)
    for (const TDcPointF& p : figure) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
  if (left > right) return {};
  return {FloorToInt(left - half), FloorToInt(top - half), CeilToInt(right + half),
          CeilToInt(bottom + half)};
}

struct TBox {
  double left, top, right, bottom;
  bool Holds(TDcPointF p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
};

double Cross(TDcPointF o, TDcPointF a, TDcPointF b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SegmentsCross(TDcPointF a, TDcPointF b, TDcPointF c, TDcPointF d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

double PointToSegment(TDcPointF p, TDcPointF a, TDcPointF b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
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
    for (size_t i = 0, j = figure.size() - 1; i < figure.size(); j = i++) {
      const TDcPointF& a = figure[i];
      const TDcPointF& b = figure[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
  }
  return inside;
}

template <typename TVisit>
bool AnySegment(const TInkShape& shape, TVisit visit) {
  for (const auto& figure : shape.figures) {
    if (figure.size() == 1 && visit(figure[0], figure[0])) return true;
    for (size_t i = 1; i < figure.size(); ++i)
      if (visit(figure[i - 1], figure[i])) return true;
  }
  return false;
}

bool ShapeMeetsBox(const TInkShape& shape, const TBox& box) {
  if (AnySegment(shape, [&](TDcPointF a, TDcPointF b) {
        const double d = SegmentToBox(a, b, box);
        return d == 0 || d < shape.halfPen;
      }))
    return true;
  return shape.filled &&
         Encloses(shape.figures, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

bool ShapesMeet(const TInkShape& a, const TInkShape& b, double margin) {
  const double reach = a.halfPen + b.halfPen - margin;
  if (AnySegment(a, [&](TDcPointF p, TDcPointF q) {
        return AnySegment(b, [&](TDcPointF r, TDcPointF s) {
          const double d = SegmentToSegment(p, q, r, s);
          return d == 0 || d < reach;
        });
      }))
    return true;
  const auto firstPoint = [](const TInkShape& s) {
    for (const auto& figure : s.figures)
      if (!figure.empty()) return figure.front();
    return TDcPointF{};
  };
  return (a.filled && Encloses(a.figures, firstPoint(b))) ||
         (b.filled && Encloses(b.figures, firstPoint(a)));
}

}  // namespace

TDcRect PathInk(const TDcPath& path, TPathPaint paint, double penWidth) {
  return BoxOf(Flatten(path), HalfPen(paint, penWidth));
}

TDcRect GlyphInk(char32_t codePoint, TDcPointF origin, double em) {
  const double space = em / kMusicEmSpaces;
  const TGlyphBox box = MusicGlyphBoxOf(codePoint);
  return {FloorToInt(origin.x + box.swX * space), FloorToInt(origin.y - box.neY * space),
          CeilToInt(origin.x + box.neX * space), CeilToInt(origin.y - box.swY * space)};
}

TInkShape PathInkShape(const TDcPath& path, TPathPaint paint, double penWidth) {
  TInkShape shape;
  shape.figures = Flatten(path);
  shape.halfPen = HalfPen(paint, penWidth);
  shape.filled = paint != TPathPaint::kStroke;
  shape.box = BoxOf(shape.figures, shape.halfPen);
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
  if (across <= margin || down <= margin) return false;
  if (a.figures.empty() && b.figures.empty()) return true;
  if (!a.figures.empty() && !b.figures.empty()) return ShapesMeet(a, b, margin);
  const TInkShape& shape = a.figures.empty() ? b : a;
  const TDcRect& r = a.figures.empty() ? a.box : b.box;
  // The box shrunk by the margin: ink must reach that far into it.
  const TBox inner{r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
  return ShapeMeetsBox(shape, inner);
}

}  // namespace kvt
