/*
 * StateAt finds the play state before an item by starting from the last kept bar-line state at or
 * before it and stepping forward, keeping new bar-line states while play goes item after item. An
 * out-of-range index, a look-ahead item or a branch passes the question to GetPlayStateAt with a
 * fresh state. Forget cuts both the kept states and the straight stretch back to a changed index.
 */
#include "notation/staff/bar_start_states.h"

#include <algorithm>

#include "notation/items/notated_item.h"
#include "notation/staff/music_staff.h"

namespace kvt {

bool TBarStartStates::StateAt(const TMusicStaff& on, int i, TStaffContextState& state) {
  // A straight stretch longer than the staff means items were removed without Forget, so every
  // kept state is dropped.
  if (&on != staff || straightTo > on.GetItemCount()) {
    staff = &on;
    Forget(0);
  }
  // A bar line that moved tells of a change nobody told: keep only what stands before it.
  while (!kept.empty() && on.GetItem(kept.back().index) != kept.back().bar)
    Forget(kept.back().index);
  state = TStaffContextState();
  if (i < 0 || i > on.GetLastIndex() || (ends && i > straightTo))
    return on.GetPlayStateAt(i, state);
  // This resumes from the last kept bar line at or before i: with kept bar lines at 10 and 40 and
  // i = 25, the walk starts at 10 with its state.
  const auto from = std::upper_bound(kept.begin(), kept.end(), i,
                                     [](int at, const TKept& k) { return at < k.index; });
  int k = 0;
  if (from == kept.begin()) {
    state.Reset();
  } else {
    state = std::prev(from)->state;
    k = std::prev(from)->index;
  }
  for (; k < i; ++k) {
    const TNotatedItem* item = on.GetItem(k);
    const bool mayLookAhead = item->GetType() == kItemEnding || item->GetType() == kItemFlow;
    const int next = on.StepPlayOrder(k, state);
    if (mayLookAhead || next != k + 1) {
      // The stretch ends at k, so later questions past it go straight to the full walk.
      if (k >= straightTo) {
        straightTo = k;
        ends = true;
      }
      state = TStaffContextState();
      return on.GetPlayStateAt(i, state);
    }
    // Only steps past the known stretch extend it, so kept stays ascending without duplicates.
    if (k + 1 <= straightTo) continue;
    straightTo = k + 1;
    const TNotatedItem* after = on.GetItem(k + 1);
    if (after->GetType() == kItemBarLine) kept.push_back({k + 1, after, state});
  }
  return true;
}

void TBarStartStates::Forget(int firstChanged) {
  firstChanged = std::max(firstChanged, 0);
  while (!kept.empty() && kept.back().index >= firstChanged) kept.pop_back();
  if (straightTo >= firstChanged) {
    // The stretch falls back to the last kept bar line, or 0, and may grow again.
    straightTo = kept.empty() ? 0 : kept.back().index;
    ends = false;
  }
}

}  // namespace kvt
