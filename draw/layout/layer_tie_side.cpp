#include "draw/layout/layer_tie_side.h"

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"

namespace kvt {

namespace {

bool ShowsNoteOrRest(const TStaffDrawInfo& layout) {
  for (int n = 1; n < layout.GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *layout.PositionAt(n);
    if ((pos.GetKind() == kDrawNote || pos.GetKind() == kDrawGraceNote) && !pos.IsHidden())
      return true;
  }
  return false;
}

}  // namespace

int LayerTieSide(const TScoreDrawInfo& score, int slot) {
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
  int first = slot;
  while (first > 0 && !score.GetStack(first).startsGroup) --first;
  for (int k = first; k < score.GetStaffCount() && (k == first || !score.GetStack(k).startsGroup);
       ++k) {
    if (k == slot || score.GetStack(k).collapsed) continue;
    const TStaffDrawInfo* other = score.GetStaffDrawInfo(k);
    if (other && other->GetStaff() && ShowsNoteOrRest(*other)) return side;
  }
  return 0;
}

}  // namespace kvt
