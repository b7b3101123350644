#include "draw/ink_bounds.h"

#include <gtest/gtest.h>

#include <optional>

#include "draw/recording_context.h"

namespace kvt {
namespace {

// An arch from (0, 0) to (100, 0) whose controls stand 100 below: the curve reaches 75.
TDcPath Arch() {
  TDcPath path;
  path.MoveTo({0, 0});
  path.CubicTo({0, 100}, {100, 100}, {100, 0});
  return path;
}

TEST(InkBoundsTest, ACurveInksOnlyWhereItRunsNotWhereItsControlsStand) {
  EXPECT_EQ(PathInk(Arch(), TPathPaint::kStroke, 2), (TDcRect{-1, -1, 101, 76}));
  EXPECT_EQ(PathInk(Arch(), TPathPaint::kFill, 2), (TDcRect{0, 0, 100, 75}));
  EXPECT_TRUE(PathInk(TDcPath{}, TPathPaint::kStroke, 2).IsEmpty());
}

TEST(InkBoundsTest, AGlyphInksItsOutlineBoxNotItsAdvance) {
  // A filled head, 1.18 x 1 spaces at 10 a space, its origin on its middle.
  EXPECT_EQ(GlyphInk(0xE0A4, {100, 100}, 40), (TDcRect{100, 95, 112, 105}));
}

// Text whose letters ink the middle half of its line box.
class TInkedTextMeasure final : public TTextMeasure {
public:
  TTextMetrics Measure(const TDcFont& font, std::u16string_view text) override {
    return fixed.Measure(font, text);
  }
  std::optional<TDcRect> Ink(const TDcFont&, std::u16string_view) override {
    return TDcRect{2, -6, 18, 0};
  }

private:
  TFixedTextMeasure fixed;
};

TEST(InkBoundsTest, TheRecordingKeepsEachOperationsInk) {
  TInkedTextMeasure measure;
  TRecordingContext dc(96, 96, &measure);
  dc.SetFont({"Serif", 10});
  dc.SetTextAlign(kAlignBaseline);
  dc.TextOut(100, 50, u"abcd");
  dc.DrawMusicGlyph(0xE0A4, 100, 100, 40);
  dc.SetPen({TPenStyle::kSolid, 2});
  dc.MoveTo(0, 0);
  dc.BezierTo({0, 100}, {100, 100}, {100, 0});
  ASSERT_EQ(dc.Ops().size(), 3u);
  EXPECT_EQ(dc.Ops()[0].bounds, (TDcRect{100, 42, 120, 52}));
  EXPECT_EQ(dc.Ops()[0].ink, (TDcRect{102, 44, 118, 50}));
  EXPECT_EQ(dc.Ops()[1].ink, (TDcRect{100, 95, 112, 105}));
  EXPECT_EQ(dc.Ops()[2].bounds.bottom, 101);  // the controls
  EXPECT_EQ(dc.Ops()[2].ink, (TDcRect{-1, -1, 101, 76}));
  // Turned text keeps its box: the measure gives the ink of upright letters.
  dc.SetFont({"Serif", 10, 400, false, 900});
  dc.TextOut(100, 50, u"abcd");
  EXPECT_EQ(dc.Ops().back().ink, dc.Ops().back().bounds);
}

}  // namespace
}  // namespace kvt
