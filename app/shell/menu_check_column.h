#pragma once
// The check column of the program's own popups (icon menus, the colour menu): each item's
// picture is a check column, showing the check mark when the item is checked, then the item's
// glyph. The style draws no check mark beside an item that has a picture, so these popups
// draw it in the picture; the menu's icon column is widened to hold both.
//
// UI thread only.

#include <QIcon>
#include <QPixmap>

class QMenu;

namespace kvt {

// Widens the menu's icon column for CheckColumnIcon's pictures; call before adding items.
void UseCheckColumn(QMenu& menu);
// The item's picture: the check column (the mark in the menu's text colour when checked),
// then the glyph, each one icon square of the menu's style.
QIcon CheckColumnIcon(const QPixmap& glyph, bool checked, const QMenu& menu);

}  // namespace kvt
