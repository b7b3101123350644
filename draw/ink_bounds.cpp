/*
 * Works out the box, in device units, of the ink that a path or a music glyph lays down. PathInk
 * flattens the path into polylines with Flatten, takes their extreme points with BoxOf and grows
 * them by HalfPen. GlyphInk scales the font's glyph box from staff spaces to device units.
 * PathFigures and PathHalfPen expose the same two steps to callers that need more than a box.
 */
#include "draw/ink_bounds.h"

#include <algorithm>
#include <cmath>

#include "draw/music_font_profile.h"

namespace kvt {

namespace {

// Steps per cubic curve: at the sizes music is drawn, the chords stay well within a device unit
// of the curve.
constexpr int kCurveSteps = 32;

// Clamping to plus or minus 1e9 keeps the cast to int defined for huge or infinite values.
// Flooring the low side and ceiling the high side keeps every touched fraction of a unit inside
// the box.
int FloorToInt(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9))); }
int CeilToInt(double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e9, 1e9))); }

double HalfPen(TPathPaint paint, double penWidth) {
  // A fill has no stroke to widen it. A stroke reaches half its width on each side, and at least
  // half a unit: pen 0.4 gives 0.5, and pen 3 gives 1.5.
  return paint == TPathPaint::kFill ? 0 : std::max(penWidth, 1.0) / 2;
}

// The path's figures as polylines, each curve followed in steps.
std::vector<std::vector<TDcPointF>> Flatten(const TDcPath& path) {
  std::vector<std::vector<TDcPointF>> figures;
  TDcPointF at{};
  for (const TDcPath::TElement& e : path.Elements()) {
    switch (e.kind) {
      case TDcPath::TKind::kMove:
        // Every move starts a new polyline, so separate figures are never joined by an edge.
        figures.push_back({e.p[0]});
        at = e.p[0];
        break;
      case TDcPath::TKind::kLine:
        // A line or curve with no move before it starts its figure at the current point, which is
        // (0, 0) at the start of the path.
        if (figures.empty()) figures.push_back({at});
        figures.back().push_back(e.p[0]);
        at = e.p[0];
        break;
      case TDcPath::TKind::kCubic:
        if (figures.empty()) figures.push_back({at});
        // Samples the cubic's Bernstein form at t = 1/32 up to 1. t = 0 is skipped because the
        // start point is already the figure's last point.
        for (int i = 1; i <= kCurveSteps; ++i) {
          const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
          const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          figures.back().push_back({a * at.x + b * e.p[0].x + c * e.p[1].x + d * e.p[2].x,
                                    a * at.y + b * e.p[0].y + c * e.p[1].y + d * e.p[2].y});
        }
        at = e.p[2];
        break;
      case TDcPath::TKind::kClose:
        // Closing appends the figure's first point, so the closing edge counts, and makes that
        // point the current one.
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
  // With no points, left stays above right, and the default TDcRect that is returned is empty.
  if (left > right) return {};
  // Example: points from x 10.2 to 20.7 with half pen 1.5 give left floor(8.7) = 8 and right
  // ceil(22.2) = 23.
  return {FloorToInt(left - half), FloorToInt(top - half), CeilToInt(right + half),
          CeilToInt(bottom + half)};
}

}  // namespace

TDcRect PathInk(const TDcPath& path, TPathPaint paint, double penWidth) {
  return BoxOf(Flatten(path), HalfPen(paint, penWidth));
}

TDcRect GlyphInk(char32_t codePoint, TDcPointF origin, double em) {
  const double space = em / kMusicEmSpaces;
  const TGlyphBox box = MusicGlyphBoxOf(codePoint);
  // The glyph box is in staff spaces with y growing upward, so its north-east y gives the top and
  // its south-west y gives the bottom. With space 10 and neY 2, the top is origin.y - 20.
  return {FloorToInt(origin.x + box.swX * space), FloorToInt(origin.y - box.neY * space),
          CeilToInt(origin.x + box.neX * space), CeilToInt(origin.y - box.swY * space)};
}

std::vector<std::vector<TDcPointF>> PathFigures(const TDcPath& path) { return Flatten(path); }

double PathHalfPen(TPathPaint paint, double penWidth) { return HalfPen(paint, penWidth); }

}  // namespace kvt
