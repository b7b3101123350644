/*
 * Keeps the toolbar's gadget widgets in an ordered vector and lays them out through FlowGadgets.
 * Each change (an insert, a take, the show-disabled switch, a child's layout request or enabled
 * change) reruns Place with the last style and row count. Place hides gadgets that the flow gives
 * no rectangle, sizes the rest and fixes the window to the flow's size. The placing flag keeps
 * events raised during Place from starting another pass.
 */
#include "tools/toolbar_gadgets.h"

#include "tools/toolbar_button_gadget.h"
#include "tools/toolbar_record.h"

#include <QEvent>

#include <algorithm>

namespace kvt {

TToolbarGadgets::TToolbarGadgets(QWidget* parent) : QWidget(parent) {}

void TToolbarGadgets::Add(QWidget* gadget) { Insert(gadgets.size(), gadget); }

void TToolbarGadgets::Insert(size_t index, QWidget* gadget) {
  gadget->setParent(this);
  // The filter lets eventFilter see this gadget's enabled changes.
  gadget->installEventFilter(this);
  gadgets.insert(gadgets.begin() + static_cast<std::ptrdiff_t>(std::min(index, gadgets.size())),
                 gadget);
  gadget->show();
  Place(style, rowsWanted);
}

QWidget* TToolbarGadgets::Take(size_t index) {
  if (index >= gadgets.size()) return nullptr;
  QWidget* gadget = gadgets[index];
  gadgets.erase(gadgets.begin() + static_cast<std::ptrdiff_t>(index));
  gadget->removeEventFilter(this);
  gadget->hide();
  gadget->setParent(nullptr);
  Place(style, rowsWanted);
  return gadget;
}

void TToolbarGadgets::SetShowDisabled(bool on) {
  if (on == showDisabled) return;
  showDisabled = on;
  Place(style, rowsWanted);
}

std::vector<TFlowGadget> TToolbarGadgets::FlowInput() const {
  std::vector<TFlowGadget> input;
  for (QWidget* gadget : gadgets) {
    const bool separator = dynamic_cast<TKVToolbarSeparatorGadget*>(gadget) != nullptr;
    // Separators always take part; other gadgets take part only when they are enabled or when
    // disabled ones are shown.
    const bool takesPart = separator || gadget->isEnabled() || showDisabled;
    input.push_back({gadget->sizeHint(), separator, takesPart});
  }
  return input;
}

void TToolbarGadgets::Place(uint16_t newStyle, int newRows) {
  style = newStyle;
  rowsWanted = newRows;
  placing = true;
  const TFlowResult flow =
      FlowGadgets(FlowInput(), style, rowsWanted, TKVToolbarSeparatorGadget::kSize);
  // Only a toolbar docked at the left or right edge counts as vertical; a floating one never does,
  // whatever its align bits.
  const bool vertical =
      (style & TBRS_FLOATING) == 0 && (style & (TBRS_ALIGN_LEFT | TBRS_ALIGN_RIGHT)) != 0;
  for (size_t i = 0; i < gadgets.size(); ++i) {
    QWidget* gadget = gadgets[i];
    // A null rectangle means the flow gives the gadget no place, so it is hidden rather than
    // sized.
    if (flow.rects[i].isNull()) {
      gadget->hide();
      continue;
    }
    if (auto* separator = dynamic_cast<TKVToolbarSeparatorGadget*>(gadget))
      separator->SetHorizontalLine(vertical || flow.barSeparator[i]);
    gadget->setGeometry(flow.rects[i]);
    gadget->show();
  }
  placing = false;
  // Only a changed size resets the fixed size and asks the parent's layout to place the window
  // again.
  if (flow.size != placedSize) {
    placedSize = flow.size;
    setFixedSize(placedSize);
    updateGeometry();
  }
}

bool TToolbarGadgets::event(QEvent* event) {
  // A gadget that changes its size or enabled state moves its neighbours.
  if (!placing && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded))
    Place(style, rowsWanted);
  return QWidget::event(event);
}

}  // namespace kvt

namespace kvt {

bool TToolbarGadgets::eventFilter(QObject* watched, QEvent* event) {
  // Without the disabled gadgets shown, enabling one makes room for it.
  if (event->type() == QEvent::EnabledChange && !showDisabled && !placing) Place(style, rowsWanted);
  return QWidget::eventFilter(watched, event);
}

}  // namespace kvt
