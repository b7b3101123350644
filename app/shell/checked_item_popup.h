#pragma once
// The program's own popups (icon menus, the colour menu) open with their checked item
// highlighted, as if the Down key had been pressed once for each item up to and including it
// (separators and disabled items take no press): the keys then go on from the current choice
// instead of from the first item, and Return keeps it. A popup with no checked item opens
// with nothing highlighted.
//
// UI thread only.

#include <QPoint>

class QAction;
class QMenu;

namespace kvt {

// The item those presses reach: the last enabled item up to and including the first checked
// one; null when no item is checked or no enabled item comes before it.
QAction* CheckedItemReachedByKeys(const QMenu& menu);
// Shows the menu at `at` (global) until it closes, that item highlighted: the item chosen, or
// null.
QAction* ExecAtCheckedItem(QMenu& menu, const QPoint& at);

}  // namespace kvt
