#pragma once
// TItemOrderTotals: what walks over a staff's items in their order (not in play order) have
// found up to points along the staff, kept so that a question about an item far along a long
// staff walks from the nearest kept point before it instead of from the staff's start: the tick
// time at which an item starts (TMusicStaff::GetDurationBetween(i, 0, 0)) and the last
// instrument change before it. Points are kept every kItemsPerPoint items, so that the walk
// reads nothing of an item but what its question needs.
//
// Contract: the owner tells every change of the staff's items (Forget, from the first changed
// item) before the next question: a total kept past an untold change would be stale (a kept
// point whose item no longer stands at its index is dropped). The staff is compared by
// identity: another staff forgets everything. One thread at a time.

#include <cstdint>
#include <vector>

namespace kvt {

class TMusicStaff;
class TNotatedItem;

class TItemOrderTotals {
public:
  static constexpr int kItemsPerPoint = 64;

  // The tick time at which item i starts, as GetDurationBetween(i, 0, 0) gives it.
  int32_t StartTicks(const TMusicStaff& staff, int i);
  // The index of the last instrument change (TPatchData) before item i; -1 when none.
  int LastPatchBefore(const TMusicStaff& staff, int i);
  // The items from firstChanged on changed (0: all of them).
  void Forget(int firstChanged);

private:
  // One walk's kept points: value is what the walk holds before the item at index.
  struct TKept {
    int index = 0;
    const TNotatedItem* item = nullptr;
    int64_t value = 0;
  };
  struct TPoints {
    std::vector<TKept> kept;  // every kItemsPerPoint-th index before walkedTo, ascending
    int walkedTo = 0;
    void Forget(int firstChanged);
  };
  // The value before item `to` (0 .. item count): from the nearest kept point, `step(item,
  // index, value)` for each item after it, keeping points on the way.
  template <class Step>
  int64_t WalkTo(TPoints& points, const TMusicStaff& on, int to, int64_t start, Step step);
  void Check(const TMusicStaff& on);

  const TMusicStaff* staff = nullptr;
  TPoints ticks;    // value: the tick time
  TPoints patches;  // value: the index of the last instrument change, -1 for none
};

}  // namespace kvt
