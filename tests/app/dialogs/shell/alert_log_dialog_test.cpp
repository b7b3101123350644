// The "Alert Log" dialog: the lines it is given, the row chosen (held to the list), Copy Alert.

#include "app/dialogs/shell/alert_log_dialog.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace kvt {
namespace {

TEST(AlertLogDialogTest, ShowsTheLinesWithTheRowSelectedAndCopiesOne) {
  const TAlertLogLines lines{{"alert 45", "alert 46", "alert 47"}, 1};
  TAlertDlg dialog(nullptr, lines);
  EXPECT_EQ(dialog.windowTitle(), "Alert Log");
  EXPECT_EQ(dialog.Control(TAlertDlg::kListId), &dialog.List());
  ASSERT_EQ(dialog.List().count(), 3);
  EXPECT_EQ(dialog.List().currentRow(), 1);
  dialog.List().setCurrentRow(2);
  dialog.CopyCurrentLine();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "alert 47");

  TAlertDlg beyond(nullptr, TAlertLogLines{{"only"}, 9});
  EXPECT_EQ(beyond.List().currentRow(), 0);
  TAlertDlg empty(nullptr, TAlertLogLines{});
  EXPECT_EQ(empty.List().count(), 0);
}

}  // namespace
}  // namespace kvt
