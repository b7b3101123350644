/*
 * Records the drawing a device context receives instead of painting it. PaintPath, PaintText and
 * PaintGlyph each fill a TRecordedOp with its kind, inputs and bounds and hand it to Add. Add
 * stamps the drawn source, widens the running extents by the bounds cut to the current clip, and
 * stores the op only while operations are kept. Text is measured through the injected measure, or
 * the built-in fixed one when none was given. MeasureTextFace uses that same measure, so layout
 * and recording agree.
 */
#include "draw/recording_context.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "draw/coord_limits.h"
#include "draw/ink_bounds.h"

namespace kvt {
namespace {

// Clamping to ±1e9 before the cast keeps any huge coordinate within int; 5e12 becomes 1000000000.
int Floor(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9))); }
int Ceil(double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e9, 1e9))); }

}  // namespace

// With pixelSize 20 and three UTF-16 units: width llround(10 × 3) = 30, height 20, ascent
// llround(16) = 16, descent 4. A negative size measures as all zeros.
TTextMetrics TFixedTextMeasure::Measure(const TDcFont& font, std::u16string_view text) {
  const double em = std::clamp(font.pixelSize, 0.0, 1e6);
  TTextMetrics m;
  m.width = ClampCoord(std::llround(std::min(em / 2 * static_cast<double>(text.size()), 1e12)));
  m.height = ClampCoord(std::llround(em));
  m.ascent = ClampCoord(std::llround(em * 4 / 5));
  m.descent = m.height - m.ascent;
  return m;
}

// No ink by default, so PaintText keeps the line box as the text's ink.
std::optional<TDcRect> TTextMeasure::Ink(const TDcFont&, std::u16string_view) {
  return std::nullopt;
}

// A DPI of 0 or less becomes 1.
TRecordingContext::TRecordingContext(int dpiX, int dpiY, TTextMeasure* measure)
    : dpiX(std::max(1, dpiX)), dpiY(std::max(1, dpiY)), measure(measure ? measure : &fixed) {}

// Clip and the keep-ops setting survive a Clear.
void TRecordingContext::Clear() {
  ops.clear();
  extents = TDcRect{};
}

// Only the extents see the clip; op.bounds itself stays unclipped. Path ink is worked out only
// when the op is stored, so measuring in extents-only mode skips it.
void TRecordingContext::Add(TRecordedOp&& op) {
  op.source = DrawnSource();
  TDcRect b = op.bounds;
  if (clip) {
    b = {std::max(b.left, clip->left), std::max(b.top, clip->top), std::min(b.right, clip->right),
         std::min(b.bottom, clip->bottom)};
  }
  extents.Unite(b);
  if (!keepOps) return;
  if (op.kind == TRecordedOp::TKind::kPath) op.ink = PathInk(op.path, op.paint, op.penWidth);
  ops.push_back(std::move(op));
}

void TRecordingContext::PaintPath(const TDcPath& path, TPathPaint paint, TFillRule rule) {
  TRecordedOp op;
  op.kind = TRecordedOp::TKind::kPath;
  op.path = path;
  op.paint = paint;
  op.rule = rule;
  op.pen = Pen();
  op.penWidth = DevicePenWidth();
  op.brush = Brush();
  op.bounds = path.Bounds();
  // Stroked paths grow by half the pen width rounded up, at least 1: pen 3 gives 2 on each side,
  // pen 0 gives 1.
  if (paint != TPathPaint::kFill && !op.bounds.IsEmpty()) {
    // A path at the edge of the int range (from outside data) must not overflow its bounds.
    const int64_t half = static_cast<int64_t>(std::ceil(std::max(op.penWidth, 1.0) / 2));
    const auto widen = [](int64_t v) {
      return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    op.bounds = {widen(op.bounds.left - half), widen(op.bounds.top - half),
                 widen(op.bounds.right + half), widen(op.bounds.bottom + half)};
  }
  Add(std::move(op));
}

void TRecordingContext::PaintText(TDcPointF origin, const TDcFont& font, std::u16string_view text,
                                  const TDcPath* opaqueBox) {
  TRecordedOp op;
  op.kind = TRecordedOp::TKind::kText;
  op.origin = origin;
  op.font = font;
  op.text = std::u16string(text);
  op.color = TextColor();
  const TTextMetrics m = measure->Measure(font, text);
  if (opaqueBox) {
    op.bounds = opaqueBox->Bounds();
  } else {
    // The box runs from the baseline origin: origin (10.5, 100) with width 30, ascent 16 and
    // descent 4 gives {10, 84, 41, 104}.
    op.bounds = {Floor(origin.x), Floor(origin.y - m.ascent), Ceil(origin.x + m.width),
                 Ceil(origin.y + m.descent)};
  }
  op.ink = op.bounds;
  // Turned text keeps its box: its letters' ink is measured upright.
  if (font.orientation == 0 && keepOps) {
    if (const std::optional<TDcRect> ink = measure->Ink(font, text); ink && !ink->IsEmpty())
      op.ink = {Floor(origin.x + ink->left), Floor(origin.y + ink->top),
                Ceil(origin.x + ink->right), Ceil(origin.y + ink->bottom)};
  }
  Add(std::move(op));
}

void TRecordingContext::PaintGlyph(char32_t codePoint, TDcPointF origin, double em) {
  TRecordedOp op;
  op.kind = TRecordedOp::TKind::kGlyph;
  op.origin = origin;
  op.codePoint = codePoint;
  op.em = em;
  op.color = TextColor();
  op.bounds = GlyphInk(codePoint, origin, em);
  op.ink = op.bounds;
  Add(std::move(op));
}

TTextMetrics TRecordingContext::MeasureTextFace(const TDcFont& font, std::u16string_view text) {
  return measure->Measure(font, text);
}

}  // namespace kvt
