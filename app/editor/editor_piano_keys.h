#pragma once
// The piano bar's keys from the editor's place on a staff: the keys the notes of a range of
// items sound, and the key and accidental a note at the caret's vertical position would take.
// Pitches follow the running state of the play-order walk up to the range (clef, key
// signature, accidentals in force, transposition), taken from the states kept at the staff's
// bar lines when they are given (not owned; null: the walk from the staff's start).

#include <vector>

#include "notation/context/instrument_def.h"

namespace kvt {

class TBarStartStates;
class TItemOrderTotals;
class TMusicStaff;

// The sounding keys (0..127, ascending, each once) of every note and chord member among the
// items first..last; empty when the range holds no note or lies outside the staff.
std::vector<int> NoteKeysOfItems(const TMusicStaff& staff, int first, int last,
                                 TBarStartStates* states = nullptr);
// The instrument item i sounds with: that of the last instrument change before it in the
// staff's order, else the staff's own. The staff's kept item-order totals find that change
// when they are given (not owned; null: the walk back from i).
TInstrumentDef InstrumentBefore(const TMusicStaff& staff, int i,
                                TItemOrderTotals* totals = nullptr);

struct TCaretKey {
  int key = 0;         // 0..127
  int accidental = 0;  // the accidental code implied by the key signature and the bar
};

// A note at the vertical staff position before item `caretIndex`.
TCaretKey CaretKeyAt(const TMusicStaff& staff, int caretIndex, int caretPos,
                     TBarStartStates* states = nullptr);

}  // namespace kvt
