/*
 * Tests the drawing helpers by painting into small images and reading the pixels back. The helpers
 * cover text cut to a width with a three-dot suffix, 3D borders and edge lines that shrink their
 * rectangle, a mask for one colour, the corner entry of an indexed image's colour table, palette
 * entries and window flags. Each painting test ends its painter before it reads pixels. The border
 * test uses system colours whose red channels run from 1 to 7, so a pixel's red value names the
 * colour that drew it.
 */
#include "tools/draw_routines.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "tests/tools/distinct_system_colors.h"

namespace kvt {
namespace {

// A text of three or more characters that is too wide gives up its end to the ellipsis, down to
// the ellipsis alone; a shorter text is kept even at width 1.
TEST(DrawRoutinesTest, EllipsisKeepsWhatFitsAndNeverTheLastThree) {
  const QFontMetrics metrics(QFont("Liberation Sans", 10));
  const struct {
    QString text;
    int width;
    QString expected;
  } cases[] = {
      {"abc", 1, "..."},      {"ab", 1, "ab"},  // fewer than 3 characters
      {"fits", 1000, "fits"}, {"abcdefghij", 1, "..."}, {"abcdefghij", 10000, "abcdefghij"},
  };
  for (const auto& c : cases) {
    QString text = c.text;
    FitTextWithEllipsis(metrics, text, c.width);
    EXPECT_EQ(text, c.expected) << c.text.toStdString();
  }
  QString ten = "abcdefghij";
  // One pixel less than the full width forces a cut: the kept part is a leading piece of at most
  // seven characters, then the ellipsis.
  FitTextWithEllipsis(metrics, ten, metrics.horizontalAdvance(ten) - 1);
  EXPECT_TRUE(ten.endsWith("..."));
  EXPECT_LE(ten.size() - 3, 7);
  EXPECT_TRUE(QString("abcdefghij").startsWith(ten.chopped(3)));
}

TEST(DrawRoutinesTest, EllipsisNeverSplitsACharacter) {
  const QFontMetrics metrics(QFont("Liberation Sans", 10));
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
  QString text = clef + clef + clef + clef + clef + clef;
  for (int width = 1; width < metrics.horizontalAdvance(text); width += 3) {
    QString cut = text;
    FitTextWithEllipsis(metrics, cut, width);
    // An even unit count before the suffix shows that no repeated character was cut in half;
    // stepping by 3 tries many cut points.
    EXPECT_EQ(cut.chopped(3).size() % 2, 0) << width;
  }
}

TEST(DrawRoutinesTest, BorderWithBothRingsShrinksTwoPixelsPerSide) {
  QImage image(12, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QRect r(0, 0, 12, 10);
  DrawBorder3D(painter, r, kRaisedOuter | kRaisedInner, 15 | kBorderAdjust,
               test::DistinctSystemColors());
  // With both rings and kBorderAdjust the rectangle loses one pixel per ring on every side, so 12
  // by 10 at (0, 0) becomes 8 by 6 at (2, 2); without kBorderAdjust it is unchanged.
  EXPECT_EQ(r, QRect(2, 2, 8, 6));
  QRect kept(0, 0, 12, 10);
  DrawBorder3D(painter, kept, kRaisedOuter, 15, test::DistinctSystemColors());
  EXPECT_EQ(kept, QRect(0, 0, 12, 10));
  painter.end();
  EXPECT_EQ(qRed(image.pixel(0, 5)), 1);    // outer left: face
  EXPECT_EQ(qRed(image.pixel(11, 5)), 5);   // outer right: frame
  EXPECT_EQ(qRed(image.pixel(5, 5)), 255);  // no fill
}

TEST(DrawRoutinesTest, EdgeLinesRunTheWholeLengthAndShrinkPerSide) {
  QImage image(6, 6, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QRect r(0, 0, 6, 6);
  DrawEdgeLines(painter, r, kEdgeLeft | kEdgeBottom, Qt::red, Qt::blue);
  painter.end();
  // Each drawn edge takes one pixel off its side, so left and bottom turn 6 by 6 at (0, 0) into 5
  // by 5 at (1, 0).
  EXPECT_EQ(r, QRect(1, 0, 5, 5));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(0, 5), qRgb(0, 0, 255));  // the bottom is drawn after the left
}

TEST(DrawRoutinesTest, MaskIsWhiteWhereTheColourIs) {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  image.setPixel(1, 1, qRgb(255, 0, 255));
  const QImage mask = CreateMaskBitmap(image, QColor(255, 0, 255));
  EXPECT_EQ(mask.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(mask.pixel(0, 0), qRgb(0, 0, 0));
  // A mask for a colour that no pixel has is black everywhere.
  const QImage none = CreateMaskBitmap(image, Qt::red);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(none.pixel(x, y), qRgb(0, 0, 0));
}

TEST(DrawRoutinesTest, CornerColourIsTheBottomLeftPixelsTableEntry) {
  QImage image(2, 2, QImage::Format_Indexed8);
  image.setColorTable({qRgb(1, 2, 3), qRgb(9, 9, 9)});
  image.fill(1);
  image.setPixel(0, 1, 0);
  // The bottom-left pixel (0, 1) uses table entry 0, so that entry is the corner colour. Setting
  // it recolours the pixels of index 0 and leaves index 1 alone; a null image gives an invalid
  // colour.
  EXPECT_EQ(GetDibCornerColor(image), QColor(1, 2, 3));
  const QImage changed = SetDibCornerColor(image, QColor(200, 100, 50));
  EXPECT_EQ(changed.pixel(0, 1), qRgb(200, 100, 50));
  EXPECT_EQ(changed.pixel(1, 1), qRgb(9, 9, 9));
  EXPECT_FALSE(GetDibCornerColor(QImage()).isValid());
}

TEST(DrawRoutinesTest, PaletteEntriesAreLeftAloneWithoutPaletteDisplays) {
  std::array<TPaletteEntry, 256> entries;
  entries[7].red = 77;
  EXPECT_FALSE(GetIdentityPaletteEntries(entries));
  EXPECT_EQ(entries[7].red, 77);
}

TEST(DrawRoutinesTest, WindowStyleChangesOnlyWhenItDiffers) {
  QWidget window;
  // The return value tells whether the flags changed: adding the hint a second time reports false,
  // and removing it reports true.
  EXPECT_TRUE(ModifyWindowStyle(window, {}, Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(ModifyWindowStyle(window, {}, Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(ModifyWindowStyle(window, Qt::WindowStaysOnTopHint, {}));
}

}  // namespace
}  // namespace kvt
