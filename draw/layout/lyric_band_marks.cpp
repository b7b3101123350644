/*
 * Measures how far a staff's marks reach past its stacked extent on the side of its lyric lines.
 * TMarkReach keeps the farthest outward reach in steps, starting from the extent itself, so the
 * excess is never negative. Expressions are placed where ClearOfLyricBand would put them, and
 * hairpins at their level with kHairpinReach on either side. PrepareForDrawing then rebuilds the
 * beam and tuplet records, so tuplet brackets and numbers on beams add their ink, converted from
 * device y into steps about position 0. The excess over the extent is rounded up into upper or
 * lower.
 */
#include "draw/layout/lyric_band_marks.h"

#include <algorithm>
#include <cmath>

#include "draw/items/other_item_kinds.h"
#include "draw/layout/beam_layout.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/hairpin_drawing.h"
#include "draw/layout/lyric_band.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_prepare.h"
#include "draw/layout/tuplet_brackets.h"
#include "draw/music_fonts.h"
#include "notation/items/general_expression.h"
#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The farthest a mark reaches on the band's side, in steps from the middle line outwards.
class TMarkReach {
public:
  TMarkReach(const TLyricBand& band, int extent) : below(band.below), reach(extent) {}
  // A mark whose ink spans staff positions top..bottom.
  void Take(double top, double bottom) {
    // Below the staff, the mark's bottom position is its outward reach; above it, the negated top
    // is. A non-finite value leaves the reach unchanged.
    const double outwards = below ? bottom : -top;
    if (std::isfinite(outwards)) reach = std::max(reach, outwards);
  }
  double Get() const { return reach; }

private:
  bool below;
  double reach;
};

}  // namespace

void MeasureMarksBeyondLyrics(TScoreDrawInfo& score, int slot, int& upper, int& lower) {
  upper = lower = 0;
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TLyricBand band = GetLyricBand(score, slot);
  if (!layout || !layout->GetStaff() || !band.present) return;
  TMusicFonts& fonts = score.Fonts();
  TFontsSizingScope sizing(fonts);
  const TMusicStaff& staff = *layout->GetStaff();
  const TStackedStaff& stack = score.GetStack(slot);
  // The extent is the stacking's room on the band's side, so only reach beyond it counts.
  const int extent = band.below ? stack.lower : stack.upper;
  TMarkReach reach(band, extent);
  const bool showHidden = score.ShowsHiddenItems();
  const int count = layout->GetDrawPosCount();
  for (int n = 1; n < count; ++n) {
    const TStaffDrawPos& pos = *layout->PositionAt(n);
    if (pos.IsStaffStart() || (pos.IsHidden() && !showHidden)) continue;
    const TNotatedItem* item = staff.GetItem(pos.GetItemIndex());
    if (!item) continue;
    if (item->IsExpressionClass()) {
      const auto& expression = static_cast<const TNtnGeneralExpression&>(*item);
      float up = 0, down = 0;
      ExpressionReach(fonts, expression, up, down);
      const float at = ClearOfLyricBand(band, expression.GetPos(), up, down,
                                        staff.GetTopLinePosition(), staff.GetBottomLinePosition());
      reach.Take(at - up, at + down);
    } else if (const auto* song = ItemAs<TSongNote>(item);
               song && (song->GetFlags() & (kMaskCrescendo | kMaskDiminuendo)) != 0) {
      const float at = HairpinPosition(score, slot, pos.GetItemIndex());
      reach.Take(at - kHairpinReach, at + kHairpinReach);
    }
  }
  // Tuplet brackets and the numbers on beams, placed as drawing places them.
  PrepareForDrawing(score, slot, 0);
  const double step = std::max(1, layout->GetStepHeight());
  const double origin = layout->PositionToY(0);
  auto takeInk = [&](int direction, int sizeIndex, double y0, double y1, bool bracket) {
    double high = 0, low = 0;
    TupletMarkInk(fonts, direction, sizeIndex, y0, y1, bracket, high, low);
    // Device y becomes steps from position 0; for example, origin 100, step 5 and high 80 give -4.
    reach.Take((high - origin) / step, (low - origin) / step);
  };
  for (int i = 0; i < layout->Brackets().Count(); ++i) {
    const TStaffConnect& bracket = layout->Brackets().At(i);
    if (bracket.IsHidden() && !showHidden) continue;
    // A downward bracket passes direction -1, and grace class 1 measures at size index 1.
    takeInk(bracket.IsDown() ? -1 : 1, bracket.GraceClass() == 1 ? 1 : 0, bracket.startY,
            bracket.LineYAt(bracket.endX), true);
  }
  for (int n = 1; n < count; ++n) {
    const TStaffDrawPos& pos = *layout->PositionAt(n);
    const TStaffConnect* beam = layout->Beams().FindByFirst(pos.GetItemIndex());
    if (!beam || (beam->IsHidden() && !showHidden)) continue;
    const bool grace = beam->GraceClass() == 1;
    int y0 = 0, y1 = 0;
    if (PlaceTupletNumberOnBeam(fonts, *layout, *beam, n, grace, band, y0, y1))
      takeInk(beam->IsDown() ? -1 : 1, grace ? 1 : 0, y0, y1, false);
  }
  // The small epsilon stops floating-point noise from adding a step; for example, reach 7.4 with
  // extent 5 gives ceil(2.399), which is 3.
  const int beyond = static_cast<int>(std::ceil(reach.Get() - extent - 1e-3));
  (band.below ? lower : upper) = std::max(beyond, 0);
}

}  // namespace kvt
