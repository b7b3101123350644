/*
 * Finds the widgets that the Tab key visits in a dialog, and settles which widget counts as
 * focused when an inner edit holds the focus. TabStopsOf walks the children depth first through
 * Collect. FocusOwner, TakesTypedText and SelectAllIfEdit each work on a single widget and share
 * no state.
 */
#include "tools/tab_stops.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace kvt {

namespace {

void Collect(QWidget& container, QWidget& root, std::vector<QWidget*>& stops) {
  for (QObject* child : container.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Separate windows, and widgets hidden relative to the root, are skipped together with
    // everything under them.
    if (!widget || widget->isWindow() || !widget->isVisibleTo(&root)) continue;
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
      // The continue below means a stop's children are not searched, so the edit inside a spin box
      // is not listed a second time.
      stops.push_back(widget);
      continue;
    }
    Collect(*widget, root, stops);
  }
}

}  // namespace

std::vector<QWidget*> TabStopsOf(QWidget& container) {
  std::vector<QWidget*> stops;
  Collect(container, container, stops);
  return stops;
}

QWidget* FocusOwner(QWidget* focus) {
  while (focus && focus->parentWidget() && focus->parentWidget()->focusProxy() == focus)
    focus = focus->parentWidget();
  // An editable combo box need not name its edit as proxy.
  if (focus && qobject_cast<QComboBox*>(focus->parentWidget())) focus = focus->parentWidget();
  return focus;
}

bool TakesTypedText(const QWidget& widget) {
  if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(&widget);
  return combo && combo->isEditable();
}

void SelectAllIfEdit(QWidget& widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(&widget))
    edit->selectAll();
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget))
    spin->selectAll();
  else if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit())
    combo->lineEdit()->selectAll();
}

}  // namespace kvt
