/*
 * Adapts one staff of a score layout to the item drawers' TItemDrawSite interface. Most answers
 * come straight from the staff layout, from its staff, or from the score layout's stacking entry
 * for the layout's slot. Where the layout has no staff, the site answers defaults: colour and line
 * count 0, last index -1, no item. Only three methods add logic of their own: backward distances
 * stop at the system's opening signatures, the look-back for a note stops at bar lines, and
 * expression heights are first moved clear of the lyric band before the mark shift is added.
 */
#include "draw/layout/staff_item_site.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "draw/layout/bar_line_gaps.h"
#include "draw/layout/lyric_band.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "notation/context/staff_context_state.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/clef_data.h"
#include "notation/items/item_cast.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

// The slot is read from the layout once, and every stacking query and the active-staff test use
// it.
TStaffItemSite::TStaffItemSite(TScoreDrawInfo& score, TStaffDrawInfo& layout)
    : score(&score), layout(&layout), slot(layout.GetSlot()) {}

TMusicFonts& TStaffItemSite::Fonts() { return score->Fonts(); }
int TStaffItemSite::DrawMode() const { return score->GetDrawMode(); }
bool TStaffItemSite::IsActiveStaff() const { return score->GetActiveStaff() == slot; }
int TStaffItemSite::StaffColor() const {
  return layout->GetStaff() ? layout->GetStaff()->GetColor() : 0;
}
bool TStaffItemSite::IsFirstStaff() const { return slot == 0; }
int TStaffItemSite::TopLinePosition() const {
  return layout->GetStaff() ? layout->GetStaff()->GetTopLinePosition() : 0;
}
int TStaffItemSite::BottomLinePosition() const {
  return layout->GetStaff() ? layout->GetStaff()->GetBottomLinePosition() : 0;
}
int TStaffItemSite::UpperExtent() const { return score->GetStack(slot).upper; }
int TStaffItemSite::LowerExtent() const { return score->GetStack(slot).lower; }
bool TStaffItemSite::ConnectsAbove() const {
  return (score->GetStack(slot).connectBits & kJoinedToPrevious) != 0;
}
bool TStaffItemSite::ConnectsBelow() const {
  return (score->GetStack(slot).connectBits & kJoinedToNext) != 0;
}
int TStaffItemSite::LineCount() const {
  return layout->GetStaff() ? layout->GetStaff()->GetLines() : 0;
}
int TStaffItemSite::LastItemIndex() const {
  return layout->GetStaff() ? layout->GetStaff()->GetLastIndex() : -1;
}

const TNotatedItem* TStaffItemSite::ItemAt(int itemIndex) const {
  return layout->GetStaff() ? layout->GetStaff()->GetItem(itemIndex) : nullptr;
}

const TStaffDrawPos* TStaffItemSite::DrawPosAt(int pos) const { return layout->PositionAt(pos); }

// The staff layout answers the distances itself; backward distances count negative here.
int TStaffItemSite::DistanceToBar(int pos, bool forward, int edge) {
  // The layout gets +1 or -1 as the direction, so it measures the right way on its own.
  const int distance = layout->DistanceToBar(pos, forward ? 1 : -1, edge, false, false);
  if (forward) return distance;
  // A system's first bar begins after the clef, key, time signature and opening bar line it
  // opens with, not at the staff's left end: what reaches back to the bar's start must not
  // reach over them. What takes no room among them (a boundary that prints nothing, a dynamic
  // printed beside them) does not end them.
  int opening = 0;
  // This counts the positions that open the line. Example: staff start, clef, key, then a note at
  // position 3 gives opening = 3 for any pos after it.
  while (opening < pos) {
    const TStaffDrawPos& at = *layout->PositionAt(opening);
    const int kind = at.GetKind();
    const bool expression =
        kind == kDrawOther || kind == kDrawForwardExpression || kind == kDrawSignatureExpression;
    if (kind != kDrawStaffStart && kind != kDrawClef && kind != kDrawKey && kind != kDrawTimeSig &&
        kind != kDrawBarLine && !((at.IsHidden() || expression) && at.GetWidth() == 0))
      break;
    ++opening;
  }
  const int64_t x = layout->XOfPosition(pos);
  // Example: x = 200 and distance = 150 give 50. If position 3 sits at 80, start is 80 and the
  // result is -120, so the reach never covers the signatures.
  const int64_t start = std::max<int64_t>(x - distance, layout->XOfPosition(opening));
  // Taking min with 0 keeps a backward distance from ever coming out positive.
  return static_cast<int>(std::min<int64_t>(start - x, 0));
}

int TStaffItemSite::DistanceToPaddedNeighbour(int pos, bool forward) {
  const int distance = layout->DistanceToPaddedNeighbour(pos, forward ? 1 : -1);
  // A forward distance passes through as is; a backward one is negated to match DistanceToBar.
  return forward ? distance : -distance;
}

int TStaffItemSite::RunWidth(int pos) { return layout->RunWidth(pos); }

int TStaffItemSite::CountRestPositions(int pos) { return layout->CountRestPositions(pos); }

bool TStaffItemSite::ShowsRestBarByBar(const TStaffDrawPos& pos) const {
  return layout->ShowsRestBarByBar(pos);
}

int TStaffItemSite::AnchorOffset(int pos, int justification) {
  return layout->AnchorOffset(justification, pos);
}

bool TStaffItemSite::ClefAfterNoteInBar(int pos) { return layout->ClefAfterNoteInBar(pos); }

int TStaffItemSite::GetClefAt(int pos) { return layout->GetClefAt(pos, kClefTreble); }

bool TStaffItemSite::NoteSincePreviousBar(int pos) {
  // This walks back from the previous position and stops before position 0. A bar line met first
  // gives false. A note or a multi-bar rest gives true. Grace-note positions are not counted.
  for (int n = pos - 1; n > 0; --n) {
    const TStaffDrawPos* p = DrawPosAt(n);
    if (p->GetKind() == kDrawBarLine) return false;
    if (p->GetKind() == kDrawNote || p->IsMultiBarRest()) return true;
  }
  return false;
}

int TStaffItemSite::MeasureUserObject(int pos) {
  // A negative measurement is reported as width 0.
  return std::max(0, layout->MeasureUserObject(pos));
}

void TStaffItemSite::DrawUserObject(int pos, int x) { layout->DrawUserObject(pos, x); }

TBarLineSpan TStaffItemSite::BarLineSpanAt(int pos, int width, bool connect) {
  const int64_t left = layout->XOfPosition(pos);
  // The width is raised to at least 1, so the span is never empty. The int64 edges are clamped
  // into int range, and the span starts at the y of staff position 0.
  return JoinedBarLineSpan(*score, slot, ClampToInt(left), ClampToInt(left + std::max(width, 1)),
                           score->Fonts().PositionToYInt(0), connect);
}

float TStaffItemSite::MarkShift(int pos) {
  const TStaffDrawPos* at = layout->PositionAt(pos);
  // A missing position gets no shift.
  return at ? layout->GetMarkShift(at->GetItemIndex()) : 0.0f;
}

float TStaffItemSite::ExpressionPosition(int pos, float position, float up, float down) {
  // The height is first pushed clear of the lyric band between the staff's top and bottom lines.
  // Only then is the item's mark shift added, so the shift is never undone by the clearing.
  position = ClearOfLyricBand(GetLyricBand(*score, slot), position, up, down, TopLinePosition(),
                              BottomLinePosition());
  const TStaffDrawPos* at = layout->PositionAt(pos);
  return at ? position + layout->GetMarkShift(at->GetItemIndex()) : position;
}

}  // namespace kvt
