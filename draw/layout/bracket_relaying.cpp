/*
 * Lays tuplet brackets again once a staff's slurs have shapes, and swaps their recorded ink. It
 * snapshots the slot's bracket records, prepares the staff again while the fonts draw into a local
 * recorder, and compares each new record with the old one that has the same first item. Only
 * brackets whose line changed, or that are new, are drawn into the recorder. Their old tuplet
 * pieces are then dropped from pieces and the recorder's pieces appended.
 */
#include "draw/layout/bracket_relaying.h"

#include <algorithm>

#include "draw/layout/fonts_recording_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/layout/staff_prepare.h"
#include "draw/layout/tuplet_brackets.h"
#include "draw/music_fonts.h"

namespace kvt {

namespace {

// Compares everything but first, which the caller already matched.
bool SameLine(const TStaffConnect& a, const TStaffConnect& b) {
  return a.flags == b.flags && a.last == b.last && a.startX == b.startX && a.startY == b.startY &&
         a.endX == b.endX && a.slope == b.slope;
}

bool AnySlurShaped(TStaffDrawInfo& layout) {
  for (int i = 0; i < layout.Slurs().Count(); ++i) {
    const TStaffSlur& slur = layout.Slurs().At(i);
    if (layout.GetSlurShape(slur.first, slur.IsGrace())) return true;
  }
  return false;
}

}  // namespace

void RelayBracketsOverShapedSlurs(TScoreDrawInfo& score, int slot, std::vector<TInkPiece>& pieces) {
  TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
  if (layout.Brackets().Count() == 0 || !AnySlurShaped(layout)) return;
  std::vector<TStaffConnect> before;
  for (int i = 0; i < layout.Brackets().Count(); ++i) before.push_back(layout.Brackets().At(i));
  TMusicFonts& fonts = score.Fonts();
  const TDeviceContext* sizing = fonts.SizingContext();
  // A resolution of 96 is used on both axes when the fonts have no sizing context.
  TInkRecorder recorder(sizing ? sizing->DpiX() : 96, sizing ? sizing->DpiY() : 96, nullptr);
  std::vector<int> moved;
  {
    const TFontsRecordingScope scope(fonts, recorder);
    // Where the staff's recording drew it: its middle line at 0, its first position at 0.
    fonts.SetStaffOrigin(0);
    // The preparation can change layout.Brackets(). The copy in before keeps them as they were.
    PrepareForDrawing(score, slot, 0);
    const int staffIndex = layout.GetStaffIndex() >= 0 ? layout.GetStaffIndex() : slot;
    for (int i = 0; i < layout.Brackets().Count(); ++i) {
      const TStaffConnect& bracket = layout.Brackets().At(i);
      const auto old = std::find_if(before.begin(), before.end(), [&](const TStaffConnect& b) {
        return b.first == bracket.first;
      });
      if (old != before.end() && SameLine(*old, bracket)) continue;
      const int n = layout.FindDrawPosOfItem(bracket.first);
      if (n < 0) continue;
      moved.push_back(bracket.first);
      const TDrawnSourceScope source(&recorder, {staffIndex, bracket.first, TDrawnPart::kNote});
      DrawTupletBracket(fonts, layout, n);
    }
  }
  if (moved.empty()) return;
  // Removes the old tuplet pieces of the moved brackets, then appends all that the recorder drew.
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [&](const TInkPiece& piece) {
                                return piece.source.part == TDrawnPart::kTuplet &&
                                       std::find(moved.begin(), moved.end(), piece.source.item) !=
                                           moved.end();
                              }),
               pieces.end());
  pieces.insert(pieces.end(), recorder.Pieces().begin(), recorder.Pieces().end());
}

}  // namespace kvt
