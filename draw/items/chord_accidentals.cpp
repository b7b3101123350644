/*
 * Places a chord's accidentals in columns beside it. RunPass walks the members from the highest
 * index down and groups them into zones, each starting at a member and holding the following ones
 * whose position stays below a limit set by the separation. It assigns columns within each zone
 * and fails when two accidentals in one column stand closer than MinAccidentalSeparation allows.
 * Both LayoutChordAccidentals overloads retry with separations from 2 to 15 and stop at the first
 * pass that succeeds.
 */
#include "draw/items/chord_accidentals.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "notation/items/chord_data.h"
#include "notation/items/music_note.h"

namespace kvt {

namespace {

constexpr int kFirstSeparation = 2;
constexpr int kLastSeparation = 15;

bool ShowsAccidental(const TMusicNote& member) { return member.GetRawAccidental() != kAccNone; }

// Whether member i takes a column, given the member visited just before it (i + 1).
bool TakesPart(const TChordData& chord, int i) {
  // A member gets no column when it has no accidental, or when the member visited just before it
  // has the same position and the same accidental; that pair is drawn once.
  const TMusicNote* m = chord.GetMember(i);
  if (!m || !ShowsAccidental(*m)) return false;
  const TMusicNote* prev = chord.GetMember(i + 1);
  return !(prev && prev->GetStaffPos() == m->GetStaffPos() &&
           prev->GetRawAccidental() == m->GetRawAccidental());
}

// One pass at a separation, writing each member's column when `column` holds one per member;
// false on a collision.
bool RunPass(const TChordData& chord, int separation, std::span<int> column, int& columnsUsed) {
  const int n = chord.GetMemberCount();
  std::fill(column.begin(), column.end(), 0);
  columnsUsed = 0;
  std::vector<int> holder;  // column -> member index holding it, -1 for none
  // INT_MIN makes the first member that takes part always open a zone.
  int limit = INT_MIN;
  int zoneCount = 0;
  bool runsToLowest = false;
  int zoneMember = 0;
  int nextColumn = 1;
  for (int i = n - 1; i >= 0; --i) {
    if (!TakesPart(chord, i)) continue;
    const TMusicNote& m = *chord.GetMember(i);
    const int pos = m.GetStaffPos();
    int c = 0;
    if (pos >= limit) {
      // A new zone: it holds the accidentals above its limit.
      limit = pos + separation + 1;
      zoneCount = 1;
      runsToLowest = (i == 0);
      // Counts the following members that take part, up to the first member at or past the limit.
      // runsToLowest records whether the zone reaches member 0.
      for (int k = i - 1; k >= 0; --k) {
        if (chord.GetMember(k)->GetStaffPos() >= limit) break;
        if (k == 0) runsToLowest = true;
        if (TakesPart(chord, k)) ++zoneCount;
      }
      zoneMember = 0;
      c = 1;
    } else {
      ++zoneMember;
      // Later members step through the columns. The first member after the zone's head skips a
      // column when the zone reaches member 0, and a column past zoneCount wraps to 2, or to 1 in
      // a one-member zone. Example: zoneCount 3 reaching member 0 gives columns 1, 3, then 4,
      // which wraps to 2.
      c = nextColumn;
      if (zoneMember == 1 && runsToLowest) ++c;
      if (c > zoneCount) c = zoneCount >= 2 ? 2 : 1;
    }
    nextColumn = c + 1;
    if (static_cast<int>(holder.size()) <= c) holder.resize(static_cast<size_t>(c) + 1, -1);
    const int h = holder[static_cast<size_t>(c)];
    // The column's previous holder was visited earlier. A duplicate with the same position and
    // accidental may share its column; any other member must be at least MinAccidentalSeparation
    // past it, with the narrower grace spacing when the holder is a grace note.
    if (h >= 0) {
      const TMusicNote& above = *chord.GetMember(h);
      const bool same =
          above.GetStaffPos() == pos && above.GetRawAccidental() == m.GetRawAccidental();
      const int distance = pos - above.GetStaffPos();
      if (!same && distance < MinAccidentalSeparation(above.GetRawAccidental(),
                                                      m.GetRawAccidental(), above.IsGrace()))
        return false;
    }
    holder[static_cast<size_t>(c)] = i;
    if (!column.empty()) column[static_cast<size_t>(i)] = c;
    // columnsUsed keeps the widest need seen so far: a zone's member count or the highest column
    // taken.
    if (zoneCount > columnsUsed) columnsUsed = zoneCount;
    if (c > columnsUsed) columnsUsed = c;
  }
  return true;
}

}  // namespace

void AccidentalExtents(int accidental, int& upper, int& lower) {
  // A sharp or a natural reaches as far each way.
  upper = 3;
  lower = 3;
  // Flats reach further up than down (4 and 2), and a double sharp reaches 2 each way. Any other
  // value keeps 3 and 3.
  if (accidental == kAccFlat || accidental == kAccDoubleFlat) {
    upper = 4;
    lower = 2;
  } else if (accidental == kAccDoubleSharp) {
    upper = 2;
    lower = 2;
  }
}

// The pairs with their own spacing are checked first. Otherwise the spacing is the upper
// accidental's downward reach plus the lower one's upward reach: a sharp over a flat needs 3 + 4 =
// 7.
int MinAccidentalSeparation(int above, int below, bool graceHolder) {
  int value = 0;
  if (above == kAccNatural && below == kAccFlat) {
    value = 6;
  } else if (above == kAccNatural && below == kAccNatural) {
    value = 5;
  } else if (above == kAccDoubleSharp && below == kAccDoubleSharp) {
    value = 3;
  } else {
    int upperA = 0, lowerA = 0, upperB = 0, lowerB = 0;
    AccidentalExtents(above, upperA, lowerA);
    AccidentalExtents(below, upperB, lowerB);
    value = lowerA + upperB;
  }
  // Under a grace holder the spacing is about two thirds: 7 becomes (14 + 1) / 3 = 5.
  return graceHolder ? (2 * value + 1) / 3 : value;
}

TChordAccidentalLayout LayoutChordAccidentals(const TChordData& chord) {
  TChordAccidentalLayout layout;
  layout.column.assign(static_cast<size_t>(chord.GetMemberCount()), 0);
  for (int separation = kFirstSeparation;; ++separation) {
    layout.separation = separation;
    // If every separation up to 15 collides, the layout keeps separation 15 with the columns
    // written by that failing pass.
    if (RunPass(chord, separation, layout.column, layout.columnsUsed) || separation >= kLastSeparation)
      break;
  }
  return layout;
}

int LayoutChordAccidentals(const TChordData& chord, std::span<int> column) {
  // A span of the wrong size is dropped, so only the column count is worked out.
  if (column.size() != static_cast<size_t>(chord.GetMemberCount())) column = {};
  std::fill(column.begin(), column.end(), 0);
  // Most chords show no accidental: they take no column.
  bool any = false;
  for (int i = 0; i < chord.GetMemberCount() && !any; ++i)
    any = ShowsAccidental(*chord.GetMember(i));
  if (!any) return 0;
  int columnsUsed = 0;
  // If no separation succeeds, the columns and the count are those of the failed pass at 15.
  for (int separation = kFirstSeparation; separation <= kLastSeparation; ++separation)
    if (RunPass(chord, separation, column, columnsUsed)) break;
  return columnsUsed;
}

}  // namespace kvt
