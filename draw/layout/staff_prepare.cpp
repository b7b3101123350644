#include "draw/layout/staff_prepare.h"

#include <array>
#include <cstdint>

#include "draw/items/song_note_drawing.h"
#include "draw/layout/beam_layout.h"
#include "draw/layout/group_openings.h"
#include "draw/layout/layer_tie_side.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/tuplet_brackets.h"
#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

const TSongNote* SongAt(const TStaffDrawInfo& layout, int n) {
  const TStaffDrawPos* pos = layout.PositionAt(n);
  if (!pos || (pos->GetKind() != kDrawNote && pos->GetKind() != kDrawGraceNote)) return nullptr;
  return ItemAs<TSongNote>(layout.GetStaff()->GetItem(pos->GetItemIndex()));
}

// The previous song note of the same grace class before the item is slurred on to it.
bool ContinuesSlur(const TMusicStaff& staff, int itemIndex, bool grace) {
  for (int i = itemIndex - 1; i >= 0; --i) {
    const auto* song = ItemAs<TSongNote>(staff.GetItem(i));
    if (!song || song->IsGrace() != grace) continue;
    return (song->GetFlags() & kMaskSlur) != 0;
  }
  return false;
}

// A shaped curve where this drawing puts the staff.
TCubicCurve ShapedAt(const TCubicCurve& shaped, int leftX, int staffY) {
  const auto at = [&](TDcPoint p) {
    return TDcPoint{ClampToInt(int64_t{p.x} + leftX), ClampToInt(int64_t{p.y} + staffY)};
  };
  return {at(shaped.start), at(shaped.c1), at(shaped.c2), at(shaped.end)};
}

}  // namespace

void TStandardSongNoteDrawer::DrawSongNote(TScoreDrawInfo& score, TStaffDrawInfo& staff, int pos,
                                           int x) {
  const TStaffDrawPos* at = staff.PositionAt(pos);
  const auto* song =
      at ? ItemAs<TSongNote>(staff.GetStaff()->GetItem(at->GetItemIndex())) : nullptr;
  if (song) kvt::DrawSongNote(score.Fonts(), staff, *at, *song, x);
}

void PrepareForDrawing(TScoreDrawInfo& score, int slot, int leftX) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  if (!layout || !layout->GetStaff()) return;
  const TMusicStaff& staff = *layout->GetStaff();
  layout->Beams().Clear();
  layout->Brackets().Clear();
  layout->Slurs().Clear();
  std::vector<int8_t> tieSides;
  const int tieSide = LayerTieSide(score, slot, tieSides);
  layout->SetLayerTieSides(tieSide, std::move(tieSides));
  const int count = layout->GetDrawPosCount();
  std::vector<int> xs(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) xs[static_cast<size_t>(n)] = leftX + layout->XOfPosition(n);
  // The song note at each position, looked up once for the passes below.
  std::vector<const TSongNote*> songs(static_cast<size_t>(count));
  for (int n = 1; n < count; ++n) songs[static_cast<size_t>(n)] = SongAt(*layout, n);

  // A system that begins inside a beam group (a bar wider than the line) begins the group's
  // beam at its first note of the group: without a beam its notes would show no stems.
  TGroupOpenings beamOpenings(kGroupBeam);
  for (int n = 1; n < count; ++n) {
    const TSongNote* song = songs[static_cast<size_t>(n)];
    if (!song || !beamOpenings.Opens(*song)) continue;
    TStaffConnect beam;
    if (ComputeBeam(*layout, beam, n, xs[static_cast<size_t>(n)]) && !layout->Beams().Append(beam))
      break;
  }
  // The last item of the slur made last, per grace class, so that its notes start none.
  std::array<int, 2> slurEnd{-1, -1};
  for (int n = 1; n < count; ++n) {
    const TSongNote* song = songs[static_cast<size_t>(n)];
    if (!song) continue;
    const int itemIndex = layout->PositionAt(n)->GetItemIndex();
    const size_t graceClass = song->IsGrace() ? 1 : 0;
    const bool slurred =
        (song->GetFlags() & kMaskSlur) != 0 || ContinuesSlur(staff, itemIndex, song->IsGrace());
    if (!slurred || itemIndex <= slurEnd[graceClass]) continue;
    TStaffSlur slur;
    if (!ComputeSlur(*layout, slur, n, xs[static_cast<size_t>(n)])) continue;
    slurEnd[graceClass] = slur.last;
    if (!layout->Slurs().Append(slur)) break;
  }
  // Slurs the layout shaped clear of the notes take their shapes, and the brackets stand
  // beyond them where they went (draw/layout/bracket_relaying.h).
  for (int i = 0; i < layout->Slurs().Count(); ++i) {
    TStaffSlur& slur = layout->Slurs().At(i);
    if (const TSlurShape* shaped = layout->GetSlurShape(slur.first, slur.IsGrace())) {
      slur.curve = ShapedAt(shaped->curve, leftX, layout->GetStaffY());
      slur.flags = static_cast<uint16_t>((slur.flags & ~0x30) | (shaped->below ? 0x10 : 0));
    }
  }
  // As for beams: a system that begins inside a triplet group brackets its part of the group.
  TGroupOpenings tripletOpenings(kGroupTriplet);
  for (int n = 1; n < count; ++n) {
    const TSongNote* song = songs[static_cast<size_t>(n)];
    if (!song || !tripletOpenings.Opens(*song)) continue;
    TStaffConnect bracket;
    if (!ComputeTupletBracket(*layout, bracket, n, xs[static_cast<size_t>(n)])) continue;
    if (!layout->Brackets().Append(bracket)) break;
  }
}

}  // namespace kvt
