#pragma once
// The blocks of the layout items (staff boundary, spacer) and of every item's visibility;
// called from GatherItemValues and ApplyItemValues only.

#include "notation/properties/prop_merge.h"

namespace kvt {

void GatherLayout(TNtnPropValues& values, const TNotatedItem& item);
void ApplyLayout(const TNtnPropValues& values, TNotatedItem& item);
void GatherVisibility(TNtnPropValues& values, const TNotatedItem& item);
void ApplyVisibility(const TNtnPropValues& values, TNotatedItem& item);

}  // namespace kvt
