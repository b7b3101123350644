// The character grid: the list of codes, layout, keys with wrapping, the transfer, the hover
// hint and the empty grid.
#include "tools/char_grid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontDatabase>
#include <QTest>

#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"

namespace kvt {
namespace {

// With the first argument true, the list runs from first to last, 32 to 255 here, giving 224
// codes, each moved into the 0xF000 block; the range passed in does not narrow it.
TEST(CharGridList, SymbolFontListsTheMappedCodesOnly) {
  auto chars = BuildCharGridList(true, std::vector<std::pair<int, int>>{{65, 26}}, 32, 255);
  ASSERT_EQ(chars.size(), 224u);
  EXPECT_EQ(chars.front(), 0xF020);
  EXPECT_EQ(chars.back(), 0xF0FF);
}

// Each range pair is a start and a count: {0, 40} covers 0 to 39, from which the controls and the
// space drop out.
TEST(CharGridList, RangesSkipControlsAndTheSpace) {
  auto chars =
      BuildCharGridList(false, std::vector<std::pair<int, int>>{{0, 40}, {0x400, 2}}, 0, 0);
  ASSERT_EQ(chars.size(), 7u + 2u);  // 33..39, then two Cyrillic letters
  EXPECT_EQ(chars.front(), 33);
  EXPECT_EQ(chars.back(), 0x401);
}

TEST(CharGridList, WithoutRangesFallsBackToFirstToLast) {
  // A missing range list and an empty one both fall back to first to last: 32 to 126 is 95 codes,
  // and leaving out the space at 32 gives 94.
  EXPECT_EQ(BuildCharGridList(false, std::nullopt, 32, 126).size(), 94u);
  EXPECT_EQ(BuildCharGridList(false, std::vector<std::pair<int, int>>{}, 32, 126).size(), 94u);
}

TEST(CharGridList, StopsAt65536Entries) {
  auto chars =
      BuildCharGridList(false, std::vector<std::pair<int, int>>{{33, 70000}, {33, 70000}}, 0, 0);
  // Two overlapping ranges of 70000 codes each pass the cap; only the size is checked, not which
  // codes are kept.
  EXPECT_LE(chars.size(), 65536u);
}

struct CharGridTest : testing::Test {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  TKVRBCharGrid grid{nullptr, font, false, false};  // 8-bit: codes 33..255

  void SetUp() override {
    grid.resize(400, 200);
    grid.show();  // the viewport takes its size when shown
    // Layout runs after show so it reads the viewport's real size; Columns, Rows and CellRect in
    // every fixture test come from it.
    grid.Layout();
  }
  void Key(Qt::Key key) { QTest::keyClick(&grid, key); }
};

TEST_F(CharGridTest, LayoutHasAtLeastOneColumnAndRow) {
  ASSERT_EQ(grid.Chars().size(), 223u);
  EXPECT_GE(grid.Columns(), 1);
  // Rows is the ceiling of 223 over the column count: with 10 columns, (223 + 9) / 10 = 23.
  int expectedRows = (223 + grid.Columns() - 1) / grid.Columns();
  EXPECT_EQ(grid.Rows(), expectedRows);
  // A 3 by 3 widget is smaller than a cell, yet one column and one visible row remain.
  grid.resize(3, 3);
  grid.Layout();
  EXPECT_EQ(grid.Columns(), 1);
  EXPECT_EQ(grid.VisibleRows(), 1);
}

// A click just before the scroll bar lands on a character: the cells fill the whole width.
TEST_F(CharGridTest, TheCellsReachTheScrollBar) {
  for (int width : {400, 413, 437}) {
    SCOPED_TRACE(width);
    grid.resize(width, 200);
    // No Layout call follows the resize; the resize event delivered here has to redo the layout
    // before Columns is read.
    QApplication::processEvents();
    QWidget* cells = grid.viewport();
    const int lastColumn = grid.Columns() - 1;
    // The viewport's last pixel in the first row must hit that row's last cell, so no dead strip
    // is left at the right.
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(cells->width() - 1, 5));
    EXPECT_EQ(grid.Current(), lastColumn);
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_EQ(grid.Current(), 0);
  }
}

TEST_F(CharGridTest, KeysMoveAndWrapAtTheEnds) {
  int last = static_cast<int>(grid.Chars().size()) - 1;
  struct Case {
    int from;
    Qt::Key key;
    int to;
  } cases[] = {
      {0, Qt::Key_Left, last},
      {last, Qt::Key_Right, 0},
      {5, Qt::Key_Right, 6},
      {5, Qt::Key_Home, 0},
      {5, Qt::Key_End, last},
      {1, Qt::Key_Left, 0},
      {last - 1, Qt::Key_PageDown, last},
      {2, Qt::Key_Up, 0},
  };
  // Left from 0 and Right from the last index wrap around, but Up and PageDown stop at the ends:
  // Up from 2 clamps to 0, and PageDown from last - 1 lands on last.
  for (const Case& c : cases) {
    grid.Select(c.from);
    Key(c.key);
    EXPECT_EQ(grid.Current(), c.to) << c.from << " key " << c.key;
  }
  grid.Select(3);
  Key(Qt::Key_Down);
  // Down moves one whole row, Columns entries further on.
  EXPECT_EQ(grid.Current(), 3 + grid.Columns());
}

TEST_F(CharGridTest, TransferAndTypedCharacters) {
  // TransferSet selects the cell holding that code and TransferGet reads the selected code back; a
  // typed character selects its own code.
  grid.TransferSet('A');
  EXPECT_EQ(grid.TransferGet(), 'A');
  grid.TransferSet(10);  // below the list: its first code
  EXPECT_EQ(grid.TransferGet(), 33);
  QTest::keyClick(&grid, 'z');
  EXPECT_EQ(grid.TransferGet(), 'z');
}

TEST_F(CharGridTest, SelectingBelowTheViewScrollsItToTheLastRow) {
  // About two cells of height make the list taller than the view, so selecting the last code must
  // scroll until the last row is the lowest one shown.
  grid.resize(400, grid.CellSize().height() * 2 + 4);
  grid.Layout();
  grid.Select(static_cast<int>(grid.Chars().size()) - 1);
  EXPECT_EQ(grid.TopRow(), grid.Rows() - grid.VisibleRows());
  grid.Select(0);
  EXPECT_EQ(grid.TopRow(), 0);
}

TEST_F(CharGridTest, HoverShowsTheCodeOnceAndDoubleClickIsOk) {
  TToolTip tip;
  grid.SetToolTip(&tip);
  // Index 32 holds code 65 because the list starts at 33.
  QRect cell = grid.CellRect(32);  // code 65
  QTest::mouseMove(grid.viewport(), cell.center());
  EXPECT_EQ(tip.Text(), u"Character Code: 65 (0x41)");
  EXPECT_TRUE(tip.IsWaitingOrWatching());
  tip.Hide();
  QTest::mouseMove(grid.viewport(), cell.center() + QPoint(1, 0));
  EXPECT_TRUE(tip.Text().empty());  // the same character does not re-arm the hint
  int oks = 0;
  grid.SetOkHandler([&] { ++oks; });
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(grid.TransferGet(), 65);
}

// A grid shows the hovered character's code in the application's hint window.
TEST(CharGridHint, HoverShowsTheCodeInTheApplicationsTip) {
  // The application's hint window is created first; this grid gets no SetToolTip call and still
  // reports into AppToolTip.
  GetKVAppBase()->CreateToolTip();
  ASSERT_NE(AppToolTip(), nullptr);
  TKVRBCharGrid grid(nullptr, QFontDatabase::systemFont(QFontDatabase::GeneralFont), false, false);
  grid.resize(400, 200);
  grid.show();
  grid.Layout();
  QTest::mouseMove(grid.viewport(), grid.CellRect(32).center());  // code 65
  EXPECT_EQ(AppToolTip()->Text(), u"Character Code: 65 (0x41)");
  AppToolTip()->Hide();
}

TEST(CharGridEmpty, NoSelectionTransfersZeroAndKeysAreSafe) {
  // This constructor takes the code list itself, here empty: no cell, no selection and a transfer
  // of 0, and no key, TransferSet or hit test may change that.
  TKVRBCharGrid grid(nullptr, QFont(), true, std::vector<char16_t>{});
  grid.resize(200, 200);
  grid.Layout();
  EXPECT_EQ(grid.Current(), -1);
  EXPECT_EQ(grid.TransferGet(), 0);
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_End, Qt::Key_Home, Qt::Key_A})
    QTest::keyClick(&grid, key);
  grid.TransferSet('A');
  EXPECT_EQ(grid.Current(), -1);
  EXPECT_EQ(grid.HitTest(QPoint(1, 1)), -1);
  EXPECT_EQ(grid.Rows(), 0);
}

}  // namespace
}  // namespace kvt
