#pragma once
// TKVTIconMenu: a popup menu of commands with a glyph beside each (menu_glyphs.h). Its items
// mirror the application's actions of those commands (text, enabled and checked state as the
// command table says now); choosing one answers its command, which the caller runs. An id of
// 0 is a separator.
//
// UI thread only.

#include <QMenu>
#include <vector>

namespace kvt {

class TCommandTable;
class TMenuGlyphs;

class TKVTIconMenu final : public QMenu {
public:
  TKVTIconMenu(const std::vector<int>& commands, TCommandTable& table, const TMenuGlyphs& glyphs,
               QWidget* parent);

  // Shows the menu at `at` (global), its checked item highlighted (checked_item_popup.h),
  // until it closes: the chosen command, 0 for none.
  int Track(const QPoint& at);
  // The item of a command, or null.
  QAction* Item(int command) const;
};

}  // namespace kvt
