// The staff audit's check of a beam or triplet group that a song note opens.

#include <cstdint>

#include "notation/audit/audit_item.h"
#include "notation/audit/audit_ntn_idx.h"
#include "notation/index/ntn_groups.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_range.h"

namespace kvt {

// True when the item at idx opens a well-formed group of kind; any kind other than kGroupTriplet
// is checked as a beam. A beam skips rests and notes of the other grace kind, but every other note
// needs flags and the head's stem setting. A triplet needs every song note to share the head's
// grace kind.
bool PassesGroupCheck(TAuditNtnIdx& idx, int kind) {
  TMusicStaff* staff = idx.GetStaff();
  TNotatedItem* head = idx.GetItem();
  if (!staff || !head || !head->IsSongNoteClass()) return false;
  const bool beam = kind != kGroupTriplet;
  if (beam && head->IsRestClass()) return false;
  auto* first = ItemAs<TSongNote>(head);
  if (beam && first->GetStemSetting() == kStemAuto) {
    // Beaming the run again gives its notes the beam's stem direction.
    TStaffRange run;
    run.InitRunAtIndex(idx, kGroupBeam);
    if (!run.Beam(kGroupBeam)) return false;
  }
  const bool grace = first->IsGrace();
  const int stem = first->GetStemSetting();
  const int start = idx.GetIndex();
  const int last = staff->GetLastIndex();
  int64_t ticks = 0;
  // The head's duration counts, but its own group state is not read; the walk stops at the first
  // later note whose state is kGroupEnd.
  for (int i = start;; ++i) {
    if (i >= last) return false;  // the staff ends before the group does
    TNotatedItem* item = staff->GetItem(i);
    if (BreaksGroup(item->GetType())) return false;
    if (!item->IsSongNoteClass()) continue;
    const auto* note = ItemAs<TSongNote>(item);
    if (note->IsGrace() != grace) {
      if (beam) continue;
      return false;
    }
    if (beam) {
      if (item->IsRestClass()) continue;
      if (ItemAs<TMusicNote>(item)->GetFlagCount() == 0) return false;
      if (note->GetStemSetting() != stem) return false;
    }
    ticks += note->GetDuration();
    if (i == start) continue;
    const int state = GroupStateOf(*note, kind);
    if (state == kGroupEnd) break;
    if (state != kGroupMiddle) return false;
  }
  // A beam passes on reaching its end; a triplet passes only when its summed ticks divide evenly
  // by kTripletUnitTicks.
  return beam || ticks % kTripletUnitTicks == 0;
}

}  // namespace kvt
