/*
 * Builds and searches the list of pending ties for a staff walk. Each entry packs its position,
 * accidental and flags into 16 bits when built, saturating any value out of range, and counts its
 * remaining sounding ticks down through PassTicks. The list appends up to 24 entries in order and
 * looks them up newest first.
 */
#include "notation/context/staff_tie_list.h"

#include <algorithm>
#include <climits>

namespace kvt {

namespace {

int32_t ClampTieTicks(int64_t ticks) {
  return static_cast<int32_t>(std::clamp<int64_t>(ticks, 0, INT32_MAX));
}

}  // namespace

TStaffTieEntry::TStaffTieEntry(int position, int accidental, bool mark, bool fromGrace,
                               int64_t soundsOn)
    : soundsOn(ClampTieTicks(soundsOn)) {
  // A position is clamped to the signed byte range and stored as its unsigned byte, so -3 becomes
  // 0xFD, which GetPosition sign-extends back to -3.
  const auto pos = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(position, -128, 127)));
  const auto acc = static_cast<unsigned>(std::clamp(accidental, 0, 15));
  bits = static_cast<uint16_t>(pos | (acc << 8) | (mark ? 1u << 12 : 0u) |
                               (fromGrace ? 1u << 13 : 0u));
}

void TStaffTieEntry::PassTicks(int64_t ticks) {
  // Subtracts in 64 bits, then clamps at zero: 100 ticks left minus 240 passed gives 0.
  soundsOn = ClampTieTicks(static_cast<int64_t>(soundsOn) - ticks);
}

bool TStaffTieList::Add(int position, int accidental, bool mark) {
  return Add(TStaffTieEntry(position, accidental, mark));
}

bool TStaffTieList::Add(TStaffTieEntry entry) {
  if (count >= kMaxStaffTies) return false;
  entries[count++] = entry;
  return true;
}

bool TStaffTieList::GetEntry(int i, TStaffTieEntry& entry) const {
  if (i < 0 || i >= count) return false;
  entry = entries[i];
  return true;
}

bool TStaffTieList::Find(int position, int accidental, TStaffTieEntry& entry, bool remove) {
  // Entries hold positions as signed bytes: compare in the same range.
  const int pos = std::clamp(position, -128, 127);
  for (int i = count - 1; i >= 0; --i) {
    if (entries[i].GetPosition() != pos) continue;
    if (accidental != 5 && entries[i].GetAccidental() != accidental) continue;
    entry = entries[i];
    if (remove) {
      // Shifting the later entries down keeps the order, so the newest entry stays last.
      std::copy(entries + i + 1, entries + count, entries + i);
      --count;
    }
    return true;
  }
  return false;
}

}  // namespace kvt
