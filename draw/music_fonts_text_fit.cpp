// Texts kept on the page: the largest size of a text's font that fits the room it has.
#include <algorithm>
#include <cmath>

#include "draw/music_fonts.h"

namespace kvt {

namespace {

// Sizes do not scale a text's measures exactly: the fit steps down a little further at most
// this many times.
constexpr int kFitSteps = 4;
constexpr double kFitStep = 0.95;

}  // namespace

TDcFont TMusicFonts::FitText(const TDcFont& font, std::u16string_view text, int64_t width,
                             TTextMetrics& m) {
  sizeDC->SetFont(font);
  m = sizeDC->MeasureText(text);
  auto fits = [&] {
    return (width <= 0 || m.width <= width) && (textMaxHeight <= 0 || m.height <= textMaxHeight);
  };
  if (font.music || fits()) return font;
  double scale = 1;
  if (width > 0 && m.width > width) scale = static_cast<double>(width) / m.width;
  if (textMaxHeight > 0 && m.height > textMaxHeight)
    scale = std::min(scale, static_cast<double>(textMaxHeight) / m.height);
  TDcFont fitted = font;
  fitted.pixelSize = std::max(1.0, std::floor(font.pixelSize * scale));
  sizeDC->SetFont(fitted);
  m = sizeDC->MeasureText(text);
  for (int i = 0; i < kFitSteps && !fits() && fitted.pixelSize > 1; ++i) {
    fitted.pixelSize = std::max(1.0, std::floor(fitted.pixelSize * kFitStep));
    sizeDC->SetFont(fitted);
    m = sizeDC->MeasureText(text);
  }
  return fitted;
}

}  // namespace kvt
