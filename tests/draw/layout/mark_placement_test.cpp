// Marks kept clear of other ink, on paper and on screen: each mark moves outwards from its
// staff just far enough to clear notes, beams, slurs, tuplet numbers and other marks, staves
// stand apart by their facing outlines, and what the user stored stays as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "tests/draw/layout/mark_fixtures.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

class MarkPlacementTest : public ::testing::Test {
protected:
  void SetUp() override { fonts = std::make_unique<TMusicFonts>(data, colors, 20); }
  void LayOutAndDraw(int mode, int width = 1 << 20) {
    layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, mode);
    // On screen with "Layering in Edit Mode" on, so layered staves stand as on paper.
    layout->SetLayering(true);
    for (int s = 0; s < score->GetStaffCount(); ++s) layout->AddStaff(s);
    layout->LayoutStavesFromItems({}, width);
    layout->BreakAndJustify(width);
    dc.Clear();
    fonts->BeginDrawing(&dc, &dc);
    layout->Draw(1 << 20, 100, 0);
    fonts->EndDrawing();
  }
  bool AnyMarkMoved() const {
    for (int slot = 0; slot < layout->GetStaffCount(); ++slot)
      for (int i = 0; i <= score->GetStaff(slot)->GetLastIndex(); ++i)
        if (layout->GetStaffDrawInfo(slot)->GetMarkShift(i) != 0) return true;
    return false;
  }
  // The boxes drawn for items of one type, sorted.
  std::vector<std::tuple<int, int, int, int>> BoxesOf(TNotatedItemType type) const {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const TRecordedOp& op : dc.Ops()) {
      const TNotatedItem* item = op.source.staff >= 0 && op.source.item >= 0
                                     ? score->GetStaff(op.source.staff)->GetItem(op.source.item)
                                     : nullptr;
      if (item && item->GetType() == type)
        out.emplace_back(op.bounds.left, op.bounds.top, op.bounds.right, op.bounds.bottom);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  std::unique_ptr<TMusicScore> score = std::make_unique<TMusicScore>();
  TRecordingContext dc;
  std::unique_ptr<TScoreDrawInfo> layout;
};

class MarkCaseTest : public MarkPlacementTest,
                     public ::testing::WithParamInterface<test::TMarkCase> {};

// Drawn at its stored place each mark would lie on other ink (a mark moves, or the staves
// part); laid out, nothing lies on anything, on paper and on screen, and the items keep the
// places stored in the file.
TEST_P(MarkCaseTest, NoInkLiesOnOtherInk) {
  for (int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    score = std::make_unique<TMusicScore>();
    GetParam().build(*score);
    std::vector<float> stored;
    for (int s = 0; s < score->GetStaffCount(); ++s)
      for (int i = 0; i <= score->GetStaff(s)->GetLastIndex(); ++i)
        if (const auto* e = ItemAs<TNtnGeneralExpression>(score->GetStaff(s)->GetItem(i)))
          stored.push_back(e->GetPos());
    LayOutAndDraw(mode);
    const std::vector<std::string> collisions = test::InkCollisions(dc, *score);
    EXPECT_TRUE(collisions.empty()) << collisions.front();
    if (GetParam().partsStaves) {
      // Two staves: the gap is wider than their extents give.
      const TStackedStaff& upper = layout->GetStack(0);
      const TStackedStaff& lower = layout->GetStack(1);
      EXPECT_GT(lower.originY - upper.originY,
                (upper.lower + lower.upper) * layout->GetStepHeight());
    } else {
      EXPECT_TRUE(AnyMarkMoved());
    }
    std::vector<float> after;
    for (int s = 0; s < score->GetStaffCount(); ++s)
      for (int i = 0; i <= score->GetStaff(s)->GetLastIndex(); ++i)
        if (const auto* e = ItemAs<TNtnGeneralExpression>(score->GetStaff(s)->GetItem(i)))
          after.push_back(e->GetPos());
    EXPECT_EQ(after, stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkCaseTest, ::testing::ValuesIn(test::MarkCases()),
                         [](const ::testing::TestParamInfo<test::TMarkCase>& info) {
                           return std::string(info.param.name);
                         });

// A dynamic the user dragged inside the staff's lines, over the notes there, stays there.
// The outline a staff gives the stacking holds its words a step wider than their ink on each
// side: two staves' outlines keep their ink apart only where it stands over the same columns,
// and a system closed up to fit its page put one staff's words level with the next staff's,
// touching them side by side.
TEST_F(MarkPlacementTest, TheOutlineHoldsWordsAStepWiderThanTheirInk) {
  TStaffBuilder b(test::NewStaff(*score));
  test::PlaceMark(b, test::Text(u"poco a poco"), 12.0);
  b.QuarterBars(2);
  LayOutAndDraw(kDrawModePrint);
  const TRecordedOp* words = nullptr;
  for (const TRecordedOp& op : dc.Ops())
    if (op.source.part == TDrawnPart::kExpression) words = &op;
  ASSERT_NE(words, nullptr);
  // The words are the staff's lowest ink: the columns where the outline reaches as low.
  const TStaffOutline& outline = layout->GetStaffDrawInfo(0)->GetInkOutline();
  const int step = layout->GetStepHeight();
  int columns = 0;
  for (int x = 0; outline.ReachBetween(x, x + step, true) != TStaffOutline::kNoReach; x += step)
    columns += outline.ReachBetween(x, x + step, true) == outline.LowestReach() ? 1 : 0;
  EXPECT_GE(columns * step, words->ink.right - words->ink.left + 2 * step);
}

TEST_F(MarkPlacementTest, AMarkInsideTheLinesStaysWhereTheUserPutIt) {
  TStaffBuilder b(test::NewStaff(*score));
  test::PlaceMark(b, std::make_unique<TDynamicLevelData>(kDynP), 1.0);
  b.QuarterBars(1);
  const int dynamic = 1;
  LayOutAndDraw(kDrawModePrint);
  EXPECT_EQ(layout->GetStaffDrawInfo(0)->GetMarkShift(dynamic), 0.0f);
}

// Two marks at one beat land the same way whichever was entered first.
TEST_F(MarkPlacementTest, TheOrderOfEntryDoesNotMoveMarks) {
  std::vector<std::tuple<int, int, int, int>> first[2];
  for (int order = 0; order < 2; ++order) {
    score = std::make_unique<TMusicScore>();
    TStaffBuilder b(test::NewStaff(*score));
    b.Note(0);
    for (int k = 0; k < 2; ++k) {
      if ((k == 0) == (order == 0))
        test::PlaceMark(b, std::make_unique<TDynamicLevelData>(kDynMF), 8.0);
      else
        test::PlaceMark(b, test::Text(u"dolce"), 8.0);
    }
    b.Note(0);
    b.Note(0);
    LayOutAndDraw(kDrawModePrint);
    first[order] = BoxesOf(kItemDynamic);
    const auto texts = BoxesOf(kItemText);
    first[order].insert(first[order].end(), texts.begin(), texts.end());
  }
  EXPECT_EQ(first[0], first[1]);
}

// A tempo mark at the end of a system ends at the staff's end instead of running on into the
// margin.
TEST_F(MarkPlacementTest, ATempoMarkAtTheSystemsEndEndsWithTheStaff) {
  TStaffBuilder b(test::NewStaff(*score));
  b.QuarterBars(1);
  b.Note(0, kDurQuarter);
  test::PlaceMark(b, std::make_unique<TTempoData>(96), -9.0);
  b.Note(0, kDurQuarter);
  for (int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    LayOutAndDraw(mode);
    double linesRight = -1e9, inkRight = -1e9;
    for (const TRecordedOp& op : dc.Ops()) {
      if (op.source.part == TDrawnPart::kStaffLines) linesRight = std::max<double>(linesRight, op.bounds.right);
      const TNotatedItem* item =
          op.source.item >= 0 ? score->GetStaff(0)->GetItem(op.source.item) : nullptr;
      if (item && item->GetType() == kItemTempo) inkRight = std::max<double>(inkRight, op.bounds.right);
    }
    ASSERT_GT(inkRight, -1e9);
    EXPECT_LE(inkRight, linesRight + 1);
  }
}

}  // namespace
}  // namespace kvt
