// The alert log's commands: the dialog on the kept lines with the first unseen one selected,
// every alert seen afterwards, and the menu's clear and echo switches.

#include "app/shell/alert_log_menu.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "app/shell/tarlowmede_app.h"
#include "tests/tools/when_modal.h"

namespace kvt {
namespace {

// Each test starts and ends with an empty error log and a seen count of zero, because the running
// application, and with it the log, is shared by every test in the program.
class AlertLogMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.ErrorLog().Clear();
    app.SetAlertsSeen(0);
  }
  // Clearing again on the way out keeps this test's alerts and seen count from reaching later
  // tests.
  void TearDown() override { SetUp(); }
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
};

TEST_F(AlertLogMenuTest, ViewListsTheKeptLinesFromAlert45AndSelectsTheFirstUnseen) {
  // Of the 300 lines the dialog shows the 256 it keeps, so the first is alert 45 (300 - 256 + 1),
  // and with 100 seen the current line is alert 101.
  for (int i = 1; i <= 300; ++i) app.ErrorLog().Printf("alert %d", i);
  app.SetAlertsSeen(100);
  QMenu menu;
  AddAlertMenuItems(menu, app);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[2]->text(), "View Alert Log...");
  int count = 0;
  QString first, current;
  test::WhenModal<TAlertDlg>([&](TAlertDlg& dialog) {
    count = dialog.List().count();
    first = dialog.List().item(0)->text();
    current = dialog.List().currentItem()->text();
    dialog.reject();
  });
  menu.actions()[2]->trigger();
  EXPECT_EQ(count, 256);
  EXPECT_EQ(first, "alert 45");
  EXPECT_EQ(current, "alert 101");
  // Opening the dialog counts every alert as seen, so the seen count moves from 100 to the log's
  // total of 300.
  EXPECT_EQ(app.AlertsSeen(), 300u);
}

TEST_F(AlertLogMenuTest, TheFirstUnseenLineIsHeldToTheKeptLines) {
  // Three kept lines out of 47 in all, so the first kept line is alert 45; a seen count s selects
  // index s - 44, held to 0..2: 44 gives 0, 46 gives 2, and 60 is held to 2.
  const TKVErrorLog::TSnapshot snapshot{{"alert 45", "alert 46", "alert 47"}, 47};
  const struct {
    uint32_t seen;
    int current;
  } cases[] = {{0, 0}, {44, 0}, {45, 1}, {46, 2}, {47, 2}, {60, 2}};
  for (const auto& c : cases) {
    const TAlertLogLines lines = AlertLogLinesOf(snapshot, c.seen);
    EXPECT_EQ(lines.lines, snapshot.lines) << c.seen;
    EXPECT_EQ(lines.current, c.current) << c.seen;
  }
  // An empty snapshot gives the default lines, whatever the seen count.
  EXPECT_EQ(AlertLogLinesOf({}, 5), TAlertLogLines{});
}

TEST_F(AlertLogMenuTest, AlertMenuClearsAndSwitchesTheEcho) {
  app.ErrorLog().AddLine("The 'x' in port failed");
  app.SetAlertsSeen(1);
  QMenu menu;
  AddAlertMenuItems(menu, app);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[0]->text(), "Clear Alert Log");
  // The second action toggles the echo, so two triggers bring it back off.
  menu.actions()[1]->trigger();
  EXPECT_TRUE(app.ErrorLog().IsEcho());
  menu.actions()[1]->trigger();
  EXPECT_FALSE(app.ErrorLog().IsEcho());
  // Clearing empties the log and sets the seen count back to zero.
  menu.actions()[0]->trigger();
  EXPECT_EQ(app.ErrorLog().Snapshot().total, 0u);
  EXPECT_EQ(app.AlertsSeen(), 0u);
}

}  // namespace
}  // namespace kvt
