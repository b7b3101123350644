#pragma once
// TSelectorPopup: the popup that shows a selector menu (TKVTMenuSelector): one column per
// group, each item the rendering of its staff with the label after it; separators as lines.
// Hovering or the arrow keys highlight an item (Up and Down step through the items, Left and
// Right go to the neighbouring column), a click or Enter chooses it, Escape or a click outside
// closes the popup choosing nothing.
//
// UI thread only; the menu must outlive the popup.

#include <QPointer>
#include <QWidget>
#include <limits>
#include <vector>

class QEventLoop;

namespace kvt {

class TKVTMenuSelector;

class TSelectorPopup final : public QWidget {
public:
  TSelectorPopup(TKVTMenuSelector& menu, QWidget* parent);
  ~TSelectorPopup() override;

  // Shows the popup with its top-left corner at `at` (global; moved to stay on the screen, and
  // with more columns when it is taller than the screen) and waits until it closes. The chosen
  // item's id (the staff's 1-based index), or 0.
  int Exec(const QPoint& at);
  int Chosen() const { return chosen; }
  // The item's rectangle in the popup; empty for an id that no item has.
  QRect ItemRect(int id) const;
  // The highlighted item's id, 0 for none.
  int HighlightedId() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  struct TCell {
    size_t item;  // index into the menu's items
    QRect rect;
    int column;
    int labelX;  // where the label starts (after the rendering column)
  };

  // Lays the cells out in columns no taller than maxHeight (a group's own column continues in
  // the next one when it would be taller) and sizes the popup to them.
  void Arrange(int maxHeight = std::numeric_limits<int>::max());
  int CellAt(const QPoint& point) const;
  // The next choosable cell from `from` in `step` (+1 or -1), wrapping; -1 without one.
  int Step(int from, int step) const;
  void Highlight(int cell);
  void Choose(int cell);

  TKVTMenuSelector& menu;
  std::vector<TCell> cells;
  int highlighted = -1;
  int chosen = 0;
  QPointer<QEventLoop> loop;
};

}  // namespace kvt
