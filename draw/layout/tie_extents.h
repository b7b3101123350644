#pragma once
// The horizontal reach of ties within one laid-out system, for the note drawing.
//
// TieForwardExtent: from the right edge of the note's drawn item at position `n` to where the
// tie ends: the trailing space of the position, the widths passed, then the target's head
// offset plus seven eighths of the member's head shift times the head width, or, where the
// target shows accidentals, just short of them (never less than 0). A tie that meets
// a repeat bar, a later ending or a jump first (FindTieTarget) ends at that item's x; one that
// meets another note, chord or rest first ends short: a head width past its note, at most at
// that item's x. True when
// the tie ends in this layout; otherwise the distance runs to the end of the last position
// laid out, or to a quarter unit before a clef, key or time signature after the note (what the
// system ends with), and the result is false.
//
// TieBackExtent: from the note's head back to the tie's source: the distance from the right
// edge of the source's drawn item. True when no tie needs drawing into the note: the source
// lies in this layout, or the tie of the note before it ended there, or grace notes stand
// between the note and the repeat, later ending or jump it would come from (distance 0). Otherwise
// a tie comes in: from the right edge of the repeat bar, later ending or jump that the search back
// met in this layout, else over the system-start items (clef, key, time signature, bar line and the
// staff start, and such an item that follows them past a mark), a quarter unit past their right
// edge; the distance is at least one unit.

namespace kvt {

class TStaffDrawInfo;

bool TieForwardExtent(TStaffDrawInfo& layout, int n, int memberPosition, int accidental, int& distance);
bool TieBackExtent(TStaffDrawInfo& layout, int n, int memberPosition, int accidental, int& distance);

}  // namespace kvt
