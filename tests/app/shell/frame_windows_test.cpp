// The frame's menus, status bar and windows as the user meets them, headless: the hints of
// highlighted menu items, hiding the status bar, the Window menu, restoring a maximised window,
// the staff information's menu at the pointer, balloons inside the screen, and the keys after
// a menu closed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/dialogs/review/score_review_dialog.h"
#include "app/dialogs/staff/staff_properties_dialog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/app_options.h"
#include "app/shell/frame_playback.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/shell_playback.h"
#include "app/shell/status_bar.h"
#include "app/shell/status_gadgets.h"
#include "app/shell/status_open_menu.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/volume_control.h"
#include "app/shell/window_menu.h"
#include "midi/devices/midi_manager.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/scoped_env.h"
#include "tools/balloon_alert.h"
#include "tools/column_header.h"
#include "tools/column_list_box.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr int kStatusBarCommand = 32040;

class FrameWindowsTest : public test::TShownFrameTest {
protected:
  FrameWindowsTest() : TShownFrameTest("frame_windows") {}
  void TearDown() override {
    TShownFrameTest::TearDown();
    frame->StatusBar().show();
    frame->StatusBar().Balloon().Hide();
    app.ErrorLog().Clear();
    app.SetAlertsSeen(0);
    app.Options() = TAppOptions();
    app.IdleAction();
    frame->hide();
  }
};

TEST_F(FrameWindowsTest, HighlightedMenuItemShowsItsHintUntilTheMenuCloses) {
  OpenExampleKeepingAlerts("hint.kvttxt");
  app.IdleAction();
  TMusicStatusBar& bar = frame->StatusBar();
  QMenu* file = MenuTitled(QStringLiteral("&File"));
  ASSERT_NE(file, nullptr);
  file->popup(frame->mapToGlobal(QPoint(10, 30)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  struct Case {
    int id;
    QString shown;
  };
  const Case cases[] = {
      {2, "Create a new score"},     // a command with its own hint
      {13, "Exit"},                  // one without: its menu text, plain
  };
  for (const Case& item : cases) {
    file->setActiveAction(app.Commands().Action(item.id));
    EXPECT_EQ(bar.currentMessage(), item.shown) << item.id;
    EXPECT_EQ(bar.HintCommand(), item.id);
    EXPECT_FALSE(bar.Tabs().isHidden()) << "a passing hint leaves the window tabs";
  }
  file->close();
  EXPECT_EQ(bar.currentMessage(), "");
  EXPECT_EQ(bar.HintCommand(), 0);
}

TEST_F(FrameWindowsTest, PassingHintsLeaveTheTabsWhileProgressTakesTheirRoom) {
  OpenExampleKeepingAlerts("tabs.kvttxt");
  app.IdleAction();
  TMusicStatusBar& bar = frame->StatusBar();
  // A toolbar button's hover hint goes through the base entry.
  static_cast<TStatusBar95&>(bar).SetText(QStringLiteral("Save the active score\nSave"));
  EXPECT_EQ(bar.currentMessage(), "Save the active score");
  EXPECT_FALSE(bar.Tabs().isHidden());
  static_cast<TStatusBar95&>(bar).SetText(QString());
  bar.ShowStatus(QStringLiteral("Saving tabs..."));
  EXPECT_TRUE(bar.Tabs().isHidden());
  bar.ClearMessage();
  EXPECT_FALSE(bar.Tabs().isHidden());
}

TEST_F(FrameWindowsTest, StatusBarCommandHidesItAndTheSettingFollowsIt) {
  QAction* command = app.Commands().Action(kStatusBarCommand);
  ASSERT_FALSE(command->text().isEmpty()) << "the View menu offers it";
  app.Commands().Refresh();
  EXPECT_TRUE(command->isChecked());
  ASSERT_TRUE(app.Commands().Execute(kStatusBarCommand));
  app.Commands().Refresh();
  EXPECT_TRUE(frame->StatusBar().isHidden());
  EXPECT_FALSE(command->isChecked());
  // Shut-down keeps the state; the next start applies it.
  ASSERT_TRUE(frame->close());
  EXPECT_EQ(app.Options().Get(kOptStatusBarEnabled), 0);
  frame->StatusBar().show();
  frame->show();
  frame->PostCreate({});
  EXPECT_TRUE(frame->StatusBar().isHidden());
  app.Options().Set(kOptStatusBarEnabled, 1);
  frame->StatusBar().show();
  frame->PostCreate({});
  EXPECT_FALSE(frame->StatusBar().isHidden());
}

TEST_F(FrameWindowsTest, WindowMenuArrangesListsAndClosesTheScoreWindows) {
  QMenu* menu = MenuTitled(QStringLiteral("&Window"));
  ASSERT_NE(menu, nullptr);
  for (const int id : {kCmdWindowCascade, kCmdWindowTile, kCmdCloseAll})
    EXPECT_FALSE(app.Commands().IsEnabled(id)) << id << " without a window";
  TScoreWindow* first = OpenExampleKeepingAlerts("first.kvttxt");
  TScoreWindow* second = OpenExampleKeepingAlerts("A & B.kvttxt");
  ASSERT_TRUE(first && second);
  for (const int id : {kCmdWindowCascade, kCmdWindowTile, kCmdCloseAll})
    EXPECT_TRUE(app.Commands().IsEnabled(id)) << id;

  ASSERT_TRUE(app.Commands().Execute(kCmdWindowTile));
  const QRect a = first->geometry();
  const QRect b = second->geometry();
  EXPECT_FALSE(first->isMaximized());
  EXPECT_FALSE(a.intersects(b)) << "side by side";
  ASSERT_TRUE(app.Commands().Execute(kCmdWindowCascade));
  EXPECT_NE(first->geometry().topLeft(), second->geometry().topLeft());
  EXPECT_TRUE(first->geometry().intersects(second->geometry())) << "overlapping";

  // The list names every window, the active one checked; choosing one activates it.
  frame->Client().setActiveSubWindow(second);
  emit menu->aboutToShow();
  std::vector<QAction*> listed;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QLatin1Char('&')) && action->text()[1].isDigit())
      listed.push_back(action);
  }
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]->text(), "&1 " + first->windowTitle());
  EXPECT_EQ(listed[1]->text(), "&2 " + QString(second->windowTitle()).replace("&", "&&"));
  EXPECT_FALSE(listed[0]->isChecked());
  EXPECT_TRUE(listed[1]->isChecked());
  listed[0]->trigger();
  EXPECT_EQ(frame->Client().activeSubWindow(), first);

  // Close All: a window whose user keeps it open stays, the rest close.
  frame->Client().setActiveSubWindow(second);
  second->View()->setFocus();
  QTest::keyClick(second->View(), Qt::Key_Return);  // a note: unsaved changes
  ASSERT_TRUE(second->Document().IsModified());
  boxes.Answer(IDCANCEL);
  ASSERT_TRUE(app.Commands().Execute(kCmdCloseAll));
  QTest::qWait(0);
  ASSERT_EQ(frame->ScoreWindows().size(), 1u);
  EXPECT_EQ(frame->ScoreWindows()[0], second);
}

TEST_F(FrameWindowsTest, DoubleClickOnATabRestoresWindowsToAUsableSize) {
  TScoreWindow* first = OpenExampleKeepingAlerts("one.kvttxt");
  TScoreWindow* second = OpenExampleKeepingAlerts("two.kvttxt");
  ASSERT_TRUE(first && second);
  app.IdleAction();
  ASSERT_TRUE(second->isMaximized()) << "windows open maximised";
  QTabBar& tabs = frame->StatusBar().Tabs();
  QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tabs.currentIndex()).center());
  QTest::qWait(0);
  const QRect area = frame->Client().viewport()->rect();
  for (TScoreWindow* window : {first, second}) {
    EXPECT_FALSE(window->isMaximized());
    EXPECT_GE(window->width(), 240);
    EXPECT_GE(window->height(), 160);
    EXPECT_TRUE(area.contains(window->geometry().topLeft()));
  }
  // Maximised again and restored once more: the place it had.
  const QRect normal = second->geometry();
  QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tabs.currentIndex()).center());
  EXPECT_TRUE(frame->Client().activeSubWindow()->isMaximized());
  QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tabs.currentIndex()).center());
  QTest::qWait(0);
  EXPECT_EQ(second->geometry(), normal);
}

TEST_F(FrameWindowsTest, StaffInformationMenuOpensAtThePointer) {
  TScoreWindow* window = OpenExampleKeepingAlerts("pointer.kvttxt");
  ASSERT_NE(window, nullptr);
  app.IdleAction();
  TStatusTextGadget& staff = frame->StatusBar().Gadget(kStaffInfoGadgetId);
  const QPoint click(4, staff.height() / 2);
  QRect shown;
  QTimer::singleShot(50, [&shown] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      shown = popup->geometry();
      popup->close();
    }
  });
  QTest::mouseClick(&staff, Qt::RightButton, {}, click);
  ASSERT_TRUE(shown.isValid()) << "a menu opened";
  const QPoint pointer = staff.mapToGlobal(click);
  // A corner of the menu at the pointer (a menu that does not fit below it opens above).
  EXPECT_TRUE(shown.adjusted(-2, -2, 2, 2).contains(pointer))
      << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
      << " pointer " << pointer.x() << "," << pointer.y();
}

TEST_F(FrameWindowsTest, AlertBalloonStaysOnTheScreenAboveTheIndicator) {
  frame->showMaximized();
  QTest::qWait(20);
  app.ErrorLog().AddLine("an alert near the screen's bottom");
  app.IdleAction();
  TBalloonAlert& balloon = frame->StatusBar().Balloon();
  ASSERT_TRUE(balloon.IsShowing());
  const QRect screen = frame->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(balloon.geometry())) << "inside the available area";
  const TStatusTextGadget& indicator = frame->StatusBar().Gadget(kAlertGadgetId);
  EXPECT_LE(balloon.geometry().bottom(), indicator.mapToGlobal(QPoint(0, 0)).y())
      << "above the indicator it points at";
  frame->showNormal();
}

TEST_F(FrameWindowsTest, KeysReachTheScoreAfterAMenuClosedWithEscape) {
  TScoreWindow* window = OpenExampleKeepingAlerts("keys.kvttxt");
  ASSERT_NE(window, nullptr);
  window->View()->setFocus();
  const int items = window->View()->ActiveStaff()->GetItemCount();
  QTest::keyClick(window->View(), Qt::Key_Return);
  ASSERT_EQ(window->View()->ActiveStaff()->GetItemCount(), items + 1) << "a note typed";
  // The menu bar keeps the keyboard after its menu was cancelled.
  QMenu* staff = MenuTitled(QStringLiteral("&Staff"));
  ASSERT_NE(staff, nullptr);
  frame->menuBar()->setActiveAction(staff->menuAction());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(staff));
  QTest::keyClick(staff, Qt::Key_Escape);
  QTest::qWait(20);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->View()->ActiveStaff()->GetItemCount(), items) << "Ctrl+Z undid the note";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FrameWindowsTest, ProgramKeysWorkWhereverTheFocusIsInTheFrame) {
  TScoreWindow* window = OpenExampleKeepingAlerts("focus.kvttxt");
  ASSERT_NE(window, nullptr);
  const int items = window->View()->ActiveStaff()->GetItemCount();
  window->View()->setFocus();
  QTest::keyClick(window->View(), Qt::Key_Return);
  ASSERT_EQ(window->View()->ActiveStaff()->GetItemCount(), items + 1);
  // The focus on the MDI area itself, not in a window.
  frame->Client().setFocus();
  QTest::keyClick(&frame->Client(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->View()->ActiveStaff()->GetItemCount(), items);
}

// What the user sees on opening the Options menu: "Options..." grey while a score plays, as the
// dialog would close the ports under the playing score, and usable again once play stopped.
TEST_F(FrameWindowsTest, OptionsIsGreyWhileAScorePlays) {
  constexpr int kOptionsCommand = 36;
  ASSERT_NE(OpenExampleKeepingAlerts("plays.kvttxt"), nullptr);
  QMenu* options = MenuTitled(QStringLiteral("&Options"));
  ASSERT_NE(options, nullptr);
  const auto shownEnabled = [&] {
    frame->menuBar()->setActiveAction(options->menuAction());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(options));
    const bool enabled = app.Commands().Action(kOptionsCommand)->isEnabled();
    QTest::keyClick(options, Qt::Key_Escape);
    frame->menuBar()->setActiveAction(nullptr);
    return enabled;
  };
  EXPECT_TRUE(shownEnabled());
  app.Options().Set(kOptPlayDelay, 0);
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  EXPECT_FALSE(shownEnabled()) << "while playing";
  ASSERT_TRUE(app.Commands().Execute(kCmdHaltPlay));
  EXPECT_TRUE(shownEnabled()) << "after play stopped";
}

// With no port configured the built-in synthesizer plays port 0: Staff Properties (F2) and the
// review's Device column (R, then the header's column menu) name it, as Options lists it.
TEST_F(FrameWindowsTest, StaffMidiPageAndReviewNameTheDeviceThatPlays) {
  TScoreWindow* window = OpenExampleKeepingAlerts("device.kvttxt");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->View()->ActiveStaff()->GetDevice(), 0);
  TShellMidiPortChoices ports(app.Playback());
  const std::vector<std::string> used = ports.UsedOutputs();
  ASSERT_FALSE(used.empty());
  const QString playing = QString::fromStdString(used.front());
  ASSERT_NE(playing.toStdString(), kUnavailablePortName);

  QString onMidiPage;
  test::WhenModal<TStaffPropertiesDlg>([&onMidiPage](TStaffPropertiesDlg& dialog) {
    for (int i = 0; i < dialog.GetPageCount(); ++i) {
      if (!dynamic_cast<TStaffPropMidiTab*>(dialog.GetPage(i))) continue;
      dialog.SelectPage(i);
      auto* device =
          dynamic_cast<QComboBox*>(dialog.GetPage(i)->Control(TStaffPropMidiTab::kDeviceId));
      if (device) onMidiPage = device->currentText();
    }
    dialog.PressCancel();
  });
  window->View()->setFocus();
  QTest::keyClick(window->View(), Qt::Key_F2);
  EXPECT_EQ(onMidiPage, playing);

  QString inReview;
  test::WhenModal<TScoreReviewDlg>([&inReview](TScoreReviewDlg& dialog) {
    TKVColumnHeader& header = dialog.Header();
    test::WhenPopupMenu([](QMenu& menu) { test::ClickMenuEntry(menu, QStringLiteral("Device")); });
    // On the third column, which the chosen field takes.
    const int column = 2;
    const int left = header.GetColumnWidth(0) + header.GetColumnWidth(1);
    const QPoint onColumn(left + header.GetColumnWidth(column) / 2,
                          header.viewport()->height() / 2);
    QTest::mouseClick(header.viewport(), Qt::RightButton, {}, onColumn);
    if (header.GetColumnText(column) && *header.GetColumnText(column) == "Device")
      inReview = dialog.List().model()->index(0, column).data().toString();
    dialog.done(kReviewClosed);
  });
  QTest::keyClick(window->View(), Qt::Key_R);
  EXPECT_EQ(inReview, playing);
}

// A mixer program made here: a script that notes its arguments in a file and exits with `code`.
void FrameTestMixer(const fs::path& path, const fs::path& marker, int code) {
  // The marker appears whole: the test reads it as soon as it exists.
  std::ofstream(path) << "#!/bin/sh\necho \"$@\" > '" << marker.string() << ".part' && /bin/mv '"
                      << marker.string() << ".part' '" << marker.string() << "'\nexit " << code
                      << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

TEST_F(FrameWindowsTest, VolumeControlOpensTheDesktopsMixerOrSaysItCannot) {
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  const fs::path marker = folder / "mixer-ran";
  TScopedEnv path("PATH", bin.c_str());
  struct Case {
    const char* name;       // a mixer on PATH, or none
    const char* configured;  // the settings' command
    int code;               // its exit code
    const char* ran;        // what the mixer noted, or null when none ran
    bool error;
  };
  const Case cases[] = {
      {"pavucontrol", "", 0, "", false},                 // the usual mixer found on PATH
      {"kmix", "", 0, "", false},                        // a later one of them
      {nullptr, "", 0, nullptr, true},                   // none there
      {"own-mixer", "own-mixer --tab 3", 0, "--tab 3", false},  // the settings' command
      {"own-mixer", "own-mixer", 3, "", true},           // it fails at once
      {nullptr, "missing-mixer", 0, nullptr, true},
  };
  for (const Case& item : cases) {
    fs::remove_all(bin);
    fs::create_directories(bin);
    fs::remove(marker);
    boxes.boxes.clear();
    if (item.name) FrameTestMixer(bin / item.name, marker, item.code);
    app.Settings().WriteProfileString(kOptionsSection, kVolumeControlKey, item.configured);
    ASSERT_TRUE(app.Commands().IsEnabled(kCmdVolumeControl));
    ASSERT_TRUE(app.Commands().Execute(kCmdVolumeControl));
    if (item.ran) {
      // QTRY_* report to QTest, which a gtest test never reads: the wait is asserted here.
      ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(marker); })) << item.configured;
      std::string noted;
      std::getline(std::ifstream(marker), noted);
      EXPECT_EQ(noted, item.ran) << item.configured;
    }
    if (item.error) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); })) << item.configured;
      EXPECT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].caption, "Volume Control Open Error");
    } else {
      QTest::qWait(100);
      EXPECT_TRUE(boxes.boxes.empty()) << item.configured;
    }
  }
  app.Settings().WriteProfileString(kOptionsSection, kVolumeControlKey, "");
}

}  // namespace
}  // namespace kvt
