/*
 * Both questions share WalkTo, each with its own TPoints. WalkTo starts from the last kept point
 * at or before the target and applies the question's step to each item on the way. It keeps a
 * point at each multiple of kItemsPerPoint the first time it walks past one. Check runs before
 * each walk and drops points made stale by another staff or a moved item.
 */
#include "notation/staff/item_order_totals.h"

#include <algorithm>
#include <climits>

#include "notation/items/item_cast.h"
#include "notation/items/notated_item.h"
#include "notation/items/patch_data.h"
#include "notation/staff/music_staff.h"

namespace kvt {

int32_t TItemOrderTotals::StartTicks(const TMusicStaff& on, int i) {
  // Clamping the target to the last index keeps the walk on existing items. The int64 sum is
  // clamped into int32 range.
  if (i <= 0) return 0;
  Check(on);
  const int64_t sum =
      WalkTo(ticks, on, std::min(i, on.GetLastIndex()), 0,
             [](const TNotatedItem& item, int, int64_t& value) { value += item.GetDuration(); });
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int TItemOrderTotals::LastPatchBefore(const TMusicStaff& on, int i) {
  Check(on);
  // The walk covers items 0 to i - 1, so a patch at i is not counted; the start value -1 answers
  // "none".
  return static_cast<int>(WalkTo(patches, on, std::clamp(i, 0, on.GetItemCount()), -1,
                                 [](const TNotatedItem& item, int at, int64_t& value) {
                                   if (IsItemOf<TPatchData>(&item)) value = at;
                                 }));
}

void TItemOrderTotals::Forget(int firstChanged) {
  ticks.Forget(firstChanged);
  patches.Forget(firstChanged);
}

void TItemOrderTotals::TPoints::Forget(int firstChanged) {
  firstChanged = std::max(firstChanged, 0);
  while (!kept.empty() && kept.back().index >= firstChanged) kept.pop_back();
  // Pulling walkedTo back lets the next walk store points again from firstChanged on.
  walkedTo = std::min(walkedTo, firstChanged);
}

void TItemOrderTotals::Check(const TMusicStaff& on) {
  if (&on != staff) {
    staff = &on;
    Forget(0);
  }
  for (TPoints* points : {&ticks, &patches}) {
    // A walkedTo past the item count means items were removed without Forget.
    if (points->walkedTo > on.GetItemCount()) points->Forget(0);
    // An item that moved tells of a change nobody told: keep only what stands before it.
    while (!points->kept.empty() &&
           on.GetItem(points->kept.back().index) != points->kept.back().item)
      points->Forget(points->kept.back().index);
  }
}

template <class Step>
int64_t TItemOrderTotals::WalkTo(TPoints& points, const TMusicStaff& on, int to, int64_t start,
                                 Step step) {
  // With points at 64 and 128 and to = 150, the walk resumes at 128 with its value.
  const auto after = std::upper_bound(points.kept.begin(), points.kept.end(), to,
                                      [](int at, const TKept& k) { return at < k.index; });
  int at = 0;
  int64_t value = start;
  if (after != points.kept.begin()) {
    at = std::prev(after)->index;
    value = std::prev(after)->value;
  }
  while (at < to) {
    // Index 0 never gets a point, since the start value serves there. Moving walkedTo past the new
    // point keeps it from being pushed twice.
    if (at >= points.walkedTo && at % kItemsPerPoint == 0 && at > 0) {
      points.kept.push_back({at, on.GetItem(at), value});
      points.walkedTo = at + 1;
    }
    // Up to the next point without a look at the points: the whole walk may pass every item.
    const int end = std::min(to, (at / kItemsPerPoint + 1) * kItemsPerPoint);
    for (; at < end; ++at) step(*on.GetItem(at), at, value);
  }
  points.walkedTo = std::max(points.walkedTo, at);
  return value;
}

}  // namespace kvt
