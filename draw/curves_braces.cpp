// TMusicFonts: slurs, ties, braces and brackets: filled outlines of Bezier curves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "draw/coord_limits.h"
#include "draw/music_fonts.h"

namespace kvt {

// Fills the closed outline with the colour brush and strokes it with the current pen, then
// reselects the hollow brush so later shapes stay unfilled; fewer than four points draw nothing.
void TMusicFonts::DrawBezierFigure(std::span<const TDcPoint> points) {
  SelectColorBrush();
  drawDC->PolyBezier(points, true);
  SelectHollowBrush();
}

// Five sixteenths of a space, two thirds of that for small slurs, and at least one pixel: space 16
// gives 5, or 3 when small.
int TMusicFonts::SlurBelly(int space, bool small) {
  int c = 5 * space / 16;
  if (small) c = c * 2 / 3;
  return std::max(c, 1);
}

// A downward slur gets a positive offset, which with space 16 is 5 * 2 / 3 = 3. The colour pen is
// reselected afterwards.
void TMusicFonts::DrawSlurCurve(const TCubicCurve& curve, bool downward, bool small) {
  RequireDrawing();
  const TDrawnPartScope slur(drawDC, TDrawnPart::kSlur);
  // The inner edge's controls stand two thirds of the belly in: the middle half of it.
  SelectTempPen(SlurPenWidth(space));
  DrawCurveFigure(curve, SlurBelly(space, small) * (downward ? 1 : -1) * 2 / 3);
  SelectColorPen();
}

// The outline runs out along the curve, then back through the controls moved by `out` in y. Both
// edges share the ends, so the figure tapers to nothing there. The shift is summed in 64 bits and
// clamped into int range.
void TMusicFonts::DrawCurveFigure(const TCubicCurve& curve, int out) {
  auto in = [out](TDcPoint p) {
    return TDcPoint{p.x, static_cast<int>(std::clamp<int64_t>(int64_t(p.y) + out, INT32_MIN,
                                                              INT32_MAX))};
  };
  const TDcPoint figure[7] = {curve.start,  curve.c1,     curve.c2,   curve.end,
                              in(curve.c2), in(curve.c1), curve.start};
  DrawBezierFigure(figure);
}

// With space 12 the offset is 4 * 3 / 3 = 4, which moves the middle out by 3.
void TMusicFonts::DrawTieCurve(const TCubicCurve& curve, bool below) {
  RequireDrawing();
  const TDrawnPartScope tie(drawDC, TDrawnPart::kTie);
  // Controls moved out by t move the middle out by three quarters of t: DrawTie's thickness.
  DrawCurveFigure(curve, (below ? 1 : -1) * 4 * (space / 6 + 1) / 3);
}

void TMusicFonts::DrawSlurCurve(const TQuadCurve& curve, bool downward, bool small) {
  TDcPoint cubic[4];
  curve.ToCubicBezier(cubic);
  DrawSlurCurve(TCubicCurve(cubic[0], cubic[1], cubic[2], cubic[3]), downward, small);
}

// A tie up to ten noteheads long (head is widths[7], at least 1) arches 4/5 of a space, and a
// longer one a full space. lift shifts that within -arc/2 and 8 spaces, and the return edge lies
// space / 6 + 1 farther out. With space 10, x 0..100 and head 12: arc 8, g 8, back 10.
void TMusicFonts::DrawTie(int position, bool below, int xa, int xb, int lift) {
  RequireDrawing();
  xa = ClampCoord(xa);
  xb = ClampCoord(xb);
  position = ClampCoord(position);
  const int x0 = std::min(xa, xb), x1 = std::max(xa, xb);
  const TDrawnPartScope tie(drawDC, TDrawnPart::kTie);
  const int d = below ? 1 : -1;
  const int y = PositionToYInt(position) + d * space / 4;
  const int64_t length = int64_t(x1) - x0;
  const int head = std::max(widths[7], 1);
  const int arc = length / head <= 10 ? 4 * space / 5 : space;
  const int g = arc + std::clamp(lift, -arc / 2, 8 * space);
  const int back = g + space / 6 + 1;
  auto at = [&](int64_t num) { return static_cast<int>(x0 + length * num / 4); };
  const TDcPoint figure[13] = {{x0, y},
                               {x0, y + d * g / 2},
                               {at(1), y + d * g},
                               {at(2), y + d * g},
                               {at(3), y + d * g},
                               {x1, y + d * g / 2},
                               {x1, y},
                               {x1, y + d * back / 2},
                               {at(3), y + d * back},
                               {at(2), y + d * back},
                               {at(1), y + d * back},
                               {x0, y + d * back / 2},
                               {x0, y}};
  DrawBezierFigure(figure);
}

// Each half runs twice from the middle (left, mid) to (right, end), its two edges differing by d
// at one control each, so they meet at both ends. With w 10 (d 5) the first controls sit 10 or 15
// right of right and the second ones 15 or 10 left of left, which gives the S bend.
void TMusicFonts::DrawBrace(int x, int topY, int bottomY, bool heavier) {
  RequireDrawing();
  x = ClampCoord(x);
  topY = ClampCoord(topY);
  bottomY = ClampCoord(bottomY);
  const int w = widths[7];
  const int d = 2 * w / 5 + 1;
  const int right = x - d - (heavier ? w / 2 : 0);
  const int left = right + d - 2 * w;
  const int mid = static_cast<int>((int64_t(topY) + bottomY) / 2);
  SelectTempPen(space / 20 + 1);
  for (const int end : {topY, bottomY}) {
    const int a = end == topY ? -space : space;
    auto curve = [&](int b, int c, TDcPoint out[4]) {
      out[0] = {left, mid};
      out[1] = {2 * right + c - left, mid + a};
      out[2] = {2 * left + b - right, end - (end - mid) / 4};
      out[3] = {right, end};
    };
    TDcPoint first[4], second[4];
    curve(0, -d, first);
    curve(d, 0, second);
    const TDcPoint figure[7] = {first[0],  first[1],  first[2], first[3],
                                second[2], second[1], second[0]};
    DrawBezierFigure(figure);
  }
  SelectColorPen();
}

// A solid bar k wide runs a quarter space past both ends. Each beak goes from one pixel inside the
// bar out to a tip w to the right and a space beyond the end, then back to the bar's right edge.
// With w 9: k 4 and left x - 6.
void TMusicFonts::DrawBracket(int x, int topY, int bottomY) {
  RequireDrawing();
  x = ClampCoord(x);
  topY = ClampCoord(topY);
  bottomY = ClampCoord(bottomY);
  const int w = widths[7];
  const int k = std::max(4 * w / 9, 1);
  const int left = x - 2 * w / 3;
  SelectTempPen(space / 20 + 1);
  SelectColorBrush();
  drawDC->Rectangle(TDcRect{left, topY - space / 4, left + k, bottomY + space / 4});
  SelectHollowBrush();
  for (const int end : {topY, bottomY}) {
    const int out = end == topY ? -1 : 1;  // away from the bracket's inside
    const int startY = end - out;          // one pixel inwards
    const int tipY = end + out * space;
    const int innerY = end - out * space / 4;
    // Each curve's controls: the middle of its rectangle's top (outer) edge and of its right
    // edge.
    const TDcPoint figure[7] = {{left, startY},
                                {left + w / 2, tipY},
                                {left + w, (startY + tipY) / 2},
                                {left + w, tipY},
                                {left + w, (tipY + innerY) / 2},
                                {left + k + (w - k) / 2, tipY},
                                {left + k, innerY}};
    DrawBezierFigure(figure);
  }
  SelectColorPen();
}

}  // namespace kvt
