/*
 * Turns a bar count into the bar number shown at a caret place. ShownBarNumberAt walks a relative
 * index to the place to get the count. ShownBarNumber adds the score's starting bar to it. It adds
 * one more when the nearest bar line before the place opens the staff's empty last bar and no
 * music lies between them.
 */
#include "notation/index/shown_bar_number.h"

#include <algorithm>

#include "notation/index/rel_ntn_idx.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/notated_item.h"
#include "notation/staff/music_staff.h"

namespace kvt {

bool OpensEmptyLastBar(const TMusicStaff& staff, int index) {
  const int last = staff.GetLastIndex();
  // The staff's last item, the closing bar line, and any place past it never qualify.
  if (index < 0 || index >= last) return false;
  const auto* bar = ItemAs<TBarLineData>(staff.GetItem(index));
  if (!bar || !bar->IsNotABar() || bar->IsXBarCnt()) return false;
  // Any bar line between this one and the last item means this one does not open the last bar.
  for (int i = index + 1; i < last; ++i)
    if (ItemAs<TBarLineData>(staff.GetItem(i))) return false;
  return true;
}

int64_t ShownBarNumber(const TMusicStaff& staff, int index, int32_t countedBars, int startingBar) {
  // Counted in 64 bits, so a starting bar near INT_MAX plus its bars does not overflow. Starting
  // bar 1 with 3 counted bars gives 3.
  const int64_t counted = int64_t{startingBar} + countedBars - 1;
  // The nearest bar line before the place; music on the way means the bar is no empty one.
  for (int i = std::min(index, staff.GetLastIndex() + 1) - 1; i >= 0; --i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item) break;
    if (item->GetType() == kItemBarLine) return counted + (OpensEmptyLastBar(staff, i) ? 1 : 0);
    // A song note or multi-bar rest before the caret means the bar holds music, so no extra bar is
    // added.
    if (item->IsSongNoteClass() || item->GetType() == kItemMultiBarRest) break;
  }
  return counted;
}

int64_t ShownBarNumberAt(const TMusicStaff& staff, int index, int startingBar) {
  // The index only reads the staff.
  const TRelNtnIdx at(const_cast<TMusicStaff*>(&staff), index);
  return ShownBarNumber(staff, index, at.GetBarCount(false), startingBar);
}

}  // namespace kvt
