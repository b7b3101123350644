// A dynamic typed after the last note of a bar stands inside that bar, on screen and on paper:
// its ink ends before the bar line instead of running across it into the next bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/music_font_profile.h"
#include "draw/recording_context.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/staff/music_score.h"
#include "tests/draw/layout/recorded_layout.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

class DynamicInBarTest : public ::testing::Test {
protected:
  // The ink of the dynamic, what else touches it (staff lines aside), and the x of the bar
  // line at item barItem.
  struct TDrawn {
    std::vector<TDcRect> dynamics;
    std::vector<TDcRect> touching;
    double barX = 0;
  };
  static bool Overlap(const TDcRect& a, const TDcRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }
  TDrawn Draw(TMusicScore& score, int mode, int barItem) {
    const test::TRecordedLayout recorded(score, mode);
    const TRecordingContext& dc = recorded.dc;
    TDrawn drawn;
    auto isDynamic = [](const TRecordedOp& op) {
      return op.kind == TRecordedOp::TKind::kGlyph &&
             op.codePoint == MusicGlyphAt(73 + kDynFF)->codePoint;
    };
    for (const TRecordedOp& op : dc.Ops())
      if (isDynamic(op)) drawn.dynamics.push_back(op.bounds);
    const int space = recorded.fonts.GetSpace();
    for (const TRecordedOp& op : dc.Ops()) {
      if (isDynamic(op) || op.bounds.right - op.bounds.left > 4 * space) continue;
      for (const TDcRect& d : drawn.dynamics)
        if (Overlap(op.bounds, d)) drawn.touching.push_back(op.bounds);
    }
    const TStaffDrawInfo& staff = *recorded.layout->GetStaffDrawInfo(0);
    drawn.barX = 100 + staff.XOfPosition(staff.FindDrawPosOfItem(barItem));
    return drawn;
  }
};

TEST_F(DynamicInBarTest, ADynamicAfterTheLastNoteEndsBeforeTheBarLine) {
  struct Case {
    const char* name;
    int style;  // the bar line after the dynamic
    int mode;
  } cases[] = {
      {"single bar, paper", kBarSingle, kDrawModePrint},
      {"single bar, screen", kBarSingle, kDrawModeEdit},
      {"repeat close, paper", kBarMasterRepeatClose, kDrawModePrint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMusicScore score;
    score.AddStaff(std::make_unique<TMusicStaff>());
    TStaffBuilder b(*score.GetStaff(0));
    b.TimeSig(4, 2);
    for (int i = 0; i < 4; ++i) b.Note(1 + i % 3, kDurEighth);
    b.Note(2, kDurHalf);
    b.Add(std::make_unique<TDynamicLevelData>(kDynFF));
    b.Bar(c.style);
    const int bar = b.Last();
    for (int i = 0; i < 4; ++i) b.Note(2);
    const TDrawn drawn = Draw(score, c.mode, bar);
    ASSERT_EQ(drawn.dynamics.size(), 1u);
    const TDcRect& ff = drawn.dynamics[0];
    EXPECT_LT(ff.right, drawn.barX) << ff.left << ".." << ff.right;
    // Nothing of the bar line or its repeat dots touches it (on screen the editor's anchor
    // mark stands at the dynamic's place).
    if (c.mode == kDrawModePrint) {
      EXPECT_TRUE(drawn.touching.empty()) << drawn.touching.front().left;
    }
  }
}

}  // namespace
}  // namespace kvt
