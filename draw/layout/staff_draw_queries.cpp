// TStaffDrawInfo: the questions the item drawing asks of a laid-out staff.

#include <algorithm>
#include <climits>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/user_object_draw_host.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/chord_data.h"
#include "notation/items/clef_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/music_note.h"
#include "notation/items/notation_marker.h"
#include "notation/items/rest_note.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

// Goes through PositionForMeasure, so measuring leaves the stored width alone. Answers 0 when
// there is no staff, no item at the position or the position is the staff start; song notes are
// measured with their accidental columns, and every other item gets its width plus dots from
// MeasureItem.
int TStaffDrawInfo::GetFullWidth(int n) {
  TStaffDrawPos* pos = PositionForMeasure(n);
  const TNotatedItem* item = pos && staff ? staff->GetItem(pos->GetItemIndex()) : nullptr;
  if (!item || pos->IsStaffStart()) return 0;
  if (const auto* song = ItemAs<TSongNote>(item)) return SongNoteWidth(*song, pos->GetAccidentalColumns(), Metrics());
  return MeasureItem(*pos, *item);
}

// The stored width less the lead, so what stands right of the alignment point: a width of 40 with
// a lead of 12 gives 28. Answers 0 for n out of range.
int TStaffDrawInfo::GetTailWidth(int n) const {
  const TStaffDrawPos* pos = PositionAt(n);
  return pos ? pos->GetWidth() - GetLeadWidth(*pos) : 0;
}

// The staff start, or a position whose item is missing, keeps its stored width (0 when n is out of
// range). Otherwise the measured item wins when it is wider: a stored 30 beside a dotted note that
// measures 36 gives 36.
int TStaffDrawInfo::GetDrawnWidth(int n) {
  TStaffDrawPos* pos = PositionForMeasure(n);
  const TNotatedItem* item = pos && staff ? staff->GetItem(pos->GetItemIndex()) : nullptr;
  if (!item || pos->IsStaffStart()) return pos ? pos->GetWidth() : 0;
  return std::max(pos->GetWidth(), MeasureItem(*pos, *item));
}

// An item without a position falls back to ItemIndexToX, whose before and after sentinels come
// back unchanged with no lead added. The sum is made in 64 bits before it is clamped.
int TStaffDrawInfo::ItemIndexToDrawnX(int itemIndex) const {
  const int n = FindDrawPosOfItem(itemIndex);
  if (n < 0) return ItemIndexToX(itemIndex);
  return ClampToInt(static_cast<int64_t>(XOfPosition(n)) + GetLeadWidth(positions[static_cast<size_t>(n)]));
}

// Starting at max(n + 1, 1) means the staff start is never answered and a negative n scans from
// position 1. Only kDrawNote positions count.
int TStaffDrawInfo::NextNotePosition(int n) const {
  for (int i = std::max(n + 1, 1); i < GetDrawPosCount(); ++i)
    if (positions[static_cast<size_t>(i)].GetKind() == kDrawNote) return i;
  return -1;
}

// A linear sum over the positions before n. It answers 0 for n <= 0 and the total for n past the
// count.
int64_t TStaffDrawInfo::TimeSlotAt(int n) const {
  int64_t t = 0;
  for (int i = 0; i < std::min(n, GetDrawPosCount()); ++i) t += positions[static_cast<size_t>(i)].GetTimeSlots();
  return t;
}

// The test is skipped at position 0, so an x inside the staff start maps to the time at position
// 1. With widths 20, 30, 25 and slots 0, 480, 480: x=10 gives 0, x=60 gives 480, and an x past the
// end gives the total.
int64_t TStaffDrawInfo::XToTimeSlot(int x) const {
  int64_t left = 0;
  int64_t t = 0;
  for (int i = 0; i < GetDrawPosCount(); ++i) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    if (i > 0 && left + p.GetWidth() > x) return t;
    left += p.GetWidth();
    t += p.GetTimeSlots();
  }
  return t;
}

// Time starts after position 0's slots. Only caret stops can be answered, so a non-caret position
// is passed even once its time has reached `ticks`. A `ticks` at or before the start answers the
// first caret stop.
int TStaffDrawInfo::ItemAtTimeSlot(int64_t ticks) const {
  int64_t t = GetDrawPosCount() > 0 ? positions[0].GetTimeSlots() : 0;
  for (int i = 1; i < GetDrawPosCount(); ++i) {
    if (t >= ticks && IsCaretStop(positions[static_cast<size_t>(i)])) return i;
    t += positions[static_cast<size_t>(i)].GetTimeSlots();
  }
  return -1;
}

int64_t TStaffDrawInfo::TimeSlotOfItem(int itemIndex) const {
  const int n = FindDrawPosOfItem(itemIndex);
  return n < 0 ? -1 : TimeSlotAt(n);
}

// The outputs are reset first, so a miss leaves -1 and 0. The staff start and auto-inserted
// positions are skipped, and the first box hit in position order wins.
bool TStaffDrawInfo::HitTestMember(int x, int y, int& itemIndex, int& member) {
  itemIndex = -1;
  member = 0;
  int64_t left = 0;
  for (int n = 0; n < GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = positions[static_cast<size_t>(n)];
    const auto* note = staff && n > 0 ? ItemAs<TMusicNote>(staff->GetItem(pos.GetItemIndex())) : nullptr;
    if (note && !pos.IsAutoInsert()) {
      const int size = SizeIndexOf(*note);
      const int w = Metrics().GlyphWidth(size, note->GetNoteHeadSymbol());
      const int64_t headX = left + SongNoteHeadX(*note, pos.GetAccidentalColumns(), Metrics());
      for (int i = 0; i < note->GetMemberCount(); ++i) {
        const TMusicNote* m = note->GetMember(i);
        // Each member's box is one head glyph wide, moved by its head shift in glyph widths.
        // Vertically it spans one staff step on either side of the member's position, bounds
        // included.
        const int64_t x0 = headX + static_cast<int64_t>(w) * m->GetHeadShift();
        const int y0 = PositionToY(static_cast<float>(m->GetStaffPos() - 1));
        const int y1 = PositionToY(static_cast<float>(m->GetStaffPos() + 1));
        if (x >= x0 && x < x0 + w && y >= y0 && y <= y1) {
          itemIndex = pos.GetItemIndex();
          member = i;
          return true;
        }
      }
    }
    left += pos.GetWidth();
  }
  return false;
}

// The walk never reaches position 0. A context item that ends it under stopAtContext leads, like
// finding no bar, to the distance to the edge of the laid-out range. A hidden bar line counts with
// zero width.
int TStaffDrawInfo::DistanceToBar(int n, int direction, int edge, bool stopAtContext, bool countContinuations) {
  const int step = direction < 0 ? -1 : 1;
  const int64_t x = XOfPosition(n);
  for (int i = n + step; i > 0 && i < GetDrawPosCount(); i += step) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    if (stopAtContext && IsContextItem(p)) break;
    const bool bar = p.GetKind() == kDrawBarLine || (countContinuations && p.GetKind() == kDrawMultiBarRestContinuation);
    if (!bar) continue;
    const int64_t barX = XOfPosition(i);
    const int64_t width = p.IsHidden() ? 0 : GetFullWidth(i);
    int64_t target = 0;
    // Forwards, edge > 0 aims at the bar's right edge and anything else at its left; backwards,
    // edge < 0 aims at the left edge and anything else at the right. From x=100 forwards to a bar
    // at 200 that is 10 wide, edge 1 gives 110.
    if (step > 0) {
      target = edge > 0 ? barX + width : barX;
    } else {
      target = edge < 0 ? barX : barX + width;
    }
    // With edge 0 the near edge moves past repeat dots: right of an opening repeat when walking
    // back, left of a closing repeat when walking forwards. This applies only to visible bars.
    if (edge == 0 && !p.IsHidden()) {
      if (const auto* b = ItemAs<TBarLineData>(staff->GetItem(p.GetItemIndex()))) {
        if (step < 0 && b->IsRepeatOpen()) target += Metrics().RepeatDotOffset();
        if (step > 0 && b->IsRepeatClose()) target -= Metrics().RepeatDotOffset();
      }
    }
    return ClampToInt(step > 0 ? target - x : x - target);
  }
  // No bar line: to the end (or start) of the laid-out range.
  return ClampToInt(step > 0 ? GetTotalWidth() - x : x);
}

// When hidden items are not shown, other items' positions that take no padding extend the run. The
// cut applies only when the run is wider: with a unit of 8 the cut is 12, so 30 becomes 18 and 10
// stays 10.
int TStaffDrawInfo::RunWidth(int n) const {
  const TStaffDrawPos* first = PositionAt(n);
  if (!first) return 0;
  int64_t w = first->GetWidth();
  for (int i = n + 1; i < GetDrawPosCount(); ++i) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    const bool same = p.GetItemIndex() == first->GetItemIndex();
    if (!same && (ShowsHiddenItems() || TakesDurationPadding(p))) break;
    w += p.GetWidth();
  }
  const int64_t cut = Metrics().UnitWidth() * 3 / 2;
  return ClampToInt(w > cut ? w - cut : w);
}

// Forwards, the answer reaches the left x of the next padded position, or the total width.
// Backwards, the nearest padded position decides: a bar line or continuation is measured from its
// drawn right edge, and anything else gives 0.
int TStaffDrawInfo::DistanceToPaddedNeighbour(int n, int direction) {
  const int64_t x = XOfPosition(n);
  if (direction > 0) {
    for (int i = n + 1; i < GetDrawPosCount(); ++i)
      if (TakesDurationPadding(positions[static_cast<size_t>(i)])) return ClampToInt(XOfPosition(i) - x);
    return ClampToInt(GetTotalWidth() - x);
  }
  for (int i = n - 1; i > 0; --i) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    if (!TakesDurationPadding(p)) continue;
    if (p.GetKind() != kDrawBarLine && p.GetKind() != kDrawMultiBarRestContinuation) return 0;
    return ClampToInt(x - XOfPosition(i) - GetDrawnWidth(i));
  }
  return 0;
}

// Offsets are measured from position n's x, and the walk includes n itself. For a bar line, anchor
// 0 gives its left edge, 1 its middle and any other value its right edge. Positions of other kinds
// are passed, and 0 is answered when nothing is found.
int TStaffDrawInfo::AnchorOffset(int anchor, int n) {
  const int64_t x = XOfPosition(n);
  for (int i = n; i < GetDrawPosCount(); ++i) {
    TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    const int kind = p.GetKind();
    const TNotatedItem* item = staff->GetItem(p.GetItemIndex());
    const int64_t at = XOfPosition(i) - x;
    if (kind == kDrawBarLine) {
      const int w = GetFullWidth(i);
      return ClampToInt(at + (anchor == 0 ? 0 : anchor == 1 ? w / 2 : w));
    }
    const auto* rest = ItemAs<TRestNote>(item);
    const bool centred = !ShowsHiddenItems() && (kind == kDrawMultiBarRest || (rest && rest->HasTickLength()));
    if (centred && (kind == kDrawMultiBarRest || kind == kDrawNote)) {
      // A centred rest stands midway between its padded neighbours: a forward distance of 60 and a
      // backward one of 20 put the middle 20 right of the position, and the anchor then moves it
      // half a rest glyph either way.
      const int64_t middle = XOfPosition(i) + (DistanceToPaddedNeighbour(i, 1) - DistanceToPaddedNeighbour(i, -1)) / 2;
      const int half = Metrics().GlyphWidth(0, kGlyphFirstRest) / 2;
      return ClampToInt(middle - x + (anchor == 0 ? -half : anchor == 2 ? half : 0));
    }
    if (kind == kDrawNote) {
      const auto* song = ItemAs<TSongNote>(item);
      const int size = SizeIndexOf(*song);
      const int head = SongNoteHeadX(*song, p.GetAccidentalColumns(), Metrics());
      // A rest measures its duration's glyph; a note measures its head glyph times its head
      // columns, at least 1. Anchor 0 answers the head's x, and anchor 1 halves the width.
      int w = rest ? Metrics().GlyphWidth(size, kGlyphFirstRest + song->GetDurationCode())
                   : Metrics().GlyphWidth(size, HeadGlyphOf(*item)) * std::max(1, song->GetHeadColumns());
      if (anchor == 1) w /= 2;
      return ClampToInt(at + head + (anchor == 0 ? 0 : w));
    }
  }
  return 0;
}

// A visible clef that lines up with nothing, as opposed to the kClef class that stands at a bar's
// start.
bool TStaffDrawInfo::ClefAfterNoteInBar(int n) const {
  const TStaffDrawPos* p = PositionAt(n);
  return p && p->GetKind() == kDrawClef && GetAlignClass(*p, *this) == TAlignClass::kNone &&
         !p->IsHidden();
}

// The first clef position found walking back from n, clamped to the last position and stopping
// before position 0, wins.
int TStaffDrawInfo::GetClefAt(int n, int defaultClef) const {
  for (int i = std::min(n, GetDrawPosCount() - 1); i > 0; --i) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    if (p.GetKind() == kDrawClef)
      if (const auto* clef = ItemAs<TClefData>(staff->GetItem(p.GetItemIndex()))) return clef->GetClefType();
  }
  // Otherwise the clef in force at the next caret stop: the last clef item before it.
  for (int i = std::max(n, 1); i < GetDrawPosCount(); ++i) {
    if (!IsCaretStop(positions[static_cast<size_t>(i)])) continue;
    // Only the first caret stop at or after n is tried. Its items are scanned back to item 0, so a
    // clef standing before the laid-out range is also found.
    for (int k = positions[static_cast<size_t>(i)].GetItemIndex(); k >= 0; --k)
      if (const auto* clef = ItemAs<TClefData>(staff->GetItem(k))) return clef->GetClefType();
    break;
  }
  return defaultClef;
}

int TStaffDrawInfo::FindMarkerBefore(int n, int target) const {
  // Any target other than 0 or 1 selects the triplet bit.
  const int bit = target == 0 ? kMarkerArticulation : target == 1 ? kMarkerSlur : kMarkerTriplet;
  for (int i = n - 1; i > 0; --i) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    const int kind = p.GetKind();
    if (kind == kDrawNote || kind == kDrawGraceNote || kind == kDrawMultiBarRest || kind == kDrawBarLine ||
        kind == kDrawMultiBarRestContinuation)
      return -1;
    if (kind != kDrawMarker) continue;
    if (const auto* marker = ItemAs<TNotationMarker>(staff->GetItem(p.GetItemIndex()));
        marker && (marker->GetTarget() & bit))
      return i;
  }
  return -1;
}

// The answer is a quarter unit before the first signature after n, and never past musicEnd. With a
// unit of 8 and a signature at 400 it is 398; a musicEnd of 390 gives 390.
int TStaffDrawInfo::EndOfArcGoingOn(int n, int musicEnd) const {
  for (int i = std::max(n + 1, 1); i < GetDrawPosCount(); ++i)
    if (IsSignatureKind(positions[static_cast<size_t>(i)].GetKind()))
      return std::min(XOfPosition(i) - Metrics().UnitWidth() / 4, musicEnd);
  return musicEnd;
}

// Backs over adjacent multi-bar-rest positions of the same item, never below position 1. A
// position that is not a multi-bar rest answers -1.
int TStaffDrawInfo::FindRestStart(int n) const {
  const TStaffDrawPos* p = PositionAt(n);
  if (!p || !p->IsMultiBarRest()) return -1;
  int i = n;
  while (i > 1 && positions[static_cast<size_t>(i - 1)].IsMultiBarRest() &&
         positions[static_cast<size_t>(i - 1)].GetItemIndex() == p->GetItemIndex())
    --i;
  return i;
}

bool TStaffDrawInfo::ShowsRestBarByBar(const TStaffDrawPos& pos) const {
  if (pos.GetKind() != kDrawMultiBarRest) return false;
  // An added bar shows bar by bar in every mode.
  if (pos.IsAutoInsert()) return true;
  const TNotatedItem* item = GetStaff() ? GetStaff()->GetItem(pos.GetItemIndex()) : nullptr;
  return !ShowsHiddenItems() && item && !IsItemVisible(*item);
}

// Within the run of the rest item's positions, only those of kind kDrawMultiBarRest are counted.
int TStaffDrawInfo::CountRestPositions(int n) const {
  const int first = FindRestStart(n);
  if (first < 0) return 0;
  const int item = positions[static_cast<size_t>(first)].GetItemIndex();
  int count = 0;
  for (int i = first; i < GetDrawPosCount(); ++i) {
    const TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    if (!p.IsMultiBarRest() || p.GetItemIndex() != item) break;
    if (p.GetKind() == kDrawMultiBarRest) ++count;
  }
  return count;
}

// An n + 1 past the end answers false.
bool TStaffDrawInfo::FollowedByVisibleSpacer(int n) const {
  const TStaffDrawPos* next = PositionAt(n + 1);
  return next && !next->IsHidden() && next->GetKind() == kDrawSpacer;
}

// The flag is set before the host's script is asked, so the build in progress is not kept. A
// negative width from the script becomes 0.
int TStaffDrawInfo::MeasureUserObject(int n) {
  TStaffDrawPos* p = PositionForMeasure(n);
  if (!p || !staff || !ItemAs<TKVTUserObject>(staff->GetItem(p->GetItemIndex()))) return 0;
  TSimpleNtnIdx idx(staff, p->GetItemIndex());
  measuredUserObject = true;
  return std::max(0, host->UserObjects().UserObjectWidth(idx, *this, *p));
}

void TStaffDrawInfo::DrawUserObject(int n, int x) {
  TStaffDrawPos* p = PositionForMeasure(n);
  if (!p || !staff || !ItemAs<TKVTUserObject>(staff->GetItem(p->GetItemIndex()))) return;
  TSimpleNtnIdx idx(staff, p->GetItemIndex());
  host->UserObjects().UserObjectDraw(idx, *this, *p, x);
}

// Without a staff the label is an empty string; FirstPositionTimeless stands for a layout that
// starts at the staff's beginning.
const char16_t* TStaffDrawInfo::GetStaffLabel() const {
  if (!staff) return u"";
  const bool full = ShowsHiddenItems() || FirstPositionTimeless();
  return staff->GetLabel(full);
}

}  // namespace kvt

#include "notation/index/sd_ntn_idx.h"
#include "utils/number_helpers.h"

namespace kvt {

// collapsed starts true, so no staff or no caret stop reports collapsed and leaves upper and lower
// untouched. first and last are item indices, not positions.
void TStaffDrawInfo::FitBoundaries(bool& collapsed, int& upper, int& lower) {
  collapsed = true;
  if (!staff) return;
  int first = -1;
  int last = -1;
  for (int n = 1; n < GetDrawPosCount(); ++n) {
    if (!IsCaretStop(positions[static_cast<size_t>(n)])) continue;
    if (first < 0) first = positions[static_cast<size_t>(n)].GetItemIndex();
    last = positions[static_cast<size_t>(n)].GetItemIndex();
  }
  if (first < 0) return;
  // The walk a boundary-following index makes from the first caret stop to the last, on the
  // items alone: it counts nothing else.
  TBoundarySizes sizes = BoundarySizesAt(first);
  const int staffLast = std::max(staff->GetLastIndex(), 0);
  int i = std::clamp(first, 0, staffLast);
  // An item's own boundary change is passed only after the item is counted, so it affects the
  // items after it. The first counted item sets the sizes and later ones can only raise them.
  for (bool seen = false;; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    if (item && (item->IsSongNoteClass() || item->GetType() == kItemBarLine || item->GetType() == kItemMultiBarRest)) {
      upper = seen ? std::max(upper, sizes.GetUpper()) : sizes.GetUpper();
      lower = seen ? std::max(lower, sizes.GetLower()) : sizes.GetLower();
      seen = true;
      if (!sizes.IsCollapsed()) collapsed = false;
    }
    if (i >= last || i >= staffLast) break;
    if (item) PassBoundaryItem(*item, sizes);
  }
  // Kept with the item where the walk stopped, before that item was passed, so a later system's
  // fitting can go on from here.
  AddBoundaryPlace(i, sizes);
}

}  // namespace kvt
