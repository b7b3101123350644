// The frame as the user's keys and clicks drive it, headless: the toolbar buttons following
// the commands' state each time the program falls idle, Ctrl+F6 to the next window, and a quit
// that the user cancels in a later window's save question.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/recording_message_box.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"
#include "tools/toolbar_button_gadget.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class FrameEventsTest : public test::TShownFrameTest {
protected:
  FrameEventsTest() : TShownFrameTest("frame_events") {}
  void TearDown() override {
    TShownFrameTest::TearDown();
    app.ErrorLog().Clear();
    app.IdleAction();
  }

  // The program falls idle: the event loop runs until it has nothing left to do, then a while.
  static void FallIdle() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // The first toolbar button of the command shown (the buttons have no meta-object of their
  // own: findChildren would take every widget for one).
  TToolbarButtonGadget* Button(int id) const {
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
      auto* button = dynamic_cast<TToolbarButtonGadget*>(widget);
      if (button != nullptr && button->CommandId() == id && button->isVisible()) return button;
    }
    return nullptr;
  }
  static int ItemCount(TScoreWindow& window) {
    return window.View()->ActiveStaff()->GetItemCount();
  }
};

// Cut, Copy, Undo and Pause start grey, as their menu items are; Undo comes and goes with the
// edits, and after a redo the toolbar's Undo undoes.
TEST_F(FrameEventsTest, ToolbarButtonsFollowTheCommandsWhenTheProgramFallsIdle) {
  TScoreWindow* window = OpenExample("buttons.kvttxt");
  ASSERT_NE(window, nullptr);
  TScoreEdit& view = *window->View();
  view.setFocus();
  FallIdle();
  for (const int id : {32, 33, 40, kCmdPause}) {
    TToolbarButtonGadget* button = Button(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_FALSE(button->isEnabled()) << id;
  }
  TToolbarButtonGadget& undo = *Button(40);
  const int items = ItemCount(*window);
  QTest::keyClick(&view, Qt::Key_Return);  // a note
  ASSERT_EQ(ItemCount(*window), items + 1);
  FallIdle();
  EXPECT_TRUE(undo.isEnabled());
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  FallIdle();
  EXPECT_FALSE(undo.isEnabled());
  QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
  ASSERT_EQ(ItemCount(*window), items + 1);
  FallIdle();
  ASSERT_TRUE(undo.isEnabled());
  QTest::mouseClick(&undo, Qt::LeftButton);
  FallIdle();  // the button's command runs from the event loop
  EXPECT_EQ(ItemCount(*window), items);
}

TEST_F(FrameEventsTest, CtrlF6GoesOnToTheNextWindow) {
  TScoreWindow* first = OpenExample("first.kvttxt");
  TScoreWindow* second = OpenExample("second.kvttxt");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  QMdiArea& area = frame->Client();
  ASSERT_EQ(area.activeSubWindow(), second);
  second->View()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(area.activeSubWindow(), first);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(area.activeSubWindow(), second);
}

// File > Exit with two changed windows: No for the first, Cancel for the second keeps the
// program as it was, both windows open; the next Exit asks the first again.
TEST_F(FrameEventsTest, CancelInALaterSaveQuestionKeepsEveryWindow) {
  TScoreWindow* first = OpenExample("first.kvttxt");
  TScoreWindow* second = OpenExample("second.kvttxt");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (TScoreWindow* window : {first, second}) {
    frame->Client().setActiveSubWindow(window);
    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_Return);
    FallIdle();  // the active window takes its change in at idle
  }
  ASSERT_EQ(frame->CountUnsavedWindows(), 2);
  const auto exitFromMenu = [&] {
    QMenuBar& bar = *frame->menuBar();
    QAction* title = bar.actions().value(0);
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(title).center());
    QMenu* file = title->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* exit = app.Commands().Action(13);
    ASSERT_TRUE(file->actions().contains(exit));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(exit).center());
    FallIdle();
  };
  // The warning about two unsaved windows, then each window's question.
  for (const int answer : {IDOK, IDNO, IDCANCEL}) boxes.Answer(answer);
  exitFromMenu();
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[0].caption, "Shut Down Warning");
  EXPECT_EQ(boxes.boxes[2].caption, "Save Confirmation");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->ScoreWindows().size(), 2u);
  EXPECT_EQ(frame->CountUnsavedWindows(), 2);

  for (const int answer : {IDOK, IDCANCEL}) boxes.Answer(answer);
  exitFromMenu();
  ASSERT_EQ(boxes.boxes.size(), 5u);
  EXPECT_EQ(boxes.boxes[4].caption, "Save Confirmation") << "the first window asks again";
  EXPECT_EQ(frame->ScoreWindows().size(), 2u);
}

}  // namespace
}  // namespace kvt
