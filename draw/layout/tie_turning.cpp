#include "draw/layout/tie_turning.h"

#include <climits>
#include <cstdlib>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

bool Overlap(const TDcRect& a, const TDcRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether any of the tie's pieces meets note ink of the slots `pick` takes, but for what the
// tie's own item draws.
template <class Pick>
bool Meets(const std::vector<TDcRect>& tie, const TDcRect& all, const TDrawnSource& own,
           const TNoteInkIndex& notes, Pick&& pick) {
  bool met = false;
  notes.Between(all.left, all.right + 1, [&](const TNoteInkIndex::TEntry& e) {
    if (met || !pick(e.slot) || (e.source.staff == own.staff && e.source.item == own.item))
      return;
    for (const TDcRect& box : tie)
      if (Overlap(box, e.box)) met = true;
  });
  return met;
}

// The staff position of the tied note the tie's ink stands at: the member it names, else the
// tied member nearest the tie's middle.
int TiedPosition(const TNotatedItem& item, int member, int middleY, int step) {
  if (member >= 0 && member < item.GetMemberCount())
    if (const TMusicNote* note = item.GetMember(member)) return note->GetStaffPos();
  int best = INT_MAX, bestDistance = INT_MAX;
  for (int i = 0; i < item.GetMemberCount(); ++i) {
    const TMusicNote* note = item.GetMember(i);
    if (!note || (!note->IsTieOut() && !note->IsTieIn())) continue;
    const int distance = std::abs(note->GetStaffPos() * step - middleY);
    if (distance < bestDistance) best = note->GetStaffPos(), bestDistance = distance;
  }
  return best;
}

}  // namespace

void TurnTiesClear(TScoreDrawInfo& score, int first, std::vector<std::vector<TInkPiece>>& ink,
                   const TNoteInkIndex& notes) {
  if (ink.size() < 2) return;
  const int step = score.GetStepHeight();
  for (size_t k = 0; k < ink.size(); ++k) {
    const int slot = first + static_cast<int>(k);
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    if (score.GetStack(slot).collapsed || !layout.GetStaff()) continue;
    std::vector<std::pair<int, int>> turned;
    std::vector<TInkPiece>& pieces = ink[k];
    // The pieces of one tie follow each other with one source.
    for (size_t i = 0, end = 0; i < pieces.size(); i = end) {
      end = i + 1;
      if (pieces[i].source.part != TDrawnPart::kTie) continue;
      const TDrawnSource source = pieces[i].source;
      while (end < pieces.size() && pieces[end].source == source) ++end;
      std::vector<TDcRect> tie;
      TDcRect all;
      for (size_t p = i; p < end; ++p) {
        tie.push_back(pieces[p].box);
        all.Unite(pieces[p].box);
      }
      if (!Meets(tie, all, source, notes, [&](size_t j) { return j != k; })) continue;
      const TNotatedItem* item = layout.GetStaff()->GetItem(source.item);
      if (!item) continue;
      const int position = TiedPosition(*item, source.member, (all.top + all.bottom) / 2, step);
      if (position == INT_MAX) continue;
      // Mirrored about the note's middle, the tie stands on the other side.
      const int middle = position * step;
      std::vector<TDcRect> mirrored;
      for (const TDcRect& box : tie)
        mirrored.push_back({box.left, 2 * middle - box.bottom, box.right, 2 * middle - box.top});
      const TDcRect mirroredAll{all.left, 2 * middle - all.bottom, all.right, 2 * middle - all.top};
      if (Meets(mirrored, mirroredAll, source, notes, [](size_t) { return true; })) continue;
      turned.emplace_back(source.item, position);
      for (size_t p = i; p < end; ++p) pieces[p].box = mirrored[p - i];
    }
    layout.SetTurnedTies(std::move(turned));
  }
}

}  // namespace kvt
