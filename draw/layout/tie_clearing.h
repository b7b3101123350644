#pragma once
// Ties of a layered staff moved clear of the other layer. A tie goes to the side its note asks
// for, away from the other layer unless its note stores a side (draw/layout/layer_tie_side.h);
// where, there, its ink would meet the head, stem, flag, beam, accidental, dot or
// articulation of a note of another layer of its group, it is drawn as an engraver would
// clear it, the first of these that meets no note but its own two: on the other side; ended
// before (or started after) what stands at its ends, on its side, then on the other; its
// middle lifted over what stands between its ends, a quarter space at a time, or its arc
// flattened under it, on its side and then on the other, also shortened at one end or both by
// what stands next to its notes. An end comes in at most two heads' widths, or a quarter of a
// long tie's length. A tie that no such shape clears (the other layer's notes crossing its
// own, their stems through every level it can take near its notes) goes over everything
// between its notes, or under it, fitted as a slur is (draw/layout/slur_shaping.h), its ends
// staying at its notes (each comes in at most two heads' widths and half a space, past a dot
// or a head beside its note, never past another note, which would make it read as a slur to
// that note; what it cannot come in past, it clears a quarter space farther out at a time; where
// its ends, come in, leave nothing between them, it is drawn as a tie there, if that meets
// nothing), on the side where that takes it less far out, unless that is more than five
// spaces; then it takes the first shape that crosses nothing but the other layer's stems, else
// the shape whose ink meets least of the other layer (square across a stem rather than along a
// beam), where that is under half of what its ink as drawn meets; else it is left as it was
// drawn.
// The shape is a layout result (TStaffDrawInfo::SetTieShapes); the tie's recorded ink is
// replaced by the new shape's.
//
// Contract: as ShapeSlursClear (draw/layout/slur_shaping.h): `ink` holds each slot's recorded
// pieces, from slot `first` on, with no tie moved, and `notes` their note ink. A group of one
// staff is left as it is. Cost: linear in the pieces times the ties that meet another layer.

#include <vector>

#include "draw/layout/ink_recorder.h"
#include "draw/layout/note_ink_index.h"

namespace kvt {

class TScoreDrawInfo;

void ClearTiesOfOtherLayers(TScoreDrawInfo& score, int first,
                            std::vector<std::vector<TInkPiece>>& ink, const TNoteInkIndex& notes);

}  // namespace kvt
