/*
 * Builds the item-colour menu: one checkable action per colour, in index order, with a framed
 * swatch as its icon, its name from the colours name list and its index as its data. SwatchColor
 * turns an index into the swatch's fill, and ChooseItemColor runs the menu through
 * ExecAtCheckedItem and reads the chosen action's data back as the index.
 */
#include "app/shell/color_menu.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "app/shell/checked_item_popup.h"
#include "app/shell/menu_check_column.h"
#include "draw/staff_color_handles.h"
#include "notation/items/name_lists.h"
#include "notation/items/notated_item.h"

namespace kvt {

namespace {

constexpr int kSwatchSize = 16;
// The staff colour of item colour 1; the others follow.
constexpr int kFirstHighlightColor = 9;

// The fill covers pixels 1 to 14, and the one-pixel pen outline of size 13 reaches pixel 14 too,
// so a transparent one-pixel margin stays around the framed swatch.
QPixmap Swatch(const QColor& fill, const QColor& frame) {
  QPixmap swatch(kSwatchSize, kSwatchSize);
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.fillRect(1, 1, kSwatchSize - 2, kSwatchSize - 2, fill);
  painter.setPen(frame);
  painter.drawRect(1, 1, kSwatchSize - 3, kSwatchSize - 3);
  return swatch;
}

}  // namespace

TKVTColorMenu::TKVTColorMenu(const TStaffColorHandles& colors, int current, QWidget* parent)
    : QMenu(parent), colors(colors) {
  UseCheckColumn(*this);
  const QColor frame = palette().color(QPalette::WindowText);
  for (int color = 0; color < kItemColorCount; ++color) {
    QAction* item =
        addAction(CheckColumnIcon(Swatch(SwatchColor(color), frame), color == current, *this),
                  QString::fromLatin1(GetNameListEntry(kNameListColors, color)));
    item->setData(color);
    item->setCheckable(true);
    item->setChecked(color == current);
  }
}

// The constructor adds the colours in index order, so a colour's action is found at its own
// position.
QAction* TKVTColorMenu::Item(int color) const {
  const QList<QAction*> items = actions();
  return color >= 0 && color < items.size() ? items[color] : nullptr;
}

QColor TKVTColorMenu::SwatchColor(int color) const {
  if (color <= 0) return palette().color(QPalette::WindowText);
  // Colour 1 takes staff colour 9 and colour 3 takes staff colour 11; index 0 or below takes the
  // menu's text colour instead.
  const TColorRef ref = colors.GetColor(kFirstHighlightColor + color - 1);
  return QColor(RedOf(ref), GreenOf(ref), BlueOf(ref));
}

int ChooseItemColor(QWidget* parent, const TStaffColorHandles& colors, int current,
                    const QPoint& at) {
  TKVTColorMenu menu(colors, current, parent);
  const QAction* chosen = ExecAtCheckedItem(menu, at);
  return chosen != nullptr ? chosen->data().toInt() : -1;
}

}  // namespace kvt
