// The ink recorder keeps each text's box as its own font measures it, even where one measure
// serves the several a text is drawn with (fitted, aligned, painted): a text painted in another
// font than the one it was last measured in, or another text in the same font, gets its own box.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "draw/layout/ink_recorder.h"
#include "draw/recording_context.h"

namespace kvt {
namespace {

// Letters as wide as a tenth of the font's pixel size each; counts what it was asked.
class TCountingMeasure final : public TTextMeasure {
public:
  TTextMetrics Measure(const TDcFont& font, std::u16string_view text) override {
    ++asked;
    const int letter = static_cast<int>(font.pixelSize / 10);
    return {letter * static_cast<int>(text.size()), 2 * letter, 2 * letter - letter / 2,
            letter / 2};
  }
  int asked = 0;
};

TDcFont TextFont(double pixelSize) {
  TDcFont font;
  font.face = "Serif";
  font.pixelSize = pixelSize;
  return font;
}

int PaintedWidth(const TInkRecorder& recorder) {
  EXPECT_EQ(recorder.Pieces().size(), 1u);
  if (recorder.Pieces().empty()) return -1;
  const TDcRect& box = recorder.Pieces().back().box;
  return box.right - box.left;
}

TEST(InkRecorderTest, AlignedTextIsMeasuredOnce) {
  TCountingMeasure measure;
  TInkRecorder recorder(600, 600, &measure);
  recorder.SetFont(TextFont(100));
  recorder.SetTextAlign(kAlignCenter);
  EXPECT_EQ(recorder.MeasureText(u"la").width, 20);
  recorder.TextOut(100, 100, u"la");
  EXPECT_EQ(measure.asked, 1);
  EXPECT_EQ(PaintedWidth(recorder), 20);
}

// A drawing scaled to the page paints its texts in a font of another size than the one they
// were measured in to be aligned: the box is the painted font's.
TEST(InkRecorderTest, ScaledTextKeepsThePaintedFontsBox) {
  TCountingMeasure measure;
  TInkRecorder recorder(600, 600, &measure);
  recorder.SetTransform({0, 0, 2, 2});
  recorder.SetFont(TextFont(100));
  recorder.TextOut(10, 10, u"word");
  EXPECT_EQ(PaintedWidth(recorder), 80);
}

TEST(InkRecorderTest, EachTextGetsItsOwnBox) {
  struct TCase {
    const char* name;
    double measuredSize;
    std::u16string measured;
    double paintedSize;
    std::u16string painted;
    int width;
  };
  const TCase cases[] = {
      {"same text, same font", 100, u"la", 100, u"la", 20},
      {"other text, same font", 100, u"la", 100, u"lalala", 60},
      {"same text, larger font", 100, u"la", 300, u"la", 60},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TCountingMeasure measure;
    TInkRecorder recorder(600, 600, &measure);
    recorder.SetFont(TextFont(c.measuredSize));
    recorder.MeasureText(c.measured);
    recorder.SetFont(TextFont(c.paintedSize));
    recorder.TextOut(0, 0, c.painted);
    EXPECT_EQ(PaintedWidth(recorder), c.width);
  }
}

}  // namespace
}  // namespace kvt
