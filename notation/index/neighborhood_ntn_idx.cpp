// The neighbourhood index: remembering the last item of each context kind.

#include "notation/index/neighborhood_ntn_idx.h"

#include "notation/items/item_cast.h"
#include "notation/staff/music_staff.h"
#include "notation/items/patch_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/time_signature_data.h"

namespace kvt {

TNeighborhoodNtnIdx::TNeighborhoodNtnIdx(TMusicStaff* staff) : TSimpleNtnIdx(staff) {}

TNeighborhoodNtnIdx::TNeighborhoodNtnIdx(TMusicStaff* staff, int i) : TSimpleNtnIdx(staff) {
  // Walks from the start up to i, so the slots name the items before i.
  TNeighborhoodNtnIdx::SetIndex(i);
}

void TNeighborhoodNtnIdx::Reset() {
  TSimpleNtnIdx::Reset();
  // Index 0 stands for none, since item 0, the opening bar line, is never remembered.
  for (int32_t& slot : lastIndexes) slot = 0;
}

bool TNeighborhoodNtnIdx::SetIndex(int i) {
  if (!GetStaff()) return false;
  const int last = LastIndex();
  const bool inRange = i >= 0 && i <= last;
  // Restarts the walk for a target of 0 or 1. A target of 0 or less stops right after the reset
  // and answers true only for 0.
  if (i < 2) {
    Reset();
    if (i <= 0) return inRange;
  }
  // A target past the end stops at the last item and answers false. A target behind the index
  // steps back with Prev, which re-derives the slots.
  const int target = i < last ? i : last;
  while (GetIndex() < target)
    if (!Next()) break;
  while (GetIndex() > target)
    if (!Prev()) break;
  return inRange && GetIndex() == target;
}

int TNeighborhoodNtnIdx::SlotOf(const TNotatedItem& item) {
  switch (item.GetType()) {
    case kItemBarLine: return kSlotBarLine;
    case kItemClef: return kSlotClef;
    case kItemKey: return kSlotKey;
    case kItemTimeSig: return kSlotTimeSig;
    case kItemPatch: return kSlotInstrument;
    case kItemDynamic: return kSlotDynamic;
    case kItemDynamicVariance: return kSlotDynamicVariance;
    case kItemTempo: return kSlotTempo;
    case kItemTempoVariance:
      // Only tempo variances of style above 2 are remembered; the others map to no slot.
      return ItemRef<TTempoVariance>(item).GetStyle() > 2 ? kSlotTempoVariance : -1;
    case kItemRest: return kSlotRest;
    default: return -1;
  }
}

bool TNeighborhoodNtnIdx::Next() {
  if (!CanMove(1)) return false;
  if (const TNotatedItem* at = GetItem()) {
    if (at->IsSongNoteClass()) {
      // The item being left moves into the slots before the step. Leaving a song note at 5, with
      // the current one at 3, makes the previous 3 and the current 5.
      lastIndexes[kSlotPrevSongNote] = lastIndexes[kSlotSongNote];
      lastIndexes[kSlotSongNote] = GetIndex();
    }
    const int slot = SlotOf(*at);
    if (slot >= 0) lastIndexes[slot] = GetIndex();
  }
  return TSimpleNtnIdx::Next();
}

int32_t TNeighborhoodNtnIdx::FindBack(int slot, int before) const {
  // The loop stops above index 0, so 0 can only mean that no item was found.
  for (int i = before - 1; i > 0; --i) {
    const TNotatedItem* at = ItemAt(i);
    if (at && SlotOf(*at) == slot) return i;
  }
  return 0;
}

int32_t TNeighborhoodNtnIdx::FindSongNoteBack(int before) const {
  for (int i = before - 1; i > 0; --i) {
    const TNotatedItem* at = ItemAt(i);
    if (at && at->IsSongNoteClass()) return i;
  }
  return 0;
}

bool TNeighborhoodNtnIdx::Prev() {
  if (!TSimpleNtnIdx::Prev()) return false;
  const TNotatedItem* at = GetItem();
  if (!at) return true;
  // Notes at 3, 5 and 8 with the index at 9 give current 8 and previous 5. Stepping back onto 8
  // makes the current 5 and searches back from 5 for the previous, which finds 3.
  if (at->IsSongNoteClass()) {
    lastIndexes[kSlotSongNote] = lastIndexes[kSlotPrevSongNote];
    lastIndexes[kSlotPrevSongNote] =
        lastIndexes[kSlotSongNote] > 0 ? FindSongNoteBack(lastIndexes[kSlotSongNote]) : 0;
  }
  const int slot = SlotOf(*at);
  // The item stepped onto is no longer before the index, so its slot falls back to the earlier
  // item of its kind, found by a linear search.
  if (slot >= 0) lastIndexes[slot] = FindBack(slot, GetIndex());
  return true;
}

const TInstrumentDef* TNeighborhoodNtnIdx::GetInstrumentDef() const {
  if (lastIndexes[kSlotInstrument] > 0) {
    const TNotatedItem* at = ItemAt(lastIndexes[kSlotInstrument]);
    // The remembered item's type is checked before the cast; otherwise the staff's own instrument
    // is used.
    if (at && at->GetType() == kItemPatch)
      return &ItemAs<TPatchData>(at)->GetInstrument();
  }
  return GetStaff() ? &GetStaff()->GetInstrument() : nullptr;
}

void TNeighborhoodNtnIdx::GetTimeSignature(int& beats, int& exponent) const {
  // Sets 4/4 first (exponent 2 means a quarter-note beat), so every early return leaves 4/4.
  beats = 4;
  exponent = 2;
  if (lastIndexes[kSlotTimeSig] <= 0) return;
  const TNotatedItem* at = ItemAt(lastIndexes[kSlotTimeSig]);
  if (!at || at->GetType() != kItemTimeSig) return;
  const auto* timeSig = ItemAs<TTimeSignatureData>(at);
  beats = timeSig->GetBeats();
  exponent = timeSig->GetBeatExponent();
}

}  // namespace kvt
