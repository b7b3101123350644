/*
 * Copies each command's action from the table into a popup item and maps the chosen item back to
 * its command through the item's data.
 */
#include "app/shell/icon_menu.h"

#include <QAction>
#include <QIcon>

#include "app/shell/checked_item_popup.h"
#include "app/shell/menu_check_column.h"
#include "app/shell/menu_glyphs.h"
#include "tools/command_table.h"

namespace kvt {

TKVTIconMenu::TKVTIconMenu(const std::vector<int>& commands, TCommandTable& table,
                           const TMenuGlyphs& glyphs, QWidget* parent)
    : QMenu(parent) {
  // Refreshed first, so the text, checked state and enabled state copied below are current.
  table.Refresh();
  UseCheckColumn(*this);
  const QColor ink = palette().color(QPalette::WindowText);
  for (const int id : commands) {
    if (id == 0) {
      addSeparator();
      continue;
    }
    const QAction* source = table.Action(id);
    QAction* item = addAction(source->text());
    item->setIcon(CheckColumnIcon(glyphs.Glyph(id, ink), source->isChecked(), *this));
    item->setCheckable(source->isCheckable());
    item->setChecked(source->isChecked());
    item->setEnabled(source->isEnabled());
    // Track returns this id and Item searches for it; separators carry no id, and Item skips them.
    item->setData(id);
  }
}

int TKVTIconMenu::Track(const QPoint& at) {
  const QAction* chosen = ExecAtCheckedItem(*this, at);
  // Closing the menu without a choice gives 0.
  return chosen != nullptr ? chosen->data().toInt() : 0;
}

QAction* TKVTIconMenu::Item(int command) const {
  for (QAction* action : actions()) {
    if (!action->isSeparator() && action->data().toInt() == command) return action;
  }
  return nullptr;
}

}  // namespace kvt
