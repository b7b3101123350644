#pragma once
// Ties of a layered staff turned clear of the other layer. A tie goes to the side its note
// asks for; where, there, its ink would meet the head, stem, flag, beam, accidental, dot or
// articulation of a note of another layer of its group, and on the other side it meets none
// (nor anything of its own staff but its own note), it is drawn on the other side. The turn
// is a layout result (TStaffDrawInfo::SetTurnedTies); the tie's recorded ink is mirrored.
//
// Contract: as ShapeSlursClear (draw/layout/slur_shaping.h): `ink` holds each slot's recorded
// pieces, from slot `first` on, with no tie turned, and `notes` their note ink. A group of one staff is left as it is.
// Cost: linear in the pieces times the ties that meet another layer.

#include <vector>

#include "draw/layout/ink_recorder.h"
#include "draw/layout/note_ink_index.h"

namespace kvt {

class TScoreDrawInfo;

void TurnTiesClear(TScoreDrawInfo& score, int first, std::vector<std::vector<TInkPiece>>& ink,
                   const TNoteInkIndex& notes);

}  // namespace kvt
