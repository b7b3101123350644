// Where the staves of a score layout stand: slots and score staves, neighbours, bands and
// staff positions, x of a cursor, the time at an x, and the fill routines with their limit.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

class ScoreQueriesTest : public ::testing::Test {
protected:
  void SetUp() override { fonts = std::make_unique<TMusicFonts>(data, colors, 20); }

  // A staff of `bars` bars of four quarter notes.
  TMusicStaff& QuarterStaff(int bars) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    TMusicStaff& staff = *score.GetStaff(score.GetLastIndex());
    TStaffBuilder(staff).QuarterBars(bars);
    return staff;
  }
  TScoreDrawInfo& Layout(int mode = kDrawModePrint) {
    // Each call replaces the previous layout, so a reference from an earlier call is left
    // dangling. Every score staff is added in score order, so slot i shows score staff i.
    layout = std::make_unique<TScoreDrawInfo>(score, *fonts, mode);
    for (int i = 0; i < score.GetStaffCount(); ++i) layout->AddStaff(i);
    return *layout;
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  TMusicScore score;
  // Declared after score and fonts, so it is destroyed before them; the layout keeps references to
  // both.
  std::unique_ptr<TScoreDrawInfo> layout;
};

// A slot is a place in the layout and holds a score staff index. Queries go both ways: slot to
// staff, and staff (by index or pointer) to slot.
TEST_F(ScoreQueriesTest, SlotsAndScoreStavesAnswerEachOther) {
  for (int i = 0; i < 4; ++i) QuarterStaff(1);
  layout = std::make_unique<TScoreDrawInfo>(score, *fonts, kDrawModePrint);
  // Slots follow the order of the AddStaff calls, not score order: slot 0 shows score staff 3 and
  // slot 1 shows staff 1.
  layout->AddStaff(3);
  layout->AddStaff(1);
  TScoreDrawInfo& l = *layout;
  EXPECT_EQ(l.GetScoreStaffIndex(0), 3);
  EXPECT_EQ(l.GetScoreStaffIndex(1), 1);
  EXPECT_EQ(l.GetStaff(1), score.GetStaff(1));
  // FindStaffDrawInfo takes a score staff index and returns its slot, or -1 when that staff is not
  // laid out.
  EXPECT_EQ(l.FindStaffDrawInfo(1), 1);
  EXPECT_EQ(l.FindStaffDrawInfo(0), -1);
  EXPECT_EQ(l.FindStaff(score.GetStaff(3)), 0);
  EXPECT_EQ(l.FindStaff(score.GetStaff(2)), -1);
  EXPECT_EQ(l.FindStaff(nullptr), -1);
  // These are a negative slot, the first slot past the two used, and 64. Each gets a null staff,
  // -1 and empty bounds.
  for (int slot : {-1, 2, 64}) {
    EXPECT_EQ(l.GetStaff(slot), nullptr) << slot;
    EXPECT_EQ(l.GetScoreStaffIndex(slot), -1) << slot;
    EXPECT_TRUE(l.GetStaffBounds(slot).IsEmpty()) << slot;
  }
  EXPECT_TRUE(l.IsFirstStaff(0));
  EXPECT_FALSE(l.IsFirstStaff(1));
  EXPECT_TRUE(l.IsLastStaff(1));
  EXPECT_FALSE(l.IsLastStaff(0));
  EXPECT_FALSE(l.IsLastStaff(-1));

  // AddStaffByPointer appends a slot only for a staff that the score owns; a staff outside the
  // score is refused.
  EXPECT_TRUE(l.AddStaffByPointer(score.GetStaff(0)));
  EXPECT_EQ(l.GetScoreStaffIndex(2), 0);
  TMusicStaff stranger;
  EXPECT_FALSE(l.AddStaffByPointer(&stranger));
  // StartWithStaff drops every slot and keeps only the given score staff.
  EXPECT_TRUE(l.StartWithStaff(2));
  EXPECT_EQ(l.GetStaffCount(), 1);
  EXPECT_EQ(l.GetScoreStaffIndex(0), 2);
}

// Staves 1 and 2 are layered and form one group. Neighbour lookups step over the whole group, and
// the edit mode adds its own switch.
TEST_F(ScoreQueriesTest, NeighboursStepOverLayeredStavesAsOneGroup) {
  for (int i = 0; i < 4; ++i) QuarterStaff(1);
  score.GetStaff(1)->SetLayerWithNext(true);  // staves 1 and 2 share one origin
  TScoreDrawInfo& l = Layout(kDrawModePrint);
  ASSERT_TRUE(l.IsLayeringActive());
  EXPECT_EQ(l.GetStaffY(1), l.GetStaffY(2));
  struct Case {
    int slot, direction, expected;
  };
  // Going down from slot 1 skips slot 2, its layered partner, and lands on 3. Going up from 2
  // skips 1 and lands on 0. Past either end, and from a slot that does not exist, the result is
  // -1.
  const Case cases[] = {
      {0, 1, 1},  {1, 1, 3},  {2, 1, 3},  {3, 1, -1},  {0, -1, -1},
      {1, -1, 0}, {2, -1, 0}, {3, -1, 1}, {-1, 1, -1}, {4, -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(l.GetNeighbourStaff(c.slot, c.direction), c.expected) << c.slot << " " << c.direction;

  // Dot placement for parts: only a layered staff that asks for it.
  score.GetStaff(2)->SetMultiPartDotPlacement(true);
  score.GetStaff(3)->SetMultiPartDotPlacement(true);
  // Staff 2 is in a layered group and asks for the placement. Staff 3 asks but is not layered, and
  // staff 1 is layered but does not ask.
  EXPECT_TRUE(l.UsesMultiPartDotPlacement(2));
  EXPECT_FALSE(l.UsesMultiPartDotPlacement(1));
  EXPECT_FALSE(l.UsesMultiPartDotPlacement(3));
  EXPECT_FALSE(l.UsesMultiPartDotPlacement(9));

  // While editing, layering needs the editor's setting as well.
  TScoreDrawInfo& edit = Layout(kDrawModeEdit);
  // The edit layout starts with layering off, so slot 1's next neighbour is plain slot 2.
  EXPECT_FALSE(edit.IsLayeringActive());
  EXPECT_EQ(edit.GetNeighbourStaff(1, 1), 2);
  edit.SetLayering(true);
  // SetLayering only takes effect after Restack regroups the slots.
  edit.Restack();
  EXPECT_EQ(edit.GetNeighbourStaff(1, 1), 3);
  // The score's own setting overrides the editor's, and again only once the layout is restacked.
  score.SetAllowLayering(false);
  edit.Restack();
  EXPECT_EQ(edit.GetNeighbourStaff(1, 1), 2);
}

// y = staff y + position * step, so the inverse gives back the exact position with a remainder of
// 0 for every slot and position.
TEST_F(ScoreQueriesTest, StaffPositionsAndYMapBothWays) {
  QuarterStaff(1);
  QuarterStaff(1);
  TScoreDrawInfo& l = Layout();
  const int step = l.GetStepHeight();
  const int space = fonts->GetSpace();
  // The checks below assume an even space.
  ASSERT_EQ(space % 2, 0);
  for (int slot = 0; slot < 2; ++slot) {
    for (int position : {-12, -5, 0, 1, 4, 9}) {
      const int y = l.StaffPositionToY(slot, static_cast<float>(position));
      EXPECT_EQ(y, l.GetStaffY(slot) + position * step);
      int remainder = -1;
      EXPECT_EQ(l.YToStaffPosition(slot, y, &remainder), position);
      EXPECT_EQ(remainder, 0);
    }
  }
  // Half a step towards zero; one logical unit below the middle line leaves a remainder.
  EXPECT_EQ(l.StaffPositionToY(0, 1.5f), l.GetStaffY(0) + static_cast<int>(1.5f * step));
  int remainder = 0;
  // A y between two steps reads as the position towards zero, with the leftover reported through
  // the remainder.
  EXPECT_EQ(l.YToStaffPosition(0, l.GetStaffY(0) + 1, &remainder), 0);
  EXPECT_EQ(remainder, 2);
}

// Before layout, a staff's band runs from x 0 to INT_MAX and from its upper to its lower stack
// extent in steps.
TEST_F(ScoreQueriesTest, BandsAndTheStaffUnderAY) {
  QuarterStaff(1);
  QuarterStaff(1);
  TScoreDrawInfo& l = Layout();
  const TDcRect top = l.GetStaffBounds(0);
  const TDcRect bottom = l.GetStaffBounds(1);
  EXPECT_EQ(top.left, 0);
  EXPECT_EQ(top.right, INT_MAX);
  EXPECT_EQ(top.top, l.GetStaffY(0) - l.GetStack(0).upper * l.GetStepHeight());
  EXPECT_EQ(top.bottom, l.GetStaffY(0) + l.GetStack(0).lower * l.GetStepHeight());
  EXPECT_LE(top.bottom, bottom.top);
  struct Case {
    int y, expected;
  };
  // y values beyond the bands clamp to the first or last staff. A y on a border the two bands
  // share goes to the upper staff.
  const Case cases[] = {
      {INT_MIN, 0},
      {top.top, 0},
      {l.GetStaffY(0), 0},
      {top.bottom, 0},
      {bottom.top, top.bottom == bottom.top ? 0 : 1},
      {l.GetStaffY(1), 1},
      {bottom.bottom, 1},
      {INT_MAX, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(l.YToStaffIndex(c.y), c.expected) << c.y;

  // After a layout with no starts and a very wide limit, the band keeps its top, but its right
  // edge becomes the staff's laid-out width.
  l.LayoutStavesFromItems({}, 1 << 20);
  const TDcRect laid = l.GetBoundsRect(0);
  EXPECT_EQ(laid.top, top.top);
  EXPECT_EQ(laid.right, l.GetStaffDrawInfo(0)->GetTotalWidth());

  TScoreDrawInfo empty(score, *fonts, kDrawModePrint);
  // With no staves added, no y finds a staff.
  EXPECT_EQ(empty.YToStaffIndex(0), -1);
}

TEST_F(ScoreQueriesTest, CursorXAndTheTimeAtAnXAgree) {
  TMusicStaff& staff = QuarterStaff(3);
  TScoreDrawInfo& l = Layout();
  l.LayoutStavesFromItems({}, 1 << 20);
  const TStaffDrawInfo& s = *l.GetStaffDrawInfo(0);
  // Starts at item 1; only note items are checked against their time slot.
  for (int item = 1; item < staff.GetItemCount(); ++item) {
    const int x = l.CursorToX(0, {item, 0});
    EXPECT_EQ(x, s.ItemIndexToX(item)) << item;
    if (staff.GetItem(item)->GetType() == kItemNote) {
      EXPECT_EQ(l.XToTimeSlot(0, x), s.TimeSlotOfItem(item)) << item;
    }
  }
  // A cursor past the last item maps to INT_MAX. An x of INT_MAX maps to the time of the end
  // position.
  EXPECT_EQ(l.CursorToX(0, {staff.GetItemCount() + 5, 0}), INT_MAX);
  EXPECT_EQ(l.XToTimeSlot(0, INT_MAX), s.TimeSlotAt(s.GetDrawPosCount()));
  // Slot 7 does not exist; both lookups answer 0.
  EXPECT_EQ(l.XToTimeSlot(7, 0), 0);
  EXPECT_EQ(l.CursorToX(7, {1, 0}), 0);
}

// In view mode, each bar of a four-bar rest gets its own draw position, and a cursor names the bar
// as its second value.
TEST_F(ScoreQueriesTest, ALaterBarOfAMultiBarRestHasItsOwnX) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TStaffBuilder b(*score.GetStaff(0));
  b.Note(0);
  b.Bar();
  b.Add(std::make_unique<TMultiMeasureRest>(4));
  const int rest = b.Last();
  b.Bar();
  b.Note(0);
  TScoreDrawInfo& l = Layout(kDrawModeView);
  l.LayoutStavesFromItems({}, 1 << 20);
  const TStaffDrawInfo& s = *l.GetStaffDrawInfo(0);
  int later = -1;
  // Finds the draw position showing bar 2 of the rest; the last match is kept.
  for (int n = 1; n < s.GetDrawPosCount(); ++n)
    if (s.PositionAt(n)->GetItemIndex() == rest && s.PositionAt(n)->GetMultiBarRestBar() == 2)
      later = n;
  ASSERT_GT(later, 0);
  EXPECT_EQ(l.CursorToX(0, {rest, 2}), s.XOfPosition(later));
  EXPECT_GT(l.CursorToX(0, {rest, 2}), l.CursorToX(0, {rest, 0}));
  // A bar the layout does not show falls back to the rest's own x.
  EXPECT_EQ(l.CursorToX(0, {rest, 99}), s.ItemIndexToX(rest));
}

// Each fill call replaces the slots and returns the count added. It stops after the staff whose
// addition makes the height reach the limit.
TEST_F(ScoreQueriesTest, FillRoutinesStopOnceTheHeightReachesTheLimit) {
  for (int i = 0; i < 6; ++i) QuarterStaff(1);
  TScoreDrawInfo& l = Layout();
  l.StartWithStaff(0);
  const int one = l.GetTotalHeight();
  ASSERT_GT(one, 0);
  // Just above one staff: the second staff passes the limit and is the last one added.
  EXPECT_EQ(l.AddStavesFrom(0, one + 1), 2);
  EXPECT_GT(l.GetTotalHeight(), one + 1);
  // Only score staves 4 and 5 exist from index 4 on, so 2 are added. The earlier slots are gone:
  // slot 0 is now staff 4.
  EXPECT_EQ(l.AddStavesFrom(4, 1 << 30), 2);
  EXPECT_EQ(l.GetScoreStaffIndex(0), 4);
  // A limit of 0 adds nothing.
  EXPECT_EQ(l.AddStavesFrom(0, 0), 0);

  const std::vector<int> list = {5, 99, -3, 2, 1};
  // Indices 99 and -3 are skipped, leaving 5, 2 and 1; slot 1 is staff 2.
  EXPECT_EQ(l.AddStavesFromList(list, 0, 1 << 30), 3);
  EXPECT_EQ(l.GetScoreStaffIndex(1), 2);
  // Starting at list entry 3 (staff 2), one staff already reaches the height limit, so only that
  // staff is added.
  EXPECT_EQ(l.AddStavesFromList(list, 3, one), 1);
  EXPECT_EQ(l.GetScoreStaffIndex(0), 2);
  // A start past the end of the list adds nothing.
  EXPECT_EQ(l.AddStavesFromList(list, 9, 1 << 30), 0);

  TKVBoolArray selection(6);
  selection.Set(1, true);
  selection.Set(3, true);
  selection.Set(4, true);
  // Selected staves 1, 3 and 4 fill the slots in score order, so slot 2 is staff 4.
  EXPECT_EQ(l.AddSelectedStaves(selection, 1932735282), 3);
  EXPECT_EQ(l.GetScoreStaffIndex(2), 4);
  EXPECT_EQ(l.AddSelectedStaves(selection, one), 1);
}

// With 70 staves and a huge limit, both routines stop at kMaxLayoutStaves and the layout reports
// itself full.
TEST_F(ScoreQueriesTest, FillRoutinesStopAtSixtyFourStaves) {
  for (int i = 0; i < 70; ++i) QuarterStaff(1);
  TScoreDrawInfo& l = Layout();
  TKVBoolArray all(70);
  all.SetAll(true);
  EXPECT_EQ(l.AddSelectedStaves(all, 1932735282), kMaxLayoutStaves);
  EXPECT_EQ(l.AddStavesFrom(0, 1932735282), kMaxLayoutStaves);
  EXPECT_TRUE(l.IsFull());
}

TEST_F(ScoreQueriesTest, AttachingAPageRendererSwitchesScreenModesToPrinting) {
  QuarterStaff(1);
  for (int mode :
       {kDrawModeEdit, kDrawModeView, kDrawModeStaffOnly, kDrawModePreview, kDrawModePrint}) {
    TScoreDrawInfo& l = Layout(mode);
    // With a null renderer the attach still succeeds, and every mode except preview becomes print.
    EXPECT_TRUE(l.AttachPrintData(nullptr));
    EXPECT_EQ(l.GetDrawMode(), mode == kDrawModePreview ? kDrawModePreview : kDrawModePrint);
  }
}

// The edit layout, asked for a time, starts both staves at the same whole-bar time before it, and
// its items reach that time.
TEST_F(ScoreQueriesTest, TheEditorsLayoutStartsEveryStaffAtTheSameTimeBeforeTheOneAsked) {
  QuarterStaff(20);
  QuarterStaff(20);
  TScoreDrawInfo& l = Layout(kDrawModeEdit);
  // The length of one bar of these staves, as the test counts time slots.
  const int64_t bar = 4 * 192;
  l.LayoutStaves(10 * bar, 3000);
  const TStaffDrawInfo& top = *l.GetStaffDrawInfo(0);
  const TStaffDrawInfo& bottom = *l.GetStaffDrawInfo(1);
  // A lead-in of whole bars before the time asked, the same on both staves.
  EXPECT_LT(top.TimeSlotAt(1), 10 * bar);
  EXPECT_EQ(top.TimeSlotAt(1) % bar, 0);
  EXPECT_EQ(top.TimeSlotAt(1), bottom.TimeSlotAt(1));
  EXPECT_GE(top.ItemAtTimeSlot(10 * bar), 0);
  // The layout runs at least to the time asked, so x at INT_MAX gives a time no earlier than it.
  EXPECT_GE(l.XToTimeSlot(0, INT_MAX), 10 * bar);
}

}  // namespace
}  // namespace kvt
