/*
 * Shows a TKVTMenuSelector's items as a grid of cells and blocks until one is chosen or the popup
 * goes away. Arrange turns the menu's items into the cells vector (item index, rectangle, column,
 * label start) and sizes the widget. Painting, hit testing, stepping and the keys all work on that
 * vector and reach the items through it. Exec clears the choice, lays the cells out again for the
 * screen under the point, and waits in a local QEventLoop. Choose, Escape and a click outside all
 * close the popup, and hideEvent or the destructor then quit the loop so that Exec returns
 * `chosen`.
 */
#include "app/shell/selector_popup.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "app/shell/selector_menu.h"

namespace kvt {

namespace {

// Used on all four sides of an item, so a row is max(item height, font height) + 12 pixels tall.
constexpr int kPad = 6;              // around each item
// Separators get this fixed height whatever the font is.
constexpr int kSeparatorHeight = 7;  // a separator's row
// x moves on by the column's width plus this pixel, and paintEvent draws the column line in that
// pixel at left() - 1.
constexpr int kColumnGap = 1;        // the line between columns

}  // namespace

TSelectorPopup::TSelectorPopup(TKVTMenuSelector& menu, QWidget* parent)
    : QWidget(parent, Qt::Popup), menu(menu) {
  // Closing only hides the widget, so a popup held as a local in TSelectorSet::ChooseStaff is not
  // deleted while Exec still has to return `chosen`.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Without this, mouseMoveEvent would come only while a button is held, and hovering would
  // highlight nothing.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  // Has no height limit here; Exec lays the cells out again with the screen's available height.
  Arrange();
}

TSelectorPopup::~TSelectorPopup() {
  // A popup destroyed while Exec waits ends the wait; the QPointer is null once the loop itself is
  // gone.
  if (loop) loop->quit();
}

void TSelectorPopup::Arrange(int maxHeight) {
  cells.clear();
  const QFontMetrics metrics(font());
  const std::vector<TSelectorMenuItem>& items = menu.Items();
  // Column widths: the group's widest rendering and widest label, a reference character apart.
  const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
  // Holds the widest label of each group, indexed by group and grown as needed; separators add 0.
  std::vector<int> labelWidths;
  for (const TSelectorMenuItem& item : items) {
    if (static_cast<int>(labelWidths.size()) <= item.group)
      labelWidths.resize(static_cast<size_t>(item.group) + 1, 0);
    const int width =
        item.id > 0 ? metrics.horizontalAdvance(QString::fromStdU16String(item.text)) + gap : 0;
    int& widest = labelWidths[static_cast<size_t>(item.group)];
    widest = std::max(widest, width);
  }
  int x = 0;
  int y = 0;
  int column = 0;
  int columnWidth = 0;
  int height = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const TSelectorMenuItem& item = items[i];
    const int rowHeight =
        item.id > 0 ? std::max(item.height, metrics.height()) + 2 * kPad : kSeparatorHeight;
    // A group taller than the screen goes on in the next column, as a long menu does.
    if ((item.newColumn && i > 0) || (y > 0 && y + rowHeight > maxHeight)) {
      x += columnWidth + kColumnGap;
      y = 0;
      ++column;
      columnWidth = 0;
    }
    const int renderWidth = menu.GroupRenderWidth(item.group);
    // Depends only on the group, so every cell of a group is equally wide. Example: render 100,
    // label 48 (gap included), gap 8 gives 12 + 100 + 48 + 8 = 168.
    const int width = 2 * kPad + renderWidth + labelWidths[static_cast<size_t>(item.group)] + gap;
    columnWidth = std::max(columnWidth, width);
    cells.push_back({i, QRect(x, y, width, rowHeight), column, x + kPad + renderWidth + gap});
    y += rowHeight;
    height = std::max(height, y);
  }
  // Keeps at least a 1×1 size for a menu with no items.
  resize(std::max(1, x + columnWidth), std::max(1, height));
}

QRect TSelectorPopup::ItemRect(int id) const {
  for (const TCell& cell : cells) {
    // The id > 0 test means ItemRect(0) is empty even though separators carry id 0.
    if (id > 0 && menu.Items()[cell.item].id == id) return cell.rect;
  }
  return QRect();
}

int TSelectorPopup::HighlightedId() const {
  return highlighted >= 0 ? menu.Items()[cells[static_cast<size_t>(highlighted)].item].id : 0;
}

int TSelectorPopup::Exec(const QPoint& at) {
  chosen = 0;
  highlighted = -1;
  QPoint place = at;
  // screenAt is null for a point on no screen; the popup then keeps its unlimited layout and goes
  // exactly to `at`.
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->availableGeometry();
    Arrange(area.height());
    // The std::max keeps the upper bound at or above the lower one when the popup is wider than
    // the screen. Example: area 0..1919, width 300, at.x 1800 gives 1619.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(place);
  QEventLoop waiting;
  // Set before show() so that a hide during show() already quits this loop.
  loop = &waiting;
  show();
  setFocus();
  // Without the isVisible test, a popup that never showed or hid at once would leave exec()
  // waiting for a hide that never comes.
  if (isVisible()) waiting.exec();
  loop = nullptr;
  return chosen;
}

int TSelectorPopup::CellAt(const QPoint& point) const {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].rect.contains(point)) return static_cast<int>(i);
  }
  return -1;
}

// From -1, +1 starts at the first cell and -1 at the last. Example: 5 cells, from 4 with +1 gives
// (4 + 1 + 5) % 5 = 0. At most `count` tries, so a menu of separators only gives -1.
int TSelectorPopup::Step(int from, int step) const {
  const int count = static_cast<int>(cells.size());
  int cell = from;
  for (int n = 0; n < count; ++n) {
    cell = cell < 0 ? (step > 0 ? 0 : count - 1) : (cell + step + count) % count;
    if (menu.Items()[cells[static_cast<size_t>(cell)].item].id > 0) return cell;
  }
  return -1;
}

void TSelectorPopup::Highlight(int cell) {
  // A separator cannot be highlighted, and an unchanged highlight causes no repaint.
  if (cell >= 0 && menu.Items()[cells[static_cast<size_t>(cell)].item].id <= 0) cell = -1;
  if (cell == highlighted) return;
  highlighted = cell;
  update();
}

void TSelectorPopup::Choose(int cell) {
  if (cell < 0) return;
  const int id = menu.Items()[cells[static_cast<size_t>(cell)].item].id;
  if (id <= 0) return;
  chosen = id;
  // close() hides the popup, and hideEvent then ends Exec's loop.
  close();
}

void TSelectorPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  painter.fillRect(rect(), colors.color(QPalette::Base));
  const QFontMetrics metrics(font());
  for (size_t i = 0; i < cells.size(); ++i) {
    const TCell& cell = cells[i];
    const TSelectorMenuItem& item = menu.Items()[cell.item];
    // A separator is a Mid-coloured line across the cell, inset by kPad on each side.
    if (item.id <= 0) {
      const int middle = cell.rect.center().y();
      painter.setPen(colors.color(QPalette::Mid));
      painter.drawLine(cell.rect.left() + kPad, middle, cell.rect.right() - kPad, middle);
      continue;
    }
    const bool lit = static_cast<int>(i) == highlighted;
    const QColor paper = colors.color(lit ? QPalette::Highlight : QPalette::Base);
    const QColor ink = colors.color(lit ? QPalette::HighlightedText : QPalette::Text);
    painter.fillRect(cell.rect, paper);
    const QRect rendering(cell.rect.left() + kPad, cell.rect.top() + kPad,
                          menu.GroupRenderWidth(item.group), cell.rect.height() - 2 * kPad);
    // A text drawn a little wider than measured runs into the gap before the label, not off.
    const QRect room(rendering.left(), cell.rect.top(), cell.labelX - rendering.left(),
                     cell.rect.height());
    menu.DrawStaff(painter, item, rendering, ink, paper, room);
    painter.setPen(ink);
    const QRect label(cell.labelX, cell.rect.top(), cell.rect.right() - cell.labelX,
                      cell.rect.height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QString::fromStdU16String(item.text));
    // The dotted frame marks the highlight only while the popup has the keyboard focus.
    if (lit && hasFocus()) {
      painter.setPen(QPen(ink, 1, Qt::DotLine));
      painter.drawRect(cell.rect.adjusted(0, 0, -1, -1));
    }
  }
  // The lines between the columns.
  painter.setPen(colors.color(QPalette::Mid));
  for (size_t i = 1; i < cells.size(); ++i) {
    // Cells run column by column, so the first cell of a new column gives its left edge.
    if (cells[i].column != cells[i - 1].column)
      painter.drawLine(cells[i].rect.left() - 1, 0, cells[i].rect.left() - 1, height());
  }
}

void TSelectorPopup::mouseMoveEvent(QMouseEvent* event) {
  Highlight(CellAt(event->position().toPoint()));
}

void TSelectorPopup::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the popup closes it with `chosen` still 0.
  if (!rect().contains(event->position().toPoint())) {
    close();
    return;
  }
  // A release on a separator or in an empty area chooses nothing and leaves the popup open.
  Choose(CellAt(event->position().toPoint()));
}

void TSelectorPopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Down: Highlight(Step(highlighted, 1)); break;
    case Qt::Key_Up: Highlight(Step(highlighted, -1)); break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // The first item of the neighbouring column, wrapping.
      const int columns = cells.empty() ? 0 : cells.back().column + 1;
      if (columns == 0) break;
      const int current = highlighted >= 0 ? cells[static_cast<size_t>(highlighted)].column : 0;
      // columns - 1 steps one column left, modulo `columns`. Example: 3 columns, at 0, Left gives
      // (0 + 2) % 3 = 2.
      const int step = event->key() == Qt::Key_Right ? 1 : columns - 1;
      const int target = highlighted < 0 ? 0 : (current + step) % columns;
      // Picks the target column's first non-separator cell; a column with none leaves the
      // highlight as it was.
      for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].column == target && menu.Items()[cells[i].item].id > 0) {
          Highlight(static_cast<int>(i));
          break;
        }
      }
      break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: Choose(highlighted); break;
    case Qt::Key_Escape: close(); break;
    // Other keys go to QWidget and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void TSelectorPopup::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Any way of closing hides the popup, so quitting here covers every way Exec ends.
  if (loop) loop->quit();
}

}  // namespace kvt
