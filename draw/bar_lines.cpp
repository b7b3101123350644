// TMusicFonts: bar lines with their repeat dots, the multi-bar rest bar and bar numbers.
#include <algorithm>
#include <cstdio>
#include <string>

#include "draw/coord_limits.h"
#include "draw/music_fonts.h"

namespace kvt {

// Widths and drawing of bar lines by kind: 0 thin, 1 double thin, 2 and 3 their dashed forms, 4
// and 5 thick with thin, 6 to 9 these with repeat dots, 10 transparent, 12 dots alone, 13 slanted
// strokes with a thin line. GetBarLineWidth and DrawBarLineBetween derive their offsets from the
// same values: the stem thickness, the gap e taken from widths[7], and the dot glyph's width
// widths[30]. DrawBarLine turns staff positions into device y and hands over with no gaps.
// Multi-bar rests and bar numbers draw on the same context with the same spacing units.
int TMusicFonts::GetBarLineWidth(int kind) {
  RequireSizing();
  const int t = stemThickness;
  const int w = widths[7];
  // e is both the gap between two lines and the step to the dots; with widths[7] = 20 it is 5, so
  // kind 1 with t = 4 is 2 * 4 + 5 = 13 wide.
  const int e = w / 5 + 1;
  const int r = widths[30];
  switch (kind) {
    case 0:
    case 2: return t;
    case 1:
    case 3: return 2 * t + e;
    case 4:
    case 5: return e + 2 * w / 3 + t;
    case 6:
    case 7: return r + 2 * (e + t);
    case 8:
    case 9: return r + 2 * w / 3 + 2 * e + t;
    // Kind 10 draws nothing but still takes one unit; kind 11 and any unknown kind take none.
    case 10: return 1;
    case 12: return r + e;
    case 13: return 2 * w;
    default: return 0;
  }
}

// The dots' width plus the gap e, which in kinds 7 and 9 is the distance from the dots' x to the
// first line.
int TMusicFonts::GetRepeatDotOffset() const { return widths[30] + widths[7] / 5 + 1; }

void TMusicFonts::RepeatDots(int x) { DrawGlyph(0, 30, x, PositionToYInt(0)); }

void TMusicFonts::DrawBarLine(int kind, int x, int topPosition, int bottomPosition) {
  RequireDrawing();
  topPosition = ClampCoord(topPosition);
  bottomPosition = ClampCoord(bottomPosition);
  // A one-line staff still gets a bar of a usual height.
  if (topPosition == -1 && bottomPosition == 1) {
    topPosition = -2;
    bottomPosition = 2;
  }
  DrawBarLineBetween(kind, x, PositionToYInt(topPosition), PositionToYInt(bottomPosition), {});
}

void TMusicFonts::DrawBarLineBetween(int kind, int x, int topY, int bottomY,
                                     std::span<const TBarLineGap> gaps) {
  RequireDrawing();
  x = ClampCoord(x);
  const int y0 = ClampCoord(topY);
  const int y1 = ClampCoord(bottomY);
  const int t = stemThickness;
  const int f = t * 7 / 5;
  const int w = widths[7];
  const int g = 2 * w / 3;
  const int e = w / 5 + 1;
  const int r = widths[30];
  // Each line is drawn in the stretches between the gaps, a line lw wide ending half its
  // width short of a gap, so that its ink stays out whatever its pen's caps.
  auto pieces = [&](int lw, auto&& draw) {
    if (gaps.empty()) {
      draw(y0, y1);
      return;
    }
    // The pieces run from the smaller y to the larger whatever order top and bottom came in, and
    // the gaps must come sorted from the top, since from only moves down.
    int from = std::min(y0, y1);
    const int to = std::max(y0, y1);
    const int half = lw / 2;
    for (const TBarLineGap& gap : gaps) {
      if (gap.bottom <= from || gap.top >= to) continue;
      // With y 0 to 100, one gap 40..50 and lw 6 (half 3), this draws 0..37, then from becomes 53
      // and the tail draws 53..100; a gap outside the line is skipped.
      if (gap.top - half > from) draw(from, gap.top - half);
      from = std::max(from, gap.bottom + half);
    }
    if (from < to) draw(from, to);
  };
  auto thin = [&](int at) { pieces(f, [&](int a, int b) { DrawThickVertical(f, at, a, b); }); };
  auto thick = [&](int at) { pieces(g, [&](int a, int b) { DrawThickVertical(g, at, a, b); }); };
  auto dashed = [&](int at) {
    pieces(f, [&](int a, int b) { DrawDashedThickVertical(f, at, a, b, space); });
  };
  switch (kind) {
    case 0: thin(x); break;
    case 1:
      thin(x);
      thin(x + t + e);
      break;
    case 2: dashed(x); break;
    case 3:
      dashed(x);
      dashed(x + t + e);
      break;
    case 4:
      thick(x);
      thin(x + g + e);
      break;
    case 5:
      thin(x);
      thick(x + t + e);
      break;
    case 6:
      thin(x);
      thin(x + t + e);
      RepeatDots(x + 2 * f + 2 * e);
      break;
    case 7:
      RepeatDots(x);
      thin(x + r + e);
      thin(x + r + e + t + e);
      break;
    case 8:
      thick(x);
      thin(x + g + e);
      RepeatDots(x + 2 * e + g + f);
      break;
    case 9:
      RepeatDots(x);
      thin(x + r + e);
      thick(x + r + e + t + e);
      break;
    case 12: RepeatDots(x + e); break;
    case 13:
      // Two parallel slanted strokes, from positions 1 and 2 at x down to -2 and -1 at x + 2g,
      // with the thin line at their middle.
      DrawLine(x, PositionToYInt(1), x + 2 * g, PositionToYInt(-2));
      DrawLine(x, PositionToYInt(2), x + 2 * g, PositionToYInt(-1));
      thin(x + g);
      break;
    default: break;  // 10 transparent, and kinds no bar has
  }
}

void TMusicFonts::DrawMultiBarRest(int left, int right, int level, std::u16string_view number,
                                   float textPosition, bool centred) {
  RequireDrawing();
  left = ClampCoord(left);
  right = ClampCoord(right);
  const int mid = PositionToYInt(level);
  SelectColorBrush();
  // The bar is half a space high, centred on the level; its end strokes reach two positions above
  // and below it.
  drawDC->Rectangle(TDcRect{left, mid - space / 4, right, mid + space / 4});
  SelectHollowBrush();
  const int f = stemThickness * 7 / 5;
  DrawThickVertical(f, left, PositionToYInt(level - 2), PositionToYInt(level + 2));
  DrawThickVertical(f, right - 1, PositionToYInt(level - 2), PositionToYInt(level + 2));
  if (number.empty()) return;
  drawDC->SetFont(GetFontSlot(0));
  const int width = drawDC->MeasureText(number).width;
  // The sum is taken in 64 bits so that two large clamped coordinates cannot overflow before
  // halving.
  const int centre = static_cast<int>((int64_t(left) + right) / 2);
  const int textLeft =
      centred ? centre - width / 2 : std::min(centre - width / 2, left + widths[7]);
  drawDC->SetTextAlign(kAlignLeft | kAlignBaseline);
  drawDC->TextOut(textLeft, PositionToY(textPosition + static_cast<float>(level)), number);
}

void TMusicFonts::DrawBarNumber(int x, float position, int kind, int64_t number) {
  RequireDrawing();
  x = ClampCoord(x);
  char text[32];
  // Kind 1 prints the bare number; the other kinds pad it with a space on each side, which also
  // widens the circle or box drawn around it.
  std::snprintf(text, sizeof text, kind == 1 ? "%lld" : " %lld ", static_cast<long long>(number));
  const std::u16string wide(text, text + std::char_traits<char>::length(text));
  const TTextMetrics m = GetTextSizeW(3, wide);
  DrawTextW(3, 0, x - m.width / 2, position, wide);
  if (kind != 2 && kind != 3) return;
  const int y = PositionToY(position);
  SelectTempPen(staffLineThickness);
  if (kind == 2) {
    // The circle's diameter is the padded text width.
    drawDC->Ellipse(TDcRect{x - m.width / 2, y - m.width / 2, x + m.width / 2, y + m.width / 2});
  } else {
    // The box is the text's height plus two thirds of a space high.
    const int half = space / 3 + m.height / 2;
    drawDC->Rectangle(TDcRect{x - m.width / 2, y - half, x + m.width / 2, y + half});
  }
  // Puts back the colour pen after the temporary one the outline used.
  SelectColorPen();
}

}  // namespace kvt
