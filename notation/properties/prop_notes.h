#pragma once
// The blocks of notes, chords, rests, rest chords and multi-bar rests; called from
// GatherItemValues and ApplyItemValues only.

#include "notation/properties/prop_merge.h"

namespace kvt {

void GatherNotes(TNtnPropValues& values, const TNotatedItem& item);
void ApplyNotes(const TNtnPropValues& values, TNotatedItem& item);

}  // namespace kvt
