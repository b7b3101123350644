#include "app/shell/checked_item_popup.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace kvt {

QAction* CheckedItemReachedByKeys(const QMenu& menu) {
  QAction* reached = nullptr;
  for (QAction* item : menu.actions()) {
    if (item->isSeparator() || !item->isVisible()) continue;
    if (item->isEnabled()) reached = item;
    if (item->isChecked()) return reached;
  }
  return nullptr;
}

QAction* ExecAtCheckedItem(QMenu& menu, const QPoint& at) {
  QPointer<QAction> checked = CheckedItemReachedByKeys(menu);
  // Once the menu is up: showing it starts it with no item highlighted.
  if (checked)
    QTimer::singleShot(0, &menu, [&menu, checked] {
      if (checked && menu.isVisible()) menu.setActiveAction(checked);
    });
  return menu.exec(at);
}

}  // namespace kvt
