#include "platform/qt_font_catalog.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QString>

#include "platform/music_font_loader.h"

namespace kvt {
namespace {

class QtFontCatalogTest : public testing::Test {
protected:
  TQtFontCatalog catalog;
};

TEST_F(QtFontCatalogTest, InstalledFaceIsFoundWithoutCase) {
  // fonts-liberation2 is part of the setup.
  EXPECT_TRUE(TFontSpec::IsFaceInstalled("Liberation Serif", 0, catalog));
  EXPECT_TRUE(TFontSpec::IsFaceInstalled("liberation serif", 0, catalog));
}

TEST_F(QtFontCatalogTest, UnknownOrEmptyFaceIsNotInstalled) {
  EXPECT_FALSE(TFontSpec::IsFaceInstalled("No Such Face Anywhere", 0, catalog));
  EXPECT_FALSE(TFontSpec::IsFaceInstalled("", 0, catalog));
}

// What was measured with the installed fonts is measured again once they change: a font added
// to the application counts as a change, and so does its removal.
TEST_F(QtFontCatalogTest, AddedOrRemovedFontCountsAsChange) {
  const std::string file = MusicFontFile();
  ASSERT_FALSE(file.empty()) << "the music font file is missing";
  const uint64_t before = catalog.GetChangeCount();
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
  ASSERT_GE(id, 0);
  const uint64_t added = catalog.GetChangeCount();
  EXPECT_GT(added, before);
  QFontDatabase::removeApplicationFont(id);
  EXPECT_GT(catalog.GetChangeCount(), added);
}

TEST(NullFontCatalogTest, HeadlessAnswerIsNo) {
  EXPECT_FALSE(TFontSpec::IsFaceInstalled("Liberation Serif", 0, NullFontCatalog()));
  EXPECT_EQ(NullFontCatalog().GetChangeCount(), 0u);
}

}  // namespace
}  // namespace kvt
