#pragma once
// Beam and triplet groups as song notes record them, for the walks that check, find and edit
// groups: a note's state in a group of a kind, the items that end every group, and the tick
// unit whose multiples a whole triplet group spans.

#include "notation/index/simple_ntn_idx.h"
#include "notation/items/notated_item.h"
#include "notation/items/song_note.h"

namespace kvt {

// A triplet's notes add up to whole units of the shortest triplet.
inline constexpr int kTripletUnitTicks = 12;

// The note's state (kGroupNone .. kGroupEnd) in a group of the kind (TNtnGroupKind).
inline int GroupStateOf(const TSongNote& note, int kind) {
  return kind == kGroupTriplet ? note.GetTripletState() : note.GetBeamState();
}

// Items that end any beam or triplet group.
inline bool BreaksGroup(int type) {
  return type == kItemKey || type == kItemBarLine || type == kItemEnding || type == kItemTimeSig ||
         type == kItemFlow;
}

}  // namespace kvt
