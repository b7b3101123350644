/*
 * Checks that the recording context turns each drawing call into a recorded operation with bounds,
 * paint, pen, colour and source, and that Extents covers them all. Paths are held until EndPath,
 * text is placed from its alignment and the current point, and the transform maps coordinates
 * before they are recorded.
 */
#include "draw/recording_context.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kvt {
namespace {

TEST(RecordingContextTest, ExtentsCoverWhatWasDrawn) {
  TRecordingContext dc;
  EXPECT_TRUE(dc.Extents().IsEmpty());
  dc.SetPen(TDcPen{TPenStyle::kSolid, 4});
  dc.MoveTo(10, 10);
  dc.LineTo(50, 10);
  // Half the 4-pixel pen, 2, widens the line on every side: 10-2 = 8 to 50+2 = 52 across, and 8 to
  // 12 down.
  EXPECT_EQ(dc.Extents(), (TDcRect{8, 8, 52, 12}));
  dc.SetTextColor(0x0000FF);
  dc.DrawMusicGlyph(0xE0A4, 100, 100, 40);  // a filled head, 1.18 x 1 spaces at 10 a space
  // Size 40 gives 10 a space, so the head is 11.8 wide, recorded as 12, and 10 high, centred on y
  // 100.
  EXPECT_EQ(dc.Ops().back().bounds, (TDcRect{100, 95, 112, 105}));
  EXPECT_EQ(dc.Ops().back().color, 0x0000FFu);
}

TEST(RecordingContextTest, EachOperationKeepsWhatTheDrawingCodeSaidItDrew) {
  TRecordingContext dc;
  {
    const TDrawnSourceScope bar(&dc, {2, 17, TDrawnPart::kBarLine});
    dc.MoveTo(10, 0);
    dc.LineTo(10, 40);
  }
  dc.DrawMusicGlyph(0xE0A4, 100, 100, 40);
  ASSERT_EQ(dc.Ops().size(), 2u);
  EXPECT_EQ(dc.Ops()[0].source, (TDrawnSource{2, 17, TDrawnPart::kBarLine}));
  // The scope put the previous source back: nothing said.
  EXPECT_EQ(dc.Ops()[1].source, TDrawnSource{});
}

TEST(RecordingContextTest, AStrokedPathAtTheEdgeOfTheIntRangeKeepsItsBoundsInOrder) {
  // A curve from outside data can reach the int range's ends; widening its bounds by the pen
  // must not wrap around.
  TRecordingContext dc;
  // The bounds are expected to stop at the int32 limits instead of wrapping past them when widened
  // by the pen.
  const TDcPoint points[] = {{INT32_MIN, 0}, {0, 0}, {10, 0}, {INT32_MAX, 5}};
  dc.PolyBezier(points, false);
  ASSERT_EQ(dc.Ops().size(), 1u);
  const TDcRect bounds = dc.Ops()[0].bounds;
  EXPECT_LE(bounds.left, bounds.right);
  EXPECT_EQ(bounds.left, INT32_MIN);
  EXPECT_EQ(bounds.right, INT32_MAX);
}

TEST(RecordingContextTest, PathsPaintOnlyWhenEnded) {
  TRecordingContext dc;
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(10, 0);
  dc.Ellipse(TDcRect{0, 0, 10, 10});
  EXPECT_TRUE(dc.Ops().empty());
  dc.EndPath(TPathPaint::kFill);  // hollow brush: nothing to fill
  EXPECT_TRUE(dc.Ops().empty());
  dc.BeginPath();
  dc.LineTo(10, 0);
  dc.EndPath(TPathPaint::kStroke);
  ASSERT_EQ(dc.Ops().size(), 1u);
  EXPECT_EQ(dc.Ops()[0].path.Elements().size(), 2u);  // from the current point
}

TEST(RecordingContextTest, HollowAndNullShapesPaintNothing) {
  TRecordingContext dc;
  // With a null pen and the default hollow brush neither shape would show, so neither records an
  // operation.
  dc.SetPen(TDcPen{TPenStyle::kNull});
  dc.Rectangle(TDcRect{0, 0, 5, 5});
  dc.LineTo(5, 5);
  EXPECT_TRUE(dc.Ops().empty());
  dc.SetBrush(TDcBrush{false, 0xFF});
  dc.Rectangle(TDcRect{0, 0, 5, 5});
  ASSERT_EQ(dc.Ops().size(), 1u);
  EXPECT_EQ(dc.Ops()[0].paint, TPathPaint::kFill);
}

TEST(RecordingContextTest, TextAlignmentAndCurrentPoint) {
  TRecordingContext dc;
  dc.SetFont(TDcFont{"Face", 20});
  struct Case {
    int align;
    double x, y;
    TDcPoint after;
  } cases[] = {
      {kAlignLeft | kAlignTop, 100, 116, {100, 100}},
      {kAlignRight | kAlignBaseline, 60, 100, {100, 100}},
      {kAlignCenter | kAlignBottom, 80, 96, {100, 100}},
      {kAlignUpdateCp | kAlignBaseline, 100, 100, {140, 100}},
      {kAlignUpdateCp | kAlignRight | kAlignBaseline, 60, 100, {60, 100}},
  };
  // With ascent 16 and descent 4, top alignment puts the baseline 16 below y (116) and bottom puts
  // it 4 above (96); right puts the left end 40 back (60) and centre 20 back (80). With
  // kAlignUpdateCp the text starts at the current point and moves it on by the width, to 140, or
  // with right alignment ends there and moves it back to 60.
  for (const Case& c : cases) {
    dc.Clear();
    dc.MoveTo(100, 100);
    dc.SetTextAlign(c.align);
    dc.TextOut(100, 100, u"abcd");  // 40 wide, ascent 16, descent 4
    ASSERT_EQ(dc.Ops().size(), 1u);
    EXPECT_DOUBLE_EQ(dc.Ops()[0].origin.x, c.x) << c.align;
    EXPECT_DOUBLE_EQ(dc.Ops()[0].origin.y, c.y) << c.align;
    EXPECT_EQ(dc.CurrentPoint(), c.after) << c.align;
  }
}

TEST(RecordingContextTest, TransformAndClip) {
  TRecordingContext dc;
  // Origin (10, 20) and scale 2: the line's end at x 110 maps to (110-10)*2 = 200.
  dc.SetTransform(TDcTransform{10, 20, 2, 2});
  // The clip is given in the drawing's coordinates, so x 10..15 becomes device 0..10 and the
  // 200-long line is cut at 10.
  dc.SetClip(TDcRect{10, 20, 15, 25});
  dc.MoveTo(10, 20);
  dc.LineTo(110, 20);
  ASSERT_EQ(dc.Ops().size(), 1u);
  EXPECT_DOUBLE_EQ(dc.Ops()[0].path.Elements().back().p[0].x, 200);
  EXPECT_EQ(dc.Extents().right, 10);           // clipped
  dc.SetTransform(TDcTransform{0, 0, 0, -1});  // refused scales become 1
  EXPECT_DOUBLE_EQ(dc.Transform().scaleX, 1);
}

TEST(RecordingContextTest, PieIsASectorFromItsCentre) {
  TRecordingContext dc;
  dc.SetBrush(TDcBrush{false, 0});
  // A start of 160 degrees with a sweep of 40 passes 180, so the arc reaches the left edge at -10,
  // while the sector's corner at the centre sets the right bound near 0.
  dc.Pie(TDcRect{-10, -10, 10, 10}, 160, 40);
  ASSERT_EQ(dc.Ops().size(), 1u);
  const TDcRect b = dc.Ops()[0].bounds;
  EXPECT_LE(b.left, -10);
  EXPECT_GE(b.right, 0);
  EXPECT_LE(b.right, 1);
}

}  // namespace
}  // namespace kvt
