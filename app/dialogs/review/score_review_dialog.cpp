/*
 * Shows a staff review in a column list box whose rows carry only staff numbers; cell text is
 * fetched on demand from the request's table through the field ids held in columns. A left click
 * on a header sorts the table and refills the list. A right click opens a field menu whose choice
 * rebuilds the header and writes request.fields at once. The row menu ends the dialog with a
 * result code for the caller to act on. done saves the selected staff into the request, and
 * RunScoreReview keeps the window's geometry between runs.
 */
#include "app/dialogs/review/score_review_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "tools/column_list_box.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The starting width of a newly added column; AutoSizeColumns refits it afterwards.
constexpr int kReviewColumnWidth = 60;

}  // namespace

TScoreReviewDlg::TScoreReviewDlg(QWidget* parent, TScoreReviewRequest& reviewRequest)
    : TKVTAppDialog(parent, kDialogId), request(reviewRequest) {
  setWindowTitle(QStringLiteral("Score Review"));
  setSizeGripEnabled(true);
  resize(640, 360);
  header = new TKVColumnHeader(this);
  SetControlId(header, kHeaderId);
  list = new TKVColumnListBox(*header, this, false);
  list->SetGridLines(true);
  // The provider ignores its middle argument and maps the list column to a field id; a column out
  // of range, or no table, yields empty text.
  list->SetCellProvider([this](int32_t staff, int, int column) {
    if (column < 0 || column >= int(columns.size()) || !request.table) return std::u16string();
    return request.table->CellText(staff, columns[size_t(column)]);
  });
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  SetControlId(list, kListId);
  header->SetNotifyHandler([this](const TKVHeaderNotify& n) {
    // Only item clicks are handled: button 1 opens the field menu, button 0 sorts, and every
    // notification returns 0.
    if (n.code != HDN_ITEMCLICKA) return 0;
    if (n.button == 1) {
      const auto menu = ColumnMenu(n.item);
      ShowMenu(*menu, QCursor::pos());
    } else if (n.button == 0) {
      SortByColumn(n.item);
    }
    return 0;
  });
  connect(list, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // A click on a row makes it current first, so RowMenu, which reads the selection, acts on that
    // row; a click on empty space keeps the earlier selection.
    const QModelIndex index = list->indexAt(at);
    if (index.isValid()) list->setCurrentIndex(index);
    if (auto menu = RowMenu()) ShowMenu(*menu, list->viewport()->mapToGlobal(at));
  });
  connect(list, &QAbstractItemView::doubleClicked, this, [this] {
    if (auto menu = RowMenu()) ShowMenu(*menu, QCursor::pos());
  });

  auto* buttons = new QDialogButtonBox(this);
  auto* close = buttons->addButton(QDialogButtonBox::Close);
  SetControlId(close, IDCANCEL);
  connect(close, &QPushButton::clicked, this, [this] { done(kReviewClosed); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  layout->addWidget(buttons);

  // The columns come from the request's field text before the header is built, and Fill then
  // restores the request's selected staff.
  columns = ReviewColumns(request.fields);
  BuildColumns();
  Fill(request.selectedStaff);
}

TScoreReviewDlg::~TScoreReviewDlg() {
  // The list gives the header back to the dialog; both go with it.
  delete list;
}

// Existing columns are reused: only those whose caption differs are renamed, each one is reported
// to the model, missing columns are appended, and extra columns are removed from the end.
void TScoreReviewDlg::BuildColumns() {
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string caption = ReviewFieldName(columns[i]);
    if (int(i) < header->GetColumnCount()) {
      const std::string* text = header->GetColumnText(int(i));
      if (!text || *text != caption) header->GetColumn(int(i))->SetText(caption);
      if (header->Model()) header->Model()->ColumnChanged(int(i));
    } else {
      header->AddColumn(std::make_unique<TKVHdrItem>(caption, nullptr, kReviewColumnWidth));
    }
  }
  while (header->GetColumnCount() > int(columns.size()))
    header->RemoveColumn(header->GetColumnCount() - 1);
  list->AutoSizeColumns(TKVColumnListBox::kFitBoth, 0xFFFF);
}

// Rows are added in the table's current order, so refilling after a sort shows the new order.
void TScoreReviewDlg::Fill(int staff) {
  list->ClearRows();
  if (!request.table) return;
  for (int row = 0; row < request.table->RowCount(); ++row)
    list->AddItemData(request.table->StaffOfRow(row));
  list->AutoSizeColumns(TKVColumnListBox::kFitBoth, 0xFFFF);
  SelectStaff(staff);
}

int TScoreReviewDlg::SelectedStaff() const {
  if (!request.table || !list->selectionModel()) return -1;
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : request.table->StaffOfRow(rows.front().row());
}

// A staff not in the table (RowOfStaff below 0) leaves nothing selected.
void TScoreReviewDlg::SelectStaff(int staff) {
  list->selectionModel()->clearSelection();
  const int row = request.table ? request.table->RowOfStaff(staff) : -1;
  if (row >= 0) list->setCurrentIndex(list->model()->index(row, 0));
}

// With fewer than two rows nothing is sorted. The staff is read before the sort and reselected by
// Fill, because the sort moves the rows.
void TScoreReviewDlg::SortByColumn(int column) {
  if (!request.table || column < 0 || column >= int(columns.size())) return;
  if (request.table->RowCount() < 2) return;
  const int staff = SelectedStaff();
  request.table->SortBy(columns[size_t(column)]);
  Fill(staff);
}

// The loop starts at field 1, so field 0 is never offered. ID and Name are listed but disabled.
// For column -1 no entry is checked, and ChooseReviewColumn decides where the chosen field goes.
std::unique_ptr<QMenu> TScoreReviewDlg::ColumnMenu(int column) {
  auto menu = std::make_unique<QMenu>(this);
  const int clickedField =
      column >= 0 && column < int(columns.size()) ? columns[size_t(column)] : kReviewNone;
  for (int field = 1; field < kReviewFieldCount; ++field) {
    QAction* action = menu->addAction(QString::fromUtf8(ReviewFieldName(field)));
    action->setCheckable(true);
    action->setChecked(field == clickedField);
    action->setEnabled(field != kReviewId && field != kReviewName);
    action->setData(field);
    connect(action, &QAction::triggered, this,
            [this, column, field] { ChooseColumnField(column, field); });
  }
  return menu;
}

// An unchanged choice returns early and leaves the header and the request alone.
void TScoreReviewDlg::ChooseColumnField(int column, int field) {
  const std::vector<int> chosen = ChooseReviewColumn(columns, column, field);
  if (chosen == columns) return;
  columns = chosen;
  request.fields = ReviewChoiceText(columns);
  BuildColumns();
}

// SelectedStaff returns 0 or more only when there is a table, so request.table is non-null below.
// Two actions end the dialog with a result; Copy leaves it open.
std::unique_ptr<QMenu> TScoreReviewDlg::RowMenu() {
  const int staff = SelectedStaff();
  if (staff < 0) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  QAction* properties = menu->addAction(QStringLiteral("Staff &Properties..."));
  connect(properties, &QAction::triggered, this, [this] { done(kReviewStaffProperties); });
  QAction* find = menu->addAction(QStringLiteral("Find Missing Octave &Accidentals"));
  find->setEnabled(request.table->CanFindWarnings(staff));
  connect(find, &QAction::triggered, this, [this] { done(kReviewFindWarnings); });
  QAction* copy = menu->addAction(QStringLiteral("&Copy Full Report"));
  connect(copy, &QAction::triggered, this, [this] { CopyFullReport(); });
  return menu;
}

void TScoreReviewDlg::ShowRowMenuFromKeyboard() {
  auto menu = RowMenu();
  if (!menu) return;
  // The menu opens 5 pixels into the current row, at its vertical centre.
  const QRect row = list->visualRect(list->currentIndex());
  ShowMenu(*menu, list->viewport()->mapToGlobal(QPoint(row.left() + 5, row.center().y())));
}

void TScoreReviewDlg::ShowMenu(QMenu& menu, QPoint global) { menu.exec(global); }

void TScoreReviewDlg::CopyFullReport() {
  if (!request.table) return;
  QApplication::clipboard()->setText(QString::fromStdU16String(request.table->FullReport()));
}

// The menu key and Shift+F10 both open the row menu; any other key goes to the base dialog.
void TScoreReviewDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    ShowRowMenuFromKeyboard();
    return;
  }
  TKVTAppDialog::keyPressEvent(event);
}

// Every way of ending the dialog, including the row menu's actions, passes through here, so the
// selection is always saved first.
void TScoreReviewDlg::done(int result) {
  request.selectedStaff = SelectedStaff();
  // Escape and the window's close end the review as Close does.
  TKVTAppDialog::done(result == IDCANCEL ? kReviewClosed : result);
}

int RunScoreReview(QWidget* parent, TScoreReviewRequest& request) {
  // The place and size the user gave the review last, for the program's run.
  static std::optional<QRect> placement;
  TScoreReviewDlg dialog(parent, request);
  if (placement) dialog.setGeometry(*placement);
  const int result = dialog.exec();
  placement = dialog.geometry();
  return result;
}

}  // namespace kvt
