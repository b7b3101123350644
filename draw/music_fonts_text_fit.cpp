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

int64_t TMusicFonts::TextRoom(int x, bool centred) const {
  int64_t room = textMaxWidth;
  if (textBox.IsEmpty() || x < textBox.left || x > textBox.right) return room;
  const int64_t right = int64_t{textBox.right} - x;
  const int64_t inside = centred ? 2 * std::min<int64_t>(int64_t{x} - textBox.left, right) : right;
  // At least a pixel: a text anchored on the box's edge still shows.
  return std::max<int64_t>(room > 0 ? std::min(room, inside) : inside, 1);
}

}  // namespace kvt
