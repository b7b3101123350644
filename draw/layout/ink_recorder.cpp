/*
 * Records ink instead of painting: each paint call becomes boxes appended to pieces, tagged with
 * the DrawnSource current at that call. Paths stream through ForEachPathPiece straight into the
 * list, text becomes one box from its measured ascent, descent and width (or its opaque box's
 * bounds), and glyphs use GlyphInk. MeasureTextFace caches the last font and text, and PaintText
 * reuses that cache only on an exact match, so a measure-then-paint sequence measures once.
 */
#include "draw/layout/ink_recorder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "draw/ink_bounds.h"
#include "draw/layout/ink_pieces.h"
#include "draw/recording_context.h"

namespace kvt {

// Both DPIs are clamped to at least 1, and the owned fixed measure always exists so a null measure
// has something to fall back on.
TInkRecorder::TInkRecorder(int dpiX, int dpiY, TTextMeasure* measure)
    : dpiX(std::max(1, dpiX)),
      dpiY(std::max(1, dpiY)),
      fixed(std::make_unique<TFixedTextMeasure>()),
      measure(measure ? measure : fixed.get()) {}

TInkRecorder::~TInkRecorder() = default;

void TInkRecorder::Keep(const TDcRect& box) {
  if (!box.IsEmpty()) pieces.push_back({DrawnSource(), box});
}

void TInkRecorder::PaintPath(const TDcPath& path, TPathPaint paint, TFillRule) {
  // The source is read once, so every box of one path carries the same tag.
  const TDrawnSource source = DrawnSource();
  ForEachPathPiece(path, paint, DevicePenWidth(), [this, &source](const TDcRect& box) {
    if (!box.IsEmpty()) pieces.push_back({source, box});
  });
}

void TInkRecorder::PaintText(TDcPointF origin, const TDcFont& font, std::u16string_view text,
                             const TDcPath* opaqueBox) {
  if (opaqueBox) {
    Keep(opaqueBox->Bounds());
    return;
  }
  const TTextMetrics m = measured && text == measuredText && font == measuredFont
                            ? measuredMetrics
                            : measure->Measure(font, text);
  // Example: origin (10.5, 20), ascent 8, descent 3, width 30 gives the box 10, 12, 41, 23,
  // rounded outwards.
  Keep({static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y - m.ascent)),
        static_cast<int>(std::ceil(origin.x + m.width)),
        static_cast<int>(std::ceil(origin.y + m.descent))});
}

void TInkRecorder::PaintGlyph(char32_t codePoint, TDcPointF origin, double em) {
  Keep(GlyphInk(codePoint, origin, em));
}

TTextMetrics TInkRecorder::MeasureTextFace(const TDcFont& font, std::u16string_view text) {
  // A text is measured to be fitted, then aligned, then painted: one measure serves them all.
  if (measured && text == measuredText && font == measuredFont) return measuredMetrics;
  measuredMetrics = measure->Measure(font, text);
  measuredFont = font;
  measuredText.assign(text);
  measured = true;
  return measuredMetrics;
}

}  // namespace kvt
