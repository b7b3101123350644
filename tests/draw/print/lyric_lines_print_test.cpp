// Lyric lines on paper stand off their staff's lines: verses more than the staff's boundary
// holds, under notes that reach no lower than the staff, still begin below its bottom line.

#include <gtest/gtest.h>

#include <vector>

#include "tests/draw/ink_overlaps.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

TEST(LyricLinesPrint, NoSyllableStandsOnTheStaffLines) {
  auto score = test::LoadDrawFixture("many_verses_under_high_notes.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  std::vector<TInkShape> lines;
  std::vector<const TRecordedOp*> syllables;
  for (const TRecordedOp& op : printed.Page().Ops()) {
    if (op.source.part == TDrawnPart::kStaffLines && op.kind == TRecordedOp::TKind::kPath)
      lines.push_back(PathInkShape(op.path, op.paint, op.penWidth));
    if (op.source.part == TDrawnPart::kLyric) syllables.push_back(&op);
  }
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(syllables.size(), 36u);  // six verses of six words
  for (const TRecordedOp* syllable : syllables)
    for (const TInkShape& line : lines)
      EXPECT_FALSE(InkOverlaps(BoxInkShape(syllable->ink), line, 0))
          << "a syllable at y " << syllable->origin.y << " lies on a staff line";
}

}  // namespace
}  // namespace kvt
