#include "app/dialogs/base/page_row.h"

#include <QLabel>

namespace kvt {

void AddPageRow(TKVPropertyPage& page, QWidget& window, QFormLayout& form, int32_t id,
                const char* text, QWidget* field) {
  page.SetControlId(field, id);
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  label->setBuddy(field);
  // Tab visits the fields in the order of their rows, wherever each was made.
  field->raise();
  form.addRow(label, field);
}

}  // namespace kvt
