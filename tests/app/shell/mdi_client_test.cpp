// The MDI area's version text: its words, its colour on light and dark backgrounds, and its
// place at the bottom-right corner, also after a resize.

#include "app/shell/mdi_client.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

namespace kvt {
namespace {

TEST(MdiClientTest, VersionTextNamesTheProductVersion) {
  EXPECT_EQ(VersionText(), QStringLiteral("Version 2.75"));
}

struct TVersionColorCase {
  QColor workspace;
  bool alternative;  // the window text colour instead of the light one
};

class VersionColorTest : public ::testing::TestWithParam<TVersionColorCase> {};

TEST_P(VersionColorTest, AlternativeOnlyWhenEveryComponentIsAbove224) {
  QPalette palette;
  palette.setColor(QPalette::Light, QColor(250, 250, 250));
  palette.setColor(QPalette::WindowText, QColor(10, 10, 10));
  EXPECT_EQ(VersionTextColor(GetParam().workspace, palette),
            GetParam().alternative ? QColor(10, 10, 10) : QColor(250, 250, 250));
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionColorTest,
                         ::testing::Values(TVersionColorCase{QColor(255, 255, 255), true},
                                           TVersionColorCase{QColor(225, 225, 225), true},
                                           TVersionColorCase{QColor(224, 255, 255), false},
                                           TVersionColorCase{QColor(255, 230, 200), false},
                                           TVersionColorCase{QColor(128, 128, 128), false}));

// The ink's bounding box in the client's picture: pixels that differ from the background.
QRect InkOf(TKVTMDIClient& client, QRgb background) {
  const QImage image = client.grab().toImage();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(MdiClientTest, TextStandsTenPixelsInFromTheBottomRightCorner) {
  TKVTMDIClient client(nullptr);
  const QColor dark(60, 60, 60);
  client.setBackground(dark);
  client.resize(400, 300);
  const QRect ink = InkOf(client, dark.rgb());
  ASSERT_FALSE(ink.isEmpty());
  // Right-aligned 10 pixels in (the last glyph's side bearing may leave a pixel or two), the
  // base line 10 pixels up: nothing of "Version 2.75" hangs below it.
  EXPECT_LE(ink.right(), 400 - 10);
  EXPECT_GE(ink.right(), 400 - 14);
  EXPECT_LE(ink.bottom(), 300 - 10);
  EXPECT_GE(ink.bottom(), 300 - 12);
  EXPECT_GT(ink.left(), 200);
  EXPECT_GT(ink.top(), 250);

  // After a resize the text follows the corner.
  client.resize(500, 360);
  const QRect moved = InkOf(client, dark.rgb());
  EXPECT_EQ(moved.size(), ink.size());
  EXPECT_EQ(moved.bottomRight(), ink.bottomRight() + QPoint(100, 60));
}

}  // namespace
}  // namespace kvt
