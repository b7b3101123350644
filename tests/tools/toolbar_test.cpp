#include "tools/toolbar.h"

#include "tests/tools/toolbar_fixture.h"
#include "tools/dock_station.h"
#include "tools/system_colors.h"
#include "tools/toolbar_frame.h"
#include "tools/toolbar_gadgets.h"
#include "utils/precondition.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

namespace kvt {
namespace {

using ToolbarTest = test::ToolbarFixture;

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST_F(ToolbarTest, ToolbarsGetCommandIdsInCreationOrder) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 2);
  TToolbar* b = AddToolbar("Notes", TBRS_ALIGN_LEFT, 2);
  EXPECT_EQ(a->CommandId(), 20310);
  EXPECT_EQ(b->CommandId(), 20311);
  EXPECT_EQ(list->FindByTitle("Notes"), 1);
  EXPECT_EQ(list->FindByTitle("None"), -1);
  EXPECT_EQ(window->toolBarArea(a), Qt::TopToolBarArea);
  EXPECT_EQ(window->toolBarArea(b), Qt::LeftToolBarArea);
  EXPECT_TRUE(b->IsVertical());
  delete a;
  EXPECT_EQ(b->CommandId(), 20310);
}

TEST_F(ToolbarTest, NoNinetyFirstToolbar) {
  for (int i = 0; i < kMaxToolbars; ++i)
    ASSERT_NE(list->Add(QString("T%1").arg(i), TBRS_ALIGN_TOP, false), nullptr);
  EXPECT_EQ(list->Add("One too many", TBRS_ALIGN_TOP, false), nullptr);
  EXPECT_EQ(list->Toolbars().back()->CommandId(), kLastToolbarCommand);
}

TEST_F(ToolbarTest, StyleWithoutAnEdgeIsAPreconditionError) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 1);
  EXPECT_THROW(a->SetStyle(TBRS_FLOATING, false), TPreconditionError);
}

TEST_F(ToolbarTest, ClosingTheFloatingFrameHidesAndTheCommandBringsItBackThere) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  a->SetFloatPosition(QPoint(200, 150));
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  ASSERT_NE(a->Frame(), nullptr);
  EXPECT_TRUE(a->IsFloating());
  EXPECT_EQ(a->Frame()->pos(), QPoint(200, 150));
  EXPECT_EQ(a->Frame()->windowTitle(), "Main");

  a->Frame()->close();
  Settle();
  EXPECT_TRUE(a->IsHidden());
  EXPECT_EQ(a->Frame(), nullptr);
  EXPECT_FALSE(commands.Action(20310) == nullptr);
  EXPECT_FALSE(commands.Action(20310)->isChecked());

  EXPECT_TRUE(commands.Execute(20310));
  ASSERT_NE(a->Frame(), nullptr);
  EXPECT_EQ(a->Frame()->pos(), QPoint(200, 150));
  commands.Refresh();
  EXPECT_TRUE(commands.Action(20310)->isChecked());
}

// A floating toolbar is no window of its own for quitting: closing the main window ends the
// program's event loop.
TEST_F(ToolbarTest, FloatingToolbarDoesNotKeepTheProgramOpen) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a->Frame()));
  ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  // Only when the loop does not end by itself.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stuck.start(5000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  stuck.stop();
  // The toolbar still floats, and shows again with the main window.
  EXPECT_TRUE(a->IsFloating());
  window->show();
  EXPECT_TRUE(QTest::qWaitFor([a] { return a->Frame()->isVisible(); }));
}

TEST_F(ToolbarTest, PlacesSurviveARestart) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  AddToolbar("Notes", TBRS_ALIGN_TOP, 2);
  a->SetButtonSize(24);
  a->SetFloatPosition(QPoint(220, 160));
  a->SetStyle(TBRS_ALIGN_LEFT | TBRS_FLOATING, false);
  Restart();
  TToolbar* again = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  TToolbar* notes = AddToolbar("Notes", TBRS_ALIGN_BOTTOM, 2);
  EXPECT_EQ(again->Style(), TBRS_ALIGN_LEFT | TBRS_FLOATING);
  EXPECT_EQ(again->FloatPosition(), QPoint(220, 160));
  EXPECT_EQ(again->ButtonSize(), 24);
  ASSERT_NE(again->Frame(), nullptr);
  EXPECT_EQ(window->toolBarArea(notes), Qt::TopToolBarArea);  // its saved edge wins
}

TEST_F(ToolbarTest, WhereTheFloatingFrameIsMovedSurvivesARestart) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  ASSERT_NE(a->Frame(), nullptr);
  // Dragged by its caption.
  TToolbarFrame& frame = *a->Frame();
  const QPoint caption(TToolbarFrame::kBorder + 4, TToolbarFrame::kBorder + 4);
  QTest::mousePress(&frame, Qt::LeftButton, {}, caption);
  QMouseEvent drag(QEvent::MouseMove, QPointF(caption),
                   QPointF(frame.mapToGlobal(caption)) + QPointF(90, 70), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &drag);
  QTest::mouseRelease(&frame, Qt::LeftButton, {}, caption + QPoint(90, 70));
  const QPoint moved = frame.pos();
  ASSERT_NE(moved, QPoint(10, 10));
  Restart();
  TToolbar* again = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  EXPECT_TRUE(again->IsFloating());
  EXPECT_EQ(again->FloatPosition(), moved);
  ASSERT_NE(again->Frame(), nullptr);
  EXPECT_EQ(again->Frame()->pos(), moved);
}

TEST_F(ToolbarTest, ANewToolbarFloatsInsideTheFrameClearOfItsMenu) {
  window->setMenuBar(new QMenuBar);
  window->menuBar()->addMenu("&File");
  AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  Settle();
  TToolbar* made = list->AddNew("Custom 1", TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->Frame(), nullptr);
  const QRect client(window->centralWidget()->mapToGlobal(QPoint(0, 0)),
                     window->centralWidget()->size());
  const QRect menu(window->menuBar()->mapToGlobal(QPoint(0, 0)), window->menuBar()->size());
  const QRect placed = made->Frame()->geometry();
  EXPECT_TRUE(client.contains(placed.topLeft())) << placed.x() << "," << placed.y();
  EXPECT_FALSE(placed.intersects(menu));

  // A saved place wins over the new toolbar's one.
  made->SetFloatPosition(QPoint(300, 300));
  delete made;
  EXPECT_EQ(list->AddNew("Custom 1", TBRS_ALIGN_TOP | TBRS_FLOATING, false)->FloatPosition(),
            QPoint(300, 300));
}

TEST_F(ToolbarTest, SavedFloatPositionOffTheScreenBecomesTenTen) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 1);
  a->SetFloatPosition(QPoint(-40, 30000));
  Restart();
  TToolbar* again = AddToolbar("Main", TBRS_ALIGN_TOP, 1);
  EXPECT_EQ(again->FloatPosition(), QPoint(10, 10));
}

TEST_F(ToolbarTest, DeleteSavedLayoutForgetsEveryPlace) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 1);
  a->SetStyle(TBRS_ALIGN_RIGHT, false);
  Restart();
  EXPECT_TRUE(list->DeleteSavedLayout());
  TToolbar* again = AddToolbar("Other", TBRS_ALIGN_TOP, 1);
  EXPECT_EQ(again->Style(), TBRS_ALIGN_TOP);
  delete again;
  Restart();
  EXPECT_TRUE(list->DeleteSavedLayout());
  EXPECT_EQ(AddToolbar("Main", TBRS_ALIGN_TOP, 1)->Style(), TBRS_ALIGN_TOP);
}

TEST_F(ToolbarTest, RemovingTheFirstOfARowPassesTheRowStartOn) {
  TToolbar* a = list->Add("A", TBRS_ALIGN_TOP, true);
  TToolbar* b = list->Add("B", TBRS_ALIGN_TOP, false);
  b->SetDockIndex(1);
  list->Station(TBRS_ALIGN_TOP).LayoutToolbars();
  EXPECT_FALSE(b->RowStart());
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_HIDDEN, true);
  EXPECT_TRUE(b->RowStart());
  EXPECT_FALSE(list->Station(TBRS_ALIGN_TOP).Holds(a));
}

TEST_F(ToolbarTest, ButtonSizeIsClampedAndReachesTheButtons) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 2);
  auto* button = a->FindButton(100);
  ASSERT_NE(button, nullptr);
  a->SetButtonSize(3);
  EXPECT_EQ(a->ButtonSize(), 6);
  a->SetButtonSize(500);
  EXPECT_EQ(a->ButtonSize(), 120);
  a->SetButtonSize(12);
  EXPECT_EQ(button->GlyphSize(), QSize(12, 12));
}

TEST_F(ToolbarTest, ContextMenuListsToolbarsAndChoosesButtonSizes) {
  AddToolbar("Main", TBRS_ALIGN_TOP, 2);
  TToolbar* b = AddToolbar("Notes", TBRS_ALIGN_TOP, 2);
  b->SetStyle(TBRS_ALIGN_TOP | TBRS_HIDDEN, true);
  QMenu sizes;
  for (int id : {2, 3, 4}) sizes.addAction(QString("%1 Pixels").arg(id * 6))->setData(id);
  list->SetContextMenu(&sizes);
  QStringList texts;
  QList<bool> checks;
  QMenu* shown = nullptr;
  QTimer::singleShot(0, [&] {
    for (QAction* action : shown->actions())
      if (!action->isSeparator()) {
        texts << action->text();
        checks << action->isChecked();
      }
    shown->close();
  });
  EXPECT_EQ(list->RunContextMenu(QPoint(100, 100), &shown), 0);
  EXPECT_EQ(texts, (QStringList{"Main", "Notes", "12 Pixels", "18 Pixels", "24 Pixels"}));
  EXPECT_EQ(checks, (QList<bool>{true, false, false, true, false}));
  list->ContextMenuChoice(2);
  EXPECT_EQ(b->ButtonSize(), 12);
  EXPECT_EQ(list->Toolbars()[0]->ButtonSize(), 12);
}

TEST_F(ToolbarTest, CommandPairsAndButtonsAreFound) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 3, 200);
  EXPECT_TRUE(list->IsCommandPair(200, 201));
  EXPECT_FALSE(list->IsCommandPair(201, 200));
  QRect rect;
  QPoint menuAt;
  ASSERT_TRUE(list->LocateButton(201, rect, menuAt, false));
  EXPECT_EQ(menuAt, QPoint(rect.left(), rect.top() + rect.height()));
  a->SetStyle(TBRS_ALIGN_LEFT, false);
  ASSERT_TRUE(list->LocateButton(201, rect, menuAt, false));
  EXPECT_EQ(menuAt, QPoint(rect.left() + rect.width(), rect.top()));
  EXPECT_FALSE(list->LocateButton(999, rect, menuAt, false));
}

TEST_F(ToolbarTest, DraggingWithCtrlFloatsAndDoubleClickDocks) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 3);
  Settle();
  const QPoint grip(4, a->height() / 2);  // the gripper: the toolbar's background
  QTest::mousePress(a, Qt::LeftButton, Qt::ControlModifier, grip);
  EXPECT_EQ(window->statusBar()->currentMessage(), "Press the Ctrl key to prevent docking");
  QMouseEvent move(QEvent::MouseMove, QPointF(grip), QPointF(a->mapToGlobal(grip)), Qt::NoButton,
                   Qt::LeftButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(a, &move);
  QTest::mouseRelease(a, Qt::LeftButton, Qt::ControlModifier, grip);
  EXPECT_TRUE(a->IsFloating());
  ASSERT_NE(a->Frame(), nullptr);
  EXPECT_EQ(window->statusBar()->currentMessage(), "");

  Settle();
  // On an enabled button a double click only beeps; on a disabled one it docks.
  TToolbarButtonGadget* button = a->FindButton(100);
  const QPoint onButton = button->mapTo(a, button->rect().center());
  QTest::mouseDClick(a, Qt::LeftButton, Qt::NoModifier, onButton);
  EXPECT_TRUE(a->IsFloating());
  button->setEnabled(false);
  Settle();
  QTest::mouseDClick(a, Qt::LeftButton, Qt::NoModifier, button->mapTo(a, button->rect().center()));
  EXPECT_FALSE(a->IsFloating());
  EXPECT_EQ(window->toolBarArea(a), Qt::TopToolBarArea);
}

TEST_F(ToolbarTest, FloatingFrameSnapsToTheLayouts) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 6);
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  ASSERT_NE(a->Frame(), nullptr);
  ASSERT_GE(a->FloatLayouts().size(), 3u);
  const int narrow = static_cast<int>(a->FloatLayouts().size()) - 1;
  EXPECT_EQ(a->Frame()->SnapLayout(1, true), narrow);
  EXPECT_EQ(a->Frame()->SnapLayout(5000, true), 0);
  a->SetFloatLayout(99);
  EXPECT_EQ(a->FloatLayoutIndex(), narrow);
  EXPECT_LT(a->Frame()->width(), a->Frame()->height());
}

// As a program starts: the toolbar is made with its saved place and gets its buttons one at a
// time, then the main window comes up. The rows the user sized the frame to stay, and the
// frame comes up with the main window, not before it.
TEST_F(ToolbarTest, AFloatingFrameSizedByTheUserKeepsItsRowsAfterARestart) {
  TToolbar* a = AddToolbar("Notes", TBRS_ALIGN_TOP, 12);
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  ASSERT_NE(a->Frame(), nullptr);
  TToolbarFrame& frame = *a->Frame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // The right edge dragged left, in steps, until the frame has gone narrow.
  const int wide = frame.width();
  const QPoint edge(wide - 1, frame.height() - TToolbarFrame::kBorder - 4);
  QTest::mousePress(&frame, Qt::LeftButton, {}, edge);
  for (int step = 1; step <= 8; ++step) {
    const QPoint at = edge - QPoint(step * wide / 10, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(frame.mapToGlobal(at)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &move);
  }
  QTest::mouseRelease(&frame, Qt::LeftButton, {}, edge);
  const int chosen = a->FloatLayoutIndex();
  const QSize sized = frame.size();
  ASSERT_GE(chosen, 2);
  ASSERT_GT(a->FloatLayouts()[chosen].rows, 2);

  Restart(false);
  TToolbar* again = AddToolbar("Notes", TBRS_ALIGN_TOP, 12);
  ASSERT_TRUE(again->IsFloating());
  ASSERT_NE(again->Frame(), nullptr);
  EXPECT_FALSE(again->Frame()->isVisible()) << "shown before the main window";
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(again->Frame()));
  EXPECT_EQ(again->FloatLayoutIndex(), chosen);
  EXPECT_EQ(again->Frame()->size(), sized);
  EXPECT_EQ(again->Frame()->windowHandle()->transientParent(), window->windowHandle());

  // And it is written back as it was read.
  Restart(false);
  EXPECT_EQ(AddToolbar("Notes", TBRS_ALIGN_TOP, 12)->FloatLayoutIndex(), chosen);
}

}  // namespace
}  // namespace kvt

namespace kvt {
namespace {

TEST_F(ToolbarTest, TableRefreshReachesTheButtons) {
  TToolbar* a = AddToolbar("Main", TBRS_ALIGN_TOP, 2, 300);
  bool on = true;
  commands.Register(
      300, [](int32_t) {},
      [&](TCommandEnabler& ce) {
        ce.Enable(on);
        ce.SetCheck(kChecked);
      });
  commands.Refresh();
  EXPECT_TRUE(a->FindButton(300)->isEnabled());
  EXPECT_EQ(a->FindButton(300)->State(), kChecked);
  EXPECT_FALSE(a->FindButton(301)->isEnabled());  // no handler
  on = false;
  commands.Refresh();
  EXPECT_FALSE(a->FindButton(300)->isEnabled());
}

}  // namespace
}  // namespace kvt

namespace kvt {
namespace {

TEST_F(ToolbarTest, DropJoinsTheRowUnderThePointOrStartsANewOne) {
  TToolbar* a = AddToolbar("A", TBRS_ALIGN_TOP, 2);
  TToolbar* b = AddToolbar("B", TBRS_ALIGN_TOP, 2);
  TToolbar* c = AddToolbar("C", TBRS_ALIGN_LEFT, 2);
  TDockStation& top = list->Station(TBRS_ALIGN_TOP);
  // Both made as row starts: two rows.
  ASSERT_EQ(top.Toolbars(), (std::vector<TToolbar*>{a, b}));
  QCoreApplication::processEvents();
  const QPoint inFirstRow = a->mapToGlobal(QPoint(a->width() + 5, a->height() / 2));
  top.DropAt(*c, inFirstRow);
  EXPECT_EQ(top.Toolbars(), (std::vector<TToolbar*>{a, c, b}));
  EXPECT_FALSE(c->RowStart());
  QCoreApplication::processEvents();
  EXPECT_EQ(window->toolBarArea(c), Qt::TopToolBarArea);
  EXPECT_EQ(c->y(), a->y());  // the same row

  const QPoint aboveAll = a->mapToGlobal(QPoint(5, -20));
  top.DropAt(*b, aboveAll);
  EXPECT_EQ(top.Toolbars(), (std::vector<TToolbar*>{b, a, c}));
  EXPECT_TRUE(b->RowStart());
  EXPECT_TRUE(a->RowStart());
  EXPECT_FALSE(c->RowStart());

  // Before the first toolbar of a row: the dropped one starts it, the old first follows.
  QCoreApplication::processEvents();
  top.DropAt(*b, a->mapToGlobal(QPoint(-1, a->height() / 2)));
  EXPECT_EQ(top.Toolbars(), (std::vector<TToolbar*>{b, a, c}));
  EXPECT_TRUE(b->RowStart());
  EXPECT_FALSE(a->RowStart());
}

}  // namespace
}  // namespace kvt

namespace kvt {
namespace {

// A button, a separator, a button: the separator is the toolbar's background to take hold of.
TToolbar* ToolbarWithSeparator(TToolbarList& list, const QString& title, uint16_t style,
                               int buttons) {
  TToolbar* toolbar = list.Add(title, style, true);
  for (int i = 0; i < buttons; ++i) {
    if (i == 1) toolbar->AddGadget(new TKVToolbarSeparatorGadget);
    toolbar->AddGadget(new TToolbarButtonGadget({}, 100 + i, TToolbarButtonGadget::Plain, true, 0,
                                                test::SquareGlyph));
  }
  return toolbar;
}

TKVToolbarSeparatorGadget* SeparatorOf(const TToolbar& toolbar) {
  for (QWidget* gadget : toolbar.Gadgets().Gadgets())
    if (auto* separator = dynamic_cast<TKVToolbarSeparatorGadget*>(gadget)) return separator;
  return nullptr;
}

// The mouse, held down, moves to the global point: the drag has the toolbar grab the mouse.
void DragTo(TToolbar& toolbar, const QPoint& global) {
  const QPoint local = toolbar.mapFromGlobal(global);
  QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&toolbar, &move);
}

TEST_F(ToolbarTest, PlainClicksLeaveAFloatingToolbarWhereItIsAndADoubleClickDocksIt) {
  TToolbar* a = ToolbarWithSeparator(*list, "Main", TBRS_ALIGN_TOP, 3);
  a->SetStyle(TBRS_ALIGN_TOP | TBRS_FLOATING, false);
  Settle();
  ASSERT_NE(a->Frame(), nullptr);
  const QPoint before = a->Frame()->pos();
  TKVToolbarSeparatorGadget* separator = SeparatorOf(*a);
  ASSERT_NE(separator, nullptr);
  // On the separator, and on the toolbar's last pixel beside its gadgets.
  const QPoint spots[] = {separator->mapTo(a, separator->rect().center()),
                          QPoint(a->width() - 1, a->height() - 1)};
  // Apart in time, so that no two of them make a double click.
  const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
  for (const QPoint& spot : spots) {
    for (int click = 0; click < 2; ++click) {
      QTest::qWait(apart);
      QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, spot);
      Settle();
      ASSERT_TRUE(a->IsFloating());
      EXPECT_EQ(a->Frame()->pos(), before) << "clicked at " << spot.x() << "," << spot.y();
      EXPECT_EQ(a->FloatPosition(), before);
    }
  }
  QTest::qWait(apart);
  QTest::mouseDClick(a, Qt::LeftButton, Qt::NoModifier, spots[0]);
  Settle();
  EXPECT_FALSE(a->IsFloating());
  EXPECT_EQ(window->toolBarArea(a), Qt::TopToolBarArea);
}

struct TThreeToolbars {
  TToolbar* a;
  TToolbar* b;
  TToolbar* c;
};

// A and B share the top row; C floats (or stands where its saved place says).
TThreeToolbars RowOfTwoAndAFloatingOne(TToolbarList& list) {
  TToolbar* a = ToolbarWithSeparator(list, "A", TBRS_ALIGN_TOP, 11);
  TToolbar* b = list.Add("B", TBRS_ALIGN_TOP, false);
  for (int i = 0; i < 11; ++i)
    b->AddGadget(new TToolbarButtonGadget({}, 200 + i, TToolbarButtonGadget::Plain, true, 0,
                                          test::SquareGlyph));
  TToolbar* c = ToolbarWithSeparator(list, "C", TBRS_ALIGN_TOP | TBRS_FLOATING, 8);
  Settle();
  return {a, b, c};
}

// Takes a floating toolbar by its separator and drags it until its outline's corner lies at
// `target` (global), where it is dropped.
void DragFloatingBySeparator(TToolbar& toolbar, const QPoint& target) {
  TKVToolbarSeparatorGadget* separator = SeparatorOf(toolbar);
  const QPoint grip = separator->mapTo(&toolbar, separator->rect().center());
  const QPoint gripGlobal = toolbar.mapToGlobal(grip);
  const QPoint corner = toolbar.Frame()->frameGeometry().topLeft();
  QTest::mousePress(&toolbar, Qt::LeftButton, Qt::NoModifier, grip);
  for (int step = 1; step <= 4; ++step) DragTo(toolbar, gripGlobal + (target - corner) * step / 4);
  QTest::mouseRelease(&toolbar, Qt::LeftButton, Qt::NoModifier,
                      toolbar.mapFromGlobal(gripGlobal + target - corner));
  Settle();
}

// Dropped at the end of a row with no room left, the toolbar starts a new row: no button lies
// past the window's edge, and the rows come back so after a restart.
TEST_F(ToolbarTest, AToolbarDroppedIntoAFullRowStartsANewRow) {
  const auto [a, b, c] = RowOfTwoAndAFloatingOne(*list);
  ASSERT_FALSE(b->RowStart());
  ASSERT_EQ(a->y(), b->y());
  ASSERT_LE(a->sizeHint().width() + b->sizeHint().width(), window->width());
  ASSERT_GT(a->sizeHint().width() + b->sizeHint().width() + c->DockedSize(true).width(),
            window->width());

  // Dragged until its outline's corner lies just after B, near the row's end, where B
  // reaches (the last toolbar of a row fills it).
  DragFloatingBySeparator(*c, window->mapToGlobal(QPoint(window->width() - 40, b->y() + 2)));

  ASSERT_FALSE(c->IsFloating());
  TDockStation& top = list->Station(TBRS_ALIGN_TOP);
  EXPECT_EQ(top.Toolbars(), (std::vector<TToolbar*>{a, b, c}));
  EXPECT_TRUE(c->RowStart());
  EXPECT_GT(c->y(), a->y());
  for (TToolbar* t : {a, b, c})
    EXPECT_LE(t->geometry().right(), window->width() - 1) << t->Title().toStdString();

  Restart();
  const auto [a2, b2, c2] = RowOfTwoAndAFloatingOne(*list);
  EXPECT_FALSE(c2->IsFloating());
  EXPECT_EQ(a2->y(), b2->y());
  EXPECT_GT(c2->y(), a2->y());
  for (TToolbar* t : {a2, b2, c2})
    EXPECT_LE(t->geometry().right(), window->width() - 1) << t->Title().toStdString();
}

// Toolbars come back in the order the user left them, though they are made again in
// another order: one dropped between two others stays between them after a restart.
TEST_F(ToolbarTest, AToolbarDroppedBetweenOthersStaysThereAfterARestart) {
  const auto [a, b, c] = RowOfTwoAndAFloatingOne(*list);
  DragFloatingBySeparator(*c, window->mapToGlobal(QPoint(b->x() - 4, a->y() + 2)));
  ASSERT_FALSE(c->IsFloating());
  ASSERT_EQ(list->Station(TBRS_ALIGN_TOP).Toolbars(), (std::vector<TToolbar*>{a, c, b}));

  Restart();
  const auto [a2, b2, c2] = RowOfTwoAndAFloatingOne(*list);
  EXPECT_EQ(list->Station(TBRS_ALIGN_TOP).Toolbars(), (std::vector<TToolbar*>{a2, c2, b2}));
}

// A separator in a row is an etched line down its middle over the row's height, not a stub.
TEST_F(ToolbarTest, ASeparatorIsAnEtchedLineAcrossTheRow) {
  TToolbar* a = ToolbarWithSeparator(*list, "Main", TBRS_ALIGN_TOP, 2);
  Settle();
  TKVToolbarSeparatorGadget* separator = SeparatorOf(*a);
  ASSERT_NE(separator, nullptr);
  const QImage shown = a->grab().toImage();
  const QRect r(separator->mapTo(a, QPoint(0, 0)), separator->size());
  const TToolbarButtonGadget* button = a->FindButton(100);
  EXPECT_GE(r.height(), button->height());
  // The shadow half of the etched line, down the separator's middle.
  const QColor shadow = TSystemColors::FromPalette(a->palette()).btnShadow;
  int lineRows = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    lineRows += shown.pixelColor(r.left() + r.width() / 2 - 1, y).rgb() == shadow.rgb() ? 1 : 0;
  EXPECT_GE(lineRows, button->height() - 4) << "a line " << lineRows << " pixels long";
}

}  // namespace
}  // namespace kvt
