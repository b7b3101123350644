// What a system that starts inside a staff shows before its first note: the signatures in force
// and an opening bar that fell on the break.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "draw/layout/staff_draw_info.h"
#include "notation/context/staff_context_state.h"
#include "tests/draw/layout/fake_layout_host.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TFakeLayoutHost;
using test::TStaffBuilder;

class SystemStartTest : public ::testing::Test {
protected:
  // Lays out the system that starts at item `start` (printing).
  void LayFrom(int start) {
    layout = std::make_unique<TStaffDrawInfo>(host, 0);
    layout->SetStaffByPointer(&staff);
    layout->BuildPositionsFrom({start, 0}, test::kWide);
  }
  // The positions before the system's first note, after the staff start.
  std::vector<const TStaffDrawPos*> Lead() const {
    std::vector<const TStaffDrawPos*> out;
    for (int n = 1; n < layout->GetDrawPosCount(); ++n) {
      const TStaffDrawPos* pos = layout->PositionAt(n);
      if (pos->GetKind() == kDrawNote) break;
      out.push_back(pos);
    }
    return out;
  }

  TMusicStaff staff;
  TStaffBuilder b{staff};
  TFakeLayoutHost host{kDrawModePrint};
  std::unique_ptr<TStaffDrawInfo> layout;
};

TEST_F(SystemStartTest, AClefChangeOnTheBreakIsTheSystemsOnlyClef) {
  b.Clef(kClefTreble);
  b.Key(2);
  for (int i = 0; i < 4; ++i) b.Note(0);
  b.Bar();
  const int start = b.Last() + 1;
  b.Clef(kClefBass);
  const int change = b.Last();
  for (int i = 0; i < 4; ++i) b.Note(0);
  LayFrom(start);
  int clefs = 0;
  for (const TStaffDrawPos* pos : Lead())
    if (pos->GetKind() == kDrawClef && !pos->IsHidden()) {
      ++clefs;
      EXPECT_EQ(pos->GetItemIndex(), change);
    }
  EXPECT_EQ(clefs, 1);
  // The key in force still stands at the start.
  const std::vector<const TStaffDrawPos*> lead = Lead();
  EXPECT_TRUE(std::any_of(lead.begin(), lead.end(), [](const TStaffDrawPos* p) {
    return p->GetKind() == kDrawKey && p->IsAutoInsert() && !p->IsHidden();
  }));
}

}  // namespace
}  // namespace kvt
