#pragma once
// One labelled field of a property page's form: the field registered on the page under id, its
// label (with an '&' mnemonic) as the field's buddy.

#include <QFormLayout>
#include <QWidget>
#include <cstdint>

#include "tools/property_page.h"

namespace kvt {

void AddPageRow(TKVPropertyPage& page, QWidget& window, QFormLayout& form, int32_t id,
                const char* text, QWidget* field);

}  // namespace kvt
