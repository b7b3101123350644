/*
 * Shows the recent-file paths as rows of a column list box and lets the user open one, remove one
 * or clear them all. The constructor builds the header, list and buttons, then calls Fill, which
 * rebuilds the rows from the entries vector in order, so row n is entries[n]. RemoveSelected and
 * ClearAll edit that vector and call Fill again. accept records the chosen row only when its path
 * is empty or exists on disk. RunHistoryDialog copies the edited entries and the choice back into
 * the caller's THistoryList.
 */
#include "app/dialogs/files/history_dialog.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "tools/column_header.h"
#include "tools/column_list_box.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

// Starting width of each of the three columns, and the lower bound SizeNameColumn keeps for the
// name column.
constexpr int kHistoryColumnWidth = 100;

// Uses the error_code overload, so a path that cannot be checked counts as missing instead of
// throwing.
bool HistoryFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

// Drops the extension's leading dot and the folder's trailing slash, but keeps a one-character
// folder such as "/". For the parts "song", ".txt" and "/home/" the row is "song\ttxt\t/home", and
// the tabs split it into the three columns.
std::string HistoryRowText(const std::string& path) {
  std::string extension = ExtractPathParts(path, kPathPartExtension);
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  std::string folder = ExtractPathParts(path, kPathPartFolder);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return ExtractPathParts(path, kPathPartName) + "\t" + extension + "\t" + folder;
}

THistoryListDlg::THistoryListDlg(QWidget* parent, const std::vector<std::string>& entries)
    : TKVTAppDialog(parent, kDialogId), entries(entries) {
  setWindowTitle(QStringLiteral("File History"));
  resize(560, 340);
  header = new TKVColumnHeader(this);
  for (const char* caption : {"Filename", "Type", "Location"})
    header->AddColumn(std::make_unique<TKVHdrItem>(caption, nullptr, kHistoryColumnWidth));
  SetControlId(header, kHeaderId);
  list = new TKVColumnListBox(*header, this);
  SetControlId(list, kListId);
  // A double click goes through accept, so it gets the same existence check as the Open button.
  connect(list, &QAbstractItemView::doubleClicked, this, [this] { accept(); });

  auto* buttons = new QDialogButtonBox(this);
  auto* open = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  auto* remove = buttons->addButton(QStringLiteral("&Remove"), QDialogButtonBox::ActionRole);
  auto* clear = buttons->addButton(QStringLiteral("C&lear"), QDialogButtonBox::ActionRole);
  SetControlId(open, IDOK);
  SetControlId(cancel, IDCANCEL);
  SetControlId(remove, kRemoveId);
  SetControlId(clear, kClearId);
  open->setDefault(true);
  connect(open, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(clear, &QPushButton::clicked, this, [this] { ClearAll(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // Fill runs before the dialog is shown, when the list has no final width yet; showEvent sizes
  // the name column again.
  Fill();
}

THistoryListDlg::~THistoryListDlg() {
  // The list gives the header back to the dialog; both go with it.
  delete list;
}

void THistoryListDlg::Fill() {
  list->ClearRows();
  for (const std::string& path : entries) {
    // The list ends at the first entry without a file name.
    if (ExtractPathParts(path, kPathPartName | kPathPartExtension).empty()) break;
    list->AddString(HistoryRowText(path));
  }
  // Type and Location fit their content; the name column is sized separately from the viewport.
  list->AutoSizeColumn(1, TKVColumnListBox::kFitBoth);
  list->AutoSizeColumn(2, TKVColumnListBox::kFitBoth);
  SizeNameColumn();
  // With no rows SelectRow only clears the selection, so SelectedRow gives -1 and accept just
  // focuses the list.
  SelectRow(0);
}

void THistoryListDlg::SizeNameColumn() {
  // A viewport 500 pixels wide gives the name column 250; one 150 wide gives 75, so the floor of
  // 100 applies.
  header->SetColumnWidth(0, std::max(kHistoryColumnWidth, list->viewport()->width() / 2));
}

void THistoryListDlg::showEvent(QShowEvent* event) {
  TKVTAppDialog::showEvent(event);
  SizeNameColumn();
}

int THistoryListDlg::SelectedRow() const {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void THistoryListDlg::SelectRow(int row) {
  list->selectionModel()->clearSelection();
  if (row >= 0 && row < list->RowCount()) list->setCurrentIndex(list->model()->index(row, 0));
}

void THistoryListDlg::accept() {
  const int row = SelectedRow();
  // With no selection the dialog stays open and the focus moves to the list.
  if (row < 0 || row >= static_cast<int>(entries.size())) {
    list->setFocus();
    return;
  }
  const std::string& path = entries[static_cast<size_t>(row)];
  // An empty path is accepted without asking the disk.
  if (path.empty() || HistoryFileExists(path)) {
    chosen = row;
    TKVTAppDialog::accept();
    return;
  }
  // Whatever the answer, the dialog stays open; OK drops the row through RemoveSelected, which
  // also picks the next selection.
  if (FormatMessageBox(this, MB_OKCANCEL | MB_ICONQUESTION, "File Not Found",
                       "This file could not be found.\n\nShould it be removed from this list?") ==
      IDOK)
    RemoveSelected();
}

void THistoryListDlg::RemoveSelected() {
  const int row = SelectedRow();
  if (row < 0 || row >= static_cast<int>(entries.size())) return;
  entries.erase(entries.begin() + row);
  Fill();
  // Removing row 4 of 5 leaves 4 rows and selects row 3, the new last one. An emptied list gives
  // -1, and SelectRow then only clears the selection that Fill set.
  SelectRow(std::min(row, list->RowCount() - 1));
}

void THistoryListDlg::ClearAll() {
  if (FormatMessageBox(this, MB_YESNO | MB_ICONQUESTION, "Please Confirm",
                       "Do you really want to clear the history of recently opened files?") !=
      IDYES)
    return;
  // The cleared vector is what RunHistoryDialog hands back, even if the dialog is then cancelled.
  entries.clear();
  Fill();
}

void THistoryListDlg::contextMenuEvent(QContextMenuEvent* event) {
  QWidget* viewport = list->viewport();
  const QPoint inList = viewport->mapFromGlobal(event->globalPos());
  // A mouse click outside the rows opens no menu; a click on a row selects it first, so Open and
  // Remove act on that row.
  if (event->reason() == QContextMenuEvent::Mouse) {
    if (!viewport->rect().contains(inList)) return;
    const QModelIndex under = list->indexAt(inList);
    if (!under.isValid()) return;
    SelectRow(under.row());
    ShowRowMenu(event->globalPos());
    return;
  }
  // From the keyboard: beside the selected row, a little inside its left edge.
  const int row = SelectedRow();
  if (row < 0) return;
  const QRect rect = list->visualRect(list->model()->index(row, 0));
  ShowRowMenu(viewport->mapToGlobal(QPoint(rect.left() + 5, rect.center().y())));
}

void THistoryListDlg::ShowRowMenu(const QPoint& global) {
  QMenu menu(this);
  QAction* open = menu.addAction(QStringLiteral("&Open this"));
  open->setData(kMenuOpenId);
  QAction* remove = menu.addAction(QStringLiteral("&Remove from the list"));
  remove->setData(kMenuRemoveId);
  // exec blocks until the menu closes and returns null when it is dismissed; the actions are
  // matched by pointer, not by their data ids.
  QAction* picked = menu.exec(global);
  if (picked == open) accept();
  if (picked == remove) RemoveSelected();
}

THistoryList THistoryListDlg::List() const { return {entries, chosen}; }

bool RunHistoryDialog(QWidget* parent, THistoryList& list) {
  // The dialog keeps its own copy of the entries, so the caller's list changes only at the
  // assignment below.
  THistoryListDlg dialog(parent, list.entries);
  const bool ok = dialog.exec() == IDOK;
  list = dialog.List();
  // The entries come back even on cancel, but chosen is forced to -1.
  if (!ok) list.chosen = -1;
  return ok && list.chosen >= 0;
}

}  // namespace kvt
