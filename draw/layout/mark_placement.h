#pragma once
// Marks kept clear of other ink. The drawing of every staff of a laid-out system is recorded
// (draw/recording_context.h); each mark (an expression: dynamic, text, tempo, ...; what a
// user object's script draws; a tuplet's number with its bracket) that would put its ink on
// other ink (notes, ledger lines, stems, beams, articulations, slurs, ties, hairpins, tuplet
// numbers, lyrics, other marks) is moved outwards from its staff just far enough to clear it.
// Marks are placed in a fixed order (a layered staff's rests, then tuplet numbers, then
// expressions, user objects and hairpins; each left to
// right, then top to bottom), so the result does not depend on the order they were entered,
// and the marks placed later clear the earlier where they went; layered staves are placed as one
// staff; a tuplet mark only just clears another layer's slurs, which go over it. A mark whose
// stored position (for a tuplet number, its marker's) lies within the
// staff's own lines stays where the user put it. The stored position of an item never
// changes: the moves are layout results (TStaffDrawInfo::GetMarkShift, GetTupletShift).
//
// Contract: the score layout's staves are laid out and stacked; the fonts may be in a sizing
// or a drawing phase. Cost: one recorded drawing of each staff, linear in what it draws.

#include <vector>

#include "draw/layout/staff_outline.h"

namespace kvt {

class TScoreDrawInfo;
class TTextMeasure;

// Places the marks of every staff and answers each slot's outline of all it draws (marks at
// their new places), y relative to the slot's middle line; bar lines, which connect staves
// on purpose, are left out, and the marks and lyrics stand a step wider on each side, so that
// two staves' words level with each other keep apart too. A collapsed staff answers an empty
// outline.
// Texts are measured with `measure` (not owned; null: as the fonts' sizing context measures).
std::vector<TStaffOutline> PlaceMarksClear(TScoreDrawInfo& score, TTextMeasure* measure);

}  // namespace kvt
