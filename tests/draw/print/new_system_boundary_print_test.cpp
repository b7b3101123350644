// A new-system boundary on the top staff breaks the printed system there, and with its new-page
// setting starts a new page, though the page shows no boundary: it is a mark for the editor.

#include <gtest/gtest.h>

#include <string>

#include "tests/draw/print/printed_page.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

// Two staves: a forced break after bar 1, then a repeat opening with a new-page boundary and a
// change of meter after it, so that the page's system opens with the carried opening bar before
// the boundary, which must not break again there.
TEST(NewSystemBoundaryPrint, ANewPageBoundaryStartsAPageAndEveryNoteIsPrinted) {
  auto score = test::LoadDrawFixture("new_page_boundary_after_a_repeat_opening.kvttxt");
  ASSERT_TRUE(score);
  int pages = 0;
  PrintPagesOnA4(*score, score->GetIncludeFlags(),
                 [&](std::unique_ptr<TRecordingContext>, int number) {
                   pages = number;
                   return true;
                 });
  EXPECT_EQ(pages, 2);
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  EXPECT_EQ(check.systems, 3);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
}

}  // namespace
}  // namespace kvt
