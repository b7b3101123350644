// TMusicFonts: glyphs, lines and text on the drawing context.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "draw/coord_limits.h"
#include "draw/music_draw_settings.h"
#include "draw/music_font_profile.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

// Lines, dashes and ledger lines beyond this many are off any page: stop there.
constexpr int kMaxRepeats = 10000;

// Converts one-byte Windows-1252 text to UTF-16; a null pointer gives an empty string, which the
// callers treat as nothing to measure or draw.
std::u16string Ansi(const char* text) {
  return text ? MultiByteToUtf16(1252, std::string_view(text)) : std::u16string();
}

}  // namespace

// Reads the cached offset without recomputing it; a glyph outside 0..kMusicGlyphCount-1 gives 0,
// and any sizeIndex other than 1 reads the full-size row.
double TMusicFonts::GlyphBaselineOffset(int sizeIndex, int glyph) const {
  if (glyph < 0 || glyph >= kMusicGlyphCount) return 0;
  return baselineOffsets[sizeIndex == 1 ? 1 : 0][static_cast<size_t>(glyph)];
}

// Works out a glyph's drop to its baseline at full size (a/b = 1/1) or two-thirds size (a/b =
// 2/3), from an integer term chosen per glyph plus the glyph's own dy in scaled spaces.
double TMusicFonts::ComputeBaselineOffset(int sizeIndex, int glyph) const {
  const TMusicGlyph* g = MusicGlyphAt(glyph);
  if (g == nullptr) return 0;
  // s carries the factor a and d the divisor b, so each case is k * space * a / b with one
  // truncation at the end; e.g. space 12 at two thirds: s = 24, d = 3, and glyph 17 gets 3 * 24 /
  // 3 = 24.
  const int a = sizeIndex == 1 ? 2 : 1;
  const int b = sizeIndex == 1 ? 3 : 1;
  const int s = space * a;
  const int d = b;
  int offset = 0;
  switch (glyph) {
    case 15:
    case 16: offset = 2 * s / d; break;
    case 17: offset = 3 * s / d; break;
    case 18: offset = 4 * s / d; break;
    case 19:
    case 41:
    case 47:
    case 48:
    case 49: offset = -(s / (4 * d)); break;
    // E.g. space 24 at full size: 1 * (24 / 12 + 1) / 3 + 1 = 2.
    case 20: offset = a * (space / 12 + 1) / (3 * d) + 1; break;
    case 27:
    case 28:
    case 29: offset = 2 * s / (3 * d); break;
    case 30: offset = s / d; break;
    case 45: offset = -(s / (2 * d)); break;
    case 50: offset = 13 * s / (8 * d) + 1; break;
    case 81: offset = 3 * s / (4 * d); break;
    default:
      if (glyph >= 73 && glyph <= 80) offset = 2 * s / (3 * d);
      break;
  }
  // The switch term is integer, but dy is added as a double, so the offset can fall between
  // pixels.
  return offset + g->dy * (double(space) * a / b);
}

// Device y grows downward while the box's y grows upward, so each box edge is subtracted from the
// baseline. Top is floored and bottom ceiled so partly covered pixels count; e.g. space 12,
// baseline 0, neY 1, swY -0.5 gives top -12 and bottom 6.
void TMusicFonts::GetGlyphInkOffsets(int sizeIndex, int glyph, int& top, int& bottom) const {
  top = bottom = 0;
  const TMusicGlyph* g = MusicGlyphAt(glyph);
  if (g == nullptr || !g->visible()) return;
  const double scaledSpace = double(space) * (sizeIndex == 1 ? 2 : 1) / (sizeIndex == 1 ? 3 : 1);
  const double baseline = GlyphBaselineOffset(sizeIndex, glyph);
  top = static_cast<int>(std::floor(baseline - g->box.neY * scaledSpace));
  bottom = static_cast<int>(std::ceil(baseline - g->box.swY * scaledSpace));
}

// Returns the glyph's table width scaled by a/b with integer division, including for the anchor.
// The phase is checked before the glyph lookup, so an unknown glyph still raises outside a drawing
// phase before it returns 0.
int TMusicFonts::DrawGlyph(int sizeIndex, int glyph, int x, int y) {
  RequireDrawing();
  x = ClampCoord(x);
  y = ClampCoord(y);
  const TMusicGlyph* g = MusicGlyphAt(glyph);
  if (g == nullptr) return 0;
  const int a = sizeIndex == 1 ? 2 : 1;
  const int b = sizeIndex == 1 ? 3 : 1;
  const int width = widths[glyph] * a / b;
  // Moves only where this glyph is drawn, not the width it returns; e.g. width 20 draws it 6
  // pixels left of x.
  if (glyph == 43) x -= width / 4 + 1;
  const double scaledSpace = double(space) * a / b;
  double gx = x;
  // A SMuFL flag starts at the stem's left edge, the table's at its right.
  if (glyph >= 15 && glyph <= 18) gx -= double(stemThickness) * a / b;
  // Dynamics reach left of their origin; keep their ink right of x.
  if (g->box.swX < 0) gx -= g->box.swX * scaledSpace;
  const double gy = double(y) + GlyphBaselineOffset(sizeIndex, glyph);
  // This glyph is not taken from the music font: it is filled as a polygon from kAnchorOutline,
  // scaled by the space and rounded to whole pixels.
  if (glyph == kAnchorGlyph) {
    TDcPoint outline[kAnchorPointCount];
    for (int i = 0; i < kAnchorPointCount; ++i) {
      outline[i] = {static_cast<int>(std::lround(gx + kAnchorOutline[i].x * scaledSpace)),
                    static_cast<int>(std::lround(gy + kAnchorOutline[i].y * scaledSpace))};
    }
    FillPolygon(outline);
    return width;
  }
  // The em is scaled by the glyph's own scale; gx and gy stay fractional until the context draws
  // them.
  drawDC->DrawMusicGlyph(g->codePoint, gx, gy, GetMusicEm(sizeIndex) * g->scale);
  return width;
}

// Integer staff positions go through PositionToYInt; the two callers below take fractional
// positions.
int TMusicFonts::DrawGlyphAtStep(int sizeIndex, int glyph, int x, int position) {
  return DrawGlyph(sizeIndex, glyph, x, PositionToYInt(position));
}

int TMusicFonts::DrawGlyphAtPos(int sizeIndex, int glyph, int x, float position) {
  return DrawGlyph(sizeIndex, glyph, x, PositionToY(position));
}

int TMusicFonts::DrawFullGlyphAtPos(int glyph, int x, float position) {
  return DrawGlyph(0, glyph, x, PositionToY(position));
}

// The hollow brush is put back afterwards, so that later rectangles and figures are drawn as
// outlines unless they select the colour brush themselves.
void TMusicFonts::FillPolygon(std::span<const TDcPoint> points, TFillRule rule) {
  SelectColorBrush();
  drawDC->Polygon(points, rule);
  SelectHollowBrush();
}

// The colour pen is put back after the line, so the width chosen here does not carry over to later
// drawing.
void TMusicFonts::DrawPenLine(int width, int x0, int y0, int x1, int y1) {
  SelectTempPen(width);
  drawDC->MoveTo(x0, y0);
  drawDC->LineTo(x1, y1);
  SelectColorPen();
}

void TMusicFonts::DrawLine(int x0, int y0, int x1, int y1) {
  RequireDrawing();
  x0 = ClampCoord(x0);
  y0 = ClampCoord(y0);
  x1 = ClampCoord(x1);
  y1 = ClampCoord(y1);
  // Vertical lines take the stem thickness, horizontal lines the staff-line thickness, and slanted
  // lines the rounded-up mean; e.g. 3 and 2 give (3 + 2 + 1) / 2 = 3.
  const int width = x0 == x1   ? stemThickness
                    : y0 == y1 ? staffLineThickness
                               : (stemThickness + staffLineThickness + 1) / 2;
  DrawPenLine(width, x0, y0, x1, y1);
}

// Builds the thickness from one-pixel strokes in whatever pen is selected, offset across the line;
// thickness 3 gives offsets -1, 0, +1, and thickness 2 gives -1, 0. Slanted lines are offset
// vertically.
void TMusicFonts::DrawStrokedLine(int x0, int y0, int x1, int y1) {
  RequireDrawing();
  x0 = ClampCoord(x0);
  y0 = ClampCoord(y0);
  x1 = ClampCoord(x1);
  y1 = ClampCoord(y1);
  const bool vertical = x0 == x1;
  const int thickness = vertical   ? stemThickness
                        : y0 == y1 ? staffLineThickness
                                   : (stemThickness + staffLineThickness + 1) / 2;
  const int shift = thickness / 2;
  for (int i = 0; i < thickness; ++i) {
    if (vertical) {
      drawDC->MoveTo(x0 - shift + i, y0);
      drawDC->LineTo(x1 - shift + i, y1);
    } else {
      drawDC->MoveTo(x0, y0 - shift + i);
      drawDC->LineTo(x1, y1 - shift + i);
    }
  }
}

// Unlike the other line operations, it neither clamps nor selects a pen, so it draws with the pen
// currently on the context.
void TMusicFonts::DrawHairline(int x0, int y0, int x1, int y1) {
  RequireDrawing();
  drawDC->MoveTo(x0, y0);
  drawDC->LineTo(x1, y1);
}

// A one-pixel dotted line at the position; an arrowhead is added at x1 only when the line is
// longer than one space, and it points toward larger x.
void TMusicFonts::DrawDottedArrow(int arrowColor, float position, int x0, int x1) {
  RequireDrawing();
  x0 = ClampCoord(x0);
  x1 = ClampCoord(x1);
  const int y = PositionToY(position);
  drawDC->SetPen(TDcPen{TPenStyle::kDot, 1, colors->GetColor(arrowColor)});
  drawDC->MoveTo(x0, y);
  drawDC->LineTo(x1, y);
  // The difference is taken in 64 bits so it cannot overflow int.
  if (int64_t(x1) - x0 > space) {
    // space / 6 is an integer division taken first; e.g. space 24 gives 4 / 1.414, which rounds to
    // a leg of 3.
    const int leg = static_cast<int>(std::lround(space / 6 / std::sqrt(2.0)));
    drawDC->SetPen(TDcPen{TPenStyle::kSolid, 1, colors->GetColor(arrowColor)});
    drawDC->MoveTo(x1, y);
    drawDC->LineTo(x1 - leg, y - leg);
    drawDC->MoveTo(x1, y);
    drawDC->LineTo(x1 - leg, y + leg);
  }
  SelectColorPen();
}

// The width is kept within 1..4 * kMaxSpace. With a nonzero bar-line draw type it draws a hairline
// plus a filled rectangle from x to x + width; otherwise it uses a flat-capped pen centred at x +
// width / 2, so the ink also covers x..x + width and stops at y0 and y1.
void TMusicFonts::DrawThickVertical(int width, int x, int y0, int y1) {
  RequireDrawing();
  width = std::max(width, 1);
  width = std::min(width, kMaxSpace * 4);
  x = ClampCoord(x);
  y0 = ClampCoord(y0);
  y1 = ClampCoord(y1);
  if (GetBarLineDrawType() != 0) {
    drawDC->MoveTo(x, y0);
    drawDC->LineTo(x, y1);
    SelectColorBrush();
    drawDC->Rectangle(TDcRect{x, std::min(y0, y1), x + width, std::max(y0, y1)});
    SelectHollowBrush();
    return;
  }
  SelectTempPen(width, TPenStyle::kSolid, TPenCap::kFlat, TPenJoin::kMiter);
  drawDC->MoveTo(x + width / 2, y0);
  drawDC->LineTo(x + width / 2, y1);
  SelectColorPen();
}

void TMusicFonts::DrawDashedThickVertical(int width, int x, int y0, int y1, int period) {
  RequireDrawing();
  // A period of 0 never advanced: draw the finest dashes instead.
  period = std::clamp(period, 1, kCoordLimit);
  width = std::max(width, 1);
  width = std::min(width, kMaxSpace * 4);
  x = ClampCoord(x);
  y0 = ClampCoord(y0);
  y1 = ClampCoord(y1);
  const int top = std::min(y0, y1), bottom = std::max(y0, y1);
  // Each dash covers about three quarters of the period, centred on c; e.g. period 16 gives half
  // 6, a dash from c - 6 to c + 6, and a 4-pixel gap. Dashes are clipped to top..bottom.
  const int half = period * 3 / 4 / 2;
  const bool rectangles = GetBarLineDrawType() != 0;
  if (!rectangles) SelectTempPen(width, TPenStyle::kSolid, TPenCap::kFlat, TPenJoin::kMiter);
  int dashes = 0;
  // c is 64-bit so the step past bottom cannot overflow, and the count is capped at kMaxRepeats.
  for (int64_t c = top; c <= bottom && dashes < kMaxRepeats; c += period, ++dashes) {
    const int from = static_cast<int>(std::max<int64_t>(c - half, top));
    const int to = static_cast<int>(std::min<int64_t>(c + half, bottom));
    if (rectangles) {
      DrawThickVertical(width, x, from, to);
    } else {
      drawDC->MoveTo(x + width / 2, from);
      drawDC->LineTo(x + width / 2, to);
    }
  }
  if (!rectangles) SelectColorPen();
}

// The stroke is 7/5 of the stem thickness, e.g. 5 gives 7. The phase is checked by
// DrawThickVertical.
void TMusicFonts::DrawBarStroke(int x, int y0, int y1) {
  x = ClampCoord(x);
  DrawThickVertical(stemThickness * 7 / 5, x, y0, y1);
}

void TMusicFonts::DrawStaffLines(int x0, int x1, int lineCount, bool edges) {
  RequireDrawing();
  x0 = ClampCoord(x0);
  x1 = ClampCoord(x1);
  lineCount = std::clamp(lineCount, 0, 64);
  const int w = stemThickness;  // a single bar line's width
  // The lines sit on every second position around position 0: 5 lines give -4..4, 4 lines give
  // -2..4, and 0 lines draw none.
  const int first = -((lineCount - 1) / 2);
  for (int i = 0; i < lineCount; ++i) {
    const int y = PositionToYInt(2 * (first + i));
    DrawLine(x0, y, x1 - (w / 2 + 1), y);
  }
  // The edge lines always span positions -4 to 4, whatever lineCount is.
  if (edges) {
    DrawLine(x0, PositionToYInt(-4), x0, PositionToYInt(4));
    DrawLine(x1, PositionToYInt(-4), x1, PositionToYInt(4));
  }
}

void TMusicFonts::DrawLedgerLines(int x, int fromPosition, int toPosition, int length) {
  RequireDrawing();
  x = ClampCoord(x);
  length = ClampCoord(length);
  fromPosition = ClampCoord(fromPosition);
  toPosition = ClampCoord(toPosition);
  // An odd start is moved one position away from zero. toPosition is not adjusted, so e.g. from 5
  // to 10 draws at 6, 8 and 10, and from 5 to 4 draws at 6 and 4. At least one line is always
  // drawn.
  if (fromPosition % 2 != 0) fromPosition += fromPosition > 0 ? 1 : -1;
  const int step = toPosition >= fromPosition ? 2 : -2;
  const int64_t count =
      std::min<int64_t>(std::llabs(int64_t(toPosition) - fromPosition) / 2 + 1, kMaxRepeats);
  for (int64_t i = 0; i < count; ++i) {
    const int y = PositionToYInt(static_cast<int>(fromPosition + i * step));
    DrawLine(x, y, x + length, y);
  }
}

// Null or empty text returns 0 before any phase check.
int TMusicFonts::GetTextWidth(int slot, const char* text) {
  if (text == nullptr || *text == 0) return 0;
  return GetTextSizeW(slot, Ansi(text)).width;
}

TTextMetrics TMusicFonts::GetTextSizeW(int slot, std::u16string_view text) {
  // Measurer is called before the empty check, so empty text is held to the same phase requirement
  // as any other text.
  Measurer();
  if (text.empty()) return {};
  TTextMetrics m;
  FitText(GetFontSlot(slot), text, textMaxWidth, m);
  return m;
}

int TMusicFonts::GetTextWidthW(int slot, std::u16string_view text) {
  return GetTextSizeW(slot, text).width;
}

// Unlike GetTextWidth, the phase is checked before the empty-text test.
void TMusicFonts::DrawText(int slot, int alignKind, int x, float position, const char* text) {
  RequireDrawing();
  if (text == nullptr || *text == 0) return;
  DrawTextW(slot, alignKind, x, position, Ansi(text));
}

// Empty text keeps the slot's font and zero metrics.
TMusicFonts::TFittedText TMusicFonts::FitTextW(int slot, std::u16string_view text) {
  Measurer();
  TFittedText fitted{GetFontSlot(slot), {}};
  if (!text.empty()) fitted.font = FitText(fitted.font, text, textMaxWidth, fitted.metrics);
  return fitted;
}

void TMusicFonts::DrawTextW(int slot, int alignKind, int x, float position,
                            std::u16string_view text) {
  RequireDrawing();
  if (text.empty()) return;
  // Measured only when a limit or the alignment needs it.
  if (textMaxWidth > 0 || textMaxHeight > 0 || alignKind == 0) {
    DrawFittedTextW(alignKind, x, position, text, FitTextW(slot, text));
    return;
  }
  DrawFittedTextW(alignKind, x, position, text, {GetFontSlot(slot), {}});
}

void TMusicFonts::DrawFittedTextW(int alignKind, int x, float position, std::u16string_view text,
                                  const TFittedText& fitted) {
  RequireDrawing();
  if (text.empty()) return;
  int y = PositionToY(position);
  int align = kAlignLeft | kAlignTop;
  const TTextMetrics& m = fitted.metrics;
  const TDcFont& font = fitted.font;
  // 0 centres the text vertically on the position (e.g. height 20 moves y up by 10, top aligned);
  // 1 aligns the baseline, 2 the bottom and 3 the top; any other value centres horizontally on x.
  switch (alignKind) {
    case 0: y -= m.height / 2; break;
    case 1: align = kAlignBaseline; break;
    case 2: align = kAlignBottom; break;
    case 3: break;
    default: align = kAlignCenter | kAlignTop; break;
  }
  drawDC->SetTextAlign(align);
  drawDC->SetFont(font);
  drawDC->TextOut(x, y, text);
}

}  // namespace kvt
