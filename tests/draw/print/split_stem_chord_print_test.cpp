// Chords with split stems on paper: each voice draws its own duration, its head and the flags
// on its own stem, not the other voice's.

#include <gtest/gtest.h>

#include <map>

#include "draw/layout/layout_metrics.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

// Flag glyphs: 10 + flags on a stem down, 14 + flags on a stem up.
constexpr int kEighthFlagDown = 11, kSixteenthFlagDown = 12, kEighthFlagUp = 15,
              kSixteenthFlagUp = 16;

TEST(SplitStemChordPrint, EachVoiceDrawsTheHeadAndFlagsOfItsOwnDuration) {
  auto score = test::LoadDrawFixture("split_stem_chords.kvttxt");
  ASSERT_TRUE(score);
  test::TPrintedPage printed(*score);
  ASSERT_EQ(printed.Staves().size(), 1u);
  const test::TPrintedStaff& staff = printed.Staves()[0];
  // The chords: eighth down with quarter up; quarter down with half up; sixteenth down with
  // eighth up; eighth up with quarter down. Then a quarter note.
  std::map<int, int> flags;
  for (const int glyph : {kEighthFlagDown, kSixteenthFlagDown, kEighthFlagUp, kSixteenthFlagUp})
    flags[glyph] = static_cast<int>(printed.GlyphsOn(staff, {glyph}).size());
  EXPECT_EQ(flags, (std::map<int, int>{{kEighthFlagDown, 1},
                                       {kSixteenthFlagDown, 1},
                                       {kEighthFlagUp, 2},
                                       {kSixteenthFlagUp, 0}}));
  EXPECT_EQ(printed.GlyphsOn(staff, {kGlyphHalfHead}).size(), 1u);
  EXPECT_EQ(printed.GlyphsOn(staff, {kGlyphFilledHead}).size(), 8u);
}

TEST(SplitStemChordPrint, ThePrintedMusicCheckHoldsEachVoiceToItsOwnDuration) {
  // A head, flag, beam or dot passes only with the duration of the voice that drew it, not with
  // any duration of its chord: drawn with the other voice's, these chords fail the check.
  auto score = test::LoadDrawFixture("split_stem_chords.kvttxt");
  ASSERT_TRUE(score);
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  EXPECT_GE(check.notes, 9);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace kvt
