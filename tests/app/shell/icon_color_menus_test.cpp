// Icon menus and the colour menu: the built-in glyphs (music glyphs from the music font, the
// project's SVGs), the user's pictures that replace them, the items mirroring the commands,
// choosing from both menus, and the checked item highlighted as a menu opens, so that the keys
// go on from it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/editor/insertion_state.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/checked_item_popup.h"
#include "app/shell/color_menu.h"
#include "app/shell/icon_menu.h"
#include "app/shell/main_frame.h"
#include "app/shell/menu_glyphs.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/tarlowmede_app.h"
#include "draw/music_font_profile.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/music_font_loader.h"
#include "tests/utils/temp_folder.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

// The number of pixels that are not transparent.
int InkCount(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return ink;
}

class MenuGlyphTest : public ::testing::TestWithParam<int> {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMusicFont()); }
};

// Each music command's glyph is a character of the music font itself (no other face stands
// in), and draws.
TEST_P(MenuGlyphTest, MusicCommandsDrawTheirGlyph) {
  const int command = GetParam();
  const char32_t codePoint = MusicGlyphOfCommand(command);
  ASSERT_NE(codePoint, 0u) << command;
  QFont font(QString::fromLatin1(kMusicFontFamily));
  EXPECT_TRUE(QFontMetrics(font).inFontUcs4(codePoint)) << command;
  const TMenuGlyphs glyphs("", BuiltInGlyphFolder());
  const QPixmap glyph = glyphs.Glyph(command, Qt::black);
  ASSERT_FALSE(glyph.isNull());
  EXPECT_EQ(glyph.size(), QSize(kMenuGlyphSize, kMenuGlyphSize));
  EXPECT_GT(InkCount(glyph), 8) << command;
}

INSTANTIATE_TEST_SUITE_P(Accidentals, MenuGlyphTest, ::testing::Range(96, 101));
INSTANTIATE_TEST_SUITE_P(Durations, MenuGlyphTest, ::testing::Range(101, 108));
INSTANTIATE_TEST_SUITE_P(HeadsBeforeBlank, MenuGlyphTest, ::testing::Range(241, 244));
INSTANTIATE_TEST_SUITE_P(HeadsAfterBlank, MenuGlyphTest, ::testing::Range(245, 255));
INSTANTIATE_TEST_SUITE_P(ToolbarMusic, MenuGlyphTest,
                         ::testing::Values(84, 85, 86, 119, 120, 128, 129, 145, 146, 148, 149,
                                           161, 225, 230, 231));

TEST(MenuGlyphsTest, TheRestAreTheProjectsPicturesOrNone) {
  const TMenuGlyphs glyphs("", BuiltInGlyphFolder());
  for (const int command : {111, 112, 113, 115})
    EXPECT_GT(InkCount(glyphs.Glyph(command, Qt::black)), 8) << command;
  EXPECT_EQ(MusicGlyphOfCommand(244), 0u);  // the blank head shows nothing
  for (const int command : {13, 244, 300}) EXPECT_TRUE(glyphs.Glyph(command, Qt::black).isNull());
}

// A picture of the user's replaces the built-in glyph; one that does not load leaves it.
TEST(MenuGlyphsTest, UserPicturesReplaceTheBuiltInGlyphs) {
  TTempFolder config;
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(config / "061.png")));  // 97 Sharp
  TTempFolder::WriteFile(config / "06f.svg",                          // 111 Stem Up
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                         "<rect width=\"4\" height=\"4\" fill=\"#00ff00\"/></svg>");
  TTempFolder::WriteFile(config / "062.png", "not a picture");  // 98 Flat
  const TMenuGlyphs glyphs(config.Path(), BuiltInGlyphFolder());

  const QImage sharp = glyphs.Glyph(97, Qt::black).toImage();
  EXPECT_EQ(QColor(sharp.pixel(kMenuGlyphSize / 2, kMenuGlyphSize / 2)), QColor(Qt::red));
  const QImage stem = glyphs.Glyph(111, Qt::black).toImage();
  EXPECT_EQ(QColor(stem.pixel(kMenuGlyphSize / 2, kMenuGlyphSize / 2)), QColor(0, 255, 0));
  const QImage flat = glyphs.Glyph(98, Qt::black).toImage();
  EXPECT_EQ(flat, glyphs.BuiltInGlyph(98, Qt::black).toImage());
  EXPECT_TRUE(glyphs.UserGlyph(98).isNull());
}

// Runs `steps` on the menu once it pops up.
void WhenMenuShown(std::function<void(QMenu&)> steps) {
  QTimer::singleShot(0, [steps] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    steps(*menu);
  });
}

TEST(IconMenuTest, ItemsMirrorTheCommandsAndAnswerTheChosenOne) {
  TCommandTable table;
  table.Register(96, [](int32_t) {});
  table.Register(
      97, [](int32_t) {}, [](TCommandEnabler& e) { e.SetCheck(kChecked); });
  table.Register(
      98, [](int32_t) {}, [](TCommandEnabler& e) { e.Enable(false); });
  table.Action(96)->setText(QStringLiteral("&Natural\t7"));
  table.Action(97)->setText(QStringLiteral("&Sharp\t9"));
  table.Action(98)->setText(QStringLiteral("&Flat\t8"));
  const TMenuGlyphs glyphs("", BuiltInGlyphFolder());
  TKVTIconMenu menu({96, 0, 97, 98}, table, glyphs, nullptr);
  ASSERT_EQ(menu.actions().size(), 4);
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  QAction* sharp = menu.Item(97);
  ASSERT_NE(sharp, nullptr);
  EXPECT_EQ(sharp->text(), QStringLiteral("&Sharp\t9"));
  EXPECT_TRUE(sharp->isChecked());
  EXPECT_FALSE(menu.Item(96)->isChecked());
  EXPECT_FALSE(menu.Item(98)->isEnabled());
  for (const int id : {96, 97, 98}) EXPECT_FALSE(menu.Item(id)->icon().isNull()) << id;

  WhenMenuShown([](QMenu& shown) {
    shown.setActiveAction(shown.actions()[2]);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  EXPECT_EQ(menu.Track(QPoint(20, 20)), 97);
  WhenMenuShown([](QMenu& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
  EXPECT_EQ(menu.Track(QPoint(20, 20)), 0);
}

// The item highlighted as the menu opens: where the Down presses up to the checked item land,
// separators and disabled items taking none.
TEST(IconMenuTest, OpensOnTheItemTheKeysReachUpToTheCheckedOne) {
  struct Case {
    const char* name;
    int checked;  // 0: none
    std::vector<int> disabled;
    int highlighted;  // 0: none
  } cases[] = {
      {"checked after a separator", 98, {}, 98},
      {"checked first", 96, {}, 96},
      {"checked but disabled", 98, {98}, 97},
      {"checked, disabled, nothing enabled before", 97, {96, 97}, 0},
      {"none checked", 0, {}, 0},
  };
  const TMenuGlyphs glyphs("", BuiltInGlyphFolder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommandTable table;
    for (const int id : {96, 97, 98, 99}) {
      const bool checked = id == c.checked;
      const bool enabled = std::find(c.disabled.begin(), c.disabled.end(), id) == c.disabled.end();
      table.Register(
          id, [](int32_t) {},
          [checked, enabled](TCommandEnabler& e) {
            e.Enable(enabled);
            if (checked) e.SetCheck(kChecked);
          });
    }
    TKVTIconMenu menu({96, 0, 97, 98, 99}, table, glyphs, nullptr);
    QAction* expected = c.highlighted != 0 ? menu.Item(c.highlighted) : nullptr;
    EXPECT_EQ(CheckedItemReachedByKeys(menu), expected);
    QAction* shownActive = nullptr;
    WhenMenuShown([&](QMenu& shown) {
      // The menu sets its item once it is up.
      QTest::qWait(30);
      shownActive = shown.activeAction();
      QTest::keyClick(&shown, Qt::Key_Escape);
    });
    EXPECT_EQ(menu.Track(QPoint(20, 20)), 0);
    EXPECT_EQ(shownActive, expected);
  }
}

TEST(ColorMenuTest, SwatchesShowTheHighlightColoursAndTheCurrentIsChecked) {
  TStaffColorHandles colors;
  colors.SetColor(9, MakeColorRef(200, 10, 10));
  colors.SetColor(15, MakeColorRef(10, 10, 200));
  TKVTColorMenu menu(colors, 7, nullptr);
  ASSERT_EQ(menu.actions().size(), 8);
  EXPECT_EQ(menu.Item(0)->text(), QStringLiteral("Default"));
  EXPECT_EQ(menu.Item(7)->text(), QStringLiteral("Highlight 7"));
  EXPECT_TRUE(menu.Item(7)->isChecked());
  EXPECT_FALSE(menu.Item(1)->isChecked());
  EXPECT_EQ(menu.SwatchColor(0), menu.palette().color(QPalette::WindowText));
  EXPECT_EQ(menu.SwatchColor(1), QColor(200, 10, 10));
  EXPECT_EQ(menu.SwatchColor(7), QColor(10, 10, 200));
  // The swatch, after the check column, is filled with the colour.
  const QImage swatch = menu.Item(1)->icon().pixmap(32, 16).toImage();
  EXPECT_EQ(QColor(swatch.pixel(24, 8)), QColor(200, 10, 10));
}

// The shown menu marks the current colour with a check mark before its swatch, where the same
// row of a menu with another current colour shows nothing.
TEST(ColorMenuTest, TheCurrentColourShowsItsCheckMark) {
  TStaffColorHandles colors;
  auto shownRow = [&colors](int current, int row) {
    QImage image;
    WhenMenuShown([&image, row](QMenu& shown) {
      image = shown.grab(shown.actionGeometry(shown.actions()[row])).toImage();
      QTest::keyClick(&shown, Qt::Key_Escape);
    });
    ChooseItemColor(nullptr, colors, current, QPoint(20, 20));
    return image;
  };
  const QImage checked = shownRow(3, 3);
  const QImage plain = shownRow(4, 3);
  ASSERT_FALSE(checked.isNull());
  ASSERT_EQ(checked.size(), plain.size());
  // The swatch's frame is the first dark column of the plain row.
  const auto dark = [](const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
  };
  int swatchLeft = -1;
  for (int x = 0; x < plain.width() && swatchLeft < 0; ++x)
    for (int y = 0; y < plain.height(); ++y)
      if (dark(plain, x, y)) swatchLeft = x;
  ASSERT_GT(swatchLeft, 0);
  int mark = 0;
  for (int x = 0; x + 1 < swatchLeft; ++x)
    for (int y = 0; y < checked.height(); ++y) mark += dark(checked, x, y) ? 1 : 0;
  EXPECT_GT(mark, 4) << "a check mark before the swatch";
}

TEST(ColorMenuTest, ChooseItemColorAnswersTheIndexOrNone) {
  TStaffColorHandles colors;
  WhenMenuShown([](QMenu& shown) {
    shown.setActiveAction(shown.actions()[3]);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  EXPECT_EQ(ChooseItemColor(nullptr, colors, 0, QPoint(20, 20)), 3);
  WhenMenuShown([](QMenu& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
  EXPECT_EQ(ChooseItemColor(nullptr, colors, 0, QPoint(20, 20)), -1);
}

// In the program the note tools' selectors (here durations, 85) show the icon menu and run the
// command chosen; the colour command shows the colour menu and keeps the colour chosen.
TEST(IconMenuTest, NoteToolsChooseThroughTheMenus) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  TScoreWindow* window = CreateScoreWindow(frame, std::move(score), TScoreWindowRequest{});
  ASSERT_NE(window, nullptr);
  frame.Client().setActiveSubWindow(window);
  TCommandTable& commands = app.Commands();
  TInsertionState& insertion = frame.Host().EditHost().Insertion();
  const TInsertionState before = insertion;
  commands.Refresh();
  ASSERT_TRUE(commands.Action(85)->isEnabled());
  WhenMenuShown([](QMenu& shown) {
    ASSERT_EQ(shown.actions().size(), 7);
    EXPECT_FALSE(shown.actions()[3]->icon().isNull());
    shown.setActiveAction(shown.actions()[3]);  // Eighth
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  commands.Action(85)->trigger();
  EXPECT_EQ(insertion.duration, 3);

  WhenMenuShown([](QMenu& shown) {
    ASSERT_EQ(shown.actions().size(), 8);
    shown.setActiveAction(shown.actions()[5]);  // Highlight 5
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  commands.Action(289)->trigger();
  EXPECT_EQ(insertion.color, 5);
  insertion = before;
  window->Document().MarkSaved();
  delete window;
}

// W in a score opens the durations at the current one, Quarter, so Down goes on to Eighth;
// the colour menu opens at the current colour.
TEST(IconMenuTest, KeyOpenedPopupsGoOnFromTheCurrentChoice) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  frame.show();
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  TScoreWindow* window = CreateScoreWindow(frame, std::move(score), TScoreWindowRequest{});
  ASSERT_NE(window, nullptr);
  frame.Client().setActiveSubWindow(window);
  TInsertionState& insertion = frame.Host().EditHost().Insertion();
  const TInsertionState before = insertion;
  ASSERT_EQ(insertion.duration, 2) << "the tools start at Quarter";
  app.Commands().Refresh();
  int highlighted = 0;
  WhenMenuShown([&](QMenu& shown) {
    QTest::qWaitFor([&] { return shown.activeAction() != nullptr; }, 2000);
    highlighted = shown.activeAction() ? shown.activeAction()->data().toInt() : 0;
    QTest::keyClick(&shown, Qt::Key_Down);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  QTest::keyClick(window->View(), Qt::Key_W);
  EXPECT_EQ(highlighted, 103) << "Quarter";
  EXPECT_EQ(insertion.duration, 3) << "Down went on to Eighth";

  insertion.color = 4;
  WhenMenuShown([&](QMenu& shown) {
    QTest::qWaitFor([&] { return shown.activeAction() != nullptr; }, 2000);
    highlighted = shown.activeAction() ? shown.activeAction()->data().toInt() : -1;
    QTest::keyClick(&shown, Qt::Key_Up);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  app.Commands().Action(289)->trigger();
  EXPECT_EQ(highlighted, 4);
  EXPECT_EQ(insertion.color, 3);
  insertion = before;
  window->Document().MarkSaved();
  delete window;
}

}  // namespace
}  // namespace kvt
