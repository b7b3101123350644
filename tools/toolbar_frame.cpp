/*
 * Gives a floating toolbar its own frameless tool window with a painted border, caption and close
 * box, and handles mouse work on it. Caption drags move the window, and edge drags snap it to the
 * nearest of the toolbar's floating layouts. The close box hides the toolbar. A press records the
 * grab zone, the offset and the starting geometry; moves act on them until the release clears the
 * grab. Every move of a frame the toolbar still uses is written back as its float position.
 */
#include "tools/toolbar_frame.h"

#include "tools/system_colors.h"
#include "tools/toolbar.h"
#include "tools/toolbar_list.h"
#include "tools/ui_border.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

namespace kvt {

TToolbarFrame::TToolbarFrame(TToolbar& toolbar)
    : QWidget(&toolbar.List().Frame(), Qt::Tool | Qt::FramelessWindowHint), toolbar(toolbar) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The frame is not deleted on close; closeEvent ignores the close anyway.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(toolbar.Title());
  setMouseTracking(true);
  toolbar.setParent(this);
  // The toolbar sits below the caption inside the border, and FitToolbar then sizes the frame
  // around it.
  toolbar.move(kBorder, kBorder + kCaption);
  toolbar.show();
  FitToolbar();
}

QSize TToolbarFrame::FrameSizeFor(const QSize& inner) {
  return inner + QSize(2 * kBorder, 2 * kBorder + kCaption);
}

void TToolbarFrame::FitToolbar() {
  toolbar.adjustSize();
  setFixedSize(FrameSizeFor(toolbar.size()));
}

void TToolbarFrame::ShowOnTop() {
  // A window made before its owner had a native window has no transient owner, so the window
  // manager may stack the main window over it.
  QWidget& owner = toolbar.List().Frame();
  // winId creates the native window, so windowHandle is not null when the transient parent is set.
  winId();
  if (QWindow* ownerWindow = owner.windowHandle(); ownerWindow != nullptr && windowHandle())
    windowHandle()->setTransientParent(ownerWindow);
  show();
  raise();
}

QRect TToolbarFrame::CloseBox() const {
  // A square inset 2 pixels within a kCaption-sized square at the caption's right end.
  return QRect(width() - kBorder - kCaption + 2, kBorder + 2, kCaption - 4, kCaption - 4);
}

int TToolbarFrame::SnapLayout(int extent, bool byWidth) const {
  const auto& layouts = toolbar.FloatLayouts();
  int best = toolbar.FloatLayoutIndex();
  int bestDistance = -1;
  for (size_t i = 0; i < layouts.size(); ++i) {
    // Each layout is measured as the frame would be around it, with 2 × kBorderUnit added both
    // ways.
    const QSize size = FrameSizeFor(layouts[i].size + QSize(2 * kBorderUnit, 2 * kBorderUnit));
    const int distance = std::abs((byWidth ? size.width() : size.height()) - extent);
    // Nearest: the frame passes to the next layout beyond half of the difference.
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

TToolbarFrame::TGrab TToolbarFrame::HitTest(const QPoint& p) const {
  // The close box is tested before the caption, and the sides before the top and bottom, so the
  // corners size horizontally.
  if (CloseBox().contains(p)) return Close;
  if (p.x() < kBorder) return SizeLeft;
  if (p.x() >= width() - kBorder) return SizeRight;
  if (p.y() < kBorder) return SizeTop;
  if (p.y() >= height() - kBorder) return SizeBottom;
  if (p.y() < kBorder + kCaption) return Move;
  return None;
}

void TToolbarFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  painter.fillRect(rect(), colors.btnFace);
  TUIBorder::FromStyle(rect(), TUIBorder::WndRaised, 0).Paint(painter, colors);
  const QRect caption(kBorder, kBorder, width() - 2 * kBorder, kCaption);
  painter.fillRect(caption, palette().color(QPalette::Highlight));
  painter.setPen(palette().color(QPalette::HighlightedText));
  QFont font = painter.font();
  font.setPixelSize(kCaption - 5);
  painter.setFont(font);
  painter.drawText(caption.adjusted(3, 0, -kCaption, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   toolbar.Title());
  const QRect box = CloseBox();
  painter.fillRect(box, colors.btnFace);
  painter.setPen(colors.btnText);
  painter.drawLine(box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2));
  painter.drawLine(box.topRight() + QPoint(-2, 2), box.bottomLeft() + QPoint(2, -2));
}

void TToolbarFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  grab = HitTest(event->position().toPoint());
  // The offset is kept from the window's position, so the grabbed point stays under the cursor
  // while moving.
  grabOffset = event->globalPosition().toPoint() - pos();
  // The starting geometry stays fixed for the whole drag and anchors the opposite edge.
  startGeometry = geometry();
}

void TToolbarFrame::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  switch (grab) {
    case Move: move(global - grabOffset); return;
    // QRect::right is the last pixel, hence + 1. Example: left 100 and width 200 give right 299,
    // so the cursor at 150 gives extent 150.
    case SizeLeft: SetLayoutFrom(startGeometry.right() + 1 - global.x(), true); return;
    case SizeRight: SetLayoutFrom(global.x() - startGeometry.left(), true); return;
    case SizeTop: SetLayoutFrom(startGeometry.bottom() + 1 - global.y(), false); return;
    case SizeBottom: SetLayoutFrom(global.y() - startGeometry.top(), false); return;
    default: break;
  }
  // With no grab, the cursor shape follows the zone under the pointer.
  switch (HitTest(event->position().toPoint())) {
    case SizeLeft:
    case SizeRight: setCursor(Qt::SizeHorCursor); break;
    case SizeTop:
    case SizeBottom: setCursor(Qt::SizeVerCursor); break;
    default: unsetCursor();
  }
}

void TToolbarFrame::SetLayoutFrom(int extent, bool byWidth) {
  const int index = SnapLayout(extent, byWidth);
  // A drag that snaps to the current layout changes nothing and moves nothing.
  if (index == toolbar.FloatLayoutIndex()) return;
  toolbar.SetFloatLayout(index);
  // Sizing from the left or top keeps the opposite edge where it was.
  if (grab == SizeLeft) move(startGeometry.right() + 1 - width(), y());
  if (grab == SizeTop) move(x(), startGeometry.bottom() + 1 - height());
}

void TToolbarFrame::mouseReleaseEvent(QMouseEvent* event) {
  const TGrab released = grab;
  grab = None;
  // Closes only when both the press and the release fall in the close box.
  if (released == Close && CloseBox().contains(event->position().toPoint())) close();
}

void TToolbarFrame::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Wherever the frame goes (its caption dragged, the window manager), the toolbar floats
  // there next time and after a restart.
  if (toolbar.Frame() == this && toolbar.IsFloating()) toolbar.SetFloatPosition(pos());
}

void TToolbarFrame::closeEvent(QCloseEvent* event) {
  // The frame goes with the toolbar's new style; the toolbar stays, hidden.
  event->ignore();
  TToolbar* bar = &toolbar;
  QTimer::singleShot(0, bar, [bar] {
    if (!bar->IsHidden()) bar->SetStyle(static_cast<uint16_t>(bar->Style() | TBRS_HIDDEN), true);
  });
}

}  // namespace kvt
