// The shape of a staff range and its queries.

#include "notation/staff/staff_range.h"

#include <algorithm>
#include <climits>

#include "notation/audit/staff_audit.h"
#include "notation/index/ntn_groups.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/notated_item.h"
#include "notation/items/rest_chord.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_utils.h"

namespace kvt {

namespace {

// A stem of default length reaches this many staff steps past its root note.
constexpr int kDefaultStemSteps = 7;

// A null item counts as no bar line.
bool IsBarLine(const TNotatedItem* item) { return item && item->GetType() == kItemBarLine; }

// The staff position a note or chord (or a rest chord's part) reaches on the stem side dir
// (+1 up, -1 down): the member where such a stem ends, moved outward past the stem, or past
// the articulations that stand on that side.
int NoteStemSideExtent(const TMusicNote& note, int dir) {
  // Measuring starts at the member where a stem on side dir would end, or at the note's own
  // position when there is no such member.
  const TMusicNote* end = note.GetStemEndNote(dir);
  const int pos = end ? end->GetStaffPos() : note.GetStaffPos();
  const bool stemThatWay = note.GetStemDir() == dir;
  int stem = 0;
  // A hidden stem, or one on the other side, adds nothing; an unset stem length counts as the
  // default 7 steps.
  if (stemThatWay && note.IsStemShown())
    stem = note.HasStemLength() ? note.GetStemLength() : kDefaultStemSteps;
  // Example: dir +1, a shown default stem that way and no articulations give reach 1 + 7 = 8, so a
  // root at 0 reaches -8. A grace note halves this to 4. Two articulations on that side make the
  // clearance 2 x 2 + 2 = 6, so the reach becomes 13.
  int clearance = stemThatWay ? 1 : 2;
  const int articulationSide = note.GetArticulationsOnStem() ? note.GetStemDir()
                                                              : -note.GetStemDir();
  if (note.HasArticulation() && articulationSide == dir)
    clearance = 2 * note.GetArticulationCount() + 2;
  int reach = clearance + stem;
  if (note.IsGrace()) reach /= 2;
  return pos - dir * reach;  // staff positions grow downward
}

}  // namespace

// SetStaff must come before SetRange, because SetRange limits the indices against this staff's
// last index.
TStaffRange::TStaffRange(TMusicStaff* s, int a, int b) {
  SetStaff(s);
  SetRange(a, b);
}

TStaffRange::TStaffRange(const TSimpleNtnIdx& idx) {
  SetStaff(idx.GetStaff());
  SetRange(idx.GetIndex(), idx.GetIndex());
}

TStaffRange::TStaffRange(const TSimpleNtnIdx& a, const TSimpleNtnIdx& b) {
  SetStaff(a.GetStaff());
  SetRange(a.GetIndex(), b.GetIndex());
}

// A new staff resets the range to the whole staff, 0..LastIndex(). Without a staff this is 0..-1,
// which is empty.
void TStaffRange::SetStaff(TMusicStaff* newStaff) {
  staff = newStaff;
  first = 0;
  last = LastIndex();
}

void TStaffRange::SetRange(int a, int b) {
  int lo = std::min(a, b);
  int hi = std::max(a, b);
  // Example: (-1, 5) is stored as first 5, last -1, so IsValid fails. A range past the end
  // collapses onto the last index: (40, 50) with last index 10 gives 10..10.
  if (lo < 0) std::swap(lo, hi);  // empty: first above last
  first = lo;
  last = hi;
  if (!staff) {
    last = -1;
    return;
  }
  const int lastIndex = LastIndex();
  last = std::min<int32_t>(last, lastIndex);
  first = std::min<int32_t>(first, lastIndex);
}

bool TStaffRange::IsValid() const {
  return staff && first >= 0 && last >= first && last <= LastIndex();
}

int TStaffRange::GetCount() const { return IsValid() ? last - first + 1 : 0; }

void TStaffRange::DropLast(int n) {
  // The subtraction is done in 64 bits, so a large n cannot overflow. last never drops below -1:
  // last 3 with n 10 gives -1, an empty range.
  const int64_t dropped = static_cast<int64_t>(last) - n;
  last = static_cast<int32_t>(std::clamp<int64_t>(dropped, -1, INT32_MAX));
}

int TStaffRange::LastIndex() const { return staff ? staff->GetLastIndex() : -1; }

// Null is returned for an index outside the range, even when the staff holds an item there.
TNotatedItem* TStaffRange::ItemAt(int i) const {
  if (!IsValid() || i < first || i > last) return nullptr;
  return staff->GetItem(i);
}

void TStaffRange::AuditRange() {
  if (IsValid()) AuditStaffRange(*staff, first, last);
}

// staff is set directly, without SetStaff's reset. The range starts as the single item. It widens
// back to the group's start when the note is in the middle or at the end of a group, and forward
// to the group's end when the note is first or in the middle. When GoToGroupEnd fails, that side
// stays at the index. A non-song-note item keeps the range at one item.
void TStaffRange::InitRunAtIndex(const TSimpleNtnIdx& idx, int kind) {
  staff = idx.GetStaff();
  SetRange(idx.GetIndex(), idx.GetIndex());
  const TSongNote* note = ItemAs<TSongNote>(idx.GetItem());
  if (!staff || !note) return;
  const int state = GroupStateOf(*note, kind);
  if (state == kGroupNone) return;
  const bool grace = note->IsGrace();
  if (state == kGroupMiddle || state == kGroupEnd) {
    TSimpleNtnIdx back(staff, idx.GetIndex());
    if (back.GoToGroupEnd(grace, kind, -1)) first = back.GetIndex();
  }
  if (state == kGroupFirst || state == kGroupMiddle) {
    TSimpleNtnIdx ahead(staff, idx.GetIndex());
    if (ahead.GoToGroupEnd(grace, kind, 1)) last = ahead.GetIndex();
  }
}

// The range runs from the bar line at or before i (or index 0) to the item just before the next
// bar line. Example: bar lines at 0, 4 and 9 with i = 6 give 4..8. When i is the closing bar line,
// the range is that item alone.
void TStaffRange::SetToBarAt(int i) {
  if (!staff) {
    Clear();
    return;
  }
  const int lastIndex = LastIndex();
  int bar = ClampToInterval(i, 0, lastIndex);
  while (bar > 0 && !IsBarLine(staff->GetItem(bar))) --bar;
  int end = bar + 1;
  while (end <= lastIndex && !IsBarLine(staff->GetItem(end))) ++end;
  first = bar;
  last = std::min(end - 1, lastIndex);
  if (last < first) last = first;  // the closing bar line itself
}

void TStaffRange::ExtendToBars() {
  if (!staff) return;
  const int lastIndex = LastIndex();
  if (last < first) last = first;
  // Items between the boundary bar lines: 1 .. lastIndex - 1 (none on an empty staff).
  if (lastIndex < 2) {
    Clear();
    return;
  }
  first = ClampToInterval(first, 1, lastIndex - 1);
  last = ClampToInterval(last, first, lastIndex);
  if (!IsBarLine(staff->GetItem(first)))
    while (first > 1 && !IsBarLine(staff->GetItem(first - 1))) --first;
  if (!IsBarLine(staff->GetItem(last)))
    while (last < lastIndex && !IsBarLine(staff->GetItem(last + 1))) ++last;
  // Because of this limit, the closing bar line never belongs to the range.
  last = std::min<int32_t>(last, lastIndex - 1);
  if (last < first) Clear();
}

void TStaffRange::SetToHairpinRunAt(int i) {
  if (!staff) {
    Clear();
    return;
  }
  const int lastIndex = LastIndex();
  const int at = ClampToInterval(i, 0, lastIndex);
  first = last = at;
  TSimpleNtnIdx idx(staff, at);
  // The run kind is the hairpin of the starting item when it is a song note, and 0 otherwise.
  const int kind = ItemAs<TSongNote>(idx.GetItem()) ? idx.GetHairpin() : 0;
  // Outward in each direction while the run holds, inside the boundary bar lines.
  for (int dir : {-1, 1}) {
    TSimpleNtnIdx walk(staff, at);
    while (walk.CanMove(dir) && walk.Step(dir)) {
      const int j = walk.GetIndex();
      if (j < 1 || j > lastIndex - 1 || !walk.IsInHairpinRun(kind)) break;
      // Only song notes move the ends, so other items inside the run are passed but never become
      // first or last.
      if (walk.GetSongNote()) (dir < 0 ? first : last) = j;
    }
  }
}

int32_t TStaffRange::GetDuration() const {
  if (!IsValid()) return 0;
  int64_t sum = 0;
  // The sum is kept in 64 bits and then limited to the int32 range, so many long items cannot
  // overflow it.
  for (int i = first; i <= last; ++i) sum += staff->GetItem(i)->GetDuration();
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void TStaffRange::GetPositionExtent(int& high, int& low) const {
  // Positions grow downward, so high is a minimum and low a maximum. The sentinels stay when the
  // range is invalid, which leaves high above low.
  high = INT_MAX;
  low = INT_MIN;
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    high = std::min(high, item->GetTopPos());
    low = std::max(low, item->GetBottomPos());
  }
}

void TStaffRange::GetNoteExtent(int& high, int& low) const {
  high = INT_MAX;
  low = INT_MIN;
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    // Only note and chord items count here; when the range holds none, the sentinels stay.
    if (!item->IsMusicNoteClass()) continue;
    high = std::min(high, item->GetTopPos());
    low = std::max(low, item->GetBottomPos());
  }
}

// The first item must be a song note, or the answer is 0 and 0. The scan stops at the first item
// that cannot be beamed. It skips grace notes that differ from the head's grace flag, and it skips
// rests unless kind is the triplet kind.
void TStaffRange::GetGroupExtent(int kind, int& high, int& low) const {
  high = 0;
  low = 0;
  const TSongNote* head = ItemAs<TSongNote>(ItemAt(first));
  if (!head) return;
  const bool grace = head->IsGrace();
  const bool allowAll = kind == kGroupTriplet;
  bool any = false;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    if (!TSimpleNtnIdx::IsItemBeamable(item, grace, allowAll)) break;
    const TSongNote* note = ItemAs<TSongNote>(item);
    if (!note || note->IsGrace() != grace) continue;
    if (kind != kGroupTriplet && item->IsRestClass()) continue;
    if (!any) {
      high = item->GetTopPos();
      low = item->GetBottomPos();
      any = true;
    } else {
      high = std::min(high, item->GetTopPos());
      low = std::max(low, item->GetBottomPos());
    }
  }
}

// The answer is false when two song notes inherit opposite stem directions. Notes that inherit 0
// are ignored. dir stays 0 when no note inherits a direction.
bool TStaffRange::GetCommonInheritedStem(int& dir) const {
  dir = 0;
  if (!IsValid()) return true;
  TSimpleNtnIdx idx(staff, first);
  for (int i = first; i <= last; ++i) {
    if (i > first && !idx.Next()) break;
    if (!idx.GetSongNote()) continue;
    const int inherited = idx.GetInheritedStemDirection();
    if (inherited == 0) continue;
    if (dir != 0 && inherited != dir) return false;
    dir = inherited;
  }
  return true;
}

bool TStaffRange::ContainsGroup(int kind) const {
  if (!IsValid()) return false;
  for (int i = first; i <= last; ++i) {
    const TSongNote* note = ItemAs<TSongNote>(staff->GetItem(i));
    if (note && GroupStateOf(*note, kind) != kGroupNone) return true;
  }
  return false;
}

namespace {

// Whether the song note's states (of one kind, or of both when kind is -1) are any of the
// two given states.
bool StateIs(const TSongNote& note, int kind, int a, int b) {
  auto test = [&](int k) {
    const int s = GroupStateOf(note, k);
    return s == a || s == b;
  };
  // A kind of -1 tests both the beam state and the triplet state.
  return kind < 0 ? (test(kGroupBeam) || test(kGroupTriplet)) : test(kind);
}

// Scans from `from` towards `to` (step +1 or -1): for the first song note of each grace flag,
// true when its state is one of a and b. Ends once both grace flags have been seen.
bool EdgeNoteIn(const TMusicStaff& staff, int from, int to, int kind, int a, int b) {
  // Only the first song note of each grace flag is tested; once both flags have been seen without
  // a match, later notes cannot change the answer.
  const int step = from <= to ? 1 : -1;
  bool seen[2] = {false, false};
  for (int i = from;; i += step) {
    const TSongNote* note = ItemAs<TSongNote>(staff.GetItem(i));
    if (note && !seen[note->IsGrace() ? 1 : 0]) {
      seen[note->IsGrace() ? 1 : 0] = true;
      if (StateIs(*note, kind, a, b)) return true;
      if (seen[0] && seen[1]) return false;
    }
    if (i == to) return false;
  }
}

}  // namespace

// Any kind other than the triplet kind counts as the beam kind. The range cuts a group when its
// leading note is in the middle or at the end of a group, or when its trailing note is first or in
// the middle. Example: a range that starts at a beam's second note, whose state is middle, gives
// true.
bool TStaffRange::HasPartialGroupOf(int kind) const {
  if (!IsValid()) return false;
  if (kind != kGroupTriplet) kind = kGroupBeam;
  return EdgeNoteIn(*staff, first, last, kind, kGroupMiddle, kGroupEnd) ||
         EdgeNoteIn(*staff, last, first, kind, kGroupFirst, kGroupMiddle);
}

bool TStaffRange::HasPartialGroup() const {
  if (!IsValid()) return false;
  return EdgeNoteIn(*staff, first, last, -1, kGroupMiddle, kGroupEnd) ||
         EdgeNoteIn(*staff, last, first, -1, kGroupFirst, kGroupMiddle);
}

// The answer is false when any item has notes. At least one plain rest is needed. Every item from
// the first rest to the last rest must be a rest, so a bar line between two rests gives false,
// while items without notes before or after them are allowed.
bool TStaffRange::IsRestOnlyRun() const {
  if (!IsValid()) return false;
  int firstRest = -1;
  int lastRest = -1;
  bool plainRest = false;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    if (item->HasNotes()) return false;
    if (!item->IsRestClass()) continue;
    if (item->GetType() == kItemRest) plainRest = true;
    if (firstRest < 0) firstRest = i;
    lastRest = i;
  }
  if (!plainRest) return false;
  for (int i = firstRest; i <= lastRest; ++i)
    if (!staff->GetItem(i)->IsRestClass()) return false;
  return true;
}

// 0 is also the answer when no item in the range has a member at the position.
int TStaffRange::FindMemberAt(int position) const {
  if (!IsValid()) return 0;
  for (int i = first; i <= last; ++i)
    if (staff->GetItem(i)->FindMemberAtPos(position)) return i;
  return 0;
}

int TStaffRange::GetStemExtent(int dir) const {
  dir = dir < 0 ? -1 : 1;
  // The sentinel lies 1000 steps out on the side opposite dir, so any measured item replaces it.
  // It is returned unchanged when the range is invalid or holds nothing measurable.
  int extent = dir * 1000;
  if (!IsValid()) return extent;
  auto keep = [&](int candidate) {
    extent = dir > 0 ? std::min(extent, candidate) : std::max(extent, candidate);
  };
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    if (!item->IsSongNoteClass()) continue;
    const TMusicNote* notes = nullptr;
    if (item->IsMusicNoteClass()) {
      notes = ItemAs<TMusicNote>(item);
    } else {
      const TRestNote* rest = item->AsRest();
      const TMusicNote* part =
          item->GetType() == kItemRestChord ? ItemAs<TRestChord>(item)->GetPart()
                                            : nullptr;
      // A rest chord's note part is measured when the rest's stem points away from dir. Otherwise
      // the rest itself is measured, reaching 2 steps past its edge (1 for a grace rest). A rest
      // slurred both in and out is skipped.
      if (part && rest->GetStemDir() != dir) {
        notes = part;
      } else {
        if (rest->IsSlurIn() && rest->IsSlurOut()) continue;
        const int side = dir > 0 ? rest->GetTopPos() : rest->GetBottomPos();
        const int reach = rest->IsGrace() ? 1 : 2;
        keep(side - dir * reach);
        continue;
      }
    }
    keep(NoteStemSideExtent(*notes, dir));
  }
  return extent;
}

// When member head shapes differ, the answer is shape 14 with true. When the range has no members,
// the answer is false and shape is left unchanged.
bool TStaffRange::GetCommonNoteHead(int& shape) const {
  bool any = false;
  if (!IsValid()) return false;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) {
      const int s = item->GetMember(m)->GetHeadShape();
      if (!any) {
        shape = s;
        any = true;
      } else if (s != shape) {
        shape = 14;
        return true;
      }
    }
  }
  return any;
}

bool TStaffRange::GetCommonColor(int& color) const {
  if (!IsValid()) return false;
  bool any = false;
  // The first value seen is kept, and any different value turns the answer into 8, after which the
  // loop stops. A member colour of 0 falls back to its item's colour.
  auto note = [&](int c) {
    if (!any) {
      color = c;
      any = true;
    } else if (c != color) {
      color = 8;
    }
  };
  for (int i = first; i <= last && !(any && color == 8); ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    note(item->GetColor());
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) {
      const int own = item->GetMember(m)->GetNoteColor();
      note(own != 0 ? own : item->GetColor());
    }
  }
  return any;
}

bool TStaffRange::GetCommonDurationCode(int& code) const {
  if (!IsValid()) return false;
  bool any = false;
  for (int i = first; i <= last; ++i) {
    const TSongNote* note = ItemAs<TSongNote>(staff->GetItem(i));
    if (!note) continue;
    // A mismatch gives false, unlike the colour query, which reports a mixed value.
    if (any && note->GetDurationCode() != code) return false;
    code = note->GetDurationCode();
    any = true;
  }
  return any;
}

bool TStaffRange::GetCommonAccidental(int& code) const {
  if (!IsValid()) return false;
  bool any = false;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) {
      const int acc = item->GetMember(m)->GetAccidental();
      if (any && acc != code) return false;
      code = acc;
      any = true;
    }
  }
  return any;
}

bool TStaffRange::GetCommonStem(int& dir) const {
  // The answer is false when the range cuts a beam group, or when any note that is not a rest has
  // two durations. Differing stem settings give dir 0 but still return true.
  if (!IsValid() || HasPartialGroupOf(kGroupBeam)) return false;
  bool any = false;
  for (int i = first; i <= last; ++i) {
    const TSongNote* note = ItemAs<TSongNote>(staff->GetItem(i));
    if (!note) continue;
    if (note->HasTwoDurations() && !note->IsRestClass()) return false;
    if (!any) {
      dir = note->GetStemSetting();
      any = true;
    } else if (note->GetStemSetting() != dir) {
      dir = 0;
    }
  }
  return any;
}

bool TStaffRange::GetDurationCodeRange(int& shortest, int& longest) const {
  if (!IsValid()) return false;
  bool any = false;
  auto take = [&](int code) {
    if (!any) {
      shortest = longest = code;
      any = true;
    } else {
      // A larger code counts as shorter here: codes 2 and 4 give shortest 4 and longest 2.
      shortest = std::max(shortest, code);
      longest = std::min(longest, code);
    }
  };
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    const TSongNote* note = ItemAs<TSongNote>(item);
    if (!note) continue;
    // Rests add their own code; items with members add the codes of their first and last member
    // only.
    if (item->IsRestClass()) take(note->GetDurationCode());
    const int n = item->GetMemberCount();
    if (n > 0) {
      take(item->GetMember(0)->GetDurationCode());
      take(item->GetMember(n - 1)->GetDurationCode());
    }
  }
  return any;
}

}  // namespace kvt
