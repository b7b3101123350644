#include "draw/layout/arc_reach.h"

#include <algorithm>
#include <cmath>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_prepare.h"
#include "draw/music_fonts.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The smallest and largest y of a quadratic curve from (0, sy) over (0.5, cy) to (1, ey).
void CurveYRange(double sy, double cy, double ey, double& top, double& bottom) {
  top = std::min(sy, ey);
  bottom = std::max(sy, ey);
  const double turn = sy - 2 * cy + ey;
  if (turn == 0) return;
  const double t = (sy - cy) / turn;
  if (!(t > 0 && t < 1)) return;
  const double y = (1 - t) * (1 - t) * sy + 2 * t * (1 - t) * cy + t * t * ey;
  top = std::min(top, y);
  bottom = std::max(bottom, y);
}

}  // namespace

void MeasureArcsBeyondExtents(TScoreDrawInfo& score, int slot, int& upper, int& lower) {
  upper = lower = 0;
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TStackedStaff& stack = score.GetStack(slot);
  if (!layout || !layout->GetStaff() || stack.collapsed) return;
  TFontsSizingScope sizing(score.Fonts());
  const TMusicStaff& staff = *layout->GetStaff();
  const bool showHidden = score.ShowsHiddenItems();
  const double step = std::max(1, layout->GetStepHeight());
  const int space = layout->Metrics().Space();
  const double origin = layout->PositionToY(0);
  // The farthest the ink reaches, in steps from the middle line: above (up), below (down).
  double up = stack.upper, down = stack.lower;
  auto take = [&](double topY, double bottomY) {
    if (std::isfinite(topY)) up = std::max(up, (origin - topY) / step);
    if (std::isfinite(bottomY)) down = std::max(down, (bottomY - origin) / step);
  };
  // Slurs as the drawing shapes them: the curve and its thick middle, the pen around both.
  PrepareForDrawing(score, slot, 0);
  const double pen = TMusicFonts::SlurPenWidth(space);
  for (int i = 0; i < layout->Slurs().Count(); ++i) {
    const TStaffSlur& slur = layout->Slurs().At(i);
    if (slur.IsHidden() && !showHidden) continue;
    double thick = TMusicFonts::SlurBelly(space, slur.IsGrace());
    if (!slur.IsBelow()) thick = -thick;
    const TQuadCurve& c = slur.curve;
    double top = 0, bottom = 0, innerTop = 0, innerBottom = 0;
    CurveYRange(c.sy, c.cy, c.ey, top, bottom);
    CurveYRange(c.sy, c.cy + thick, c.ey, innerTop, innerBottom);
    take(std::min(top, innerTop) - pen, std::max(bottom, innerBottom) + pen);
  }
  // Ties as the note drawing places them: a quarter space off the head, then at most a space
  // and a sixth more outwards, the pen around them.
  const double tieReach = space / 4.0 + space + space / 6.0 + 1 + pen;
  for (int n = 1; n < layout->GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *layout->PositionAt(n);
    if (pos.GetKind() != kDrawNote && pos.GetKind() != kDrawGraceNote) continue;
    if (pos.IsHidden() && !showHidden) continue;
    const auto* song = ItemAs<TSongNote>(staff.GetItem(pos.GetItemIndex()));
    const TMusicNote* notes = song ? NotesOf(*song) : nullptr;
    if (!notes) continue;
    for (int m = 0; m < notes->GetMemberCount(); ++m) {
      const TMusicNote* member = notes->GetMember(m);
      if (!member || !(member->IsTieOut() || member->IsTieIn())) continue;
      const double y = layout->PositionToY(static_cast<float>(member->GetStaffPos()));
      if (member->IsTieDown())
        take(y, y + tieReach);
      else
        take(y - tieReach, y);
    }
  }
  upper = std::max(static_cast<int>(std::ceil(up - stack.upper - 1e-3)), 0);
  lower = std::max(static_cast<int>(std::ceil(down - stack.lower - 1e-3)), 0);
}

}  // namespace kvt
