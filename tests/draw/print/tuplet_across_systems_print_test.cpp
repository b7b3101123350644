// A triplet cut by a system break inside a bar wider than the line: each part keeps its tuplet
// mark (a bracket open toward the break, or the beam) with the number, on the group's side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/ink_overlaps.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

struct TCutTuplet {
  const char* name;
  const char* fixture;
  // A bracket (unbeamed, or beamed with markers at both ends); else the number goes on the beam.
  bool bracketed;
};

void PrintTo(const TCutTuplet& c, std::ostream* os) { *os << c.name; }

// What one system prints of the cut group.
struct TPart {
  std::vector<const TRecordedOp*> heads, numbers, lines, beams;
  std::vector<double> hooks;  // x of each vertical stroke of the bracket
};

class TupletAcrossSystemsPrint : public ::testing::TestWithParam<TCutTuplet> {
protected:
  // The ops of the triplet's notes and marks on each printed staff (one per system).
  static std::vector<TPart> PartsOf(const test::TPrintedPage& printed, const TMusicStaff& staff) {
    std::vector<TPart> parts(printed.Staves().size());
    for (const TRecordedOp& op : printed.Page().Ops()) {
      const auto* song = ItemAs<TSongNote>(staff.GetItem(op.source.item));
      if (!song || !song->IsTriplet() || op.ink.IsEmpty()) continue;
      const double y = (op.ink.top + op.ink.bottom) / 2.0;
      for (size_t s = 0; s < parts.size(); ++s) {
        const test::TPrintedStaff& band = printed.Staves()[s];
        const double margin = band.bottom - band.top;
        if (y < band.top - margin || y > band.bottom + margin) continue;
        TPart& part = parts[s];
        const bool glyph = op.kind == TRecordedOp::TKind::kGlyph;
        if (op.source.part == TDrawnPart::kNote && glyph) part.heads.push_back(&op);
        if (op.source.part == TDrawnPart::kBeam) part.beams.push_back(&op);
        if (op.source.part == TDrawnPart::kTuplet) {
          (glyph ? part.numbers : part.lines).push_back(&op);
          if (IsVertical(op)) part.hooks.push_back(op.path.Elements()[0].p[0].x);
        }
      }
    }
    return parts;
  }

  static bool IsVertical(const TRecordedOp& op) {
    if (op.kind != TRecordedOp::TKind::kPath || op.path.Elements().size() != 2) return false;
    const TDcPointF a = op.path.Elements()[0].p[0], b = op.path.Elements()[1].p[0];
    return std::abs(a.x - b.x) < 0.5 && std::abs(a.y - b.y) >= 1;
  }

  static TInkShape ShapeOf(const TRecordedOp& op) {
    return op.kind == TRecordedOp::TKind::kPath ? PathInkShape(op.path, op.paint, op.penWidth)
                                                : BoxInkShape(op.ink);
  }
};

TEST_P(TupletAcrossSystemsPrint, EachPartKeepsItsMarkAndNumberOnTheGroupsSide) {
  auto score = test::LoadDrawFixture(GetParam().fixture);
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  ASSERT_EQ(printed.Staves().size(), 2u) << "the bar should break across two systems";
  const std::vector<TPart> parts = PartsOf(printed, *score->GetStaff(0));
  int above = 0;
  for (size_t s = 0; s < parts.size(); ++s) {
    const TPart& part = parts[s];
    SCOPED_TRACE("system " + std::to_string(s + 1));
    ASSERT_FALSE(part.heads.empty()) << "the break should fall inside the triplet";
    // Each part is read alone: it shows the number once.
    ASSERT_EQ(part.numbers.size(), 1u);
    const TDcRect& number = part.numbers.front()->ink;
    const test::TPrintedStaff& band = printed.Staves()[s];
    above += number.bottom < (band.top + band.bottom) / 2 ? 1 : 0;
    // Every note of the part stands under its mark.
    std::vector<const TRecordedOp*> mark = GetParam().bracketed ? part.lines : part.beams;
    ASSERT_FALSE(mark.empty());
    mark.push_back(part.numbers.front());
    double left = mark.front()->ink.left, right = mark.front()->ink.right;
    for (const TRecordedOp* op : mark) {
      left = std::min<double>(left, op->ink.left);
      right = std::max<double>(right, op->ink.right);
    }
    for (const TRecordedOp* head : part.heads) {
      const double middle = (head->ink.left + head->ink.right) / 2.0;
      const double reach = GetParam().bracketed ? 0 : head->ink.right - head->ink.left;
      EXPECT_TRUE(middle >= left - reach && middle <= right + reach)
          << "the head of item " << head->source.item << " at " << middle
          << " stands beyond its mark, " << left << " to " << right;
    }
    if (!GetParam().bracketed) continue;
    // The bracket is open toward the break: one hook, at the end away from it.
    ASSERT_EQ(part.hooks.size(), 1u);
    const double hook = part.hooks.front();
    const double outerEnd = s == 0 ? left : right;
    EXPECT_LT(std::abs(hook - outerEnd), part.lines.front()->penWidth + 2)
        << "the hook at " << hook << " is not at the outer end " << outerEnd;
    // Its open end runs past the part's heads toward the break: the group goes on there.
    double lineLeft = part.lines.front()->ink.left, lineRight = part.lines.front()->ink.right;
    for (const TRecordedOp* line : part.lines) {
      lineLeft = std::min<double>(lineLeft, line->ink.left);
      lineRight = std::max<double>(lineRight, line->ink.right);
    }
    const auto [firstHead, lastHead] = std::minmax_element(
        part.heads.begin(), part.heads.end(),
        [](const TRecordedOp* a, const TRecordedOp* b) { return a->ink.left < b->ink.left; });
    if (s == 0)
      EXPECT_GT(lineRight, (*lastHead)->ink.right) << "the bracket stops over its last head";
    else
      EXPECT_LT(lineLeft, (*firstHead)->ink.left) << "the bracket begins over its first head";
    // The bracket lies over no other ink but its own.
    for (const TRecordedOp* line : part.lines)
      for (const TRecordedOp& other : printed.Page().Ops()) {
        if (other.source.part == TDrawnPart::kTuplet ||
            other.source.part == TDrawnPart::kStaffLines || other.ink.IsEmpty())
          continue;
        EXPECT_FALSE(InkOverlaps(ShapeOf(*line), ShapeOf(other), 1))
            << "the bracket meets ink of item " << other.source.item;
      }
  }
  // Both parts on one side: where the group's first note puts its mark.
  EXPECT_TRUE(above == 0 || above == 2) << "the parts stand on different sides";
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(
    CutGroups, TupletAcrossSystemsPrint,
    ::testing::Values(
        TCutTuplet{"Bracketed", "triplet_of_a_bar_wider_than_the_line.kvttxt", true},
        TCutTuplet{"OnItsBeam", "beamed_triplet_of_a_bar_wider_than_the_line.kvttxt", false},
        TCutTuplet{"BeamedAndMarkedAtBothEnds",
                   "beamed_triplet_marked_at_both_ends_of_a_bar_wider_than_the_line.kvttxt",
                   true}),
    [](const ::testing::TestParamInfo<TCutTuplet>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvt
