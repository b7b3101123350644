/*
 * Implements the dockable toolbar. Its gadgets sit in one TToolbarGadgets widget, which Place lays
 * out either as a single docked row or column or in the chosen floating layout from the candidates
 * that Relayout builds. SetStyle moves the toolbar between states: it leaves the current dock
 * station, then hides the toolbar, puts it in a TToolbarFrame, or inserts it into the station for
 * its edge. Mouse and key events drive a TToolbarDrag that lives from press to release. Record and
 * ApplyRecord carry the saved place.
 */
#include "tools/toolbar.h"

#include "tools/dock_station.h"
#include "tools/status_bar95.h"
#include "tools/toolbar_button_gadget.h"
#include "tools/toolbar_drag.h"
#include "tools/toolbar_frame.h"
#include "tools/toolbar_gadgets.h"
#include "tools/toolbar_list.h"
#include "tools/kv_app_base.h"
#include "utils/precondition.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

namespace kvt {

TToolbar::TToolbar(TToolbarList& list, const QString& title, uint16_t style, bool rowStart)
    : QToolBar(title, &list.Frame()),
      list(list),
      title(title),
      style(style),
      rowStart(rowStart),
      gadgets(new TToolbarGadgets(this)) {
  setObjectName(title);
  // Moving and floating are ours: Qt cannot float a toolbar from code.
  setMovable(false);
  setFloatable(false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  layout()->setContentsMargins(0, 0, 0, 0);
  addWidget(gadgets);
}

TToolbar::~TToolbar() {
  // The record is written before the list forgets the toolbar, because SaveRecord reads the list's
  // settings key.
  SaveRecord();
  list.Forget(this);
}

TDockStation* TToolbar::CurrentStation() const {
  // The edges are tried in the order left, top, right, bottom, and the first station that holds
  // the toolbar is returned.
  for (uint16_t edge : {TBRS_ALIGN_LEFT, TBRS_ALIGN_TOP, TBRS_ALIGN_RIGHT, TBRS_ALIGN_BOTTOM})
    if (list.Station(edge).Holds(this)) return &list.Station(edge);
  return nullptr;
}

TToolbarRecord TToolbar::Record() const {
  TToolbarRecord record;
  record.style = style;
  // The record's fields are narrower: positions are clamped to the 16-bit range and the dock index
  // to 0..255, so an x of 40000 is stored as 32767.
  record.floatX = static_cast<int16_t>(std::clamp(floatPos.x(), -32768, 32767));
  record.floatY = static_cast<int16_t>(std::clamp(floatPos.y(), -32768, 32767));
  record.layoutIndex = static_cast<uint16_t>(layoutIndex);
  record.dockIndex = static_cast<uint8_t>(std::clamp(dockIndex, 0, 255));
  record.rowStart = rowStart;
  record.buttonSize = buttonSize;
  return record;
}

void TToolbar::ApplyRecord(const TToolbarRecord& record) {
  style = record.style;
  floatPos = QPoint(record.floatX, record.floatY);
  layoutIndex = record.layoutIndex;
  dockIndex = record.dockIndex;
  rowStart = record.rowStart;
  buttonSize = std::clamp(record.buttonSize, kMinButtonSize, kMaxButtonSize);
}

void TToolbar::SaveRecord() {
  TKey key = list.ToolbarsKey(TKey::kCreate);
  const std::vector<uint8_t> bytes = EncodeToolbarRecord(Record());
  key.SetBinary(title.toUtf8().constData(), bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TToolbar::Place() {
  const bool floating = (style & TBRS_FLOATING) != 0;
  // Docked, the floating bit is stripped and one row is used; floating, the chosen layout's row
  // count is used, or one row before any layouts exist.
  gadgets->Place(floating ? style : style & ~TBRS_FLOATING,
                 floating && !layouts.empty() ? layouts[FloatLayoutIndex()].rows : 1);
  setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  adjustSize();
  if (frame) frame->FitToolbar();
}

void TToolbar::Relayout() {
  const bool wasVisible = isVisible();
  if (wasVisible) hide();
  // Every gadget change rebuilds the whole candidate list, so the chosen index may point past its
  // end until FloatLayoutIndex clamps it.
  layouts = CandidateFloatLayouts(gadgets->FlowInput(), TKVToolbarSeparatorGadget::kSize);
  // The chosen layout stays chosen while the buttons come one at a time after the saved
  // place was read; it is clamped where it is used.
  Place();
  if (wasVisible) show();
}

void TToolbar::SetButtonSize(int pixels) {
  pixels = std::clamp(pixels, kMinButtonSize, kMaxButtonSize);
  // An unchanged size returns before the buttons are touched, so no relayout happens.
  if (pixels == buttonSize) return;
  buttonSize = pixels;
  for (QWidget* gadget : gadgets->Gadgets())
    if (auto* button = dynamic_cast<TToolbarButtonGadget*>(gadget)) button->SetButtonSize(pixels);
  Relayout();
}

int TToolbar::FloatLayoutIndex() const {
  if (layouts.empty()) return 0;
  // Example: a saved index of 5 with 3 candidates shows layout 2, while the stored index stays 5.
  return std::clamp(layoutIndex, 0, static_cast<int>(layouts.size()) - 1);
}

void TToolbar::SetFloatLayout(int index) {
  if (layouts.empty()) return;
  layoutIndex = std::clamp(index, 0, static_cast<int>(layouts.size()) - 1);
  Place();
}

void TToolbar::SetTitle(const QString& newTitle) {
  title = newTitle;
  setWindowTitle(title);
  setObjectName(title);
  if (frame) frame->setWindowTitle(title);
}

void TToolbar::AddGadget(QWidget* gadget) { InsertGadget(gadgets->Gadgets().size(), gadget); }

void TToolbar::InsertGadget(size_t index, QWidget* gadget) {
  if (auto* button = dynamic_cast<TToolbarButtonGadget*>(gadget)) {
    button->SetButtonSize(buttonSize);
    button->SetTarget(&list.Commands());
    // The sink runs when a button asks for its hint to be shown or hidden; hiding passes an empty
    // string, which TStatusBar95::SetText turns into clearing the message and hiding the tooltip.
    button->SetHintSink([this](int32_t id, bool show) {
      QStatusBar* bar = list.StatusBar();
      if (bar == nullptr) return;
      const QString hint = show ? list.HintOf(id) : QString();
      if (auto* bar95 = dynamic_cast<TStatusBar95*>(bar))
        bar95->SetText(hint);
      else if (hint.isEmpty())
        bar->clearMessage();
      else
        bar->showMessage(TStatusBar95::StatusPart(hint));
    });
    const QString tip = TStatusBar95::TooltipPart(list.HintOf(button->CommandId()));
    button->SetTipText(tip);
  }
  gadgets->Insert(index, gadget);
  Relayout();
}

QWidget* TToolbar::TakeGadget(size_t index) {
  QWidget* gadget = gadgets->Take(index);
  if (gadget != nullptr) Relayout();
  return gadget;
}

TToolbarButtonGadget* TToolbar::FindButton(int32_t id) const {
  for (QWidget* gadget : gadgets->Gadgets())
    if (auto* button = dynamic_cast<TToolbarButtonGadget*>(gadget))
      if (button->CommandId() == id) return button;
  return nullptr;
}

QSize TToolbar::DockedSize(bool horizontal) const {
  const uint16_t docked = horizontal ? TBRS_ALIGN_TOP : TBRS_ALIGN_LEFT;
  // Horizontal docking is measured with the top edge's flow and vertical docking with the left
  // edge's, always in one row, plus kBorderUnit on each side: 4 pixels in each direction.
  return FlowGadgets(gadgets->FlowInput(), docked, 1, TKVToolbarSeparatorGadget::kSize).size +
         QSize(2 * kBorderUnit, 2 * kBorderUnit);
}

QSize TToolbar::FloatingSize() const {
  // Floating now: the frame as it stands.
  if (frame) return frame->frameGeometry().size();
  const QSize inner = layouts.empty() ? gadgets->sizeHint() : layouts[FloatLayoutIndex()].size;
  // Not floating yet: the layout's size plus borders, grown to the frame that would hold it.
  return TToolbarFrame::FrameSizeFor(inner + QSize(2 * kBorderUnit, 2 * kBorderUnit));
}

void TToolbar::SetStyle(uint16_t newStyle, bool capture) {
  if ((newStyle & TBRS_ALIGN_ANY) == 0)
    ThrowPrecondition("(newStyle & TBRS_ALIGN_ANY)!=0", __FILE__, __LINE__);
  // Only one edge bit is kept, chosen by SingleEdgeBit; all other bits pass through unchanged.
  newStyle = static_cast<uint16_t>((newStyle & ~TBRS_ALIGN_ANY) | SingleEdgeBit(newStyle));
  style = newStyle;
  const bool floating = (style & TBRS_FLOATING) != 0;
  const bool hidden = (style & TBRS_HIDDEN) != 0;
  vertical = !floating && (style & (TBRS_ALIGN_LEFT | TBRS_ALIGN_RIGHT)) != 0;

  // The position has to be read before the toolbar leaves its station or frame, while it still
  // shows where the user sees it.
  if (capture && isVisible()) {
    if (frame)
      floatPos = frame->pos();
    else
      dockedPos = mapTo(&list.Frame(), QPoint(0, 0));
  }
  // Each new style first takes the toolbar off its station, so docking at the same edge reinserts
  // it.
  if (TDockStation* station = CurrentStation()) station->Remove(*this);
  if (frame && (!floating || hidden)) {
    hide();
    // The toolbar is reparented to the main window before the frame is scheduled for deletion, so
    // it outlives the frame.
    setParent(&list.Frame());
    frame->hide();
    frame->deleteLater();
    frame = nullptr;
  }
  if (hidden) {
    hide();
  } else if (floating) {
    if (floatPos == QPoint(-1, -1)) floatPos = mapToGlobal(QPoint(0, 0));
    Place();
    if (!frame) frame = new TToolbarFrame(*this);
    frame->move(floatPos);
    // Before the main window is up, the list shows the frame over it once it is.
    if (list.Frame().isVisible()) frame->ShowOnTop();
  } else {
    Place();
    TDockStation& station = list.Station(style & TBRS_ALIGN_ANY);
    // Without a saved docked position, the station places the toolbar itself; otherwise the
    // toolbar is dropped at that point, converted to screen coordinates.
    if (dockedPos == QPoint(-1, -1))
      station.Insert(*this);
    else
      station.DropAt(*this, list.Frame().mapToGlobal(dockedPos));
  }
}

void TToolbar::mousePressEvent(QMouseEvent* event) {
  HideAppToolTip();
  if (event->button() != Qt::LeftButton) {
    QToolBar::mousePressEvent(event);
    return;
  }
  // A left press starts a drag from the press point; the Ctrl state is passed along because it
  // decides whether the toolbar may dock.
  drag = std::make_unique<TToolbarDrag>(*this, event->globalPosition().toPoint(),
                                        event->modifiers().testFlag(Qt::ControlModifier));
}

void TToolbar::mouseMoveEvent(QMouseEvent* event) {
  if (drag)
    drag->Move(event->globalPosition().toPoint(), event->modifiers().testFlag(Qt::ControlModifier));
}

void TToolbar::mouseReleaseEvent(QMouseEvent* event) {
  if (!drag || event->button() != Qt::LeftButton) return;
  // The drag leaves the member before Move and Drop run, so code reached from the drop sees no
  // drag in progress; it is destroyed at the end of this function.
  std::unique_ptr<TToolbarDrag> finished = std::move(drag);
  finished->Move(event->globalPosition().toPoint(),
                 event->modifiers().testFlag(Qt::ControlModifier));
  finished->Drop();
}

void TToolbar::keyPressEvent(QKeyEvent* event) {
  HideAppToolTip();
  // Pressing or releasing Ctrl during a drag re-evaluates the drag at the current cursor position
  // without waiting for a mouse move.
  if (drag && event->key() == Qt::Key_Control)
    drag->Move(QCursor::pos(), true);
  else
    QToolBar::keyPressEvent(event);
}

void TToolbar::keyReleaseEvent(QKeyEvent* event) {
  if (drag && event->key() == Qt::Key_Control)
    drag->Move(QCursor::pos(), false);
  else
    QToolBar::keyReleaseEvent(event);
}

void TToolbar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The first press of the double click started a drag; it is discarded without Drop.
  drag.reset();
  QWidget* under = childAt(event->position().toPoint());
  if (auto* button = dynamic_cast<TToolbarButtonGadget*>(under); button && button->isEnabled()) {
    QApplication::beep();
    return;
  }
  // A docked toolbar floats only when floating is among the allowed positions; capture records the
  // current place before the switch.
  if (style & TBRS_FLOATING)
    SetStyle(static_cast<uint16_t>(style & ~TBRS_FLOATING), true);
  else if (allowed & TBRS_FLOATING)
    SetStyle(static_cast<uint16_t>(style | TBRS_FLOATING), true);
}

void TToolbar::contextMenuEvent(QContextMenuEvent* event) {
  // No menu is shown while another widget holds the mouse or when the list has none; the chosen
  // item goes back to the list.
  if (QWidget::mouseGrabber() != nullptr || list.ContextMenu() == nullptr) return;
  list.ContextMenuChoice(list.RunContextMenu(event->globalPos()));
}

void TToolbar::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  if (style & TBRS_FLOATING) return;
  // The gripper: two etched bars of 3 pixels at the start of a docked toolbar.
  QPainter painter(this);
  const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
  for (int bar = 0; bar < 2; ++bar) {
    // The bars start at 2 and 6 pixels; each is a 1-pixel light line and a 2-pixel dark line,
    // inset 2 pixels from the sides.
    const int at = 2 + bar * 4;
    if (vertical) {
      painter.fillRect(2, at, width() - 4, 1, light);
      painter.fillRect(2, at + 1, width() - 4, 2, dark);
    } else {
      painter.fillRect(at, 2, 1, height() - 4, light);
      painter.fillRect(at + 1, 2, 2, height() - 4, dark);
    }
  }
}

}  // namespace kvt
