/*
 * Lists the alert log's lines, selects the log's current line, and offers a context menu that
 * copies the current line to the clipboard. Close, Escape and the window's close all reject the
 * dialog.
 */
#include "app/dialogs/shell/alert_log_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "tools/message_box_service.h"

namespace kvt {

TAlertDlg::TAlertDlg(QWidget* parent, const TAlertLogLines& lines)
    : TKVTAppDialog(parent, kAlertLogDialogId), list(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Alert Log"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  SetControlId(buttons->button(QDialogButtonBox::Close), IDCANCEL);
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
  SetControlId(list, kListId);
  for (const std::string& line : lines.lines) list->addItem(QString::fromStdString(line));
  if (!lines.lines.empty())
    list->setCurrentRow(std::clamp(lines.current, 0, static_cast<int>(lines.lines.size()) - 1));
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on an item makes it current first. On empty space the earlier current line is
    // what gets copied, and with no current line no menu appears.
    if (QListWidgetItem* item = list->itemAt(at)) list->setCurrentItem(item);
    if (list->currentItem() == nullptr) return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy Alert"), this, &TAlertDlg::CopyCurrentLine);
    menu.exec(list->viewport()->mapToGlobal(at));
  });
  resize(560, 300);
}

void TAlertDlg::CopyCurrentLine() {
  // Copies nothing when there is no current line or no clipboard.
  if (list->currentItem() != nullptr && QGuiApplication::clipboard() != nullptr)
    QGuiApplication::clipboard()->setText(list->currentItem()->text());
}

void ShowAlertLines(QWidget* parent, const TAlertLogLines& lines) {
  TAlertDlg dialog(parent, lines);
  dialog.exec();
}

}  // namespace kvt
