/*
 * Maps gadget widgets to command ids. Buttons answer with their own id; any other widget answers
 * with an id stored on it as a dynamic property.
 */
#include "app/dialogs/toolbars/toolbar_set.h"

#include <QVariant>
#include <QWidget>

#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "tools/toolbar_button_gadget.h"

namespace kvt {

namespace {
constexpr char kGadgetIdProperty[] = "kvtGadgetCommand";
}

// A button id of 0 or less, a null gadget, or a widget without the property all count as a
// separator.
int32_t GadgetCommandId(const QWidget* gadget) {
  if (const auto* button = dynamic_cast<const TToolbarButtonGadget*>(gadget))
    return button->CommandId() > 0 ? button->CommandId() : kSeparatorId;
  const QVariant id = gadget != nullptr ? gadget->property(kGadgetIdProperty) : QVariant();
  return id.isValid() ? id.toInt() : kSeparatorId;
}

void SetGadgetCommandId(QWidget* gadget, int32_t id) { gadget->setProperty(kGadgetIdProperty, id); }

}  // namespace kvt
