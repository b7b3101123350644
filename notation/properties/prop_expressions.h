#pragma once
// The blocks of the expressions (tempo, tempo variance, performance style, flow, dynamic,
// dynamic variance, pedal, multi-point controller, text, marker, placement); called from
// GatherItemValues and ApplyItemValues only.

#include "notation/properties/prop_merge.h"

namespace kvt {

void GatherExpressions(TNtnPropValues& values, const TNotatedItem& item);
void ApplyExpressions(const TNtnPropValues& values, TNotatedItem& item);
void GatherPlacement(TNtnPropValues& values, const TNotatedItem& item);
void ApplyPlacement(const TNtnPropValues& values, TNotatedItem& item);

}  // namespace kvt
