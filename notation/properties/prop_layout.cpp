// Gather and apply of staff boundaries, spacers and visibility.

#include "notation/properties/prop_layout.h"
#include "notation/items/item_cast.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/staff_spacer.h"

namespace kvt {

namespace {

void GatherBoundary(TBoundaryBlock& b, const TStaffSizer& sizer) {
  // Every sizer is counted, even one whose style is out of range and adds no bit.
  ++b.count;
  const int style = sizer.GetStyle();
  if (style < kSizerReset || style > kSizerNewSystem) return;
  // styles is a bitmask of the styles seen; OnlyStyle tests it for a single bit.
  b.styles |= 1 << style;
  if (style == kSizerNewSize) {
    // Each style keeps its own count, so its first item seeds the merge of its fields.
    const bool first = b.newSizeCount++ == 0;
    MergeProp(b.upperSet, sizer.GetUpper() != 0, first);
    MergeProp(b.lowerSet, sizer.GetLower() != 0, first);
    // An unset side shows the smallest size, which is what checking it would start from.
    MergeProp(b.upper, sizer.GetUpper() ? sizer.GetUpper() : 1, first);
    MergeProp(b.lower, sizer.GetLower() ? sizer.GetLower() : 1, first);
  } else if (style == kSizerGap) {
    const bool first = b.gapCount++ == 0;
    MergeProp(b.gapWidth, sizer.GetGapWidthReal(), first);
    MergeProp(b.connections, sizer.HasSystemConnections(), first);
  } else if (style == kSizerNewSystem) {
    MergeProp(b.newPage, sizer.IsNewPage(), b.newSystemCount++ == 0);
  }
}

int NewSide(const TMixed<bool>& set, const TMixed<int>& size, int own) {
  // The side is 0 (unset) unless the merged flag, or the item's own state where mixed, says set;
  // then the merged size, or the item's own where mixed.
  if (!PropOr(set, own != 0)) return 0;
  return size ? *size : own;
}

// A style's values go to the items of that style, or to every item when the block holds that
// style alone (the user may have switched the one gathered style to another).
void ApplyBoundary(const TBoundaryBlock& b, TStaffSizer& sizer) {
  const int only = b.OnlyStyle();
  const int style = sizer.GetStyle();
  // e.g. a block of gap and new-size items gives each item its own style's values, while a reset
  // item in it matches no branch and stays unchanged.
  if ((style == kSizerNewSize && b.Has(kSizerNewSize)) || only == kSizerNewSize) {
    const int upper = NewSide(b.upperSet, b.upper, sizer.GetUpper());
    const int lower = NewSide(b.lowerSet, b.lower, sizer.GetLower());
    // If both sides come out unset the item is left as it is rather than becoming a new size with
    // no sides.
    if (upper == 0 && lower == 0) return;
    if (style != kSizerNewSize) sizer.SetStyle(kSizerNewSize);
    sizer.SetNewSize(upper, lower);
  } else if ((style == kSizerGap && b.Has(kSizerGap)) || only == kSizerGap) {
    if (style != kSizerGap) sizer.SetStyle(kSizerGap);
    if (b.gapWidth) sizer.SetGapWidthReal(*b.gapWidth);
    if (b.connections) sizer.SetSystemConnections(*b.connections);
  } else if (only == kSizerReset || only == kSizerCollapse || only == kSizerEndCollapse) {
    // Reset, collapse and end collapse carry no values; they are set only when the block held that
    // one style.
    sizer.SetStyle(only);
  } else if ((style == kSizerNewSystem && b.Has(kSizerNewSystem)) || only == kSizerNewSystem) {
    if (style != kSizerNewSystem) sizer.SetStyle(kSizerNewSystem);
    if (b.newPage) sizer.SetNewPage(*b.newPage);
  }
}

}  // namespace

int TBoundaryBlock::OnlyStyle() const {
  // Matches only when styles has exactly that one bit, so an empty or several-style block gives
  // -1.
  for (int style = kSizerReset; style <= kSizerNewSystem; ++style)
    if (styles == (1 << style)) return style;
  return -1;
}

void GatherLayout(TNtnPropValues& v, const TNotatedItem& item) {
  if (const auto* sizer = ItemAs<TStaffSizer>(&item))
    GatherBoundary(v.boundary, *sizer);
  else if (const auto* spacer = ItemAs<TStaffSpacer>(&item))
    MergeProp(v.spacer.width, spacer->GetWidthReal(), v.spacer.count++ == 0);
}

void ApplyLayout(const TNtnPropValues& v, TNotatedItem& item) {
  if (auto* sizer = ItemAs<TStaffSizer>(&item)) {
    // Skipped when no sizer with an in-range style was gathered.
    if (v.boundary.styles != 0) ApplyBoundary(v.boundary, *sizer);
  } else if (auto* spacer = ItemAs<TStaffSpacer>(&item)) {
    if (v.spacer.width) spacer->SetWidthReal(*v.spacer.width);
  }
}

void GatherVisibility(TNtnPropValues& v, const TNotatedItem& item) {
  TVisibilityBlock& b = v.visibility;
  const bool first = b.count++ == 0;
  // Visibility is merged as an int and written back through SetVisibility.
  MergeProp(b.visibility, static_cast<int>(item.GetVisibility()), first);
  MergeProp(b.color, item.GetColor(), first);
}

void ApplyVisibility(const TNtnPropValues& v, TNotatedItem& item) {
  // Each is applied only when every gathered item agreed.
  if (v.visibility.visibility) item.SetVisibility(*v.visibility.visibility);
  if (v.visibility.color) item.SetColor(*v.visibility.color);
}

}  // namespace kvt
