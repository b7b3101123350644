#pragma once
// Tuplet brackets laid again over the slurs the layout shaped. A bracket stands beyond the
// slurs on its side of the group (TupletClearanceY); a staff's recording laid its brackets
// over its slurs as computed, before any was shaped clear of the notes, lifted over a slur
// that may since have gone higher or to the other side. Once the staff's slurs have their
// shapes, its brackets are laid again over them, straight after, and the recorded ink of each
// bracket that moved stands for the old, so that the marks are placed over what is drawn.
//
// Contract: `pieces` are the pieces the slot's drawing recorded (draw/layout/ink_recorder.h;
// its middle line at y 0, x from the layout's first position), its slurs' shapes set
// (TStaffDrawInfo::SetSlurShapes). A slot with no shaped slur or no bracket is left as it is.
// Cost: one preparation of the staff, and the drawing of the brackets that moved.

#include <vector>

#include "draw/layout/ink_recorder.h"

namespace kvt {

class TScoreDrawInfo;

void RelayBracketsOverShapedSlurs(TScoreDrawInfo& score, int slot, std::vector<TInkPiece>& pieces);

}  // namespace kvt
