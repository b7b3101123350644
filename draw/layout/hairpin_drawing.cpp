/*
 * Draws crescendo and diminuendo hairpins over runs of song notes that carry the same hairpin
 * flags, passing over items of other kinds. DrawHairpin finds the run's first and last items, gets
 * the level from HairpinLevel, spans x from the note (or after its dynamic) to the run's last note
 * on this system, and returns the run's last item. The level comes from the last dynamic before
 * the run's first item, kept clear of the lyric lines. HairpinDynamic and HairpinLevelAt answer
 * from the same computation.
 */
#include "draw/layout/hairpin_drawing.h"

#include <algorithm>
#include <cstdint>

#include "draw/items/item_color.h"
#include "draw/items/other_item_kinds.h"
#include "draw/layout/lyric_band.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_item_site.h"
#include "draw/music_fonts.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

// The staff position used when no dynamic precedes the run, or the note cannot be found.
constexpr float kDefaultHairpinPosition = 9.0f;

// Items that are not song notes give 0, so they never match a run's mask.
uint16_t HairpinMask(const TNotatedItem* item) {
  const auto* song = ItemAs<TSongNote>(item);
  if (!song) return 0;
  return song->GetFlags() & (kMaskCrescendo | kMaskDiminuendo);
}

// The right edge of the dynamic's drawn text or glyph when it is drawn on this system (the
// note at position pos drawn at x); the lowest x otherwise.
int64_t DynamicRightEdge(TScoreDrawInfo& score, TStaffDrawInfo& layout, int dynamicItem, int pos,
                         int x) {
  // A dynamic at position 0, or one after the note's position, is treated as not drawn here.
  // INT64_MIN then loses the caller's max.
  const int n = layout.FindDrawPosOfItem(dynamicItem);
  const TStaffDrawPos* at = n > 0 ? layout.PositionAt(n) : nullptr;
  if (!at || n > pos || (at->IsHidden() && !score.ShowsHiddenItems())) return INT64_MIN;
  const auto& dynamic =
      static_cast<const TNtnGeneralExpression&>(*layout.GetStaff()->GetItem(dynamicItem));
  TStaffItemSite site(score, layout);
  const TItemDrawCall call{site, n, *at};
  // The dynamic's x on this system, the note's x less the distance between them. For example, x
  // 500 with positions at 300 and 220 gives 420.
  const int64_t drawnAt = static_cast<int64_t>(x) -
                          (layout.XOfPosition(pos) - static_cast<int64_t>(layout.XOfPosition(n)));
  return ExpressionKindRight(call, dynamic, ExpressionKindX(call, dynamic, ClampToInt(drawnAt)));
}

// Walks back over song notes with the same mask. When none precedes, the run starts at noteItem.
int HairpinRunFirst(const TMusicStaff& staff, int noteItem, uint16_t mask) {
  int first = noteItem;
  for (int i = noteItem - 1; i >= 0; --i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item->IsSongNoteClass()) continue;
    if (HairpinMask(item) != mask) break;
    first = i;
  }
  return first;
}

// The staff position of the hairpin whose run starts at item first, kept clear of the lyric
// lines: level with its dynamic (answered in dynamicItem), which moves as the expressions do,
// or, without one, as a mark one space high (a hairpin's opening).
float HairpinLevel(TScoreDrawInfo& score, int slot, int first, int& dynamicItem) {
  TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
  const TMusicStaff& staff = *layout.GetStaff();
  float position = kDefaultHairpinPosition;
  float up = kHairpinReach, down = kHairpinReach;
  // The dynamic is looked up before the run's first item, so each note of a run gets the same
  // level.
  dynamicItem = layout.LastDynamicBefore(first);
  if (dynamicItem >= 0) {
    const auto& dynamic = static_cast<const TNtnGeneralExpression&>(*staff.GetItem(dynamicItem));
    position = dynamic.GetPos();
    ExpressionReach(score.Fonts(), dynamic, up, down);
  }
  return ClearOfLyricBand(GetLyricBand(score, slot), position, up, down, staff.GetTopLinePosition(),
                          staff.GetBottomLinePosition());
}

}  // namespace

int HairpinDynamic(TScoreDrawInfo& score, int slot, int noteItem) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  if (!layout || !layout->GetStaff() || !layout->GetStaff()->GetItem(noteItem)) return -1;
  const TMusicStaff& staff = *layout->GetStaff();
  const uint16_t mask = HairpinMask(staff.GetItem(noteItem));
  int dynamicItem = -1;
  HairpinLevel(score, slot, HairpinRunFirst(staff, noteItem, mask), dynamicItem);
  return dynamicItem;
}

float HairpinLevelAt(TScoreDrawInfo& score, int slot, int noteItem) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  if (!layout || !layout->GetStaff() || !layout->GetStaff()->GetItem(noteItem))
    return kDefaultHairpinPosition;
  const TMusicStaff& staff = *layout->GetStaff();
  const uint16_t mask = HairpinMask(staff.GetItem(noteItem));
  int dynamicItem = -1;
  return HairpinLevel(score, slot, HairpinRunFirst(staff, noteItem, mask), dynamicItem);
}

int DrawHairpin(TScoreDrawInfo& score, int slot, int pos, int x) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  if (!layout || !layout->GetStaff() || !layout->PositionAt(pos)) return -1;
  const TMusicStaff& staff = *layout->GetStaff();
  const int noteItem = layout->PositionAt(pos)->GetItemIndex();
  const uint16_t mask = HairpinMask(staff.GetItem(noteItem));
  // A note without hairpin flags draws nothing.
  if (mask == 0) return -1;
  // The run: song notes with the same option, other kinds of items passed over.
  const int first = HairpinRunFirst(staff, noteItem, mask);
  int last = noteItem;
  for (int i = noteItem + 1; i < staff.GetItemCount(); ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item->IsSongNoteClass()) continue;
    if (HairpinMask(item) != mask) break;
    last = i;
  }
  TMusicFonts& fonts = score.Fonts();
  int dynamicItem = -1;
  const float position =
      HairpinLevel(score, slot, first, dynamicItem) + layout->GetMarkShift(noteItem);
  const int unit = fonts.GetGlyphWidth(kGlyphFilledHead);
  const TStaffDrawPos& at = *layout->PositionAt(pos);
  // A run that starts at this note begins half a head after its lead. Otherwise the run goes on
  // from an earlier item, and the line starts at x.
  int64_t start = first == noteItem ? x + layout->GetLeadWidth(at) + unit / 2 : x;
  // Starts at least a quarter head past the dynamic's right edge when that is drawn on this
  // system.
  if (first == noteItem && dynamicItem >= 0)
    start = std::max(start, DynamicRightEdge(score, *layout, dynamicItem, pos, x) + unit / 4);
  int64_t end = start;
  bool allHidden = true;
  bool reachedLast = false;
  int64_t px = x;
  // px is the x of position n, accumulated from the widths of the positions.
  for (int n = pos; n < layout->GetDrawPosCount(); ++n) {
    const TStaffDrawPos& p = *layout->PositionAt(n);
    if (p.GetItemIndex() > last) {
      reachedLast = true;
      break;
    }
    if (p.GetKind() == kDrawNote && !p.IsHidden()) allHidden = false;
    // At the run's last note, the end is the later of one unit before the position's right edge
    // and the right of its heads.
    if (p.GetItemIndex() == last && (p.GetKind() == kDrawNote || p.GetKind() == kDrawGraceNote)) {
      const int64_t heads = px + layout->GetLeadWidth(p) +
                            static_cast<int64_t>(unit) * std::max(p.GetHeadColumns(), 1);
      end = std::max(px + p.GetWidth() - unit, heads);
      reachedLast = true;
    }
    px += p.GetWidth();
  }
  // The run goes past this system, so the line ends one unit before the last position's right
  // edge.
  if (!reachedLast) end = px - unit;
  // A wholly hidden run still returns last, so the caller can pass over the run.
  if (allHidden && !score.ShowsHiddenItems()) return last;
  const int saved = fonts.GetColorIndex();
  const bool active = score.GetActiveStaff() == slot;
  fonts.SetColorIndex(allHidden
                          ? HiddenColorIndex(score.ShowsHiddenItems(), active)
                          : StaffColorIndex(staff.GetColor(), score.ShowsHiddenItems(), active));
  fonts.DrawHairpinLines((mask & kMaskCrescendo) != 0 ? 1 : 2, static_cast<int>(start),
                         static_cast<int>(std::max(end, start)), position, false);
  fonts.SetColorIndex(saved);
  return last;
}

}  // namespace kvt
