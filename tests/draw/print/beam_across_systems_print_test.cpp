// A beam group cut by a system break inside a bar wider than the line: the notes on either side
// of the break keep their stems and as many beams as their duration asks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "draw/layout/layout_metrics.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

TEST(BeamAcrossSystemsPrint, EveryNoteOfTheCutGroupKeepsItsStemAndBeams) {
  auto score = test::LoadDrawFixture("beams_of_a_bar_wider_than_the_line.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  ASSERT_EQ(printed.Staves().size(), 2u) << "the bar should break across two systems";
  std::set<std::pair<int, int>> heads, stems;
  for (const TRecordedOp& op : printed.Page().Ops()) {
    const auto key = std::make_pair(op.source.staff, op.source.item);
    if (op.source.part == TDrawnPart::kNote && op.kind == TRecordedOp::TKind::kGlyph)
      heads.insert(key);
    if (op.source.part == TDrawnPart::kStem) stems.insert(key);
  }
  EXPECT_EQ(heads.size(), 8u);
  for (const auto& head : heads)
    EXPECT_TRUE(stems.count(head)) << "the sixteenth at item " << head.second << " has no stem";
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace kvt
