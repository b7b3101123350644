// The status bar as the user's keys and clicks drive it, headless: the caret's position as the
// caret and the selection move, the hint of a menu item highlighted from the menu bar, the
// window tabs staying while the mouse rests on a tooltip, and the alert balloon's size and its
// going when the program is left.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/dialogs/editor/goto_dialog.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_panes.h"
#include "app/hand_over_message.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/status_bar.h"
#include "app/shell/status_gadgets.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/items/notated_item.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/balloon_alert.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class StatusBarEventsTest : public test::TShownFrameTest {
protected:
  StatusBarEventsTest() : TShownFrameTest("status_events") {}
  void TearDown() override {
    TShownFrameTest::TearDown();
    frame->StatusBar().Balloon().Hide();
    app.ErrorLog().Clear();
    app.SetAlertsSeen(0);
    app.IdleAction();
  }
};

TEST_F(StatusBarEventsTest, CaretPositionFollowsTheKeysAndTheSelection) {
  TScoreWindow* window = OpenExample("position.kvttxt");
  ASSERT_NE(window, nullptr);
  TScoreEdit& view = *window->View();
  view.setFocus();
  TMusicStatusBar& bar = frame->StatusBar();
  // The voice: a whole rest in bar 1, four quarters in bar 2, two halves in bar 3 (4/4).
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
  };
  const Case cases[] = {
      {Qt::Key_Home, Qt::NoModifier, "4/4  Bar 1"},
      {Qt::Key_Right, Qt::ControlModifier, "4/4  Bar 2"},
      {Qt::Key_Right, Qt::NoModifier, "2 of 4/4  Bar 2"},
      {Qt::Key_Right, Qt::NoModifier, "3 of 4/4  Bar 2"},
      {Qt::Key_Right, Qt::ShiftModifier, "Bar 2"},
      {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, "Bar 2"},
      {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, "Bar 2 - 3"},
      {Qt::Key_Left, Qt::NoModifier, "3 of 4/4  Bar 2"},
  };
  for (const Case& c : cases) {
    QTest::keyClick(&view, c.key, c.modifiers);
    app.IdleAction();
    EXPECT_EQ(bar.Gadget(kPlayTimeGadgetId).Text().toStdString(), c.shown)
        << c.key << " " << c.modifiers;
  }
  // No score window active: no position.
  test::DiscardScoreWindows(*frame);
  app.IdleAction();
  EXPECT_EQ(bar.Gadget(kPlayTimeGadgetId).Text(), "");
}

// In an empty bar the status bar shows the bar the caret stands in, and Goto offers it: a staff
// without notes, with a tempo typed in, is in bar 1; a bar line typed after a full bar opens
// bar 2 before any note stands in it; deleting a bar's only rest leaves it bar 1.
TEST_F(StatusBarEventsTest, EmptyBarsAreNumberedAsTheRulerNumbersThem) {
  const std::string path = (folder / "empty.kvttxt").string();
  std::ofstream(path, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"\r\n|Clef|Type:Treble\r\n"
         "|TimeSig|Signature:4/4\r\n!TarlowmedeRazadove-End\r\n";
  OpenFileByPath(*frame, path, kOpenDialog);
  TScoreWindow* window = frame->FindScoreWindow(path);
  ASSERT_NE(window, nullptr);
  TScoreEdit& view = *window->View();
  view.setFocus();
  // The offscreen screen leaves no window active when a dialog closes: it is given back as a
  // window manager would.
  const auto reactivate = [&] {
    EXPECT_TRUE(QTest::qWaitFor([&] {
      if (QApplication::activeWindow() != frame) QApplication::setActiveWindow(frame);
      if (frame->Client().activeSubWindow() != window) frame->Client().setActiveSubWindow(window);
      if (!view.hasFocus()) view.setFocus();
      return view.hasFocus();
    }));
  };
  const auto shown = [&] {
    app.IdleAction();
    return frame->StatusBar().Gadget(kPlayTimeGadgetId).Text().toStdString();
  };
  const auto gotoOffers = [&] {
    QString offered;
    test::WhenModal<TGotoDialog>([&](TGotoDialog& dialog) {
      offered = dialog.BarNumber().text();
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QTest::keyClick(&view, Qt::Key_G, Qt::ControlModifier);
    reactivate();
    return offered.toStdString();
  };
  const auto type = [&](Qt::Key key) {
    QTest::keyClick(&view, key);
    app.IdleAction();
  };
  type(Qt::Key_End);
  EXPECT_EQ(shown(), "4/4  Bar 1");
  // T, 100, Enter: a tempo.
  test::WhenModal<QDialog>([](QDialog& dialog) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(QApplication::focusWidget(), "100");
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  type(Qt::Key_T);
  reactivate();
  ASSERT_EQ(view.ActiveStaff()->GetItem(3)->GetType(), kItemTempo) << "the tempo was not typed";
  EXPECT_EQ(shown(), "4/4  Bar 1");
  EXPECT_EQ(gotoOffers(), "1");
  // Quarters C D E F, Tab: the caret stands in the new bar.
  type(Qt::Key_3);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Return, Qt::Key_Up, Qt::Key_Return,
                      Qt::Key_Up, Qt::Key_Return, Qt::Key_Tab})
    type(key);
  EXPECT_EQ(shown(), "4/4  Bar 2");
  EXPECT_EQ(gotoOffers(), "2");
  type(Qt::Key_Left);
  EXPECT_EQ(shown(), "5 of 4/4  Bar 1");
  // A rest typed into bar 2 and deleted again.
  type(Qt::Key_Right);
  type(Qt::Key_Space);
  EXPECT_EQ(shown(), "2 of 4/4  Bar 2");
  type(Qt::Key_Left);
  type(Qt::Key_Delete);
  EXPECT_EQ(shown(), "4/4  Bar 2");
}

// Each of two windows shows its own caret's place when the user brings it back with its tab.
TEST_F(StatusBarEventsTest, CaretPositionIsTheActiveWindowsOwn) {
  TScoreWindow* first = OpenExample("first.kvttxt");
  TScoreWindow* second = OpenExample("second.kvttxt");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  TMusicStatusBar& bar = frame->StatusBar();
  QTabBar& tabs = bar.Tabs();
  const auto showTab = [&](int index) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    app.IdleAction();
  };
  showTab(1);
  QTest::keyClick(second->View(), Qt::Key_End);
  app.IdleAction();
  // After the last note of the voice's last bar, a full one.
  const std::string atEnd = bar.Gadget(kPlayTimeGadgetId).Text().toStdString();
  EXPECT_EQ(atEnd, "5 of 4/4  Bar 5");
  showTab(0);
  QTest::keyClick(first->View(), Qt::Key_Home);
  app.IdleAction();
  EXPECT_EQ(bar.Gadget(kPlayTimeGadgetId).Text().toStdString(), "4/4  Bar 1");
  showTab(1);
  EXPECT_EQ(bar.Gadget(kPlayTimeGadgetId).Text().toStdString(), atEnd);
}

// The window tabs stand whole in the bar, its top edge above them.
TEST_F(StatusBarEventsTest, WindowTabsStandWholeInTheBar) {
  ASSERT_NE(OpenExample("tabs.kvttxt"), nullptr);
  app.IdleAction();
  QTest::qWait(20);
  TMusicStatusBar& bar = frame->StatusBar();
  EXPECT_TRUE(bar.rect().contains(bar.Tabs().geometry()))
      << bar.height() << " " << bar.Tabs().y() << "+" << bar.Tabs().height();
}

// The mouse rests on a staff's label until its tooltip shows, and a second start hands over a
// score meanwhile: the loader's status text goes to the tooltip, and the window tabs, which
// only a message in the bar hides, stay, the new window's tab among them.
TEST_F(StatusBarEventsTest, TabsStayWhenAStatusTextGoesToATooltip) {
  TScoreWindow* first = OpenExample("resting.kvttxt");
  ASSERT_NE(first, nullptr);
  app.IdleAction();
  TMusicStatusBar& bar = frame->StatusBar();
  ASSERT_FALSE(bar.Tabs().isHidden());
  TStaffLabelsWindow* labels = first->LabelsPane();
  ASSERT_NE(labels, nullptr);
  const QRect staff = first->View()->StaffRect(0);
  const int y = first->View()->viewport()->y() + staff.center().y();
  QTest::mouseMove(labels, QPoint(labels->width() / 2, y));
  QTest::mouseMove(labels, QPoint(labels->width() / 2 + 1, y));
  ASSERT_TRUE(
      QTest::qWaitFor([] { return AppToolTip() != nullptr && AppToolTip()->isVisible(); }, 5000))
      << "no tooltip on the staff label";

  const std::string other = test::CopyExample(folder, "handed.kvttxt");
  frame->HandleHandOver({THandOverEntry{THandOverKind::kArgument, other}});
  ASSERT_NE(frame->FindScoreWindow(other), nullptr);
  app.IdleAction();
  EXPECT_FALSE(bar.Tabs().isHidden()) << "the tabs went with a text the bar never showed";
  EXPECT_EQ(bar.Tabs().count(), 2);
  // A message the bar shows still takes their room until it is cleared.
  HideAppToolTip();
  bar.SysStatus().ShowStatusText("Saving handed...", true);
  EXPECT_TRUE(bar.Tabs().isHidden());
  bar.SysStatus().ShowStatusText("", true);
  EXPECT_FALSE(bar.Tabs().isHidden());
}

// The menu opened from the menu bar with its key, items highlighted with the arrow keys.
TEST_F(StatusBarEventsTest, MenuItemHighlightedByKeyShowsItsHint) {
  TScoreWindow* window = OpenExample("hint.kvttxt");
  ASSERT_NE(window, nullptr);
  window->View()->setFocus();
  TMusicStatusBar& bar = frame->StatusBar();
  QMenu* file = MenuTitled(QStringLiteral("&File"));
  ASSERT_NE(file, nullptr);
  QTest::keyClick(window->View(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  // The menu opens on its first item; each Down reaches the next. Each item as the menu shows
  // it, and the hint the user reads for it: its own hint, else its own words.
  const struct {
    const char* item;
    const char* hint;
  } steps[] = {{"&Open...", "Open an existing score"},
               {"Open &Backup...", "Open Backup..."},
               {"Open Sa&mple...", "Open Sample..."}};
  for (const auto& step : steps) {
    QTest::keyClick(file, Qt::Key_Down);
    QAction* active = file->activeAction();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text(), QString::fromUtf8(step.item));
    EXPECT_EQ(bar.currentMessage(), QString::fromUtf8(step.hint)) << step.item;
    EXPECT_EQ(bar.HintCommand(), app.Commands().ActionId(active));
  }
  // With the mouse too.
  QAction* exit = app.Commands().Action(13);
  QTest::mouseMove(file, file->actionGeometry(exit).center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar.HintCommand() == 13; }, 2000));
  EXPECT_EQ(bar.currentMessage(), "Exit");
  QTest::keyClick(file, Qt::Key_Escape);
  QTest::keyClick(frame->menuBar(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar.currentMessage().isEmpty(); }, 2000));
}

// The alert balloon points at a one-character indicator, yet reads as one line while the text
// fits in two thirds of the window; a longer one wraps at that width, not in a narrow column.
TEST_F(StatusBarEventsTest, AlertBalloonReadsAsLinesAsWideAsTheWindowAllows) {
  frame->showMaximized();
  QTest::qWait(20);
  TBalloonAlert& balloon = frame->StatusBar().Balloon();
  const QString shortLine = QStringLiteral("Missing font 'Gamba Sans' in example.kvttxt");
  const QString longLine = QStringLiteral(
      "Missing font 'Gamba Sans' referenced by example.kvttxt; the text items that name it are "
      "drawn in the score's default text font until the font is installed on this computer");
  for (const QString& line : {shortLine, longLine}) {
    SCOPED_TRACE(line.toStdString());
    app.ErrorLog().AddLine(line.toStdString());
    app.IdleAction();
    ASSERT_TRUE(balloon.IsShowing());
    const QRect screen = frame->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(balloon.geometry()))
        << balloon.width() << "x" << balloon.height() << " on " << screen.width() << "x"
        << screen.height();
    QLabel* text = nullptr;
    for (QLabel* label : balloon.findChildren<QLabel*>())
      if (label->text() == line) text = label;
    ASSERT_NE(text, nullptr);
    const QFontMetrics metrics(text->font());
    const int allowed = frame->width() * 2 / 3;
    const int advance = metrics.horizontalAdvance(line);
    if (advance <= allowed) {
      EXPECT_LT(text->height(), 2 * metrics.lineSpacing()) << "one line";
      EXPECT_GE(text->width(), advance);
    } else {
      EXPECT_GE(text->width(), allowed - 4 * metrics.averageCharWidth()) << "wrapped at the width";
      EXPECT_LE(text->width(), allowed);
    }
    balloon.Hide();
  }
  frame->showNormal();
}

}  // namespace
}  // namespace kvt
