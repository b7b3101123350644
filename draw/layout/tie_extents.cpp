#include "draw/layout/tie_extents.h"

#include <algorithm>
#include <climits>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

// How far past its note, in head widths, a tie reaches that no note continues.
constexpr int kShortTieHeads = 2;

bool IsSystemStartKind(int kind) {
  return kind == kDrawStaffStart || IsSignatureKind(kind) || kind == kDrawBarLine ||
         kind == kDrawSizer || kind == kDrawGap || kind == kDrawGapEnd;
}

}  // namespace

bool TieForwardExtent(TStaffDrawInfo& layout, int n, int memberPosition, int accidental, int& distance) {
  distance = 0;
  const TStaffDrawPos* pos = layout.PositionAt(n);
  if (!pos || !layout.GetStaff()) return false;
  const int64_t rightEdge = static_cast<int64_t>(layout.XOfPosition(n)) + layout.GetFullWidth(n);
  TSimpleNtnIdx idx(layout.GetStaff(), pos->GetItemIndex());
  const auto found = idx.FindTieTarget(memberPosition, accidental, layout.ShowsHiddenItems(), 1);
  // A tie that meets a repeat, a later ending or a jump first, where play does not go on to
  // the next note, ends short at that item. So does one that meets a note, chord or rest that
  // does not continue it: drawn on to that item it would read as a tie between two pitches.
  const int targetPos = layout.FindDrawPosOfItem(idx.GetIndex());
  if (targetPos <= n) {
    // Going on into the next system: up to the clef, key or time signature that the system
    // ends with, not through it.
    const int end = layout.EndOfArcGoingOn(n, layout.GetTotalWidth());
    distance = ClampToInt(std::max<int64_t>(0, end - rightEdge));
    return false;
  }
  if (found != TSimpleNtnIdx::TTieSearch::kFound) {
    int64_t reach = std::max<int64_t>(0, layout.XOfPosition(targetPos) - rightEdge);
    if (found == TSimpleNtnIdx::TTieSearch::kOtherNote)
      reach = std::min<int64_t>(reach, kShortTieHeads * layout.Metrics().UnitWidth());
    distance = ClampToInt(reach);
    return true;
  }
  const TStaffDrawPos& at = *layout.PositionAt(targetPos);
  const auto* song = ItemAs<TSongNote>(idx.GetItem());
  int64_t head = 0;
  if (song) {
    head = SongNoteHeadX(*song, at.GetAccidentalColumns(), layout.Metrics());
    if (const auto* note = ItemAs<TMusicNote>(idx.GetItem())) {
      if (const TMusicNote* member = note->FindMemberAtPos(memberPosition)) {
        const int w = layout.Metrics().GlyphWidth(SizeIndexOf(*note), note->GetNoteHeadSymbol());
        head += static_cast<int64_t>(member->GetHeadShift()) * w * 7 / 8;
      }
    }
  }
  // A tie into a note that shows accidentals ends short of them, not across them.
  if (song && at.GetAccidentalColumns() > 0) head = -layout.Metrics().UnitWidth() / 6;
  distance = ClampToInt(std::max<int64_t>(0, layout.XOfPosition(targetPos) + head - rightEdge));
  return true;
}

bool TieBackExtent(TStaffDrawInfo& layout, int n, int memberPosition, int accidental, int& distance) {
  distance = 0;
  const TStaffDrawPos* pos = layout.PositionAt(n);
  if (!pos || !layout.GetStaff()) return false;
  const TNotatedItem* item = layout.GetStaff()->GetItem(pos->GetItemIndex());
  const auto* song = ItemAs<TSongNote>(item);
  const int64_t headX = static_cast<int64_t>(layout.XOfPosition(n)) +
                        (song ? SongNoteHeadX(*song, pos->GetAccidentalColumns(), layout.Metrics()) : 0);
  TSimpleNtnIdx idx(layout.GetStaff(), pos->GetItemIndex());
  const auto found = idx.FindTieTarget(memberPosition, accidental, layout.ShowsHiddenItems(), -1);
  // The tie of the note before ended at it (TieForwardExtent): none comes in.
  if (found == TSimpleNtnIdx::TTieSearch::kOtherNote) return true;
  // Grace notes that play reaches first after the repeat, ending or jump stand between, in this
  // system or at its start: the tie does not come through them to this note.
  if (found != TSimpleNtnIdx::TTieSearch::kFound && n > 1 &&
      layout.PositionAt(n - 1)->GetKind() == kDrawGraceNote)
    return true;
  // The source, or the repeat, ending or jump that play comes from into this note (a later
  // ending's first note continues the tie of the note before the first ending): the tie comes
  // from there.
  const int sourcePos = layout.FindDrawPosOfItem(idx.GetIndex());
  if (sourcePos > 0 && sourcePos < n) {
    distance = ClampToInt(headX - layout.XOfPosition(sourcePos) - layout.GetFullWidth(sourcePos));
    if (found == TSimpleNtnIdx::TTieSearch::kFound) return true;
    distance = std::max(distance, layout.Metrics().UnitWidth());
    return false;
  }
  // The tie enters the system: it starts after the system-start items, and after a clef, key or
  // time signature that follows them past a mark (a segno before a key change).
  int last = 0;
  for (int i = 1; i < n; ++i)
    if (IsSystemStartKind(layout.PositionAt(i)->GetKind())) last = i;
  // A quarter unit clear of them: a large clef's ink reaches past its width, and a layer's
  // signature may print narrower than the first layer's, which the staff shows.
  const int64_t entry = static_cast<int64_t>(layout.XOfPosition(last)) + layout.GetFullWidth(last) +
                        layout.Metrics().UnitWidth() / 4;
  distance = ClampToInt(std::max<int64_t>(headX - entry, layout.Metrics().UnitWidth()));
  return false;
}

}  // namespace kvt
