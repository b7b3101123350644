#include "draw/cubic_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "utils/number_helpers.h"

namespace kvt {
namespace {

// The fractions of the span the controls stand in from their ends, the even quarter first: a
// high point near an end is cleared with that end's control closer to it, so that the curve
// climbs over the point there and the rest of it stays low.
constexpr double kControlInsets[] = {0.25, 0.1};
// Shares of the bulge given to the start's control, from a quarter to three quarters: a high
// point near one end is cleared by lifting that side more.
constexpr int kSkews = 9;
// Steps in which an end is raised towards the outermost point.
constexpr int kRaiseSteps = 8;
// Halvings of the parameter range when solving for an x: far below a pixel on any span.
constexpr int kBisections = 48;

double CubicAt(double a, double b, double c, double e, double t) {
  const double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * e;
}

// The largest value of the cubic over 0..1, and its parameter.
double CubicMax(double a, double b, double c, double e, double* at = nullptr) {
  double best = a, bestT = 0;
  auto consider = [&](double t) {
    if (!(t > 0 && t <= 1)) return;
    const double v = CubicAt(a, b, c, e, t);
    if (v > best) best = v, bestT = t;
  };
  consider(1);
  // The derivative over 3 is qa t^2 + qb t + qc.
  const double p0 = b - a, p1 = c - b, p2 = e - c;
  const double qa = p0 - 2 * p1 + p2, qb = 2 * (p1 - p0), qc = p0;
  if (std::abs(qa) < 1e-9 * (std::abs(qb) + std::abs(qc) + 1)) {
    if (qb != 0) consider(-qc / qb);
  } else if (const double disc = qb * qb - 4 * qa * qc; disc >= 0) {
    const double root = std::sqrt(disc);
    consider((-qb + root) / (2 * qa));
    consider((-qb - root) / (2 * qa));
  }
  if (at) *at = bestT;
  return best;
}

// An inner point of a fit: its height beyond the chord is met by the controls' weights.
struct TFitPoint {
  double t, b0, b1, b2, b3, u;
};

// Outward heights (u = -direction * y) of the start, the two controls and the end.
struct TFitHeights {
  double start, c1, c2, end, apex;
  double bindingT;  // the parameter of the point that sets the bulge, -1 for none
};

// The lowest curve with these end heights that rises `rise` at its middle and clears every
// point; the controls share the bulge in one of kSkews ways, the lowest apex taken (a share
// off the even one only when it lowers the apex by more than `tolerance`).
TFitHeights FitHeights(double us, double ue, double f1, double f2, std::span<const TFitPoint> inner,
                       double rise, double limit, double tolerance) {
  // The chord at the controls' x.
  const double chord1 = us + (ue - us) * f1, chord2 = us + (ue - us) * f2;
  TFitHeights best{};
  bool have = false;
  for (int k = 0; k < kSkews; ++k) {
    // From the even share outwards: the middle, then alternately either side.
    const int step = (k + 1) / 2;
    const double share = 0.5 + (k % 2 ? -1 : 1) * 0.5 * step / (kSkews - 1);
    double bulge = std::max(rise / 0.375, 0.0);  // the middle rises 3/8 of the bulge
    double bindingT = -1;
    for (const TFitPoint& p : inner) {
      const double chord = p.b0 * us + p.b1 * chord1 + p.b2 * chord2 + p.b3 * ue;
      const double weight = (1 - share) * p.b1 + share * p.b2;
      if (p.u <= chord) continue;
      if (const double need = (p.u - chord) / std::max(weight, 1e-9); need > bulge)
        bulge = need, bindingT = p.t;
    }
    bulge = std::min(bulge, limit);
    TFitHeights h{us, chord1 + (1 - share) * bulge, chord2 + share * bulge, ue, 0, bindingT};
    h.apex = CubicMax(h.start, h.c1, h.c2, h.end);
    if (!have || h.apex < best.apex - tolerance) best = h, have = true;
  }
  return best;
}

}  // namespace

bool TCubicCurve::ContainsX(int x) const {
  return x >= std::min(start.x, end.x) && x <= std::max(start.x, end.x);
}

TDcPoint TCubicCurve::PointAt(double t) const {
  return {ClampRealToInt(CubicAt(start.x, c1.x, c2.x, end.x, t)),
          ClampRealToInt(CubicAt(start.y, c1.y, c2.y, end.y, t))};
}

double TCubicCurve::ParameterAtX(int x) const {
  const double s = start.x, e = end.x;
  if (s == e) return 0;
  const double sign = e > s ? 1 : -1;
  if ((x - s) * sign <= 0) return 0;
  if ((x - e) * sign >= 0) return 1;
  double lo = 0, hi = 1;
  for (int i = 0; i < kBisections; ++i) {
    const double mid = (lo + hi) / 2;
    if ((CubicAt(s, c1.x, c2.x, e, mid) - x) * sign < 0)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

int TCubicCurve::YAtX(int x) const {
  if (x <= std::min(start.x, end.x)) return start.x <= end.x ? start.y : end.y;
  if (x >= std::max(start.x, end.x)) return start.x <= end.x ? end.y : start.y;
  return PointAt(ParameterAtX(x)).y;
}

TDcPoint TCubicCurve::Apex(int direction) const {
  const double d = direction < 0 ? -1 : 1;
  double t = 0;
  CubicMax(-d * start.y, -d * c1.y, -d * c2.y, -d * end.y, &t);
  return PointAt(t);
}

TCubicCurve TCubicCurve::Shifted(int64_t dx, int64_t dy) const {
  auto shift = [dx, dy](TDcPoint p) {
    return TDcPoint{ClampRealToInt(static_cast<double>(p.x) + static_cast<double>(dx)),
                    ClampRealToInt(static_cast<double>(p.y) + static_cast<double>(dy))};
  };
  return {shift(start), shift(c1), shift(c2), shift(end)};
}

void TCubicCurve::FitOver(std::span<const TDcPoint> points, int height, int direction, int reach) {
  if (points.empty()) return;
  const double d = direction < 0 ? -1 : 1;
  start = points.front();
  end = points.back();
  const double w = static_cast<double>(end.x) - start.x;
  c1 = {ClampRealToInt(start.x + kControlInsets[0] * w), start.y};
  c2 = {ClampRealToInt(end.x - kControlInsets[0] * w), end.y};
  if (w == 0) return;
  double outer = -d * start.y;
  for (const TDcPoint& p : points) outer = std::max(outer, -d * p.y);
  const double rise = std::max(height, 0);
  // A point next to an end asks for a bulge without bound; a few spans is as far as a
  // curve of this size can use.
  const double limit = 4 * (std::abs(w) + 1) + rise / 0.375;
  const double tolerance = std::max(rise / 8, 1.0);
  const double us = -d * start.y, ue = -d * end.y;

  // For each placing of the controls' x, each point's parameter is fixed; the placing with the
  // lowest apex is kept (another than the even one only when it lowers the apex by more than
  // the tolerance).
  struct TPlacing {
    TDcPoint c1, c2;
    double f1 = 0, f2 = 0;
    std::vector<TFitPoint> inner;
    TFitHeights h{};
  };
  TPlacing best;
  bool have = false;
  for (const double in1 : kControlInsets)
    for (const double in2 : kControlInsets) {
      TPlacing placing;
      c1.x = ClampRealToInt(start.x + in1 * w);
      c2.x = ClampRealToInt(end.x - in2 * w);
      placing.c1 = c1;
      placing.c2 = c2;
      placing.f1 = (static_cast<double>(c1.x) - start.x) / w;
      placing.f2 = (static_cast<double>(c2.x) - start.x) / w;
      placing.inner.reserve(points.size());
      for (const TDcPoint& p : points) {
        const double x = p.x;
        if ((x - start.x) * w <= 0 || (x - end.x) * w >= 0) continue;
        const double t = ParameterAtX(p.x), u = 1 - t;
        placing.inner.push_back({t, u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t, -d * p.y});
      }
      placing.h = FitHeights(us, ue, placing.f1, placing.f2, placing.inner, rise, limit, tolerance);
      if (!have || placing.h.apex < best.h.apex - tolerance) best = std::move(placing), have = true;
    }
  c1 = best.c1;
  c2 = best.c2;
  const double f1 = best.f1, f2 = best.f2;
  const std::vector<TFitPoint>& inner = best.inner;
  TFitHeights h = best.h;
  // A high point near an end would take the middle far out: that end is raised towards the
  // outermost point until the apex stays within reach.
  const bool raiseStart = h.bindingT >= 0 && h.bindingT < 0.5;
  const double from = raiseStart ? us : ue;
  for (int i = 1; i <= kRaiseSteps && h.apex - outer > std::max(reach, 0) && outer > from; ++i) {
    const double raised = std::ceil(from + (outer - from) * i / kRaiseSteps);
    h = FitHeights(raiseStart ? raised : us, raiseStart ? ue : raised, f1, f2, inner, rise, limit,
                   tolerance);
  }
  // Outward heights rounded outwards keep the points cleared.
  auto y = [d](double u) { return ClampRealToInt(-d * std::ceil(u)); };
  start.y = y(h.start);
  c1.y = y(h.c1);
  c2.y = y(h.c2);
  end.y = y(h.end);
}

}  // namespace kvt
