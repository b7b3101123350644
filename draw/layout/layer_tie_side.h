#pragma once
// The side to which a layered staff's ties bend when their notes store no direction. Two
// voices on one staff keep their ties on their own side, as an engraver sets them: the top
// layer's above its notes, the bottom layer's below, away from the other layer's notes and
// stems; a tie bent by the stem rule alone (away from its stem) would run through them.
// Where the other layer's notes sounding at a tied note all stand on the far side of it (the
// voices cross there), its tie bends away from them instead. A middle layer, and a layer
// whose partners show no note or rest in the laid-out system (a hidden lyric layer, a silent
// part), keep the stem rule.
//
// Answers 1 (below), -1 (above) or 0 (as the note asks) for the staff, and in `byPosition`
// the side of each of its positions where that differs (empty when none does). Reads the
// stacking and the other layers' positions: linear in the positions of the slot's group.

#include <cstdint>
#include <vector>

namespace kvt {

class TScoreDrawInfo;

int LayerTieSide(const TScoreDrawInfo& score, int slot, std::vector<int8_t>& byPosition);

}  // namespace kvt
