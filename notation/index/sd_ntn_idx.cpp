// The boundary-following index.

#include "notation/index/sd_ntn_idx.h"

#include <cstdlib>

#include "notation/items/item_cast.h"
#include "notation/staff/music_staff.h"
#include "notation/index/staff_layout_view.h"
#include "notation/items/staff_sizer.h"

namespace kvt {

namespace {

// Limits to 0..127 so the value fits 7 bits: 200 gives 127 and -3 gives 0.
int Saturate7(int value) { return value < 0 ? 0 : (value > 127 ? 127 : value); }

}  // namespace

TBoundarySizes::TBoundarySizes(const TMusicStaff& staff) {
  Set(std::abs(staff.GetBoundaryTop()), std::abs(staff.GetBoundaryBottom()));
}

// Upper sits in bits 0-6, lower in bits 7-13 and the collapsed flag in bit 14. The flag is carried
// over unchanged.
void TBoundarySizes::Set(int upper, int lower) {
  const uint16_t collapsed = bits & kCollapsedBit;
  bits = static_cast<uint16_t>(Saturate7(upper) | (Saturate7(lower) << 7) | collapsed);
}

void TBoundarySizes::Pass(const TStaffSizer& sizer, const TMusicStaff& staff) {
  switch (sizer.GetStyle()) {
    case kSizerReset:
      Set(std::abs(staff.GetBoundaryTop()), std::abs(staff.GetBoundaryBottom()));
      break;
    case kSizerNewSize: {
      int upper = GetUpper();
      int lower = GetLower();
      // A zero size in the sizer keeps the current value. A top line position of -4 with a sizer
      // upper of 3 gives an upper size of 7.
      if (sizer.GetUpper() != 0) upper = std::abs(staff.GetTopLinePosition()) + sizer.GetUpper();
      if (sizer.GetLower() != 0) lower = std::abs(staff.GetBottomLinePosition()) + sizer.GetLower();
      Set(upper, lower);
      break;
    }
    case kSizerCollapse:
      // Collapse and EndCollapse only set or clear the flag and keep the sizes.
      bits |= kCollapsedBit;
      break;
    case kSizerEndCollapse:
      bits &= static_cast<uint16_t>(~kCollapsedBit);
      break;
    default:
      break;
  }
}

TSDNtnIdx::TSDNtnIdx(TMusicStaff* staff) : TRelNtnIdx(staff) { TSDNtnIdx::Reset(); }

TSDNtnIdx::TSDNtnIdx(TMusicStaff* staff, int i) : TRelNtnIdx(staff) {
  TSDNtnIdx::Reset();
  TSDNtnIdx::SetIndex(i);
}

// The layout is set before the reset and the walk, so BoundaryApplies consults the view for every
// boundary item passed.
TSDNtnIdx::TSDNtnIdx(TStaffLayoutView& view, int i) : TRelNtnIdx(view.GetStaff()), layout(&view) {
  TSDNtnIdx::Reset();
  TSDNtnIdx::SetIndex(i);
}

void TSDNtnIdx::Reset() {
  TRelNtnIdx::Reset();
  const TMusicStaff* staff = GetStaff();
  // With no staff, both sizes are 0 and the staff is not collapsed.
  sizes = staff ? TBoundarySizes(*staff) : TBoundarySizes();
}

bool TSDNtnIdx::SetIndex(int i) {
  if (!GetStaff()) return false;
  const int last = LastIndex();
  const bool inRange = i >= 0 && i <= last;
  const int target = i < 0 ? 0 : (i < last ? i : last);
  // Sizes cannot be undone by stepping back, so a target behind the index replays from the start.
  if (target < 2 || target < GetIndex()) Reset();
  while (GetIndex() < target)
    if (!Next()) break;
  if (GetIndex() == target) LeaveMultiBarRestBar();
  return inRange && GetIndex() == target;
}

bool TSDNtnIdx::BoundaryApplies(const TNotatedItem& item) const {
  return !layout || layout->DoesBoundaryApply(item);
}

bool TSDNtnIdx::Next() {
  // A boundary takes effect as it is left, so the sizes at an index reflect only the items before
  // it.
  if (!CanMove(1)) return false;
  const TNotatedItem* at = GetItem();
  const TMusicStaff* staff = GetStaff();
  if (at && staff && at->GetType() == kItemBoundary && BoundaryApplies(*at))
    sizes.Pass(ItemRef<TStaffSizer>(*at), *staff);
  return TRelNtnIdx::Next();
}

bool TSDNtnIdx::IsShownHere() const {
  const TNotatedItem* at = GetItem();
  // An applying EndCollapse here has not yet cleared the flag, because the flag clears on leaving,
  // so it is reported as shown directly.
  if (at && at->GetType() == kItemBoundary)
    return BoundaryApplies(*at) &&
           ItemAs<TStaffSizer>(at)->GetStyle() == kSizerEndCollapse;
  return GetIndex() > 0 && !IsCollapsed();
}

}  // namespace kvt
