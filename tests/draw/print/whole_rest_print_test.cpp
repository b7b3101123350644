// Whole rests on paper hang from a staff line, on staves of every line count: a staff of one or
// two lines has no line above its middle line, and the rest hangs from its top line there
// instead of floating in the air, where it reads as neither a whole nor a half rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "draw/layout/layout_metrics.h"
#include "draw/music_font_profile.h"
#include "notation/items/song_note.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

TEST(WholeRestPrint, AWholeRestHangsFromItsStaffsTopLineOnStavesOfOneOrTwoLines) {
  auto score = test::LoadDrawFixture("whole_rests_on_staves_of_few_lines.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  const char32_t wholeRest = MusicGlyphAt(kGlyphFirstRest + kDurWhole)->codePoint;
  std::map<int, std::vector<int>> lines;  // staff: the y of each of its lines' ink, top down
  std::map<int, std::vector<TDcRect>> rests;
  for (const TRecordedOp& op : printed.Page().Ops()) {
    const int staff = op.source.staff;
    if (op.source.part == TDrawnPart::kStaffLines) lines[staff].push_back(op.ink.top);
    if (op.kind == TRecordedOp::TKind::kGlyph && op.codePoint == wholeRest)
      rests[staff].push_back(op.ink);
  }
  // The line each staff's rest hangs from: the top one of one or two lines, the second of five.
  const int hangsFrom[] = {0, 0, 1};
  for (int staff = 0; staff < 3; ++staff) {
    SCOPED_TRACE(staff);
    std::vector<int>& ys = lines[staff];
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    ASSERT_GT(static_cast<int>(ys.size()), hangsFrom[staff]);
    ASSERT_EQ(rests[staff].size(), 1u);
    const TDcRect& rest = rests[staff].front();
    const int line = ys[static_cast<size_t>(hangsFrom[staff])];
    EXPECT_LE(std::abs(rest.top - line), 3) << "the whole rest does not hang from its line";
    EXPECT_GT(rest.bottom, line);
  }
}

}  // namespace
}  // namespace kvt
