#pragma once
// TCubicCurve: a cubic Bezier curve (start, two controls, end) in device pixels, the shape of
// slurs. Layout fits it over the points a slur must clear; drawing strokes it as it is.
// Direction arguments: +1 for a curve above its points (device y grows downwards, so "above"
// means smaller y), -1 below.
//
// The fit puts the controls a quarter of the span in from each end, so the curve rises
// steeply near its ends and runs flat over the middle: a long slur clears a high note near an
// end without arching far above the rest.
//
// Every operation works in double, ends after a fixed number of steps and clamps its results
// into the 32-bit fields: no input overflows or divides by zero.

#include <cstdint>
#include <span>

#include "draw/device_context.h"

namespace kvt {

class TCubicCurve {
public:
  TCubicCurve() = default;
  TCubicCurve(TDcPoint start, TDcPoint c1, TDcPoint c2, TDcPoint end)
      : start(start), c1(c1), c2(c2), end(end) {}

  bool ContainsX(int x) const;  // ends included
  // The point at parameter t, each coordinate truncated.
  TDcPoint PointAt(double t) const;
  // The parameter at which the curve has that x, for a curve whose x runs one way from start
  // to end (as fitted); 0 left of the range, 1 right of it.
  double ParameterAtX(int x) const;
  // The y at x; left of the start the start y, right of the end the end y.
  int YAtX(int x) const;
  // The curve's outermost point in the direction.
  TDcPoint Apex(int direction) const;
  // The curve moved by dy, or by dx and dy (clamped).
  TCubicCurve ShiftedY(int64_t dy) const { return Shifted(0, dy); }
  TCubicCurve Shifted(int64_t dx, int64_t dy) const;

  // Fits the curve over the points (start = first, end = last): its middle rises `height`
  // above the chord in the direction and it clears every inner point. Where that takes the
  // apex more than `reach` beyond the outermost point, the end beside the point that asks for
  // the most bulge is raised towards the outermost point, in steps, until it does not (or is
  // level with it). Nothing for no points.
  void FitOver(std::span<const TDcPoint> points, int height, int direction, int reach);

  TDcPoint start, c1, c2, end;

  bool operator==(const TCubicCurve&) const = default;
};

}  // namespace kvt
