#include "app/dialogs/base/page_row.h"

#include <QLabel>

namespace kvt {

void AddPageRow(TKVPropertyPage& page, QWidget& window, QFormLayout& form, int32_t id,
                const char* text, QWidget* field) {
  page.SetControlId(field, id);
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  label->setBuddy(field);
  // An Alt+letter of a label focuses the next control after it in window order.
  field->raise();
  form.addRow(label, field);
}

}  // namespace kvt
