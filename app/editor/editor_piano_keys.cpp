/*
 * Reads pitches and instruments off a staff for the piano bar by replaying the staff's running
 * context state. StateBefore starts that state from the bar-line states when they are given, else
 * from the staff's own play-state walk. NoteKeysOfItems then moves the state on item by item, so
 * each note's pitch sees what earlier items of the range set. InstrumentBefore looks back for the
 * last patch change, and CaretKeyAt asks a probe note at the caret what it would sound.
 */
#include "app/editor/editor_piano_keys.h"

#include <algorithm>

#include "notation/context/staff_context_state.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/patch_data.h"
#include "notation/items/song_note.h"
#include "notation/staff/bar_start_states.h"
#include "notation/staff/item_order_totals.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The running state before item i; a walk that cannot reach i (a jump away) leaves the state
// where the walk stopped, which is the best the staff offers.
TStaffContextState StateBefore(const TMusicStaff& staff, int i, TBarStartStates* states) {
  TStaffContextState state;
  // Limits i to 0..count-1 (0 for an empty staff), so both state lookups get an index in range.
  i = std::clamp(i, 0, std::max(0, staff.GetItemCount() - 1));
  if (states)
    states->StateAt(staff, i, state);
  else
    staff.GetPlayStateAt(i, state);
  return state;
}

}  // namespace

std::vector<int> NoteKeysOfItems(const TMusicStaff& staff, int first, int last,
                                 TBarStartStates* states) {
  std::vector<int> keys;
  first = std::max(first, 0);
  last = std::min(last, staff.GetItemCount() - 1);
  if (first > last) return keys;
  TStaffContextState state = StateBefore(staff, first, states);
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item) continue;
    if (const TMusicNote* note = ItemAs<TMusicNote>(item)) {
      for (int m = 0; m < note->GetMemberCount(); ++m)
        if (const TMusicNote* member = note->GetMember(m)) keys.push_back(member->GetPitch(state));
    }
    // The state moves past the item only after its members are read, so the item's own changes
    // count only for the items after it.
    item->ApplyToContext(state);
  }
  std::sort(keys.begin(), keys.end());
  // Sorting then unique leaves each key once: a unison in a chord or a repeated note adds one key.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

TInstrumentDef InstrumentBefore(const TMusicStaff& staff, int i, TItemOrderTotals* totals) {
  if (totals) {
    const TPatchData* change = ItemAs<TPatchData>(staff.GetItem(totals->LastPatchBefore(staff, i)));
    return change ? change->GetInstrument() : staff.GetInstrument();
  }
  for (int at = std::min(i, staff.GetItemCount()) - 1; at >= 0; --at) {
    if (const TPatchData* change = ItemAs<TPatchData>(staff.GetItem(at)))
      return change->GetInstrument();
  }
  return staff.GetInstrument();
}

TCaretKey CaretKeyAt(const TMusicStaff& staff, int caretIndex, int caretPos,
                     TBarStartStates* states) {
  const TStaffContextState state = StateBefore(staff, caretIndex, states);
  const TMusicNote probe(caretPos, kDurQuarter, 0, kAccNone);
  return {probe.GetPitch(state), probe.GetSoundingAccidental(state)};
}

}  // namespace kvt
