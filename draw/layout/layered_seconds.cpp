#include "draw/layout/layered_seconds.h"

#include <algorithm>
#include <cstdlib>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/score_draw_info.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The visible note (or chord) drawn at position n; null for rests and everything else.
const TMusicNote* ColumnNote(const TStaffDrawInfo& layout, int n, const TSongNote*& song) {
  const TStaffDrawPos* pos = n >= 0 ? layout.PositionAt(n) : nullptr;
  if (!pos || pos->GetKind() != kDrawNote || pos->IsHidden()) return nullptr;
  song = ItemAs<TSongNote>(layout.GetStaff()->GetItem(pos->GetItemIndex()));
  return song ? NotesOf(*song) : nullptr;
}

// 0 when no member of a lies a second from a member of b; else -1 when a's member of the
// second is the higher one (the smaller staff position), +1 when b's is.
int SecondBetween(const TMusicNote& a, const TMusicNote& b) {
  for (int i = 0; i < a.GetMemberCount(); ++i) {
    const TMusicNote* ma = a.GetMember(i);
    if (!ma) continue;
    for (int k = 0; k < b.GetMemberCount(); ++k) {
      const TMusicNote* mb = b.GetMember(k);
      if (mb && std::abs(ma->GetStaffPos() - mb->GetStaffPos()) == 1)
        return ma->GetStaffPos() < mb->GetStaffPos() ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

bool HasLayeredStaves(const TScoreDrawInfo& score) {
  if (!score.IsLayeringActive()) return false;
  for (int i = 0; i + 1 < score.GetStaffCount(); ++i)
    if (score.GetStack(i).layeredWithNext) return true;
  return false;
}

void LayeredSecondShifts(const TScoreDrawInfo& score, const std::vector<int>& at,
                         std::vector<int>& shifts) {
  const int count = std::min(score.GetStaffCount(), static_cast<int>(at.size()));
  shifts.assign(static_cast<size_t>(std::max(count, 0)), 0);
  for (int i = 0; i < count; ++i) {
    const TSongNote* songA = nullptr;
    const TMusicNote* a = ColumnNote(*score.GetStaffDrawInfo(i), at[static_cast<size_t>(i)], songA);
    if (!a) continue;
    // The staves layered with staff i below it.
    for (int k = i + 1; k < count && score.GetStack(k - 1).layeredWithNext; ++k) {
      const TSongNote* songB = nullptr;
      const TMusicNote* b =
          ColumnNote(*score.GetStaffDrawInfo(k), at[static_cast<size_t>(k)], songB);
      if (!b) continue;
      const int higher = SecondBetween(*a, *b);
      if (higher == 0) continue;
      const int moved = higher < 0 ? i : k;
      const TMusicNote& notes = higher < 0 ? *a : *b;
      const TSongNote& song = higher < 0 ? *songA : *songB;
      int& shift = shifts[static_cast<size_t>(moved)];
      shift =
          std::max(shift, score.Metrics().GlyphWidth(SizeIndexOf(song), notes.GetNoteHeadSymbol()));
    }
  }
}

}  // namespace kvt
