// The score review offscreen: its columns, sorting by a header, the column and row menus,
// the report on the clipboard and the staff handed back.

#include "app/dialogs/review/score_review_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/when_modal.h"
#include "tests/notation/staff_builder.h"
#include "tools/column_list_box.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// "Tenor" with two accidental warnings, then "Alto" without any.
class ScoreReviewDialogTest : public testing::Test {
protected:
  // Builds two staves in order, Tenor at index 0 and Alto at index 1, so row 0 is Tenor until a
  // sort moves it. Only Tenor gets notes, which gives the two rows different Warn cells.
  void SetUp() override {
    for (const char16_t* name : {u"Tenor", u"Alto"}) {
      auto staff = std::make_unique<TMusicStaff>();
      staff->SetName(name);
      score.AddStaff(std::move(staff));
    }
    test::TStaffBuilder tenor(*score.GetStaff(0));
    tenor.Key(1);
    tenor.Note(-4, kDurQuarter, 0, kAccNatural);
    tenor.Note(3);
    // The table reads the score as it stands, so it is built only after the notes are added.
    request.table = std::make_unique<TScoreReviewTable>(score, nullptr);
    // "Bogus" is not a known field. The first test expects it dropped, with ID and Name put in
    // front, which gives four columns.
    request.fields = "Warn|Bogus|Bars";
    // Alto is selected. The row menu tests rely on this, since Alto has no warnings.
    request.selectedStaff = 1;
  }
  // Reads the shown text through the list's model, so the row follows the current sort order
  // rather than the score's staff order.
  std::u16string Cell(TScoreReviewDlg& dialog, int row, int column) {
    return dialog.List().model()->index(row, column).data().toString().toStdU16String();
  }
  // Matches the whole action text, including any '&' mnemonic, and returns nullptr when no entry
  // matches. Tests that call a method on the result straight away depend on the entry being there.
  static QAction* Entry(QMenu& menu, const char* text) {
    for (QAction* action : menu.actions())
      if (action->text() == QString::fromUtf8(text)) return action;
    return nullptr;
  }

  TMusicScore score;
  TScoreReviewRequest request;
};

TEST_F(ScoreReviewDialogTest, ShowsTheChosenFieldsWithIdAndNameFirst) {
  TScoreReviewDlg dialog(nullptr, request);
  EXPECT_EQ(dialog.windowTitle(), "Score Review");
  EXPECT_EQ(dialog.Columns(), (std::vector<int>{kReviewId, kReviewName, kReviewWarn, kReviewBars}));
  ASSERT_EQ(dialog.List().RowCount(), 2);
  EXPECT_EQ(Cell(dialog, 0, 1), u"Tenor");
  // Tenor's Warn cell shows "1", while Alto's is empty rather than "0".
  EXPECT_EQ(Cell(dialog, 0, 2), u"1");
  EXPECT_EQ(Cell(dialog, 1, 2), u"");
  EXPECT_EQ(dialog.SelectedStaff(), 1);
}

// The first sort on a column is ascending and a second sort on the same column is descending. The
// selection follows the staff (index 1, Alto), not the row position.
TEST_F(ScoreReviewDialogTest, HeaderClicksSortAndKeepTheSelection) {
  TScoreReviewDlg dialog(nullptr, request);
  dialog.SortByColumn(1);  // Name: ascending
  EXPECT_EQ(Cell(dialog, 0, 1), u"Alto");
  EXPECT_EQ(dialog.SelectedStaff(), 1);
  dialog.SortByColumn(1);  // descending
  EXPECT_EQ(Cell(dialog, 0, 1), u"Tenor");
  EXPECT_EQ(dialog.SelectedStaff(), 1);
}

TEST_F(ScoreReviewDialogTest, ColumnMenuChoosesFields) {
  TScoreReviewDlg dialog(nullptr, request);
  // Column 2 is Warn. ID and Name are greyed out in the menu because they are always shown.
  const auto menu = dialog.ColumnMenu(2);
  EXPECT_FALSE(Entry(*menu, "ID")->isEnabled());
  EXPECT_FALSE(Entry(*menu, "Name")->isEnabled());
  EXPECT_TRUE(Entry(*menu, "Warn")->isChecked());
  // A field chosen from a column's menu is inserted at that column, so Warn moves from 2 to 3.
  Entry(*menu, "Muted")->trigger();
  EXPECT_EQ(dialog.Columns(),
            (std::vector<int>{kReviewId, kReviewName, kReviewMuted, kReviewWarn, kReviewBars}));
  EXPECT_EQ(*dialog.Header().GetColumnText(2), "Muted");
  // Choosing column 3's own field removes that column, which leaves ID, Name, Muted and Bars.
  dialog.ChooseColumnField(3, kReviewWarn);  // the clicked column's own field: removed
  EXPECT_EQ(dialog.Header().GetColumnCount(), 4);
  // Closing writes the chosen fields back without ID and Name. The dropped "Bogus" field does not
  // come back.
  dialog.done(kReviewClosed);
  EXPECT_EQ(request.fields, "Muted|Bars");
}

// The user's way to the column menu: a right click on a column header, then a click on a field.
TEST_F(ScoreReviewDialogTest, RightClickOnAColumnHeaderOpensItsMenu) {
  TScoreReviewDlg dialog(nullptr, request);
  // The header has widths and a viewport only after the dialog is shown and exposed.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  TKVColumnHeader& header = dialog.Header();
  // The x position is the left edge of Warn (the widths of columns 0 and 1 added up) plus half of
  // Warn's width. The y position is the middle of the viewport.
  const int warnLeft = header.GetColumnWidth(0) + header.GetColumnWidth(1);
  const QPoint onWarn(warnLeft + header.GetColumnWidth(2) / 2, header.viewport()->height() / 2);
  bool offered = false;
  // The handler must be registered before the click, because the popup runs inside the click call.
  test::WhenPopupMenu([&offered](QMenu& menu) {
    QAction* warn = Entry(menu, "Warn");
    QAction* muted = Entry(menu, "Muted");
    offered = warn && warn->isChecked() && muted && !muted->isChecked();
    test::ClickMenuEntry(menu, QStringLiteral("Muted"));
  });
  QTest::mouseClick(header.viewport(), Qt::RightButton, {}, onWarn);
  EXPECT_TRUE(offered) << "the menu opens with the clicked column's field checked";
  EXPECT_EQ(dialog.Columns(),
            (std::vector<int>{kReviewId, kReviewName, kReviewMuted, kReviewWarn, kReviewBars}));
  // An ascending sort by name would put Alto first, so Tenor still being first shows nothing was
  // sorted.
  EXPECT_EQ(Cell(dialog, 0, 1), u"Tenor") << "a right click sorts nothing";
}

TEST_F(ScoreReviewDialogTest, RowMenuOffersWhatTheStaffAllows) {
  TScoreReviewDlg dialog(nullptr, request);
  auto alto = dialog.RowMenu();
  ASSERT_TRUE(alto);
  // Alto has no warnings, so the find entry is disabled for it.
  EXPECT_FALSE(Entry(*alto, "Find Missing Octave &Accidentals")->isEnabled());
  QAction* properties = Entry(*alto, "Staff &Properties...");
  ASSERT_TRUE(properties->isEnabled());
  // Triggering Properties closes the dialog with its own result code and records the selected
  // staff in the request.
  properties->trigger();
  EXPECT_EQ(dialog.result(), kReviewStaffProperties);
  EXPECT_EQ(request.selectedStaff, 1);
  dialog.SelectStaff(0);
  auto tenor = dialog.RowMenu();
  QAction* find = Entry(*tenor, "Find Missing Octave &Accidentals");
  ASSERT_TRUE(find->isEnabled());
  // The report is put on the clipboard. It starts with a "Hide" column that is not among the
  // chosen columns, so the copy goes past the shown fields.
  Entry(*tenor, "&Copy Full Report")->trigger();
  const QString report = QApplication::clipboard()->text();
  EXPECT_TRUE(report.startsWith("ID\tName\tWarn\tHide"));
  // Three CRLF pairs: one ends the header line and one ends each of the two staff rows.
  EXPECT_EQ(report.count("\r\n"), 3);
  // This action was fetched before the copy, and triggering it still closes the dialog with the
  // find result for Tenor (index 0).
  find->trigger();
  EXPECT_EQ(dialog.result(), kReviewFindWarnings);
  EXPECT_EQ(request.selectedStaff, 0);
}

TEST_F(ScoreReviewDialogTest, NoSelectedRowMeansNoRowMenu) {
  // Nothing is selected, so there is no row menu and the keyboard path opens no popup.
  request.selectedStaff = -1;
  TScoreReviewDlg dialog(nullptr, request);
  EXPECT_EQ(dialog.RowMenu(), nullptr);
  dialog.ShowRowMenuFromKeyboard();  // does nothing, opens nothing
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // IDCANCEL is reported as kReviewClosed, and the selection (-1) is written back unchanged.
  dialog.done(IDCANCEL);
  EXPECT_EQ(dialog.result(), kReviewClosed);
  EXPECT_EQ(request.selectedStaff, -1);
}

TEST_F(ScoreReviewDialogTest, ReopensWhereItWasLeft) {
  const QRect moved(40, 50, 700, 420);
  // Each handler runs inside the RunScoreReview call that follows it. The first handler moves the
  // window, and the second reads where the window opens next time.
  test::WhenModal<TScoreReviewDlg>([&](TScoreReviewDlg& dialog) {
    dialog.setGeometry(moved);
    dialog.done(kReviewClosed);
  });
  EXPECT_EQ(RunScoreReview(nullptr, request), kReviewClosed);
  QRect shown;
  test::WhenModal<TScoreReviewDlg>([&](TScoreReviewDlg& dialog) {
    shown = dialog.geometry();
    dialog.done(kReviewClosed);
  });
  RunScoreReview(nullptr, request);
  // Only the size is compared; the test does not check the position.
  EXPECT_EQ(shown.size(), moved.size());
}

}  // namespace
}  // namespace kvt
