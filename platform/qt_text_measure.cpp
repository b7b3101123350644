/*
 * Measures text with Qt font metrics, rounding to whole pixels, and makes the screen's recording
 * contexts measure that way.
 */
#include "platform/qt_text_measure.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

#include "platform/qpainter_context.h"

namespace kvt {

TTextMetrics TQtTextMeasure::Measure(const TDcFont& font, std::u16string_view text) {
  const QFontMetricsF metrics(ToQFont(font));
  TTextMetrics m;
  m.width = static_cast<int>(std::lround(metrics.horizontalAdvance(
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())))));
  m.ascent = static_cast<int>(std::lround(metrics.ascent()));
  m.descent = static_cast<int>(std::lround(metrics.descent()));
  // Height sums the rounded parts: ascent 11.6 and descent 3.4 give 12 + 3 = 15.
  m.height = m.ascent + m.descent;
  return m;
}

std::optional<TDcRect> TQtTextMeasure::Ink(const TDcFont& font, std::u16string_view text) {
  const QFontMetricsF metrics(ToQFont(font));
  // The letters' own outlines, from the start of the baseline.
  const QRectF ink = metrics.tightBoundingRect(
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  // Text with no ink, such as spaces only, has no box.
  if (ink.isEmpty()) return std::nullopt;
  // Rounded outward so the integer box covers all the ink: left 0.4 becomes 0 and right 7.2
  // becomes 8.
  return TDcRect{static_cast<int>(std::floor(ink.left())), static_cast<int>(std::floor(ink.top())),
                 static_cast<int>(std::ceil(ink.right())),
                 static_cast<int>(std::ceil(ink.bottom()))};
}

std::unique_ptr<TDeviceContext> TQtScreenContextFactory::CreateScreenContext() {
  return std::make_unique<TRecordingContext>(96, 96, &measure);
}

}  // namespace kvt
