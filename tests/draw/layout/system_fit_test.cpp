// A system wider than its line (an item wider than the whole line) is narrowed to the line as
// one: what stood in line on the staves stays in line, heads after accidentals too.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/system_fit.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/items/staff_spacer.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

TEST(SystemFitTest, NarrowingASystemKeepsItsStavesInStep) {
  TMusicScore score;
  for (int s = 0; s < 2; ++s) score.AddStaff(std::make_unique<TMusicStaff>());
  // Each staff has its own wide spacers in other bars, and notes with accidentals.
  TStaffBuilder a(*score.GetStaff(0)), b(*score.GetStaff(1));
  for (int bar = 0; bar < 4; ++bar) {
    for (int i = 0; i < 4; ++i) {
      if (i == 2 && bar % 2 == 0) a.Add(std::make_unique<TStaffSpacer>(400 + 300 * bar));
      a.Note(i - 2, kDurQuarter, 0, i == 1 ? kAccSharp : kAccNone);
    }
    for (int i = 0; i < 8; ++i) {
      if (i == 2 && bar % 2 == 1) b.Add(std::make_unique<TStaffSpacer>(1500));
      b.Note(i % 5, kDurEighth, 0, i == 5 ? kAccFlat : kAccNone);
    }
    a.Bar();
    b.Bar();
  }
  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts(data, colors, 20);
  TScoreDrawInfo layout(score, fonts, kDrawModePrint);
  layout.AddStaff(0);
  layout.AddStaff(1);
  layout.LayoutStavesFromItems({}, 1 << 20);
  layout.AlignStaves();
  const int natural = layout.GetNaturalWidth();
  const int width = natural * 2 / 5;
  std::vector<TStaffDrawInfo*> staves{layout.GetStaffDrawInfo(0), layout.GetStaffDrawInfo(1)};
  FitSystemToWidth(staves, width);
  // Heads and bar lines of one time stand at one x (the staff's closing bar follows its last
  // bar line at the same time).
  std::map<std::tuple<int64_t, int, int>, int> at;  // (time, kind, nth of them): x
  int compared = 0;
  for (int s = 0; s < 2; ++s) {
    const TStaffDrawInfo& staff = *staves[static_cast<size_t>(s)];
    EXPECT_LE(staff.GetTotalWidth(), width) << "staff " << s;
    int64_t time = 0;
    std::map<std::pair<int64_t, int>, int> seen;
    for (int n = 0; n < staff.GetDrawPosCount(); ++n) {
      const TStaffDrawPos& pos = *staff.PositionAt(n);
      if (pos.GetKind() == kDrawNote || pos.GetKind() == kDrawBarLine) {
        const int x = staff.XOfPosition(n) + staff.GetLeadWidth(pos);
        const int nth = seen[{time, pos.GetKind()}]++;
        const auto [it, first] = at.try_emplace({time, pos.GetKind(), nth}, x);
        if (!first) {
          ++compared;
          EXPECT_EQ(it->second, x) << "time " << time << ", kind " << pos.GetKind();
        }
      }
      time += pos.GetTimeSlots();
    }
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace kvt
