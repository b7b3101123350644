#pragma once
// The blocks of the staff signatures and bars (clef, key signature, time signature, bar line,
// special ending); called from GatherItemValues and ApplyItemValues only.

#include "notation/properties/prop_merge.h"

namespace kvt {

void GatherSigns(TNtnPropValues& values, const TNotatedItem& item);
void ApplySigns(const TNtnPropValues& values, TNotatedItem& item);

}  // namespace kvt
