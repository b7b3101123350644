#pragma once
// TScoreReviewDlg: the "Score Review" dialog (529): a sizeable table with one row per staff
// and one column per chosen field ("ID" and "Name" first), and a Close button.
//
// A click on a column header sorts the rows by that field (ascending, or descending when that
// moved nothing), keeping the selected staff selected; a right click on the header offers every
// field (ID and Name disabled, the clicked column's checked): the checked one is removed,
// another is moved or inserted at the clicked column. A right click, the menu key or a double
// click on a row offers "Staff &Properties...", "Find Missing Octave &Accidentals" (for a
// shown staff with warnings) and "&Copy Full Report" (the report as text on the clipboard). With no row selected the keyboard's menu
// does nothing.
//
// The request's table, fields and selected staff are updated when the dialog closes; its
// result is one of TScoreReviewResult.

#include <QPointer>
#include <memory>

#include "app/dialogs/base/app_dialog.h"
#include "notation/review/score_review_table.h"
#include "tools/column_list_box.h"

class QMenu;

namespace kvt {

class TScoreReviewDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 529;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kHeaderId = 102;

  TScoreReviewDlg(QWidget* parent, TScoreReviewRequest& request);
  ~TScoreReviewDlg() override;

  TKVColumnListBox& List() const { return *list; }
  TKVColumnHeader& Header() const { return *header; }
  // The fields of the columns shown.
  const std::vector<int>& Columns() const { return columns; }

  // A left click on a column header: sorts by its field.
  void SortByColumn(int column);
  // The header's menu for a click on `column` (past the last: -1), and the choice of a field
  // from it.
  std::unique_ptr<QMenu> ColumnMenu(int column);
  void ChooseColumnField(int column, int field);

  int SelectedStaff() const;
  void SelectStaff(int staff);
  // The row menu for the selected row; null when no row is selected.
  std::unique_ptr<QMenu> RowMenu();
  // The menu key: the row menu beside the selected row, nothing without one.
  void ShowRowMenuFromKeyboard();
  // "&Copy Full Report".
  void CopyFullReport();

  void done(int result) override;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildColumns();
  // The rows in the table's order, the staff's row selected.
  void Fill(int staff);
  void ShowMenu(QMenu& menu, QPoint global);

  TScoreReviewRequest& request;
  std::vector<int> columns;
  QPointer<TKVColumnHeader> header;
  QPointer<TKVColumnListBox> list;
};

// Runs the review modally; its result (TScoreReviewResult). The review opens where and as
// large as it was left last in this run of the program.
int RunScoreReview(QWidget* parent, TScoreReviewRequest& request);

}  // namespace kvt
