#pragma once
// The room that slurs and ties take beyond a staff's extents. An arc over notes far above the
// staff (or below it) reaches past the staff's boundary into its neighbour's room and, left
// there, into the neighbour's lines: the stacking gives the staff that room as well, as it
// does for the marks beyond its lyric lines.
//
// Contract: the staff at slot is laid out and the score layout's stacking is current; the
// fonts may be in a drawing phase or not. The staff's beam, slur and tuplet records are
// rebuilt.

namespace kvt {

class TScoreDrawInfo;

// Steps by which the slurs and ties of the laid-out staff at slot reach past its extent:
// above it in upper, below it in lower (0 where they stay within).
void MeasureArcsBeyondExtents(TScoreDrawInfo& score, int slot, int& upper, int& lower);

}  // namespace kvt
