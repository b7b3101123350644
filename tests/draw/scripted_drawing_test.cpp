/*
 * Drives the fixture's scripted drawing object and inspects what reaches the recording context:
 * how pen specs are realised, how paths collect and paint on EndPath, how Bezier point lists
 * become cubic curves, and where text and music-face text land. Coordinates come in pixels across
 * and staff positions down; the expectations here show 5 pixels a position after Draw(10). Each
 * Draw starts with no recorded operations and allows drawing, while after Build nothing is
 * recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "draw/music_font_profile.h"
#include "tests/draw/draw_fixture.h"

namespace kvt {
namespace {

using test::TDrawFixture;

class ScriptedDrawingTest : public TDrawFixture {
protected:
  TDrawPenSpec Pen(int style, int width, TColorRef color) {
    TDrawPenSpec pen;
    pen.SetStyle(style);
    pen.SetWidth(width);
    pen.SetColor(color);
    return pen;
  }
};

TEST_F(ScriptedDrawingTest, PenRealisation) {
  struct Case {
    int style, width;
    bool geometric;
    TPenStyle drawn;
    int drawnWidth;
  } cases[] = {
      {0, 3, true, TPenStyle::kSolid, 3},
      {0, 2, false, TPenStyle::kSolid, 2},
      {2, 1, true, TPenStyle::kDot, 1},
      {7, 0, true, TPenStyle::kDashDot, 1},  // style keeps 2 bits, width at least 1
      {0, 1 << 30, true, TPenStyle::kSolid, TDrawPenSpec::kMaxWidth},
  };
  // Style 7 keeps its low two bits, 3, which draws dash-dot; width 0 draws 1, and 2^30 draws
  // kMaxWidth. Widths 2 and 3 with the same style differ in IsGeometric, so that column is checked
  // case by case.
  for (const Case& c : cases) {
    Draw(10);
    const TDrawPenSpec pen = Pen(c.style, c.width, 0x0000FF);
    EXPECT_EQ(pen.IsGeometric(), c.geometric);
    fonts->ApplyPen(pen);
    fonts->MoveTo(0, 0);
    fonts->LineTo(50, 0);
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_EQ(Paths()[0]->pen.style, c.drawn);
    EXPECT_EQ(Paths()[0]->pen.width, c.drawnWidth);
    EXPECT_EQ(Paths()[0]->pen.color, 0x0000FFu);
  }
}

TEST_F(ScriptedDrawingTest, PenColourFromTheTable) {
  Draw(10);
  TDrawPenSpec pen;
  fonts->SetPenColorIndex(pen, 9);
  EXPECT_EQ(pen.Color(), colors.GetColor(9));
  fonts->SetColorIndex(12);
  // Index 0 does not read entry 0: it takes the colour index set last, 12.
  fonts->SetPenColorIndex(pen, 0);
  EXPECT_EQ(pen.Color(), colors.GetColor(12));
}

TEST_F(ScriptedDrawingTest, PathsKeepOneFigureAndOnePen) {
  Draw(10);
  fonts->ApplyPen(Pen(0, 4, 0x00FF00));
  fonts->BeginPath();
  fonts->MoveTo(0, 0);
  fonts->LineTo(10, 0);
  fonts->BeginPath();  // ignored: one path
  fonts->ApplyPen(Pen(0, 9, 0xFF0000));
  fonts->LineTo(10, 4);
  fonts->CloseFigure();
  EXPECT_TRUE(dc.Ops().empty());
  fonts->EndPath(true, true);
  ASSERT_EQ(Paths().size(), 1u);
  const TRecordedOp& op = *Paths()[0];
  EXPECT_EQ(op.paint, TPathPaint::kStrokeAndFill);
  EXPECT_EQ(op.path.Elements().size(), 4u);  // move, line, line, close
  // Realised when the path ends, with the pen set meanwhile.
  EXPECT_EQ(op.pen.width, 9);
  // The fill uses the pen's colour, red, and the context's brush is hollow again once the path has
  // painted.
  EXPECT_EQ(op.brush.color, 0xFF0000u);
  EXPECT_TRUE(dc.Brush().hollow);
  fonts->EndPath(false, false);  // no path: nothing
  EXPECT_EQ(Paths().size(), 1u);
  fonts->BeginPath();
  fonts->LineTo(5, 5);
  // AbortPath drops the open path, so the next EndPath finds nothing to paint.
  fonts->AbortPath();
  fonts->EndPath(false, false);
  EXPECT_EQ(Paths().size(), 1u);
}

TEST_F(ScriptedDrawingTest, FillWithoutStroke) {
  Draw(10);
  fonts->BeginPath();
  fonts->MoveTo(0, 0);
  fonts->LineTo(10, 2);
  fonts->LineTo(0, 4);
  fonts->EndPath(false, true);
  ASSERT_EQ(Paths().size(), 1u);
  EXPECT_EQ(Paths()[0]->paint, TPathPaint::kFill);
}

TEST_F(ScriptedDrawingTest, BezierPointCounts) {
  struct Case {
    std::vector<double> xy;
    bool drawn;
    TDcPointF c1, c2, end;
  } cases[] = {
      {{30, 2}, false, {}, {}, {}},
      {{30, -4, 60, 0}, true, {20, -13}, {40, -13}, {60, 0}},  // quadratic from (0, 0)
      {{1, 1, 2, 2, 30, -4, 40, -4, 60, 0}, true, {30, -20}, {40, -20}, {60, 0}},
  };
  // One point draws nothing. Two points are a quadratic from the current point: position -4 is y
  // -20, and raising the control (30, -20) to a cubic puts both controls two thirds of the way
  // there, 2*(-20)/3 ending as the whole number -13. With five points the last curve takes the
  // final three pairs as its two controls and its end.
  for (const Case& c : cases) {
    Draw(10);
    fonts->MoveTo(0, 0);
    fonts->Bezier(c.xy);
    ASSERT_EQ(Paths().size(), c.drawn ? 1u : 0u) << c.xy.size() / 2;
    if (!c.drawn) continue;
    const TDcPath::TElement& curve = Paths()[0]->path.Elements().back();
    ASSERT_EQ(curve.kind, TDcPath::TKind::kCubic);
    EXPECT_DOUBLE_EQ(curve.p[0].x, c.c1.x);
    EXPECT_DOUBLE_EQ(curve.p[0].y, c.c1.y);
    EXPECT_DOUBLE_EQ(curve.p[1].x, c.c2.x);
    EXPECT_DOUBLE_EQ(curve.p[2].y, c.end.y);
    int x = 0;
    float position = 0;
    // The current point comes back as pixels across and a position down; it is the curve's end,
    // (60, 0).
    fonts->GetCurrentPoint(x, position);
    EXPECT_EQ(x, 60);
    EXPECT_FLOAT_EQ(position, 0);
  }
}

TEST_F(ScriptedDrawingTest, CentredTextAtOrientation900MovesSideways) {
  Draw(10);
  TLogFont font{};
  std::snprintf(font.faceName, sizeof font.faceName, "%s", "Liberation Sans");
  font.height = -20;
  font.orientation = 900;
  fonts->SetUserFont(font);
  fonts->MoveTo(100, 0);
  fonts->DrawTextWide(u"abc", 0x1000, 1);
  ASSERT_EQ(Texts().size(), 1u);
  // Half the 20-pixel height to the left; top alignment then reaches 16 (the ascent) along
  // the text's downward direction, which points right at 90 degrees.
  EXPECT_NEAR(Texts()[0]->origin.x, 100 - 10 + 16, 1e-9);
  EXPECT_NEAR(Texts()[0]->origin.y, 0, 1e-9);
  int x = 0;
  float position = 0;
  fonts->GetCurrentPoint(x, position);
  // The point advanced along the rotated baseline (upwards) by the width, 30.
  EXPECT_EQ(x, 100);
  // The 30 pixels upwards are -30 / 5 = position -6.
  EXPECT_FLOAT_EQ(position, -6);
}

TEST_F(ScriptedDrawingTest, PointAfterText) {
  Draw(10);
  TLogFont font{};
  std::snprintf(font.faceName, sizeof font.faceName, "%s", "Liberation Serif");
  font.height = -20;
  fonts->SetUserFont(font);
  fonts->MoveTo(10, 2);
  // Each character is 10 pixels wide here: three characters, the replacement included, move the
  // point 30 across while the position stays 2.
  fonts->DrawTextUtf8("ab\xff", 0, 2);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, u"ab\uFFFD");  // invalid UTF-8 becomes U+FFFD
  EXPECT_TRUE(dc.BackgroundTransparent());   // restored after the opaque text
  int x = 0;
  float position = 0;
  fonts->GetCurrentPoint(x, position);
  EXPECT_EQ(x, 10 + 30);
  EXPECT_FLOAT_EQ(position, 2);
  int width = 0;
  float height = 0, descent = 0;
  // Width comes back in pixels, height and descent in positions: the 20-pixel height is 4 and the
  // 4-pixel descent is 0.8.
  fonts->CalcTextSize("ab", width, height, descent);
  EXPECT_EQ(width, 20);
  EXPECT_FLOAT_EQ(height, 4);
  EXPECT_FLOAT_EQ(descent, 0.8f);
}

TEST_F(ScriptedDrawingTest, MusicFaceTextDrawsGlyphs) {
  Draw(10);
  // Slot 0 at size 100 selects the music face; both characters below map to the same filled head
  // U+E0A4, and no text operation is recorded.
  fonts->SetUserFontFromSlot(0, 100);
  EXPECT_STREQ(fonts->GetUserFont().faceName, "KVT2STDA");
  fonts->MoveTo(0, 0);
  fonts->DrawTextWide(u"k\uF06B", 24, 1);
  ASSERT_EQ(Glyphs().size(), 2u);
  EXPECT_EQ(Glyphs()[0]->codePoint, U'\uE0A4');
  EXPECT_EQ(Glyphs()[1]->codePoint, U'\uE0A4');
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ScriptedDrawingTest, NonFiniteNumbersAreRefusedAndHugeOnesClamped) {
  Draw(10);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  fonts->MoveTo(0, 0);
  fonts->LineTo(nan, 0);
  fonts->LineTo(0, inf);
  fonts->Ellipse(inf, 1);
  fonts->MoveBy(nan, 0);
  const double curve[6] = {1, 1, nan, 2, 3, 3};
  fonts->Curve(curve);
  // A NaN or infinite coordinate refuses the whole call, so none of these five records anything.
  EXPECT_TRUE(dc.Ops().empty());
  fonts->LineTo(1e300, -1e300);
  fonts->Ellipse(1e300, 1e300);
  fonts->RoundRect(1e300, 1, 1e300);
  fonts->RectangleFromHere(-1e300, 1e300);
  // Each of the four finite calls records a path, with its 1e300 coordinates held in a range that
  // keeps the extents within 4,000,000 across.
  EXPECT_EQ(Paths().size(), 4u);
  EXPECT_LE(dc.Extents().right, 4'000'000);
}

TEST_F(ScriptedDrawingTest, NothingOutsideADrawingPhase) {
  Build(10);
  fonts->BeginPath();
  fonts->MoveTo(0, 0);
  fonts->LineTo(1, 1);
  fonts->DrawTextWide(u"x", 0, 1);
  // Outside a drawing phase BeginPath leaves no path open, and the line and the text record
  // nothing.
  EXPECT_FALSE(fonts->IsPathOpen());
  EXPECT_TRUE(dc.Ops().empty());
}

TEST_F(ScriptedDrawingTest, HintLineIsDottedAndLeavesNoPen) {
  Draw(10);
  fonts->MoveTo(0, 0);
  fonts->HintLine(6, 40, 0);
  ASSERT_EQ(Paths().size(), 1u);
  EXPECT_EQ(Paths()[0]->pen.style, TPenStyle::kDot);
  // The hint line draws with its own dotted pen and leaves the context's pen null afterwards.
  EXPECT_EQ(dc.Pen().style, TPenStyle::kNull);
}

}  // namespace
}  // namespace kvt
