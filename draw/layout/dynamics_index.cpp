/*
 * Keeps dynamic items found while scanning a staff in index order, since the scan only ever moves
 * forward. LastBefore scans as far as asked, binary-searches found and checks the answer still
 * stands at its index, rescanning once from the start if not. Forget trims entries and scan
 * progress back to the first changed item.
 */
#include "draw/layout/dynamics_index.h"

#include <algorithm>

#include "notation/items/notated_item.h"
#include "notation/staff/music_staff.h"

namespace kvt {

void TDynamicsIndex::ScanTo(const TMusicStaff& staff, int end) {
  for (; scannedTo < end; ++scannedTo) {
    const TNotatedItem* item = staff.GetItem(scannedTo);
    if (item && (item->GetType() == kItemDynamic || item->GetType() == kItemDynamicVariance))
      found.emplace_back(scannedTo, item);
  }
}

int TDynamicsIndex::LastBefore(const TMusicStaff& staff, int before) {
  before = std::clamp(before, 0, staff.GetItemCount());
  // The staff has fewer items than were scanned, so it changed without notice. Start afresh.
  if (scannedTo > staff.GetItemCount()) Forget(0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ScanTo(staff, before);
    // The first entry at or after before. For example, with entries at 3 and 8 and before = 8, it
    // points at 8, so the answer is 3.
    const auto after = std::lower_bound(
        found.begin(), found.end(), before,
        [](const std::pair<int, const TNotatedItem*>& entry, int at) { return entry.first < at; });
    if (after == found.begin()) return -1;
    const auto& [index, item] = *std::prev(after);
    if (staff.GetItem(index) == item) return index;
    // A change nobody told: scan again from the start.
    Forget(0);
  }
  return -1;
}

void TDynamicsIndex::Forget(int firstChanged) {
  firstChanged = std::max(firstChanged, 0);
  while (!found.empty() && found.back().first >= firstChanged) found.pop_back();
  scannedTo = std::min(scannedTo, firstChanged);
}

}  // namespace kvt
