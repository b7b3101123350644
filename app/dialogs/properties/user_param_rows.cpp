/*
 * Turns a list of row kinds and a box width into label and field rectangles plus the box's height,
 * as pure arithmetic, so it can run on every resize.
 */
#include "app/dialogs/properties/user_param_rows.h"

#include <algorithm>

namespace kvt {

TUserRowsLayout LayOutUserRows(const std::vector<TUserRowKind>& kinds, int boxWidth, int nameHeight,
                               int titleHeight, int labelNeed) {
  TUserRowsLayout layout;
  // A height below 1 or a negative width is clamped so the row height stays positive and no width
  // goes negative.
  nameHeight = std::max(nameHeight, 1);
  boxWidth = std::max(boxWidth, 0);
  layout.rowHeight = nameHeight + nameHeight / 3;
  const int indent = layout.rowHeight / 2;
  // For example, boxWidth 400 and labelNeed 150 give max(100, 150) = 150, within the cap of 200.
  // With nameHeight 20 the indent is 13, fields start at 163, and rest is 224, so a list gets 112
  // and a number 74.
  const int labelWidth = std::min(std::max(boxWidth / 4, labelNeed), boxWidth / 2);
  const int fieldLeft = indent + labelWidth;
  const int rest = std::max(0, boxWidth - fieldLeft - indent);
  const int top = std::max(titleHeight, 0);
  // Each control is centred in its row.
  const int inset = (layout.rowHeight - nameHeight) / 2;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int y = top + static_cast<int>(i) * layout.rowHeight + inset;
    TUserRowPlace place;
    place.label = {indent, y, labelWidth, nameHeight};
    int width = rest;
    if (kinds[i] == TUserRowKind::kList) width = rest / 2;
    if (kinds[i] == TUserRowKind::kNumber) width = rest / 3;
    place.field = {fieldLeft, y, width, nameHeight};
    layout.rows.push_back(place);
  }
  layout.boxHeight = top + static_cast<int>(kinds.size()) * layout.rowHeight + indent;
  return layout;
}

}  // namespace kvt
