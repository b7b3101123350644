#pragma once
// Tuplet brackets: the line over (or under) a triplet group with its number, kept clear of
// the notes, stems, beams, slurs and articulations of the group, outside the staff and out of
// its lyric lines. A triplet that is exactly a beam group without markers at both ends gets no
// bracket: its number goes on the beam (DrawBeamGroup).
//
// A group that a system break cuts (a bar wider than the line) is bracketed in each system
// that holds a part of it, as one group: each part on the side of the group's first note, open
// toward the break and running on to the line's end or in from its start, with the number on
// every part, so that each line reads alone. The part after the break has its record under the
// item of its first note in that system, as a cut beam does.

#include "draw/layout/staff_connects.h"

namespace kvt {

class TMusicFonts;
class TStaffDrawInfo;

// The y that a bracket or number must not cross at the note of position n, at x, for
// direction d (+1 above, -1 below).
int TupletClearanceY(TStaffDrawInfo& layout, int n, int x, int direction);

// False when the group has no bracket (see above) or is not drawable.
bool ComputeTupletBracket(TStaffDrawInfo& layout, TStaffConnect& out, int n, int x);

// Draws the bracket and number of the triplet group at position n, moved as the layout placed
// it (TStaffDrawInfo::GetTupletShift).
void DrawTupletBracket(TMusicFonts& fonts, TStaffDrawInfo& layout, int n);

// Where the tuplet mark of the group whose first item is firstItem stands: its side (+1 above,
// -1 below; 0 when the layout draws it with neither a bracket nor a beam), and whether a marker
// at its first note puts it within the staff's lines, where the user keeps it.
struct TTupletMarkPlace {
  int side = 0;
  bool withinLines = false;
};
TTupletMarkPlace TupletMarkPlace(TStaffDrawInfo& layout, int firstItem);

// Whether Triplet markers stand at the first and the last note of the triplet group holding
// the item, also where a system break put one of them in another line.
bool IsTripletMarkedAtBothEnds(TStaffDrawInfo& layout, int item, bool grace);

// Whether the triplet group starting at the item is exactly the beam group starting there.
bool IsTripletOnBeam(TStaffDrawInfo& layout, int firstItem, bool grace);

}  // namespace kvt
