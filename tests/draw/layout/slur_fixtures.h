#pragma once
// A long slur over one high note near its start and lower notes after it: fitted as a round
// arch, it stood far above the notes it covers, or began far above its first note when its
// start was raised to the high note's level. The draw tests lay it out and the score window's
// tests show it; both read how the slur sits on its notes.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt::test {

inline void LongSlurOverAHighNoteNearItsStart(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TStaffBuilder b(*score.GetStaff(score.GetLastIndex()));
  // Staff steps, down positive: the second note stands on ledger lines above the staff.
  constexpr int kPos[] = {1, -7, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
  constexpr int kCount = static_cast<int>(std::size(kPos));
  for (int i = 0; i < kCount; ++i) {
    TMusicNote& n = b.Note(kPos[i], kDurQuarter, i + 1 < kCount ? kMaskSlur : 0);
    n.SetStemDir(kStemDown);
    n.SetSlurDown(false);
    n.SetSlurIn(i > 0);
    n.Update();
    if (i % 4 == 3) b.Bar();
  }
}

// How the staff's first slur sits on the points it was fitted over, in spaces: how far each
// end stands beyond its note's point, and the apex beyond the outermost point.
struct TSlurSeat {
  double startLift = std::numeric_limits<double>::quiet_NaN();
  double endLift = std::numeric_limits<double>::quiet_NaN();
  double apexBeyond = std::numeric_limits<double>::quiet_NaN();
};

inline TSlurSeat SeatOfFirstSlur(TStaffDrawInfo& staff, int space) {
  TSlurSeat seat;
  if (staff.Slurs().Count() == 0 || space <= 0) return seat;
  const TStaffSlur& slur = staff.Slurs().At(0);
  const int n = staff.FindDrawPosOfItem(slur.first);
  TStaffSlur again;
  TSlurPoints points;
  if (n < 0 || !ComputeSlur(staff, again, n, staff.XOfPosition(n), &points)) return seat;
  const int d = slur.IsBelow() ? -1 : 1;
  const std::vector<TDcPoint>& p = points.Points();
  int outer = p.front().y;
  for (const TDcPoint& q : p) outer = d > 0 ? std::min(outer, q.y) : std::max(outer, q.y);
  const auto spaces = [&](int from, int to) { return d * static_cast<double>(from - to) / space; };
  seat.startLift = spaces(p.front().y, slur.curve.start.y);
  seat.endLift = spaces(p.back().y, slur.curve.end.y);
  seat.apexBeyond = spaces(outer, slur.curve.Apex(d).y);
  return seat;
}

}  // namespace kvt::test
