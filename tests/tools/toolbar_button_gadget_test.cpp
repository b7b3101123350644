/*
 * Tests toolbar buttons held in a TToolbarGadgets host, with their commands routed through a
 * TCommandTable that records each id it receives. They cover how check states change by button
 * type and group, how hover and press drive the application's tooltip, and how a glyph picture is
 * scaled, placed beside a drop-down arrow, refused when too large, and shown in a cell chosen by
 * state. SetUp registers every id from 1 to 999 before any button exists. Click then runs pending
 * events once, so commands still waiting in the event queue reach posted before a test reads it.
 */
#include "tools/toolbar_button_gadget.h"

#include "tests/tools/toolbar_fixture.h"
#include "tools/command_table.h"
#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"
#include "tools/toolbar_gadgets.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kvt {
namespace {

class ToolbarButtonGadgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    table.RegisterRange(1, 999, [this](int32_t id) { posted.push_back(id); });
    // The host is shown and exposed, so mouse events and grabs act on real widgets.
    host.resize(300, 60);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  // The button starts enabled, with the given check state and the square test glyph, and sends its
  // command to the fixture's table.
  TToolbarButtonGadget* Add(int32_t id, TToolbarButtonGadget::TType type, int state = 0) {
    auto* button = new TToolbarButtonGadget({}, id, type, true, state, test::SquareGlyph);
    button->SetTarget(&table);
    host.Add(button);
    return button;
  }

  void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    RunPosted();
  }
  void RunPosted() {
    QEventLoop loop;
    // The zero-delay quit comes after events already queued, so those run before the loop ends.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
  }

  TCommandTable table;
  TToolbarGadgets host;
  std::vector<int32_t> posted;
};

// Resting on a button gives its hint to the application's hint window; a press or leaving
// the button takes it away, and a button without a hint leaves the window alone.
TEST_F(ToolbarButtonGadgetTest, HoverGivesTheHintToTheApplicationsTip) {
  GetKVAppBase()->CreateToolTip();
  TToolTip& tip = *AppToolTip();
  TToolbarButtonGadget* play = Add(80, TToolbarButtonGadget::Plain);
  TToolbarButtonGadget* bare = Add(81, TToolbarButtonGadget::Plain);
  play->SetTipText(QStringLiteral("Play"));
  // Enter and leave events are sent directly, so hovering needs no real cursor position.
  const auto enter = [](QWidget* button) {
    QEnterEvent event(QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)),
                      button->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(button, &event);
  };
  const auto leave = [](QWidget* button) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(button, &event);
  };
  enter(play);
  EXPECT_EQ(tip.Text(), u"Play");
  EXPECT_TRUE(tip.IsWaitingOrWatching());
  QTest::mousePress(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
  EXPECT_TRUE(tip.Text().empty()) << "a press ends the tip";
  QTest::mouseRelease(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
  RunPosted();
  enter(play);
  leave(play);
  EXPECT_TRUE(tip.Text().empty()) << "leaving ends the tip";
  // A hint from elsewhere is put in first, to show that a button without a hint neither replaces
  // nor clears it.
  tip.SetText(u"another's hint");
  enter(bare);
  leave(bare);
  EXPECT_EQ(tip.Text(), u"another's hint");
  tip.Hide();
}

TEST_F(ToolbarButtonGadgetTest, ToggleFlipsAndPostsOnEveryActivation) {
  // A toggle flips on each click and posts its id each time: two clicks give {10, 10} and end
  // unchecked.
  TToolbarButtonGadget* toggle = Add(10, TToolbarButtonGadget::Toggle);
  Click(toggle);
  EXPECT_EQ(toggle->State(), kChecked);
  Click(toggle);
  EXPECT_EQ(toggle->State(), kUnchecked);
  EXPECT_EQ(posted, (std::vector<int32_t>{10, 10}));
}

TEST_F(ToolbarButtonGadgetTest, ExclusiveGroupKeepsOneChecked) {
  // Button a starts checked in the group that the separator closes. Button other starts checked
  // beyond it.
  TToolbarButtonGadget* a = Add(1, TToolbarButtonGadget::Exclusive, kChecked);
  TToolbarButtonGadget* b = Add(2, TToolbarButtonGadget::Exclusive);
  host.Add(new TKVToolbarSeparatorGadget);
  TToolbarButtonGadget* other = Add(3, TToolbarButtonGadget::Exclusive, kChecked);
  Click(b);
  EXPECT_EQ(a->State(), kUnchecked);
  EXPECT_EQ(b->State(), kChecked);
  EXPECT_EQ(other->State(), kChecked);  // beyond the separator: another group
  Click(b);                             // already checked: the command still goes, the group stays
  EXPECT_EQ(b->State(), kChecked);
  EXPECT_EQ(posted, (std::vector<int32_t>{2, 2}));
}

TEST_F(ToolbarButtonGadgetTest, ReleasingOutsideAfterDraggingOffPostsNothing) {
  TToolbarButtonGadget* button = Add(5, TToolbarButtonGadget::Plain);
  // A press at (3, 3) followed by a move with the button held to (200, 200) drops the pressed
  // look, so the release far away posts nothing.
  QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(button->IsPressed());
  QMouseEvent away(QEvent::MouseMove, QPointF(200, 200), button->mapToGlobal(QPointF(200, 200)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &away);
  EXPECT_FALSE(button->IsPressed());
  QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  RunPosted();
  EXPECT_TRUE(posted.empty());
}

TEST_F(ToolbarButtonGadgetTest, GlyphScalesToTheButtonSize) {
  TToolbarButtonGadget* button = Add(5, TToolbarButtonGadget::Plain);
  // For sizes 24 and 12, the glyph and its cell take the set size, and the size hint adds 4 each
  // way, so 24 gives 28 by 28.
  EXPECT_EQ(button->GlyphSize(), QSize(16, 16));  // its own height outside a toolbar
  for (int size : {24, 12}) {
    button->SetButtonSize(size);
    EXPECT_EQ(button->GlyphSize(), QSize(size, size));
    EXPECT_EQ(button->Cell(0).size(), QSize(size, size));
    EXPECT_EQ(button->sizeHint(), QSize(size + 4, size + 4));
  }
}

// A drop-down button's glyph stands left of its arrow: a glyph inked to its right edge never
// runs under the arrow, and a picture drawn for a finer screen keeps its size on the screen.
TEST_F(ToolbarButtonGadgetTest, ADropDownGlyphStandsBesideItsArrow) {
  auto wide = [](const TGlyphResource&) {
    QImage image(60, 36, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.setDevicePixelRatio(2);  // 30 by 18 on the screen
    return image;
  };
  auto* button = new TToolbarButtonGadget({}, 9, TToolbarButtonGadget::DropDown, true, 0, wide);
  button->SetTarget(&table);
  host.Add(button);
  // At button size 18 the 30 by 18 picture keeps its width, so the glyph is 30 by 18.
  button->SetButtonSize(18);
  button->resize(button->sizeHint());
  EXPECT_EQ(button->GlyphSize(), QSize(30, 18));
  const QImage shown = button->grab().toImage();
  // Where the arrow starts is worked out from the grabbed image's size. All black pixels, found by
  // scanning every row, must lie left of it.
  const int arrowSize = shown.height() / 6 + 3;
  const int arrowLeft = shown.width() - 2 - arrowSize;
  int inkRight = -1;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (QColor(shown.pixel(x, y)) == Qt::black) inkRight = std::max(inkRight, x);
  ASSERT_GE(inkRight, 0);
  EXPECT_LT(inkRight, arrowLeft);
}

TEST_F(ToolbarButtonGadgetTest, DisabledLookCoversTheWholeOfALargeGlyph) {
  auto big = [](const TGlyphResource&) {
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
  };
  // Built disabled, so the current cell is the disabled look of a 200 by 200 picture, which must
  // keep its full size and stay opaque near its far corner.
  TToolbarButtonGadget button({}, 1, TToolbarButtonGadget::Plain, false, 0, big);
  const QImage& disabled = button.Cell(button.CurrentCell());
  ASSERT_EQ(disabled.size(), QSize(200, 200));
  EXPECT_NE(qAlpha(disabled.pixel(190, 190)), 0);  // beyond a 128-pixel mask
}

TEST_F(ToolbarButtonGadgetTest, OversizedGlyphPictureIsRefused) {
  // A 4000-pixel-wide picture is refused: cell 0 stays null and the glyph size falls back to 2 by
  // 2.
  auto huge = [](const TGlyphResource&) { return QImage(4000, 16, QImage::Format_ARGB32); };
  TToolbarButtonGadget button({}, 1, TToolbarButtonGadget::Plain, true, 0, huge);
  EXPECT_TRUE(button.Cell(0).isNull());
  EXPECT_EQ(button.GlyphSize(), QSize(2, 2));
}

TEST_F(ToolbarButtonGadgetTest, EnablerSetsStateEnabledAndGlyph) {
  TToolbarButtonGadget* button = Add(7, TToolbarButtonGadget::Plain);
  table.Register(
      7, [](int32_t) {},
      [](TCommandEnabler& ce) {
        ce.Enable(false);
        ce.SetCheck(kIndeterminate);
        ce.SetGlyph({42, {}});
        ce.SetText("ignored");
      });
  // Refresh runs the enabler registered for id 7: the button becomes disabled, indeterminate and
  // uses glyph 42, and the disabled look is cell 1.
  button->Refresh();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->State(), kIndeterminate);
  EXPECT_EQ(button->Glyph().id, 42);
  EXPECT_EQ(button->CurrentCell(), 1);
}

TEST_F(ToolbarButtonGadgetTest, CellFollowsTheLook) {
  TToolbarButtonGadget* button = Add(8, TToolbarButtonGadget::Plain);
  // Cell 0 is the normal look, 3 the checked one and 2 the indeterminate one.
  EXPECT_EQ(button->CurrentCell(), 0);
  button->SetState(kChecked);
  EXPECT_EQ(button->CurrentCell(), 3);
  button->SetState(kIndeterminate);
  EXPECT_EQ(button->CurrentCell(), 2);
}

TEST_F(ToolbarButtonGadgetTest, HiddenDisabledGadgetsTakeNoRoom) {
  TToolbarButtonGadget* a = Add(1, TToolbarButtonGadget::Plain);
  TToolbarButtonGadget* b = Add(2, TToolbarButtonGadget::Plain);
  const int second = b->x();
  // With disabled gadgets hidden, disabling a hides it and b moves left into its room.
  host.SetShowDisabled(false);
  a->setEnabled(false);
  EXPECT_LT(b->x(), second);
  EXPECT_FALSE(a->isVisible());
}

}  // namespace
}  // namespace kvt
