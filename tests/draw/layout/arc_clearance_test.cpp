// Slurs, ties and ending labels clear of the notes, and page numbers clear of the page's music,
// on paper and on screen: a layer's slur through the other layer's beamed notes goes over them
// or turns under its own, a layer's tie turns away from the other layer's stems, a slur rising
// through a sharp clears it, an ending's label stands over a high note, and a page number
// stands over the first system of its page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "tests/draw/layout/arc_fixtures.h"
#include "tests/draw/print/printed_page.h"
#include "tests/draw/printed_music_check.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

void ExpectNoArcCollisions(const TPrintedMusicCheck& check) {
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
}

class ArcClearanceTest : public ::testing::TestWithParam<test::TArcCase> {
protected:
  void SetUp() override { fonts = std::make_unique<TMusicFonts>(data, colors, 20); }
  // The score laid out on screen, layered staves as on paper, and drawn.
  void LayOutAndDraw(TMusicScore& score) {
    const int width = 1 << 20;
    layout = std::make_unique<TScoreDrawInfo>(score, *fonts, kDrawModeEdit);
    layout->SetLayering(true);
    for (int s = 0; s < score.GetStaffCount(); ++s) layout->AddStaff(s);
    layout->LayoutStavesFromItems({}, width);
    layout->BreakAndJustify(width);
    dc.Clear();
    fonts->BeginDrawing(&dc, &dc);
    layout->Draw(width, 100, 0);
    fonts->EndDrawing();
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  TRecordingContext dc;
  std::unique_ptr<TScoreDrawInfo> layout;
};

TEST_P(ArcClearanceTest, NothingLiesOnTheNotesOnPaperOrOnScreen) {
  TMusicScore score;
  GetParam().build(score);
  ExpectNoArcCollisions(PrintAndCheckMusic(score));
  LayOutAndDraw(score);
  TPrintedMusicCheck check;
  CheckPrintedMusic(dc, score, dc.DpiX(), "screen", check);
  ExpectNoArcCollisions(check);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcClearanceTest, ::testing::ValuesIn(test::ArcCases()),
                         [](const ::testing::TestParamInfo<test::TArcCase>& info) {
                           return std::string(info.param.name);
                         });

// Ties of one layer whose notes ask for a side where the other layer stands: over a flat of
// the other layer (turned and lifted over it), beside its stem at the tie's start or in the
// second it makes with the tie's end (turned, coming in at that end), under its head (lifted
// under it), and a lower layer's tie across a bar line under the upper layer's beamed eighth
// and grace notes (bent down, away from that layer, lifted under the eighth, ended before the
// eighth at its end), or under the upper layer's notes crossing below it at both its ends
// (lifted under the sixteenth at its start, ended before the grace notes at its end), and an
// upper layer's tie into the next system whose notes the lower layer crosses, its dotted
// eighth above the tie's note and its sixteenth above the tie, their beam below (over them,
// past the dot), and an upper layer's tie into the next system over the lower layer's beamed
// sixteenths, their heads above its note and their beam below (over them), and an upper
// layer's whole note tied into the next system, the lower layer's beamed eighths crossing
// above it with a stem beside its head (under them, however steep that takes it at its start),
// and an upper layer's tie across a bar line to its note, before which the lower layer's grace
// notes stand, their stems down and their head above it (ended before the grace notes).
// Each went through the other layer's notes as its note asked; the fourth from last, drawn
// flatter between their heads and their beam, crossed the sixteenth's stem; the third from
// last, which no arc clears even crossing stems, was left as drawn, along their beam; the next
// to last was drawn flat along a staff line through every stem of the bar; the last, ended
// within the grace notes, crossed the first one's stem.
class LayeredTieFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LayeredTieFixtureTest, TheTieClearsTheOtherLayer) {
  const auto score = test::LoadDrawFixture(std::string(GetParam()) + ".kvttxt");
  ASSERT_TRUE(score);
  ExpectNoArcCollisions(PrintAndCheckMusic(*score));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LayeredTieFixtureTest,
    ::testing::Values("tie_over_a_flat_of_the_other_layer", "tie_beside_a_stem_of_the_other_layer",
                      "tie_into_a_second_of_the_other_layer", "tie_under_a_head_of_the_other_layer",
                      "tie_of_the_lower_layer_across_grace_notes",
                      "tie_of_the_lower_layer_under_crossing_notes",
                      "tie_into_the_next_system_over_a_crossing_note",
                      "tie_into_the_next_system_over_beamed_sixteenths_of_the_other_layer",
                      "tie_into_the_next_system_under_beamed_notes_crossing_above_it",
                      "tie_of_the_upper_layer_to_its_note_after_grace_notes_of_the_lower"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A lower layer's whole note tied on over the upper layer's beamed eighths, which cross below
// it: over or under, the tie must cross their stems, and it is drawn flatter under their beam
// rather than along it (it ran through the beam), touching no head or beam of theirs.
TEST(LayeredTieFixtureTest, ATieThatMustCrossStemsMeetsNothingElse) {
  const auto score = test::LoadDrawFixture("tie_over_crossing_notes_under_their_beam.kvttxt");
  ASSERT_TRUE(score);
  TKVBoolArray staves(score->GetStaffCount());
  staves.SetAll(true);
  int ties = 0;
  PrintPagesOnA4(*score, staves, [&](std::unique_ptr<TRecordingContext> page, int) {
    const auto& ops = page->Ops();
    for (const TRecordedOp& tie : ops) {
      if (tie.source.part != TDrawnPart::kTie || tie.ink.IsEmpty()) continue;
      ++ties;
      for (const TRecordedOp& other : ops)
        if (other.source.staff != tie.source.staff &&
            (other.source.part == TDrawnPart::kNote || other.source.part == TDrawnPart::kBeam)) {
          EXPECT_FALSE(other.ink.Overlaps(tie.ink))
              << "the tie meets item " << other.source.item << " of the other layer";
        }
    }
    return true;
  });
  EXPECT_GT(ties, 0);
}

// The upper layer's tie into the next system that no arc clears (the lower layer's sixteenth
// crosses above it, its stem down through every level an arc can take to their beam) goes
// over that sixteenth: it starts at its note, beside its head, and passes over the heads of
// the other layer between its ends, within a few spaces of its note.
TEST(LayeredTieFixtureTest, ATieOverTheOtherLayerStartsAtItsNote) {
  const auto score = test::LoadDrawFixture("tie_into_the_next_system_over_a_crossing_note.kvttxt");
  ASSERT_TRUE(score);
  TKVBoolArray staves(score->GetStaffCount());
  staves.SetAll(true);
  int checked = 0;
  PrintPagesOnA4(*score, staves, [&](std::unique_ptr<TRecordingContext> page, int) {
    const auto& ops = page->Ops();
    for (const TRecordedOp& tie : ops) {
      if (tie.source.part != TDrawnPart::kTie || tie.ink.IsEmpty()) continue;
      // Its note's head, before it in its system (a tie drawn into a system has none there).
      const TRecordedOp* head = nullptr;
      for (const TRecordedOp& op : ops)
        if (op.source.part == TDrawnPart::kNote && op.source.staff == tie.source.staff &&
            op.source.item == tie.source.item && op.ink.right <= tie.ink.left + 1 &&
            op.ink.right > tie.ink.left - (op.ink.bottom - op.ink.top) * 2)
          head = &op;
      if (!head) continue;
      ++checked;
      const int space = head->ink.bottom - head->ink.top;
      EXPECT_LE(tie.ink.left - head->ink.right, space) << "the tie starts away from its note";
      const int middle = (head->ink.top + head->ink.bottom) / 2;
      EXPECT_LE(std::abs(tie.ink.bottom - middle), space) << "the tie's ends leave its note";
      EXPECT_LE(middle - tie.ink.top, 4 * space) << "the tie stands too far out";
      int passed = 0;
      for (const TRecordedOp& other : ops)
        if (other.source.part == TDrawnPart::kNote && other.source.staff != tie.source.staff &&
            other.ink.left > tie.ink.left && other.ink.right < tie.ink.right &&
            other.ink.bottom < tie.ink.bottom + space && other.ink.top > middle - 4 * space) {
          ++passed;
          EXPECT_LT(tie.ink.top, other.ink.top) << "the tie passes under item " << other.source.item;
        }
      EXPECT_GT(passed, 0);
    }
    return true;
  });
  EXPECT_EQ(checked, 1);
}

// Ties that play carries over a repeat, ending or jump, where other music comes first after it.
// No tie reaches the note across that music:
// - tie_after_a_coda_across_a_rest: a note tied before To Coda, and after the Coda a rest, a
//   grace note and other pitches before that pitch comes back (one was drawn from the Coda's
//   bar line under the rest and the notes);
// - tie_into_a_later_ending_after_a_grace_note: a note tied into the first ending, the second
//   ending opening with a grace note before that pitch (one was drawn from the ending over the
//   grace note's flag and the note's natural);
// - tie_into_a_coda_at_a_system_start_through_a_grace_note: the same with the Coda opening a
//   system (one came in from the system's start over the grace note's flag).
class TieAfterAJumpTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TieAfterAJumpTest, NoTieReachesTheNoteAcrossWhatPlayMeetsFirst) {
  const auto score = test::LoadDrawFixture(std::string(GetParam()) + ".kvttxt");
  ASSERT_TRUE(score);
  ExpectNoArcCollisions(PrintAndCheckMusic(*score));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TieAfterAJumpTest,
    ::testing::Values("tie_after_a_coda_across_a_rest",
                      "tie_into_a_later_ending_after_a_grace_note",
                      "tie_into_a_coda_at_a_system_start_through_a_grace_note"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Page numbers over systems of high beamed notes, up to the page's right edge: each page's
// number stands over its first system's ink, none on it.
TEST(PageNumberClearanceTest, EachPageNumberStandsClearOfTheMusic) {
  TMusicScore score;
  score.SetPageNumbers(1);
  TStaffBuilder b(test::NewArcStaff(score));
  for (int bar = 0; bar < 160; ++bar) {
    test::BeamedEighthsUp(b, {-10, -11, -12, -11});
    test::BeamedEighthsUp(b, {-12, -13, -12, -11});
    b.Bar();
  }
  TKVBoolArray staves(score.GetStaffCount());
  staves.SetAll(true);
  TPrintedMusicCheck check;
  int numbers = 0;
  PrintPagesOnA4(score, staves, [&](std::unique_ptr<TRecordingContext> page, int n) {
    for (const TRecordedOp& op : page->Ops())
      numbers += op.source.part == TDrawnPart::kPageNumber ? 1 : 0;
    CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check);
    return true;
  });
  ASSERT_GE(numbers, 2);
  EXPECT_EQ(check.collisions[static_cast<int>(TInkCollision::kPageNumberOnInk)], 0)
      << check.CollisionSummary();
  ExpectNoArcCollisions(check);
}

}  // namespace
}  // namespace kvt
