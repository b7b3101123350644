#include "app/dialogs/page_setup/page_setup_preview_tab.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialogs/page_setup/page_setup_printing.h"
#include "tools/long_task_dialog.h"

namespace kvt {
namespace {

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
  layout->addWidget(list, 1);
  auto* count = new QLabel(QStringLiteral("--"), &window);
  SetControlId(count, kCountId);
  layout->addWidget(count);
}

void TPageSetupPreviewTab::TransferData(TTransferDirection direction) {
  if (!HasWindow() || direction != TTransferDirection::SetData) return;
  auto* list = static_cast<QTreeWidget*>(Control(kListId));
  list->clear();
  for (const auto& [label, information] : printing.Report())
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{label, information}));
  list->resizeColumnToContents(0);
}

void TPageSetupPreviewTab::PageActivated() { Count(); }

bool TPageSetupPreviewTab::EvCommand(int id) {
  if (id != kCountCommand) return TKVTPropertyPage::EvCommand(id);
  Count();
  return true;
}

void TPageSetupPreviewTab::Count() {
  auto* label = qobject_cast<QLabel*>(Control(kCountId));
  if (!label) return;
  label->setText(QStringLiteral("--"));
  if (collect) collect();
  std::optional<int> pages;
  {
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
