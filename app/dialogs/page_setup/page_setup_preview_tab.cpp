/*
 * Builds the Preview tab: a two-column list filled from the printing's report on form, and a label
 * with the count of printed pages. Selecting the page, or command 110, runs Count. Count first
 * calls collect so form holds what the other tabs show, then refills the report. It then counts
 * inside a progress window whose cancel state CountPages polls through TCountingCancel. The list's
 * right-click menu and command 1 both end in CopyReport, which copies the list's rows to the
 * clipboard as text.
 */
#include "app/dialogs/page_setup/page_setup_preview_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialogs/page_setup/page_setup_printing.h"
#include "print/printer_report.h"
#include "tools/long_task_dialog.h"

namespace kvt {
namespace {

// Adapts the counting progress window to the cancel interface CountPages polls: each check answers
// whether the user cancelled that window.
class TCountingCancel final : public TLongTaskCancel {
public:
  explicit TCountingCancel(TLongTaskDlg& dialog) : dialog(dialog) {}
  bool CheckCancel() override { return dialog.IsCancelled(); }

private:
  TLongTaskDlg& dialog;
};

}  // namespace

void TPageSetupPreviewTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget(&window);
  list->setColumnCount(2);
  list->setHeaderLabels({QStringLiteral("Label"), QStringLiteral("Information")});
  list->setRootIsDecorated(false);
  SetControlId(list, kListId);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  // A fresh menu is made for each request and destroyed when the lambda returns, after exec ends;
  // there is no menu once the list is gone.
  QObject::connect(list, &QWidget::customContextMenuRequested, list, [this, list](QPoint at) {
    if (auto menu = ListMenu()) menu->exec(list->viewport()->mapToGlobal(at));
  });
  layout->addWidget(list, 1);
  auto* count = new QLabel(QStringLiteral("--"), &window);
  SetControlId(count, kCountId);
  layout->addWidget(count);
}

void TPageSetupPreviewTab::TransferData(TTransferDirection direction) {
  // Only SetData does anything: the tab never writes back into form, and before the window exists
  // there is no list to fill.
  if (!HasWindow() || direction != TTransferDirection::SetData) return;
  FillReport();
}

void TPageSetupPreviewTab::FillReport() {
  auto* list = qobject_cast<QTreeWidget*>(Control(kListId));
  if (!list) return;
  // Clearing first keeps repeated fills from stacking rows; with the null printing the list ends
  // up empty.
  list->clear();
  for (const auto& [label, information] : printing.Report(form))
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{label, information}));
  list->resizeColumnToContents(0);
}

void TPageSetupPreviewTab::PageActivated() { Count(); }

bool TPageSetupPreviewTab::EvCommand(int id) {
  if (id == kCopyCommand) {
    CopyReport();
    return true;
  }
  if (id != kCountCommand) return TKVTPropertyPage::EvCommand(id);
  Count();
  return true;
}

std::unique_ptr<QMenu> TPageSetupPreviewTab::ListMenu() {
  auto* list = qobject_cast<QTreeWidget*>(Control(kListId));
  if (!list) return nullptr;
  // Owned by the caller alone: the page window may go while the menu is held.
  auto menu = std::make_unique<QMenu>();
  QAction* copy = menu->addAction(QStringLiteral("&Copy"));
  copy->setEnabled(list->topLevelItemCount() > 0);
  // The connection's context is the list, so it is dropped if the list goes; the copy takes the
  // same path as command 1.
  QObject::connect(copy, &QAction::triggered, list, [this] { EvCommand(kCopyCommand); });
  return menu;
}

void TPageSetupPreviewTab::CopyReport() {
  auto* list = qobject_cast<QTreeWidget*>(Control(kListId));
  // The rows are read back from the list rather than asked of printing again, so the clipboard
  // gets exactly what the list shows.
  if (!list || !QApplication::clipboard()) return;
  std::vector<TPrinterReportRow> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows.emplace_back(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1));
  QApplication::clipboard()->setText(PrinterReportText(rows));
}

void TPageSetupPreviewTab::Count() {
  auto* label = qobject_cast<QLabel*>(Control(kCountId));
  if (!label) return;
  // Reset before counting, so a cancelled count or one without a printer leaves "--" instead of
  // the previous number.
  label->setText(QStringLiteral("--"));
  if (collect) collect();
  // The report's margin rows follow the margins the other tabs show now.
  FillReport();
  std::optional<int> pages;
  {
    // The progress window lives only in this block and is closed before the label is set.
    TLongTaskDlg counting(Window(), kCountingDialogId, 1, 0);
    counting.SetStatus("Counting...");
    counting.show();
    TCountingCancel cancel(counting);
    pages = printing.CountPages(form, cancel);
    counting.Close();
  }
  // One page and no page alike read "printed page".
  if (pages)
    label->setText(QStringLiteral("%1 printed page%2").arg(*pages).arg(*pages >= 2 ? "s" : ""));
}

}  // namespace kvt
