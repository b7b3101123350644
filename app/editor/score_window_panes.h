#pragma once
// The two side panes of a score window: the staff-label pane on the left (background: staff
// colour 1 "Staff Label Panel") with the labels of the shown staves and a mark beside the
// active staff, and the bar-number pane on top (staff colour 3 "Active Background") with the
// bar numbers of the active staff and a mark at the caret. They draw from the window's editing
// view, in its vertical and horizontal coordinates (a pane lines up with the view's edge, the
// view's drawing area lies inside its frame); without a view they show their background.

#include <QWidget>

#include <memory>

class QMenu;

namespace kvt {

class TScoreEdit;
class TStaffColorHandles;
class TToolTip;

class TStaffLabelsWindow final : public QWidget {
public:
  // colors: the application's table; it outlives the pane.
  TStaffLabelsWindow(const TStaffColorHandles& colors, QWidget* parent);
  // The view drawn from (null: none); it must outlive its use here.
  void SetView(TScoreEdit* newView) { view = newView; }
  void SetShowLabels(bool on) { showLabels = on; }
  // The hint window; the application's (AppToolTip) unless set.
  void SetToolTip(TToolTip* tip) { toolTip = tip; }

protected:
  void paintEvent(QPaintEvent* event) override;
  // A left click makes the staff under the mouse active; on a staff layered with the ones
  // after it, a popup of the group's names then picks the one meant. A right click makes it
  // active and shows the staff commands' popup. A double click opens the active staff's
  // properties.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Over a staff: its hint in the application's tip window (staff_label_tooltip.h), for the
  // view as it is now, scrolled or not; the cursor tells the active staff
  // (a pointing hand) and a staff layered with the next (a split cursor) from the others.
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // The tooltip of a laid-out staff for the item at the view's left edge.
  QString TipText(int staff) const;
  TToolTip* Tip() const;

  const TStaffColorHandles& colors;
  TScoreEdit* view = nullptr;
  bool showLabels = true;
  int tipStaff = -1;  // the laid-out staff whose hint the tip window has; -1 none
  TToolTip* toolTip = nullptr;
};

// The popup of a left click on the laid-out staff: the names of its layer group (the staff and
// the shown staves layered after it), each action's data the laid-out index; null when the
// staff is not layered with the next or layering is not shown.
std::unique_ptr<QMenu> BuildLayerGroupPopup(TScoreEdit& view, int staff);
// The bar-number pane's popup: Zoom In, Zoom Out, Zoom..., then Viewer Mode, run through the
// view's commands.
std::unique_ptr<QMenu> BuildViewPopup(TScoreEdit& view);

class TBarNumbersPanel final : public QWidget {
public:
  TBarNumbersPanel(const TStaffColorHandles& colors, QWidget* parent);
  void SetView(TScoreEdit* newView) { view = newView; }

protected:
  void paintEvent(QPaintEvent* event) override;
  // A left click moves the caret to the clicked place on the active staff; a right click shows
  // the view popup.
  void mousePressEvent(QMouseEvent* event) override;
  // The wheel scrolls the view a page left or right (with Ctrl it zooms, as over the view).
  void wheelEvent(QWheelEvent* event) override;

private:
  const TStaffColorHandles& colors;
  TScoreEdit* view = nullptr;
};

}  // namespace kvt
