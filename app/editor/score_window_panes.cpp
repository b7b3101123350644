/*
 * Paints and handles the mouse for a score window's two side panes, the staff label pane and the
 * bar number strip, both drawn from the editing view they point at. Neither pane keeps its own
 * copy of the score's layout. Each paint and each click reads the view's layout, scroll position,
 * active staff and caret, so the panes only need repainting after the view changes. With no view
 * attached, each pane fills its background and ignores input. Clicks go back into the view, which
 * sets the active staff, moves the caret, runs a command or scrolls, and then the pane repaints
 * itself.
 */
#include "app/editor/score_window_panes.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/editor/context_popup.h"
#include "app/editor/edit_popup_menus.h"
#include "app/editor/editor_zoom.h"
#include "app/editor/score_edit.h"
#include "app/editor/staff_label_tooltip.h"
#include "app/editor/undo_snapshot.h"
#include "draw/layout/bar_number_strip.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/qpainter_context.h"
#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"

namespace kvt {
namespace {

constexpr int kActiveMarkWidth = 3;

}  // namespace

// Returns null when layering is off or the clicked staff is not layered with the next one.
// Otherwise it lists the clicked staff and each following one while the previous one is layered
// with its next, with each action's data set to the layout staff index. For example, if staff 2 is
// layered with 3 and 3 is not layered with 4, the menu holds 2 and 3.
std::unique_ptr<QMenu> BuildLayerGroupPopup(TScoreEdit& view, int staff) {
  const TScoreDrawInfo& layout = view.Layout();
  if (!layout.IsLayeringActive()) return nullptr;
  std::unique_ptr<QMenu> menu;
  for (int i = staff; i < layout.GetStaffCount(); ++i) {
    const TStaffDrawInfo* draw = layout.GetStaffDrawInfo(i);
    const TMusicStaff* scoreStaff = view.Score().GetStaff(draw->GetStaffIndex());
    // If the first staff has no score staff, the loop stops before any menu exists, so null is
    // returned.
    if (scoreStaff == nullptr) break;
    if (menu == nullptr) {
      // The layering test only decides whether a menu is made at all when it is run on the clicked
      // staff.
      if (!scoreStaff->GetLayerWithNext()) return nullptr;
      menu = std::make_unique<QMenu>();
    }
    // Names come from the file: "&" stays a character.
    QString name = QString::fromStdU16String(scoreStaff->GetName());
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    menu->addAction(name)->setData(i);
    if (!scoreStaff->GetLayerWithNext()) break;
  }
  return menu;
}

std::unique_ptr<QMenu> BuildViewPopup(TScoreEdit& view) {
  auto menu = std::make_unique<QMenu>();
  for (const int id : {kCmdZoomIn, kCmdZoomOut, kCmdZoomDialog}) AddCommandItem(*menu, view, id);
  menu->addSeparator();
  AddCommandItem(*menu, view, kCmdViewerMode);
  return menu;
}

TStaffLabelsWindow::TStaffLabelsWindow(const TStaffColorHandles& colors, QWidget* parent)
    : QWidget(parent), colors(colors) {
  setObjectName("TKVT2StaffLabelsWin");
  // Tracking lets mouseMoveEvent arrive with no button held, which is what drives the cursor and
  // the tooltip.
  setMouseTracking(true);
}

void TStaffLabelsWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), QColorOf(colors.GetColor(TStaffColorHandles::kLabelPanelIndex)));
  if (view == nullptr) return;
  // This aligns the pane with the view's viewport, and yOffset adds the scroll and top margin so
  // each label lines up with its staff.
  painter.translate(0, view->viewport()->y());
  TScoreDrawInfo& layout = view->Layout();
  const int yOffset = view->ScrollY() + view->TopMargin();
  if (showLabels && layout.GetStaffCount() > 0) {
    TQPainterContext dc(painter, kScreenDpi, kScreenDpi);
    view->Fonts().BeginDrawing(&dc, &dc);
    // The labels stop short of the right edge, leaving a strip kActiveMarkWidth pixels wide for
    // the active staff mark.
    layout.DrawStaffLabels(0, yOffset, width() - kActiveMarkWidth);
    view->Fonts().EndDrawing();
  }
  if (view->IsActive() && !view->IsViewerMode() && view->ActiveStaffIndex() >= 0) {
    const QRect band = view->StaffRect(view->ActiveStaffIndex());
    painter.fillRect(QRect(width() - kActiveMarkWidth, band.top(), kActiveMarkWidth, band.height()),
                     QColorOf(colors.GetColor(TStaffColorHandles::kActiveStaffIndex)));
  }
}

TBarNumbersPanel::TBarNumbersPanel(const TStaffColorHandles& colors, QWidget* parent)
    : QWidget(parent), colors(colors) {
  setObjectName("TKVT2BarNumbersPanel");
  setCursor(Qt::PointingHandCursor);
}

void TBarNumbersPanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(),
                   QColorOf(colors.GetColor(TStaffColorHandles::kActiveBackgroundIndex)));
  // Without an active staff there is no bar strip to draw.
  if (view == nullptr || view->ActiveStaffIndex() < 0) return;
  // Numbers in the upper half, ticks below them, in the view's horizontal coordinates.
  painter.translate(view->viewport()->x(), 0);
  TBarNumberStrip strip;
  strip.leftX = view->OriginX();
  strip.rightX = width();
  // These are integer fractions of the pane height; a 40-pixel pane gives a baseline of 20, tall
  // ticks of 10 and short ticks of 5.
  strip.baselineY = height() / 2;
  strip.tallTick = height() / 4;
  strip.shortTick = height() / 8;
  {
    TQPainterContext dc(painter, kScreenDpi, kScreenDpi);
    view->Fonts().BeginDrawing(&dc, &dc);
    DrawBarNumberStrip(view->Layout(), view->ActiveStaffIndex(), strip);
    view->Fonts().EndDrawing();
  }
  if (view->IsActive() && !view->IsViewerMode()) {
    const QPoint caret = view->CaretPoint();
    // The caret line is combined with what lies under it rather than painted over it.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.fillRect(QRect(caret.x(), 0, 2, height()),
                     QColorOf(colors.GetColor(TStaffColorHandles::kActiveStaffIndex)));
  }
}

void TStaffLabelsWindow::mousePressEvent(QMouseEvent* event) {
  if (view == nullptr) return;
  const bool right = event->button() == Qt::RightButton;
  if (event->button() != Qt::LeftButton && !right) return;
  // The press is mapped into viewport coordinates before the view looks up the staff under it.
  const int staff =
      view->StaffFromY(event->position().toPoint().y() - view->viewport()->y(), false);
  // The staff is made active before any popup, so the popup's commands act on the staff that was
  // clicked.
  if (staff >= 0) view->SetActiveStaff(staff, true);
  update();
  const QPoint global = event->globalPosition().toPoint();
  if (right) {
    // The staff popup opens on a right press even when no staff lies under the mouse.
    if (std::unique_ptr<QMenu> menu = BuildEditPopup(*view, kPopupStaff)) menu->exec(global);
    update();
    return;
  }
  if (staff < 0) return;
  // A staff layered with the ones after it: which of the group is meant.
  std::unique_ptr<QMenu> group = BuildLayerGroupPopup(*view, staff);
  if (group == nullptr) return;
  QAction* chosen = group->exec(global);
  // Picking the first item, which is the clicked staff and already active, or dismissing the menu
  // changes nothing.
  if (chosen != nullptr && chosen != group->actions().value(0)) {
    view->SetActiveStaff(chosen->data().toInt(), true);
    update();
  }
}

void TStaffLabelsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (view == nullptr || event->button() != Qt::LeftButton) return;
  view->ExecuteCommand(kCmdStaffProperties);
}

void TStaffLabelsWindow::mouseMoveEvent(QMouseEvent* event) {
  if (view == nullptr) return;
  const int staff =
      view->StaffFromY(event->position().toPoint().y() - view->viewport()->y(), false);
  const TStaffDrawInfo* draw = staff >= 0 ? view->Layout().GetStaffDrawInfo(staff) : nullptr;
  const TMusicStaff* scoreStaff =
      draw != nullptr ? view->Score().GetStaff(draw->GetStaffIndex()) : nullptr;
  // The hand cursor shows over the active staff, the split cursor over a layered staff while
  // layering is on, and the arrow everywhere else.
  if (staff == view->ActiveStaffIndex() && staff >= 0) {
    setCursor(Qt::PointingHandCursor);
  } else if (scoreStaff != nullptr && scoreStaff->GetLayerWithNext() &&
             view->Layout().IsLayeringActive()) {
    setCursor(Qt::SplitVCursor);
  } else {
    setCursor(Qt::ArrowCursor);
  }
  TToolTip* tip = Tip();
  if (tip == nullptr) return;
  if (draw == nullptr) {
    // The tip is hidden only when it was attached to a staff.
    if (tipStaff >= 0) tip->Hide();
    tipStaff = -1;
    return;
  }
  // The text is made afresh on every move, as the view may have scrolled since the mouse came
  // to this staff; the same text again leaves a waiting or shown tip as it is.
  if (staff != tipStaff) {
    const QRect band = view->StaffRect(staff);
    tip->SetTool(QRect(mapToGlobal(QPoint(0, band.top() + view->viewport()->y())),
                       QSize(width(), band.height())));
  }
  tipStaff = staff;
  tip->SetText(TipText(staff).toStdU16String());
}

// The pane's own tip is used when one is set, and the application's tip otherwise.
TToolTip* TStaffLabelsWindow::Tip() const { return toolTip != nullptr ? toolTip : AppToolTip(); }

QString TStaffLabelsWindow::TipText(int staff) const {
  const TStaffDrawInfo* draw = view->Layout().GetStaffDrawInfo(staff);
  if (draw == nullptr) return {};
  // What is in force where the view starts now.
  const int item = draw->XToItemIndex(-view->OriginX());
  return QString::fromStdString(StaffLabelTooltip(view->Score(), draw->GetStaffIndex(), item));
}

void TStaffLabelsWindow::leaveEvent(QEvent* event) {
  TToolTip* tip = Tip();
  // Leaving the pane hides a tip tied to a staff and resets tipStaff, so the next move sets the
  // tool area again.
  if (tipStaff >= 0 && tip != nullptr) tip->Hide();
  tipStaff = -1;
  QWidget::leaveEvent(event);
}

void TBarNumbersPanel::mousePressEvent(QMouseEvent* event) {
  if (view != nullptr && event->button() == Qt::RightButton) {
    BuildViewPopup(*view)->exec(event->globalPosition().toPoint());
    update();
    return;
  }
  if (view == nullptr || event->button() != Qt::LeftButton || view->ActiveStaffIndex() < 0) return;
  // The view is scrolled to the caret first, and then the press x, taken in view coordinates,
  // picks the caret's item.
  view->ScrollCaretIntoView();
  view->SetCaretIndex(view->ItemIndexFromX(event->position().toPoint().x() - view->viewport()->x()),
                      false);
  // The status bar is refreshed at once instead of waiting for the idle step.
  view->UpdateStatus();
  update();
}

void TBarNumbersPanel::wheelEvent(QWheelEvent* event) {
  // The event is accepted even with no view, so the wheel never passes up to the parent widget.
  event->accept();
  if (view == nullptr) return;
  view->Wheel(event->angleDelta().y(), event->modifiers(), true);
  update();
}

}  // namespace kvt
