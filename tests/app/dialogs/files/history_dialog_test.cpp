// The History dialog: its rows, the choice of an existing file, the question for a missing one,
// Remove, Clear and the rows' context menu; removals stay whatever ends the dialog.
#include "app/dialogs/files/history_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "tests/tools/when_modal.h"
#include "tests/tools/recording_message_box.h"
#include "tests/utils/temp_folder.h"
#include "tools/column_header.h"
#include "tools/column_list_box.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// The fixture makes two real files and names a third that is never created, so the dialog can tell
// an existing entry from a missing one. Some tests run the dialog through RunHistoryDialog with
// WhenModal callbacks and then read the THistoryList they passed in. Others build THistoryListDlg
// directly, press its buttons and read List(). Message boxes go to a recording service that
// answers with the values queued by Answer and keeps each caption and text. HistoryRowText turns a
// path into a row's tab-separated name, type and folder.
class HistoryDialogTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    present = folder / "Song.kvt";
    other = folder / "Other.tune.kvttxt";
    std::ofstream(present) << "x";
    std::ofstream(other) << "x";
    // Never created, so the dialog finds this file missing.
    missing = folder / "Gone.kvt";
  }

  static void Click(THistoryListDlg& dialog, int id) {
    QTest::mouseClick(dialog.Control(id), Qt::LeftButton);
  }
  static void SelectHistoryRow(THistoryListDlg& dialog, int row) {
    TKVColumnListBox& list = dialog.ListBox();
    // Setting the current index is how the tests pick the row the buttons act on.
    list.setCurrentIndex(list.model()->index(row, 0));
  }

  TTempFolder folder;
  std::string present;
  std::string other;
  std::string missing;
  test::TRecordingMessageBoxService boxes;
};

TEST(HistoryRowText, NameTypeAndFolder) {
  struct Case {
    const char* path;
    const char* row;
  } cases[] = {
      {"/home/u/Song.kvt", "Song\tkvt\t/home/u"},
      {"/home/u/My.Tune.KVTTXT", "My.Tune\tKVTTXT\t/home/u"},
      {"/home/u/README", "README\t\t/home/u"},
      {"/Song.kvt", "Song\tkvt\t/"},
  };
  // The last dot splits the name from the type, a name with no dot gets an empty type, and a file
  // at the root keeps "/" as its folder.
  for (const Case& c : cases) EXPECT_EQ(HistoryRowText(c.path), c.row) << c.path;
}

TEST_F(HistoryDialogTest, OkChoosesTheSelectedExistingFile) {
  // chosen starts at -1; OK on an existing file sets it to that row's index.
  THistoryList list{{present, other, missing}, -1};
  test::WhenModal<THistoryListDlg>([](THistoryListDlg& dialog) {
    EXPECT_EQ(dialog.ListBox().RowCount(), 3);
    EXPECT_EQ(dialog.SelectedRow(), 0) << "the first row is selected";
    SelectHistoryRow(dialog, 1);
    Click(dialog, IDOK);
  });
  EXPECT_TRUE(RunHistoryDialog(nullptr, list));
  EXPECT_EQ(list.chosen, 1);
  // Choosing a file leaves the entries as they were.
  EXPECT_EQ(list.entries, (std::vector<std::string>{present, other, missing}));
}

// The file names take half the list from the start, not only after a row was removed.
TEST_F(HistoryDialogTest, NameColumnTakesHalfTheListWhenShown) {
  THistoryList list{{present, other}, -1};
  int nameWidth = 0, listWidth = 0;
  test::WhenModal<THistoryListDlg>([&](THistoryListDlg& dialog) {
    // Both widths are read inside the callback while the dialog is open, before any row is
    // removed.
    listWidth = dialog.ListBox().viewport()->width();
    nameWidth = dialog.findChild<TKVColumnHeader*>()->GetColumnWidth(0);
    Click(dialog, IDCANCEL);
  });
  RunHistoryDialog(nullptr, list);
  EXPECT_GT(listWidth, 300);
  // The viewport is over 300 wide and the name column is half of it, rounded down by integer
  // division.
  EXPECT_EQ(nameWidth, listWidth / 2);
}

TEST_F(HistoryDialogTest, MissingFileIsOfferedForRemovalAndRemovalsOutliveCancel) {
  THistoryList list{{present, missing, other}, -1};
  // The answers are used in order: the first OK on the missing row keeps it, and the second
  // removes it.
  boxes.Answer(IDCANCEL);  // keep it
  boxes.Answer(IDOK);      // remove it
  test::WhenModal<THistoryListDlg>([](THistoryListDlg& dialog) {
    SelectHistoryRow(dialog, 1);
    Click(dialog, IDOK);
    // A missing file is never chosen, so the dialog stays open after the question.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ListBox().RowCount(), 3);
    Click(dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible()) << "removing a missing file chooses nothing";
    EXPECT_EQ(dialog.ListBox().RowCount(), 2);
    Click(dialog, IDCANCEL);
  });
  // Cancel returns false, yet the row removed in the dialog is gone from list.entries.
  EXPECT_FALSE(RunHistoryDialog(nullptr, list));
  EXPECT_EQ(list.chosen, -1);
  EXPECT_EQ(list.entries, (std::vector<std::string>{present, other}));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("File Not Found"));
}

TEST_F(HistoryDialogTest, RemoveSelectsTheRowNowInItsPlaceOrTheLast) {
  THistoryListDlg dialog(nullptr, {present, other, missing});
  SelectHistoryRow(dialog, 1);
  // Removing row 1 moves the missing file up into row 1, which becomes selected.
  Click(dialog, THistoryListDlg::kRemoveId);
  EXPECT_EQ(dialog.List().entries, (std::vector<std::string>{present, missing}));
  EXPECT_EQ(dialog.SelectedRow(), 1);
  // Row 1 is now the last row, so removing it leaves row 0, the new last row, selected.
  Click(dialog, THistoryListDlg::kRemoveId);
  EXPECT_EQ(dialog.List().entries, std::vector<std::string>{present});
  EXPECT_EQ(dialog.SelectedRow(), 0);
}

TEST_F(HistoryDialogTest, ClearAsksFirst) {
  THistoryListDlg dialog(nullptr, {present, other});
  // IDNO leaves both entries in place; IDYES then clears them.
  boxes.Answer(IDNO);
  Click(dialog, THistoryListDlg::kClearId);
  EXPECT_EQ(dialog.List().entries.size(), 2u);
  boxes.Answer(IDYES);
  Click(dialog, THistoryListDlg::kClearId);
  EXPECT_TRUE(dialog.List().entries.empty());
  EXPECT_EQ(dialog.ListBox().RowCount(), 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Please Confirm"));
  EXPECT_EQ(boxes.boxes[0].text,
            QStringLiteral("Do you really want to clear the history of recently opened files?"));
  // OK with nothing left only puts the focus on the list.
  Click(dialog, IDOK);
  EXPECT_EQ(dialog.List().chosen, -1);
}

TEST_F(HistoryDialogTest, ContextMenuRemovesTheRowUnderThePointer) {
  THistoryListDlg dialog(nullptr, {present, other, missing});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  TKVColumnListBox& list = dialog.ListBox();
  QWidget* viewport = list.viewport();
  // The centre of row 2's rect in viewport coordinates, where the menu is asked for.
  const QPoint point = list.visualRect(list.model()->index(2, 0)).center();
  bool menuSeen = false;
  // The key press comes from a timer because sendEvent does not return while the menu is up, so
  // the menu has to be handled from inside its own event loop.
  QTimer::singleShot(50, [&menuSeen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // If no menu is up when the timer fires, menuSeen stays false and the check after sendEvent
    // fails.
    if (menu == nullptr) return;
    menuSeen = true;
    QTest::keyClick(menu, Qt::Key_R);  // "&Remove from the list"
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
  QApplication::sendEvent(viewport, &event);
  EXPECT_TRUE(menuSeen);
  // The row under the pointer, the missing file, is removed, not the selected row 0.
  EXPECT_EQ(dialog.List().entries, (std::vector<std::string>{present, other}));
}

}  // namespace
}  // namespace kvt
