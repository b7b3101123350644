/*
 * Tests FlowGadgets, which places equal buttons and separators by the toolbar's edge style, and
 * CandidateFloatLayouts, which lists the row counts a floating frame can snap to. Docked toolbars
 * start after a gripper: 10 pixels across at the top, 13 down at the left. Floating ones start at
 * 0 and wrap their rows.
 */
#include "tools/toolbar_flow.h"

#include "tools/toolbar_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvt {
namespace {

// Makes count square buttons of side size. None of them is a separator, and each takes part in the
// flow.
std::vector<TFlowGadget> Buttons(int count, int size = 22) {
  return std::vector<TFlowGadget>(count, TFlowGadget{QSize(size, size), false, true});
}

TEST(ToolbarFlowTest, TopToolbarIsOneRowAfterItsGripper) {
  // The gripper takes 10 pixels, so the three buttons sit at x = 10, 32 and 54, and the width is
  // 54 + 22 = 76.
  const TFlowResult flow = FlowGadgets(Buttons(3), TBRS_ALIGN_TOP, 1, 6);
  EXPECT_EQ(flow.rects[0], QRect(10, 0, 22, 22));
  EXPECT_EQ(flow.rects[2], QRect(54, 0, 22, 22));
  EXPECT_EQ(flow.size, QSize(76, 22));
  EXPECT_EQ(flow.rows, 1);
}

TEST(ToolbarFlowTest, LeftToolbarIsOneColumnBelowItsGripper) {
  // The buttons run downward from 13: y = 13, 35 and 57, with a height of 57 + 22 = 79.
  const TFlowResult flow = FlowGadgets(Buttons(3), TBRS_ALIGN_LEFT, 1, 6);
  EXPECT_EQ(flow.rects[0], QRect(0, 13, 22, 22));
  EXPECT_EQ(flow.rects[2], QRect(0, 57, 22, 22));
  EXPECT_EQ(flow.size, QSize(22, 79));
  EXPECT_EQ(flow.rows, 3);
}

TEST(ToolbarFlowTest, FloatingToolbarBreaksRowsAtTheTargetWidth) {
  const TFlowResult flow = FlowGadgets(Buttons(5), TBRS_ALIGN_TOP | TBRS_FLOATING, 2, 6);
  // 110 / 2 rounded up is 55: two buttons a row.
  EXPECT_EQ(flow.rows, 3);
  EXPECT_EQ(flow.rects[2], QRect(0, 22, 22, 22));
  EXPECT_EQ(flow.size, QSize(44, 66));
}

// The flow is 2 + 2 buttons with a separator between them, asked for in 2 rows. The separator
// falls at the break and becomes a 7-high bar, so the next row starts at 22 + 7 = 29.
TEST(ToolbarFlowTest, SeparatorAtABreakBecomesABarWithoutGap) {
  std::vector<TFlowGadget> gadgets = Buttons(4);
  gadgets.insert(gadgets.begin() + 2, TFlowGadget{QSize(6, 6), true, true});
  const TFlowResult flow = FlowGadgets(gadgets, TBRS_ALIGN_TOP | TBRS_FLOATING, 2, 6);
  EXPECT_TRUE(flow.barSeparator[2]);
  EXPECT_EQ(flow.rects[2], QRect(0, 22, 44, 7));  // across the widest row
  EXPECT_EQ(flow.rects[3].topLeft(), QPoint(0, 29));
}

// A separator spans the row it stands in (the column, in a toolbar docked at the side).
TEST(ToolbarFlowTest, SeparatorSpansItsRowOrColumn) {
  std::vector<TFlowGadget> gadgets = Buttons(2);
  gadgets.insert(gadgets.begin() + 1, TFlowGadget{QSize(6, 6), true, true});
  struct TCase {
    uint16_t style;
    QRect separator;
  } cases[] = {
      {TBRS_ALIGN_TOP, QRect(32, 0, 6, 22)},
      {TBRS_ALIGN_BOTTOM, QRect(32, 0, 6, 22)},
      {TBRS_ALIGN_TOP | TBRS_FLOATING, QRect(22, 0, 6, 22)},
      {TBRS_ALIGN_LEFT, QRect(0, 35, 22, 6)},
  };
  // The separator follows the first button. Docked at the top it sits at 10 + 22 = 32, floating at
  // 0 + 22 = 22. Docked at the left it sits at 13 + 22 = 35.
  for (const TCase& c : cases)
    EXPECT_EQ(FlowGadgets(gadgets, c.style, 1, 6).rects[1], c.separator) << "style " << c.style;
}

TEST(ToolbarFlowTest, GadgetsTakingNoPartAreOutOfSight) {
  std::vector<TFlowGadget> gadgets = Buttons(3);
  gadgets[1].takesPart = false;
  // Gadget 2 follows gadget 0 directly at 10 + 22 = 32, because gadget 1 gets a null rect and no
  // room.
  const TFlowResult flow = FlowGadgets(gadgets, TBRS_ALIGN_TOP, 1, 6);
  EXPECT_TRUE(flow.rects[1].isNull());
  EXPECT_EQ(flow.rects[2].x(), 32);
}

TEST(ToolbarFlowTest, FortyGadgetsKeepAtMostThirtyTwoLayouts) {
  const auto layouts = CandidateFloatLayouts(Buttons(40), 6);
  EXPECT_LE(layouts.size(), 32u);
  EXPECT_GT(layouts.size(), 1u);
  // Row counts rise strictly, from a single row up to one row per gadget, kept to 32 entries or
  // fewer.
  for (size_t i = 1; i < layouts.size(); ++i) EXPECT_GT(layouts[i].rows, layouts[i - 1].rows);
  EXPECT_EQ(layouts.back().rows, 40);
  EXPECT_EQ(layouts.front().rows, 1);
}

TEST(ToolbarFlowTest, LayoutsStopWhenEachGadgetHasItsRow) {
  const auto layouts = CandidateFloatLayouts(Buttons(4), 6);
  ASSERT_FALSE(layouts.empty());
  EXPECT_EQ(layouts.back().rows, 4);
  EXPECT_EQ(layouts.back().size, QSize(22, 88));
  // Even an empty gadget list yields one layout.
  EXPECT_EQ(CandidateFloatLayouts({}, 6).size(), 1u);
}

}  // namespace
}  // namespace kvt
