#include "draw/layout/layer_tie_side.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

bool IsShownNoteOrRest(const TStaffDrawPos& pos) {
  return (pos.GetKind() == kDrawNote || pos.GetKind() == kDrawGraceNote) && !pos.IsHidden();
}

bool ShowsNoteOrRest(const TStaffDrawInfo& layout) {
  for (int n = 1; n < layout.GetDrawPosCount(); ++n)
    if (IsShownNoteOrRest(*layout.PositionAt(n))) return true;
  return false;
}

// The highest and lowest staff positions (negative upwards) of the item's notes; false for
// an item without notes.
bool NoteSpan(const TNotatedItem* item, int& top, int& bottom) {
  if (!item || !item->HasNotes()) return false;
  top = INT_MAX, bottom = INT_MIN;
  for (int i = 0; i < item->GetMemberCount(); ++i)
    if (const TMusicNote* note = item->GetMember(i)) {
      top = std::min(top, note->GetStaffPos());
      bottom = std::max(bottom, note->GetStaffPos());
    }
  return top <= bottom;
}

bool HasTie(const TNotatedItem& item) {
  for (int i = 0; i < item.GetMemberCount(); ++i)
    if (const TMusicNote* note = item.GetMember(i); note && (note->IsTieOut() || note->IsTieIn()))
      return true;
  return false;
}

// Where the voices cross at a tied note: the side away from the partner's note sounding at
// its start (the last normal note position of the partner starting at or before it).
void CrossedSides(const TStaffDrawInfo& layout, const TStaffDrawInfo& partner, int side,
                  std::vector<int8_t>& byPosition) {
  int m = 0;
  int64_t partnerTime = 0;  // at the start of position m + 1
  int sounding = -1;
  int64_t time = 0;
  for (int n = 0; n < layout.GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *layout.PositionAt(n);
    const int64_t at = time;
    time += pos.GetTimeSlots();
    if (pos.GetKind() != kDrawNote || pos.IsHidden()) continue;
    while (m < partner.GetDrawPosCount() && partnerTime <= at) {
      const TStaffDrawPos& other = *partner.PositionAt(m);
      if (other.GetKind() == kDrawNote) sounding = other.IsHidden() ? -1 : m;
      partnerTime += other.GetTimeSlots();
      ++m;
    }
    const TNotatedItem* item = layout.GetStaff()->GetItem(pos.GetItemIndex());
    if (sounding < 0 || !item || !HasTie(*item)) continue;
    int top = 0, bottom = 0, otherTop = 0, otherBottom = 0;
    if (!NoteSpan(item, top, bottom) ||
        !NoteSpan(partner.GetStaff()->GetItem(partner.PositionAt(sounding)->GetItemIndex()),
                  otherTop, otherBottom))
      continue;
    const int away = otherTop > bottom ? -1 : otherBottom < top ? 1 : side;
    if (away == side) continue;
    if (byPosition.empty()) byPosition.assign(static_cast<size_t>(layout.GetDrawPosCount()), 0);
    byPosition[static_cast<size_t>(n)] = static_cast<int8_t>(away);
  }
}

}  // namespace

int LayerTieSide(const TScoreDrawInfo& score, int slot, std::vector<int8_t>& byPosition) {
  byPosition.clear();
  if (slot < 0 || slot >= score.GetStaffCount()) return 0;
  const TStackedStaff& stack = score.GetStack(slot);
  if (!stack.layered || stack.collapsed) return 0;
  int side = 0;
  if (stack.startsGroup)
    side = -1;
  else if (!stack.layeredWithNext)
    side = 1;
  else
    return 0;
  // The neighbouring layer: the one below the top layer, above the bottom one.
  const int next = slot - side;
  const TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TStaffDrawInfo* partner = score.GetStaffDrawInfo(next);
  if (!layout || !layout->GetStaff() || score.GetStack(next).collapsed || !partner ||
      !partner->GetStaff() || !ShowsNoteOrRest(*partner))
    return 0;
  CrossedSides(*layout, *partner, side, byPosition);
  return side;
}

}  // namespace kvt
