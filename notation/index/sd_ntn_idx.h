#pragma once
// TSDNtnIdx: a relative index that also follows the staff's boundary items as a layout sees
// them: the upper and lower boundary sizes in force (in staff steps) and whether the staff
// is collapsed. Without a layout every boundary item takes effect; with one, the layout view
// decides which do (TStaffLayoutView::DoesBoundaryApply). The view must outlive the index.
//
// Sizes are kept in 7 bits as the layout stores them: larger values saturate at 127.
// It moves forward only: a target behind it restarts from item 0.

#include <cstdint>

#include "notation/index/rel_ntn_idx.h"

namespace kvt {

class TStaffSizer;

// The boundary sizes in force at a place of a staff, as its boundary items set them: upper and
// lower (staff steps, saturating at 127) and whether the place lies in a collapsed section.
class TBoundarySizes {
public:
  TBoundarySizes() = default;
  // The staff's own: its BoundaryTop and BoundaryBottom magnitudes; not collapsed.
  explicit TBoundarySizes(const TMusicStaff& staff);

  // The sizes after the boundary item `sizer` of `staff` takes effect.
  void Pass(const TStaffSizer& sizer, const TMusicStaff& staff);

  int GetUpper() const { return bits & 0x7F; }
  int GetLower() const { return (bits >> 7) & 0x7F; }
  bool IsCollapsed() const { return (bits & kCollapsedBit) != 0; }

private:
  static constexpr uint16_t kCollapsedBit = 1u << 14;
  void Set(int upper, int lower);

  uint16_t bits = 0;
};

class TSDNtnIdx : public TRelNtnIdx {
public:
  TSDNtnIdx() = default;
  explicit TSDNtnIdx(TMusicStaff* staff);
  TSDNtnIdx(TMusicStaff* staff, int i);
  // On the layout's staff, at item i.
  TSDNtnIdx(TStaffLayoutView& layout, int i);

  // The relative reset; sizes from the staff's BoundaryTop and BoundaryBottom magnitudes;
  // not collapsed.
  void Reset() override;
  // Clamped to the last index; a target below 2 or behind the index restarts; then steps
  // forward. False when clamped or negative.
  bool SetIndex(int i) override;
  // Applies a boundary item being left, then the relative step.
  bool Next() override;

  // The layout view; null when built on a staff alone.
  TStaffLayoutView* GetLayoutView() const { return layout; }
  const TBoundarySizes& GetSizes() const { return sizes; }
  int GetUpperSize() const { return sizes.GetUpper(); }
  int GetLowerSize() const { return sizes.GetLower(); }
  bool IsCollapsed() const { return sizes.IsCollapsed(); }
  // On a boundary item: it takes effect and is an EndCollapse. Elsewhere: past item 0 and
  // not collapsed.
  bool IsShownHere() const;

private:
  bool BoundaryApplies(const TNotatedItem& item) const;

  TStaffLayoutView* layout = nullptr;
  TBoundarySizes sizes;
};

}  // namespace kvt
