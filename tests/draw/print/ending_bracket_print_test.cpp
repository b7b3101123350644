// An ending bracket that opens a system starts at its bar, after the clef, key and time
// signature the system opens with; it once began at the staff's left end, over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/layout/layout_metrics.h"
#include "notation/items/item_cast.h"
#include "notation/items/repeat_ending.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

constexpr int kGlyphTrebleClef = 2;

struct TSystemBand {
  double top = 0, bottom = 0;
  double firstBar = 1e300;  // the left edge of the system's first bar line
};

// The systems of a one-staff page, from the staff lines drawn (a gap wider than four spaces
// between two lines starts the next system).
std::vector<TSystemBand> SystemsOf(const TRecordingContext& page) {
  std::vector<double> ys;
  for (const TRecordedOp& op : page.Ops())
    if (op.source.part == TDrawnPart::kStaffLines) ys.push_back(op.ink.top);
  std::sort(ys.begin(), ys.end());
  std::vector<TSystemBand> systems;
  for (size_t i = 0; i < ys.size(); ++i) {
    if (i == 0 || ys[i] - ys[i - 1] > 4 * (ys[1] - ys[0])) systems.push_back({ys[i], ys[i]});
    systems.back().bottom = ys[i];
  }
  for (TSystemBand& system : systems)
    for (const TRecordedOp& op : page.Ops()) {
      const TDcRect r = op.ink;
      if (op.source.part == TDrawnPart::kBarLine && r.top <= system.bottom &&
          r.bottom >= system.top)
        system.firstBar = std::min<double>(system.firstBar, r.left);
    }
  return systems;
}

TEST(EndingBracketPrint, AnEndingThatOpensASystemStartsAfterItsSignatures) {
  auto score = test::LoadDrawFixture("endings_at_system_starts.kvttxt");
  ASSERT_TRUE(score);
  const TMusicStaff& staff = *score->GetStaff(0);
  std::vector<int> endings;
  for (int i = 0; i <= staff.GetLastIndex(); ++i)
    if (ItemAs<TSpecialEnding>(staff.GetItem(i))) endings.push_back(i);
  ASSERT_EQ(endings.size(), 2u);
  test::TPrintedPage printed(*score);
  const TRecordingContext& page = printed.Page();
  const std::vector<TSystemBand> systems = SystemsOf(page);
  ASSERT_EQ(systems.size(), 2u) << "each ending opens a system of its own";
  for (size_t k = 0; k < endings.size(); ++k) {
    SCOPED_TRACE(k);
    const TSystemBand& line = systems[k];
    // The right edge of the signatures the system opens with: its clef, the key's flats and
    // the time signature's digits, standing before the system's first bar line.
    const double margin = line.bottom - line.top;
    double signaturesEnd = -1;
    for (const TRecordedOp& op : page.Ops()) {
      if (op.kind != TRecordedOp::TKind::kGlyph || op.origin.y < line.top - margin ||
          op.origin.y > line.bottom + margin || op.origin.x > line.firstBar)
        continue;
      const bool timeDigit = op.codePoint >= 0xE080 && op.codePoint <= 0xE08A;
      if (timeDigit || test::IsCodeOf(op.codePoint, {kGlyphTrebleClef, kGlyphFlat}))
        signaturesEnd = std::max<double>(signaturesEnd, op.ink.right);
    }
    ASSERT_GT(signaturesEnd, 0);
    double bracketLeft = 1e300;
    for (const TRecordedOp& op : page.Ops())
      if (op.source.item == endings[k] && op.kind == TRecordedOp::TKind::kPath &&
          op.ink.bottom < line.top)
        bracketLeft = std::min<double>(bracketLeft, op.ink.left);
    ASSERT_LT(bracketLeft, 1e300) << "the bracket is drawn above its staff";
    EXPECT_GE(bracketLeft, signaturesEnd);
  }
}

}  // namespace
}  // namespace kvt
