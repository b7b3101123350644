// Lyric lines on paper stand off their staff's lines: verses more than the staff's boundary
// holds, under notes that reach no lower than the staff, still begin below its bottom line. A
// staff of lines only layered with a staff of words (as a file with lyrics comes in from MIDI)
// ends each system at its bar line.

#include <gtest/gtest.h>

#include <algorithm>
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

// The words' staff has no lines, hidden notes for its syllables and hidden bar lines; its last
// syllables once carried its bar line, and so the end of every system, past the other staff's,
// whose lines then ran on beyond its closing bar line.
TEST(LyricLinesPrint, AStaffLayeredWithAStaffOfWordsEndsEachSystemAtItsBarLine) {
  auto score = test::LoadDrawFixture("notes_layered_with_a_staff_of_words.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  ASSERT_GE(printed.Staves().size(), 2u);
  for (const test::TPrintedStaff& staff : printed.Staves()) {
    ASSERT_FALSE(staff.barLines.empty());
    double linesEnd = 0;
    for (const TRecordedOp& op : printed.Page().Ops()) {
      if (op.source.part != TDrawnPart::kStaffLines || op.kind != TRecordedOp::TKind::kPath)
        continue;
      for (const TDcPath::TElement& e : op.path.Elements())
        if (e.kind != TDcPath::TKind::kClose && std::abs(e.p[0].y - staff.top) < 1)
          linesEnd = std::max<double>(linesEnd, e.p[0].x);
    }
    // The lines end with the last stroke of the closing bar line, less than a space wide.
    const double space = (staff.bottom - staff.top) / 4;
    EXPECT_GE(linesEnd, staff.barLines.back()) << "the staff at y " << staff.top;
    EXPECT_LE(linesEnd, staff.barLines.back() + space) << "the staff at y " << staff.top;
  }
}

}  // namespace
}  // namespace kvt
