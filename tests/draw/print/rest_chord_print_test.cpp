// Rest chords on paper: the rest stands on the side of the chord away from the chord's stem,
// so that the stem never runs through it.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "draw/layout/layout_metrics.h"
#include "draw/music_font_profile.h"
#include "notation/items/song_note.h"
#include "tests/draw/ink_overlaps.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

bool IsRestGlyph(char32_t codePoint) {
  for (int code = kDurWhole; code <= kDur64th; ++code)
    if (MusicGlyphAt(kGlyphFirstRest + code)->codePoint == codePoint) return true;
  return false;
}

TEST(RestChordPrint, NoStemRunsThroughTheRestOfItsChord) {
  auto score = test::LoadDrawFixture("rest_chords.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  // (staff, item) of each rest chord: its rest's ink and its stem's.
  std::map<std::pair<int, int>, std::vector<TInkShape>> rests, stems;
  for (const TRecordedOp& op : printed.Page().Ops()) {
    const auto key = std::make_pair(op.source.staff, op.source.item);
    if (op.source.part == TDrawnPart::kStem)
      stems[key].push_back(PathInkShape(op.path, op.paint, op.penWidth));
    if (op.source.part == TDrawnPart::kNote && op.kind == TRecordedOp::TKind::kGlyph &&
        IsRestGlyph(op.codePoint))
      rests[key].push_back(BoxInkShape(op.ink));
  }
  int restChords = 0;
  for (const auto& [key, stemInk] : stems) {
    const auto rest = rests.find(key);
    if (rest == rests.end()) continue;
    ++restChords;
    for (const TInkShape& r : rest->second)
      for (const TInkShape& s : stemInk)
        EXPECT_FALSE(InkOverlaps(r, s, 0))
            << "the stem of the rest chord at item " << key.second << " runs through its rest";
  }
  EXPECT_EQ(restChords, 6);
}

}  // namespace
}  // namespace kvt
