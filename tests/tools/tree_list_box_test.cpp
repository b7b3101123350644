// The tree list and the tree combo box: the visible entries follow expansion, keys, type-ahead,
// clicks on buttons and images, the context commands and the notifications.
#include "tools/tree_list_box.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"
#include "tools/tree_combo_box.h"
#include "tools/tree_commands.h"

namespace kvt {
namespace {

// Strings
//   Violin
//   Viola
// Brass
//   Horn
//     Natural horn
// Percussion (checkable leaf)
TKVTreeItem* MakeTree() {
  // The root itself is never an entry: only its children appear at the top level.
  auto* root = new TKVTreeItem(nullptr, "root");
  auto* strings = new TKVTreeItem(root, "Strings");
  new TKVTreeItem(strings, "Violin");
  new TKVTreeItem(strings, "Viola");
  auto* brass = new TKVTreeItem(root, "Brass");
  auto* horn = new TKVTreeItem(brass, "Horn");
  new TKVTreeItem(horn, "Natural horn");
  new TKVTreeItem(root, "Percussion", 0, -1, true);
  return root;
}

// sent records each notification code the list reports, in order.
struct TreeListTest : testing::Test {
  TKVTreeListBox list{nullptr, MakeTree()};
  std::vector<int> sent;

  void SetUp() override {
    list.SetNotify([this](int code) { sent.push_back(code); });
    list.resize(300, 300);
    // The list is shown so that visualRect, clicks and key presses work on laid-out rows.
    list.show();
  }
  QStringList Entries() const {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << QString::fromStdString(list.ItemAt(i)->Text());
    return texts;
  }
  // Sets the current row on each entry with that text. If none matches, the selection stays as it
  // was.
  void Select(const char* text) {
    for (int i = 0; i < list.count(); ++i)
      if (list.ItemAt(i)->Text() == text) list.setCurrentRow(i);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&list, key, mods);
  }
};

// All top-level items start collapsed.
TEST_F(TreeListTest, OnlyTopLevelShowsAtFirst) {
  EXPECT_EQ(Entries(), QStringList({"Strings", "Brass", "Percussion"}));
}

TEST_F(TreeListTest, RightExpandsLeftCollapsesThenMovesToTheParent) {
  Select("Brass");
  Key(Qt::Key_Right);
  EXPECT_EQ(Entries(), QStringList({"Strings", "Brass", "Horn", "Percussion"}));
  Select("Horn");
  // Horn has a child but is collapsed, so Left moves the selection up instead of collapsing.
  Key(Qt::Key_Left);  // collapsed leaf-ward item: to the parent
  EXPECT_EQ(list.SelectedItem()->Text(), "Brass");
  Key(Qt::Key_Left);  // expanded: collapses
  EXPECT_EQ(Entries(), QStringList({"Strings", "Brass", "Percussion"}));
  Key(Qt::Key_Left);  // top-level and collapsed: stays
  EXPECT_EQ(list.SelectedItem()->Text(), "Brass");
}

TEST_F(TreeListTest, ExpandingShowsExpandedDescendantsAgain) {
  Select("Brass");
  // Expand down opens Brass and every descendant, which gives 5 entries.
  list.RunCommand(kCmTreeExpandDown);
  EXPECT_EQ(Entries(), QStringList({"Strings", "Brass", "Horn", "Natural horn", "Percussion"}));
  list.RunCommand(kCmTreeCollapse);
  EXPECT_EQ(Entries().size(), 3);
  // Collapse only hid Horn, so a plain Expand shows its child again: 5 entries.
  list.RunCommand(kCmTreeExpand);  // Horn kept its flag
  EXPECT_EQ(Entries().size(), 5);
  // Collapse up also clears Horn's flag: after Expand, Natural horn stays hidden and 4 entries
  // show.
  list.RunCommand(kCmTreeCollapseUp);
  list.RunCommand(kCmTreeExpand);
  EXPECT_EQ(Entries(), QStringList({"Strings", "Brass", "Horn", "Percussion"}));
}

TEST_F(TreeListTest, CtrlLeftCollapsesEverythingAndKeepsTheTopLevelItem) {
  Select("Strings");
  Key(Qt::Key_Right);
  Select("Viola");
  // Starting from Viola, everything collapses back to 3 entries and the selection moves to its
  // top-level ancestor.
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Entries().size(), 3);
  EXPECT_EQ(list.SelectedItem()->Text(), "Strings");
}

TEST_F(TreeListTest, TypeAheadCyclesAndKeepsSelectionWithoutMatch) {
  Select("Strings");
  Key(Qt::Key_Right);
  Select("Strings");
  // The match ignores case and cycles through the visible entries starting with that letter:
  // Violin, Viola, Violin.
  QTest::keyClicks(&list, "v");
  EXPECT_EQ(list.SelectedItem()->Text(), "Violin");
  QTest::keyClicks(&list, "V");
  EXPECT_EQ(list.SelectedItem()->Text(), "Viola");
  QTest::keyClicks(&list, "v");
  EXPECT_EQ(list.SelectedItem()->Text(), "Violin");  // cyclic
  QTest::keyClicks(&list, "q");
  EXPECT_EQ(list.SelectedItem()->Text(), "Violin");
  // The setCurrentRow calls in Select and the expanding Right key send nothing. "q" matches no
  // entry and sends nothing either, so the three codes come from the three moves.
  EXPECT_EQ(sent, (std::vector<int>{kLbnSelChange, kLbnSelChange, kLbnSelChange}));
}

TEST_F(TreeListTest, EnterOnALeafReportsADoubleClickSpaceTogglesCheck) {
  Select("Percussion");
  Key(Qt::Key_Space);
  EXPECT_EQ(list.SelectedItem()->CheckState(), 1);
  // Space sent no code. Return on the checkable leaf sends only a double-click code, and the check
  // state reads 0 again.
  Key(Qt::Key_Return);
  EXPECT_EQ(list.SelectedItem()->CheckState(), 0);
  EXPECT_EQ(sent, std::vector<int>{kLbnDblClk});
  sent.clear();
  Select("Brass");
  Key(Qt::Key_Return);  // a parent expands, no report
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Entries().size(), 4);
}

TEST_F(TreeListTest, ClickOnTheButtonTogglesAndHitCodes) {
  int row = 1;  // Brass
  QRect r = list.visualRect(list.model()->index(row, 0));
  const TTreeEntryLook& look = list.Look();
  // The expand button lies half an indent in from the entry's left edge, on its vertical centre.
  QPoint button(r.left() + look.indent / 2, r.center().y());
  EXPECT_EQ(list.HitTest(button), kTreeHitButton);
  // The click selects Brass, which gives one selection-change code, and also expands it to 4
  // entries.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button);
  EXPECT_EQ(Entries().size(), 4);
  EXPECT_EQ(sent, std::vector<int>{kLbnSelChange});
  // With 4 entries of a 300-pixel-high list filled, the bottom of the viewport holds no entry. A
  // negative x lies outside the list.
  EXPECT_EQ(list.HitTest(QPoint(5, list.viewport()->height() - 2)), kTreeHitNoEntry);
  EXPECT_EQ(list.HitTest(QPoint(-5, 5)), kTreeHitOutside);
}

TEST_F(TreeListTest, ContextMenuCarriesTheFourCommandsWithEnablers) {
  Select("Brass");
  QMenu menu;
  ASSERT_TRUE(list.FillContextMenu(menu));
  QStringList texts;
  QList<bool> enabled;
  for (QAction* a : menu.actions()) {
    texts << a->text();
    enabled << a->isEnabled();
  }
  EXPECT_EQ(texts, QStringList({"&Expand", "Expand &down", "&Collapse", "Collapse &up"}));
  // Brass is collapsed, so only the two expand commands are enabled.
  EXPECT_EQ(enabled, QList<bool>({true, true, false, false}));
  list.setCurrentRow(-1);
  QMenu none;
  // With no current row there is nothing to act on, so the menu is not filled.
  EXPECT_FALSE(list.FillContextMenu(none));
}

TEST_F(TreeListTest, RefillKeepsTheIndexOrTakesTheLast) {
  Select("Percussion");
  // The root's third child is Percussion, the selected entry.
  list.Root()->FirstChild()->NextSibling()->NextSibling()->SetText("Drums");
  delete list.Root()->FirstChild();  // Strings
  list.Refill();
  EXPECT_EQ(Entries(), QStringList({"Brass", "Drums"}));
  // The old row was 2, but only 2 entries remain, so the last row, 1, is taken.
  EXPECT_EQ(list.currentRow(), 1);
}

// A list shows an entry's full text in the application's hint window.
TEST(TreeListHint, HoverShowsTheEntrysTextInTheApplicationsTip) {
  // The application's tip window must exist before the list is made.
  GetKVAppBase()->CreateToolTip();
  ASSERT_NE(AppToolTip(), nullptr);
  TKVTreeListBox list(nullptr, MakeTree());
  list.resize(300, 300);
  list.show();
  QTest::mouseMove(list.viewport(), list.visualRect(list.model()->index(1, 0)).center());
  EXPECT_EQ(AppToolTip()->Text(), u"Brass");
  EXPECT_TRUE(AppToolTip()->IsWaitingOrWatching());
  AppToolTip()->Hide();
}

// Each name shows whole where its entry has room: the entry's text is drawn as the full text
// drawn at the same place. Names and sizes of fonts whose widths fall between whole pixels.
TEST(TreeListText, NamesWithRoomAreNotCutShort) {
  // Each row's text area, narrowed by 2 pixels at each side, is compared with a reference. The
  // reference draws the same text unclipped (1000 extra pixels to the right) on the Base colour.
  const char* names[] = {"Guitar",
                         "Bass",
                         "Piano",
                         "Voice Oohs",
                         "Choir Aahs",
                         "Electric Piano 1",
                         "Electric Piano 2",
                         "Trumpet",
                         "Flute",
                         "Synth Bass 1",
                         "Acoustic Grand Piano"};
  for (int pixels : {11, 12, 13, 14, 15, 17}) {
    auto* root = new TKVTreeItem(nullptr, "root");
    for (const char* name : names) new TKVTreeItem(root, name);
    TKVTreeListBox list(nullptr, root);
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    list.SetTreeFont(font, true);
    list.resize(400, 400);
    list.show();
    // Without a selection every entry is drawn on the Base colour, as in the reference image.
    list.clearSelection();
    // Both images are RGB32 before their areas are compared.
    const QImage shown = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage whole(shown.size(), QImage::Format_RGB32);
    whole.fill(list.palette().color(QPalette::Base));
    QPainter painter(&whole);
    painter.setFont(font);
    painter.setPen(list.palette().color(QPalette::Text));
    for (int row = 0; row < list.count(); ++row) {
      const QRect entry = list.visualRect(list.model()->index(row, 0));
      const QRect inner =
          TreeEntryTextRect(list.Look(), *list.ItemAt(row), entry).adjusted(2, 0, -2, 0);
      painter.drawText(inner.adjusted(0, 0, 1000, 0),
                       Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       QString::fromStdString(list.ItemAt(row)->Text()));
    }
    painter.end();
    for (int row = 0; row < list.count(); ++row) {
      const QRect entry = list.visualRect(list.model()->index(row, 0));
      const QRect inner =
          TreeEntryTextRect(list.Look(), *list.ItemAt(row), entry).adjusted(2, 0, -2, 0);
      EXPECT_EQ(shown.copy(inner), whole.copy(inner))
          << list.ItemAt(row)->Text() << " at " << pixels << " pixels";
    }
  }
}

// The strip is magenta with a blue block inside. After MakeTreeImages, both corners draw as the
// white below them, while the block stays blue.
TEST(TreeImages, TheCornerColourIsTransparent) {
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(Qt::magenta);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 28; ++x) strip.setPixel(x, y, qRgb(0, 0, 200));
  QPixmap images = MakeTreeImages(QPixmap::fromImage(strip));
  QImage drawn(32, 16, QImage::Format_ARGB32);
  drawn.fill(Qt::white);
  QPainter p(&drawn);
  p.drawPixmap(0, 0, images);
  p.end();
  EXPECT_EQ(drawn.pixel(0, 0), QColor(Qt::white).rgb());
  EXPECT_EQ(drawn.pixel(31, 15), QColor(Qt::white).rgb());
  EXPECT_EQ(drawn.pixel(10, 8), qRgb(0, 0, 200));
}

TEST(TreeComboBox, ListsTheWholeTreeExpandedDepthFirst) {
  TKVTreeComboBox box(nullptr, MakeTree());
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  // The combo box lists every item depth-first with every parent expanded. ItemAt(3) is Brass.
  EXPECT_EQ(texts, QStringList({"Strings", "Violin", "Viola", "Brass", "Horn", "Natural horn",
                                "Percussion"}));
  EXPECT_TRUE(box.ItemAt(3)->IsExpanded());
  int notified = 0;
  box.SetNotify([&] { ++notified; });
  // Row 4 is Horn. Selecting it through SetSelectedNotify calls the notify callback exactly once.
  box.SetSelectedNotify(4);
  EXPECT_EQ(box.GetSelectedItem()->Text(), "Horn");
  EXPECT_EQ(notified, 1);
  EXPECT_GE(box.EntryHeight(), 16);
}

}  // namespace
}  // namespace kvt
