/*
 * Step 3 of the import wizard shows a single-selection list of the import instructions with Add,
 * Delete and Edit buttons. The page keeps no rows of its own. Each activation runs the logic's
 * OnActivate under a busy cursor and then rebuilds the list from GetRows. Each button first hands
 * the list's selection to the logic, and the list is redrawn only when the logic reports a change.
 */
#include "app/dialogs/midi_import/import_list_page.h"

#include <QHBoxLayout>

#include "app/dialogs/midi_import/import_wizard_pages.h"
#include "utils/busy_cursor.h"

namespace kvt {

namespace {

// The list's horizontal extent: rows wider than the box scroll sideways.
constexpr int kListExtent = 800;

}  // namespace

TSMFImportWiz4::TSMFImportWiz4(TWizardDialog* dialog, TKVTImportData& data, TMidiImportShell& shell,
                               ICursorService& cursor)
    : TWizardPage(dialog), logic(data), shell(shell), cursor(cursor) {}

void TSMFImportWiz4::CreateControls(QWidget& window) {
  TWizardPage::CreateControls(window);
  QVBoxLayout& layout = StartImportPage(window, "Step 3: Review the list of import instructions");
  list = new QListWidget(&window);
  SetControlId(list, kImportListId);
  layout.addWidget(list);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  static const struct {
    const char* text;
    int id;
  } kButtons[] = {{"Add..", kImportAddId}, {"Delete", kImportDeleteId}, {"Edit..", kImportEditId}};
  auto* buttons = new QHBoxLayout;
  for (const auto& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), &window);
    SetControlId(button, b.id);
    buttons->addWidget(button);
    // Each click goes through EvCommand with the button's id, the same path as any other command
    // sent to the page. The button is the connection's context, so the connection ends with the
    // button.
    QObject::connect(button, &QPushButton::clicked, button, [this, id = b.id] { EvCommand(id); });
  }
  buttons->addStretch();
  layout.addLayout(buttons);
}

void TSMFImportWiz4::PageActivated() {
  TWizardPage::PageActivated();
  {
    TKVBusyCursor wait(cursor);
    logic.OnActivate();
  }
  ShowRows();
}

void TSMFImportWiz4::TakeSelection() {
  if (!list) return;
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  // With no selected item the logic is given -1; otherwise it gets the selected row's index.
  logic.Select(chosen.isEmpty() ? -1 : list->row(chosen.front()));
}

bool TSMFImportWiz4::EvCommand(int id) {
  switch (id) {
    case kImportAddId:
      TakeSelection();
      if (logic.Add(shell)) ShowRows();
      return true;
    case kImportDeleteId:
      TakeSelection();
      if (logic.Delete(shell)) ShowRows();
      return true;
    case kImportEditId:
      TakeSelection();
      if (logic.Edit(shell)) ShowRows();
      return true;
    default: return TWizardPage::EvCommand(id);
  }
}

void TSMFImportWiz4::ShowRows() {
  if (!list) return;
  // The old items are dropped, so the rows are rebuilt from the logic every time.
  list->clear();
  // Each row is the font's line height plus 2 pixels tall.
  const int height = list->fontMetrics().height() + 2;
  // Rows keep one line each and scroll sideways up to the fixed extent.
  for (const std::string& row : logic.GetRows()) {
    auto* item = new QListWidgetItem(QString::fromStdString(row), list);
    item->setSizeHint(QSize(kListExtent, height));
  }
  // The logic's selection is put back after the rebuild; a negative selection sets no current row
  // here.
  if (logic.GetSelected() >= 0) list->setCurrentRow(logic.GetSelected());
}

}  // namespace kvt
