// The Folders page and the Folder Name dialog: a folder that does not exist is refused, an empty
// one accepted, and a changed folder is stored at once.

#include "app/dialogs/options/folders_options_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/dialogs/options/options_dialog.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/tools/whole_text_shown.h"

namespace kvt {
namespace {

// Looks up the dialog's path field by its control id; the tests set, clear and read its text
// through QLineEdit.
QLineEdit* FolderField(TFolderEditDlg& dialog) {
  return static_cast<QLineEdit*>(dialog.Control(TFolderEditDlg::kFolderId));
}

// The options request of the Folders tests: two folders set, each folder stored noted.
TOptionsRequest FoldersRequest(std::vector<std::pair<int, std::string>>& stored) {
  // Eight entries, indexed by folder kind. Only kinds 0 and 1 hold a path, so the tests can pick
  // both a filled row and an empty one.
  TOptionsRequest request;
  request.folders = {"/songs", "/midi", "", "", "", "", "", ""};
  // `stored` is captured by reference, so it must outlive the request. Each call appends one
  // (kind, folder) pair, which lets a test check both how often and with what a folder was stored.
  request.storeFolder = [&stored](int kind, const std::string& folder) {
    stored.emplace_back(kind, folder);
  };
  return request;
}

// Shows the Folders page (the last); its folder list.
QTreeWidget* ShowFoldersPage(TOptionsDialog& dialog, int page) {
  // The page is selected before its control is looked up, so the list the caller drives belongs to
  // the page on show.
  dialog.SelectPage(page);
  return static_cast<QTreeWidget*>(dialog.GetPage(page)->Control(TFoldersOptionsDlg::kListId));
}

TEST(FolderNameDialogTest, RefusesAMissingFolderAndTakesAnEmptyOrExistingOne) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const std::string existing = temp.path().toStdString();
  test::TRecordingMessageBoxService boxes;
  std::string folder = "/old";
  bool stayedOpen = false;
  // The action is registered before EditFolderName, because that call returns only once the dialog
  // has closed.
  test::WhenModal<TFolderEditDlg>([&](TFolderEditDlg& dialog) {
    // A folder inside the temp directory that was never made: OK is expected to be refused, which
    // leaves the dialog visible and records one error box.
    FolderField(dialog)->setText(QString::fromStdString(existing + "/missing"));
    dialog.accept();
    stayedOpen = dialog.isVisible();
    // Spaces around the path and a trailing slash. The stored folder is later expected to be the
    // bare temp path, so both are dropped before the folder is checked and stored.
    FolderField(dialog)->setText(QString::fromStdString(" " + existing + "/ "));
    dialog.accept();
  });
  // True because the second accept succeeded. The refused first accept must neither end the run
  // nor change `folder`.
  ASSERT_TRUE(EditFolderName(nullptr, folder));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("The specified folder does not exist."));
  EXPECT_EQ(folder, existing);

  // An empty field is accepted without any existence check and clears the folder; no further box
  // is expected.
  test::WhenModal<TFolderEditDlg>([](TFolderEditDlg& dialog) {
    FolderField(dialog)->clear();
    dialog.accept();
  });
  ASSERT_TRUE(EditFolderName(nullptr, folder));
  EXPECT_EQ(folder, "");
}

TEST(FolderNameDialogTest, ALongFolderShowsWhole) {
  std::string folder = "/home/someone/Documents/Music/Scores/Choir/Advent and Christmas 2026";
  bool whole = false;
  test::WhenModal<TFolderEditDlg>([&whole](TFolderEditDlg& dialog) {
    // The check runs while the dialog is open and laid out. Reject then ends the run without
    // storing anything.
    whole = test::ShowsWholeText(*FolderField(dialog));
    dialog.reject();
  });
  // A rejected dialog makes EditFolderName return false.
  EXPECT_FALSE(EditFolderName(nullptr, folder));
  EXPECT_TRUE(whole);
}

// Modify... clicked: the Folder Name dialog opens with the folder selected, so the path the user
// types replaces it.
TEST(FoldersOptionsPageTest, ATypedFolderReplacesTheOneShown) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  std::vector<std::pair<int, std::string>> stored;
  TOptionsRequest request = FoldersRequest(stored);
  const std::string target = temp.path().toStdString();
  test::WhenModal<TOptionsDialog>([target](TOptionsDialog& dialog) {
    // The Folders page is taken as the last page of the dialog, so the test holds whichever pages
    // come before it.
    const int page = dialog.GetPageCount() - 1;
    QTreeWidget* list = ShowFoldersPage(dialog, page);
    // Row 0 is kind 0, which holds "/songs".
    list->setCurrentItem(list->topLevelItem(0));
    // A nested handler for the Folder Name dialog that Modify opens from inside the options
    // dialog.
    test::WhenModal<TFolderEditDlg>([target](TFolderEditDlg& edit) {
      // Waits until the edit dialog is the active window, so focusWidget is its field; keys sent
      // earlier would land elsewhere.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
      // The typed path must replace "/songs" entirely. That holds only if the field opens with its
      // whole text selected; otherwise the stored pair would not match.
      QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(target));
      // Return closes the edit dialog with OK.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // The click opens the nested modal dialog and returns after the handler above has closed it.
    QTest::mouseClick(
        static_cast<QWidget*>(dialog.GetPage(page)->Control(TFoldersOptionsDlg::kModifyId)),
        Qt::LeftButton);
    // Cancel comes after the store has already happened, so the stored folder stays.
    dialog.PressCancel();
  });
  RunOptionsDialog(nullptr, request);
  // Exactly one store, for kind 0, the row that was selected.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], std::make_pair(0, target));
}

TEST(FoldersOptionsPageTest, ModifiedFolderIsStoredAtOnceAndCancelBecomesClose) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  std::vector<std::pair<int, std::string>> stored;
  TOptionsRequest request = FoldersRequest(stored);
  const std::string target = temp.path().toStdString();
  test::WhenModal<TOptionsDialog>([target](TOptionsDialog& dialog) {
    const int page = dialog.GetPageCount() - 1;
    QTreeWidget* list = ShowFoldersPage(dialog, page);
    // One row per folder kind: column 0 holds the kind's name and column 1 its path.
    ASSERT_EQ(list->topLevelItemCount(), kFolderKinds);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Midi Files"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("/midi"));
    // Row 5 holds an empty folder, so this checks that an unset kind can be given a path.
    list->setCurrentItem(list->topLevelItem(5));
    test::WhenModal<TFolderEditDlg>([target](TFolderEditDlg& edit) {
      FolderField(edit)->setText(QString::fromStdString(target));
      edit.accept();
    });
    // Called directly rather than through the button, so no window-activation wait is needed.
    static_cast<TFoldersOptionsDlg*>(dialog.GetPage(page))->ModifySelected();
    EXPECT_EQ(list->topLevelItem(5)->text(1), QString::fromStdString(target));
    // The dialog counts as changed, which turns its Cancel button into a plain close.
    EXPECT_TRUE(dialog.IsChanged());
    dialog.PressCancel();
  });
  RunOptionsDialog(nullptr, request);
  ASSERT_EQ(stored.size(), 1u);
  // The stored kind equals the list row, 5.
  EXPECT_EQ(stored[0], std::make_pair(5, target));
}

}  // namespace
}  // namespace kvt
