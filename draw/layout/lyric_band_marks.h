#pragma once
// The room that marks take beyond a staff's lyric lines. The lines hang from the staff's
// extent on their side, so a mark that keeps clear of them by standing beyond them
// (ClearOfLyricBand), or that the score places there, reaches past the extent and would
// stand in the neighbouring staff's room: the stacking gives the staff that room as well.
//
// Contract: the staff at slot is laid out and the score layout's stacking is current; the
// fonts may be in a drawing phase or not. The staff's beam and tuplet records are rebuilt.

namespace kvt {

class TScoreDrawInfo;

// Steps by which the marks of the laid-out staff at slot (expressions, hairpins, tuplet
// brackets and tuplet numbers on beams) reach past its extent on the side of its lyric lines:
// answered in lower for lines below, in upper for lines on top; both 0 without lyric lines.
void MeasureMarksBeyondLyrics(TScoreDrawInfo& score, int slot, int& upper, int& lower);

}  // namespace kvt
