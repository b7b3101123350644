// Slurs of realistic scores laid out in systems as wide as a printed line: every slur clears
// its points and stays close to them. A long slur over one high note near an end used to arch
// several spaces above everything it covered.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/layout/staff_prepare.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/draw/layout/recorded_layout.h"
#include "tests/draw/layout/slur_fixtures.h"
#include "tests/notation/realistic_score.h"

namespace kvt {
namespace {

// Spaces the apex may stand beyond the outermost point a slur clears.
constexpr double kMostBeyond = 3.0;

// The outermost y of the curve in its direction (+1 above: the smallest y).
int ApexY(const TStaffSlur& slur) {
  const int d = slur.IsBelow() ? -1 : 1;
  int apex = slur.curve.PointAt(0).y;
  for (int i = 1; i <= 64; ++i) {
    const int y = slur.curve.PointAt(i / 64.0).y;
    apex = d > 0 ? std::min(apex, y) : std::max(apex, y);
  }
  return apex;
}

struct TSlurReach {
  std::string where;
  double beyond = 0;  // spaces from the outermost point to the apex
  int shortRise = 0;  // a short slur's rise above its chord in pixels, 0 for long ones
  int space = 0;
};

// Lays the score out system by system, prepares each staff for drawing as the page does, and
// measures each slur against the points it was fitted over.
std::vector<TSlurReach> MeasureSlurs(TMusicScore& score) {
  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts(data, colors, 20);
  TScoreDrawInfo layout(score, fonts, kDrawModePrint);
  for (int s = 0; s < score.GetStaffCount(); ++s) layout.AddStaff(s);
  const int space = layout.Metrics().Space();
  const int unit = std::max(layout.Metrics().UnitWidth(), 1);
  const int width = 110 * space;
  std::vector<TSlurReach> found;
  std::vector<TLayoutStart> starts(static_cast<size_t>(layout.GetStaffCount()));
  for (int system = 0; system < 400; ++system) {
    layout.LayoutStavesFromItems(starts, width);
    layout.BreakAndJustify(width);
    for (int slot = 0; slot < layout.GetStaffCount(); ++slot) {
      PrepareForDrawing(layout, slot, 0);
      TStaffDrawInfo& staff = *layout.GetStaffDrawInfo(slot);
      for (int i = 0; i < staff.Slurs().Count(); ++i) {
        const TStaffSlur& drawn = staff.Slurs().At(i);
        const int n = staff.FindDrawPosOfItem(drawn.first);
        TStaffSlur again;
        TSlurPoints points;
        if (n < 0 || !ComputeSlur(staff, again, n, staff.XOfPosition(n), &points)) continue;
        // A slur the layout shaped over the other layer's notes clears more than its own
        // points (draw/layout/slur_shaping.h): the curve its notes ask for is measured here.
        if (!staff.GetSlurShape(drawn.first, drawn.IsGrace())) {
          EXPECT_EQ(again.curve, drawn.curve) << "the slur is fitted the same each time";
        }
        const TStaffSlur& slur = again;
        const int d = slur.IsBelow() ? -1 : 1;
        int outer = points.Points().front().y;
        for (const TDcPoint& p : points.Points())
          outer = d > 0 ? std::min(outer, p.y) : std::max(outer, p.y);
        TSlurReach reach;
        reach.where = "system " + std::to_string(system) + " staff " + std::to_string(slot) +
                      " item " + std::to_string(slur.first);
        reach.space = space;
        reach.beyond = static_cast<double>(d) * (outer - ApexY(slur)) / space;
        const TDcPoint& a = points.Points().front();
        const TDcPoint& b = points.Points().back();
        if (b.x - a.x <= 5 * unit) {
          const int middle = (a.x + b.x) / 2;
          reach.shortRise = d * ((a.y + b.y) / 2 - slur.curve.YAtX(middle));
        }
        found.push_back(reach);
      }
    }
    const std::vector<TLayoutStart> ends = layout.GetLayoutEnds();
    const TStaffDrawInfo* top = layout.GetStaffDrawInfo(0);
    if (!top || top->ReachedStaffEnd() || ends == starts) break;
    starts = ends;
  }
  return found;
}

TEST(SlurReach, LongSlursStayCloseToTheirNotesAndShortOnesRiseTheirHeight) {
  // A score whose slur over a justified line once arched off the page, a piano score, and an
  // orchestra.
  int measured = 0;
  for (const auto& [staves, bars, seed] :
       {std::tuple{3, 40, 126}, std::tuple{2, 32, 329}, std::tuple{12, 16, 302}}) {
    SCOPED_TRACE("score " + std::to_string(seed));
    std::unique_ptr<TMusicScore> score = MakeRealisticScore(staves, bars, seed);
    for (const TSlurReach& slur : MeasureSlurs(*score)) {
      ++measured;
      EXPECT_LE(slur.beyond, kMostBeyond) << slur.where;
      // A short slur rises one space above its chord, up to the curve's integer arithmetic.
      if (slur.shortRise != 0) {
        EXPECT_GE(slur.shortRise, slur.space - 2) << slur.where;
      }
    }
  }
  EXPECT_GT(measured, 0) << "the scores have slurs";
}

// A long slur over a high note near its start, in print and edit modes alike: it begins and
// ends at its notes and arches close over the high one.
TEST(SlurReach, ALongSlurOverAHighNoteNearItsStartSitsOnItsNotes) {
  TMusicScore score;
  test::LongSlurOverAHighNoteNearItsStart(score);
  for (const int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    const test::TRecordedLayout recorded(score, mode);
    const test::TSlurSeat seat = test::SeatOfFirstSlur(*recorded.layout->GetStaffDrawInfo(0),
                                                       recorded.layout->Metrics().Space());
    EXPECT_LE(seat.startLift, 1.0);
    EXPECT_LE(seat.endLift, 1.0);
    EXPECT_LE(seat.apexBeyond, kMostBeyond);
  }
}

}  // namespace
}  // namespace kvt
