// Walks of a staff in play order, the context state of a staff and its playback set-up.

#include <algorithm>

#include "notation/context/staff_context_state.h"
#include "notation/items/item_cast.h"
#include "notation/items/notated_item.h"
#include "notation/items/patch_data.h"
#include "notation/items/time_signature_data.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/midi_events/midi_msg.h"
#include "notation/staff/music_staff.h"

namespace kvt {

// The budget grows with the item count and has a floor of one item's worth: 10 items give 10 x
// 2048 = 20480 steps, and a count of 0 would still give 2048.
int64_t TMusicStaff::GetPlayStepBudget() const {
  return kPlayStepsPerItem * std::max<int64_t>(1, GetItemCount());
}

int TMusicStaff::StepPlayOrder(int i, TStaffContextState& state) const {
  // Items take the staff to search it for repeat and jump targets; they only read it.
  auto* self = const_cast<TMusicStaff*>(this);
  // There is no bounds check here: callers pass an existing index, and WalkPlayOrder checks
  // 0..GetLastIndex() before every step.
  const TNotatedItem* item = items[static_cast<size_t>(i)].get();
  // The next index is asked for before ApplyToContext, so the item chooses where play goes from
  // the state as it stood before the item; swapping the two calls would let the item see its own
  // effect.
  const int next = item->GetNextPlayIndex(state, self, i);
  item->ApplyToContext(state);
  return next;
}

template <typename Visit>
int TMusicStaff::WalkPlayOrder(TStaffContextState& state, Visit visit) const {
  const int64_t budget = GetPlayStepBudget();
  int i = 0;
  // The walk ends when the budget is spent or the next index falls outside 0..GetLastIndex(), so
  // the returned index may lie outside the array.
  for (int64_t steps = 0; steps < budget && i >= 0 && i <= GetLastIndex(); ++steps) {
    // visit sees each index before its item is applied, so stopping here leaves the state as it
    // stands before item i.
    if (!visit(i)) return i;
    i = StepPlayOrder(i, state);
  }
  return i;
}

bool TMusicStaff::GetPlayStateAt(int i, TStaffContextState& state) const {
  state.Reset();
  bool reached = false;
  // The first visit of i ends the walk, so the state is the one of the first pass that reaches i.
  // When i is never reached, the state is the one left at the end of the whole walk.
  WalkPlayOrder(state, [&](int index) {
    if (index != i) return true;
    reached = true;
    return false;
  });
  return reached;
}

void TMusicStaff::FindContextItems(int i, int* clef, int* timeSig, int* key) const {
  // The slots hold clef, time signature and key, in that order. Each later hit overwrites its
  // slot, so the last one passed before i wins.
  int found[3] = {-1, -1, -1};
  TStaffContextState state;
  WalkPlayOrder(state, [&](int index) {
    // Item i itself is never recorded: a clef standing at i does not count for i.
    if (index == i) return false;
    switch (items[static_cast<size_t>(index)]->GetType()) {
      case kItemClef: found[0] = index; break;
      case kItemTimeSig: found[1] = index; break;
      case kItemKey: found[2] = index; break;
      default: break;
    }
    return true;
  });
  if (clef) *clef = found[0];
  if (timeSig) *timeSig = found[1];
  if (key) *key = found[2];
}

int TMusicStaff::FindPrevSameType(int i) const {
  const TNotatedItem* item = GetItem(i);
  if (!item) return -1;
  const int type = item->GetType();
  // The scan back stops at an ending because the items before an ending need not have been played
  // on the way to i. The play-order walk then decides.
  for (int j = i - 1; j >= 0; --j) {
    const int t = items[static_cast<size_t>(j)]->GetType();
    if (t == type) return j;
    if (t == kItemEnding) break;
  }
  int last = -1;
  TStaffContextState state;
  WalkPlayOrder(state, [&](int index) {
    if (index == i) return false;
    if (items[static_cast<size_t>(index)]->GetType() == type) last = index;
    return true;
  });
  return last;
}

void TMusicStaff::GetTimeSigAt(int i, int& beats, int& beatExponent) const {
  beats = 4;
  beatExponent = 2;
  auto take = [&](int index) {
    const TNotatedItem* item = GetItem(index);
    if (!item || item->GetType() != kItemTimeSig) return;
    const auto* sig = ItemAs<TTimeSignatureData>(item);
    beats = sig->GetBeats();
    beatExponent = sig->GetBeatExponent();
  };
  // std::min keeps the scan inside the array when i lies past the end: i of 50 on a 10-item staff
  // starts the scan at 9. An i of 0 or less skips the loop and leaves 4/4.
  for (int j = std::min(i, GetItemCount()) - 1; j >= 0; --j) {
    const int type = items[static_cast<size_t>(j)]->GetType();
    if (type == kItemTimeSig) {
      take(j);
      return;
    }
    if (type == kItemEnding) {
      // Behind an ending the signature in force depends on the way play came here.
      int timeSig = -1;
      // FindContextItems leaves -1 when no time signature is passed. GetItem(-1) is null, so take
      // changes nothing and 4/4 stays.
      FindContextItems(i, nullptr, &timeSig, nullptr);
      take(timeSig);
      return;
    }
  }
}

void TMusicStaff::InitContextState(TStaffContextState& state) const {
  state.Reset();
  state.SetChannel(channel);
  state.SetPort(device);
  state.SetTransposition(instrument.GetTransposition());
}

void TMusicStaff::EmitStaffSetup(TMidiFileBuf* eventStore, TStaffContextState& state) const {
  InitContextState(state);
  if (!eventStore) return;
  // The instrument's bank, program and bend range go out first, in the way an instrument change
  // item performs them.
  const TPatchData patch(&instrument);
  patch.Perform(state, eventStore);
  const int port = state.GetPort();
  const int ch = state.GetChannel();
  // Data bytes 0 and 64 form 64 x 128 = 8192, the middle of the 14-bit pitch-bend range.
  if (instrument.HasPatch() || instrument.HasBendRange())
    eventStore->AddEvent(0, TMidiMsg::Channel(kMidiPitchBend, port, ch, 0, 64));
  // A negative Volume or StereoPan sends no controller at all. Neither value is limited here, so
  // the setters must keep them within the MIDI data range.
  if (volume >= 0) eventStore->AddEvent(0, TMidiMsg::Channel(kMidiControlChange, port, ch, 7, volume));
  if (stereoPan >= 0)
    eventStore->AddEvent(0, TMidiMsg::Channel(kMidiControlChange, port, ch, 10, stereoPan));
}

}  // namespace kvt
