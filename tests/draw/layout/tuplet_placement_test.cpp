// Tuplet numbers (with their brackets) kept clear of other ink, on paper and on screen: drawn
// where its group puts it, the number would lie on a slur, ledger lines or an accent; laid out,
// it moves outwards just clear of them, the marks around it clear it where it went, and the
// score keeps what the user stored. Printed fixture scores keep their numbers at their groups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/items/item_cast.h"
#include "notation/staff/music_fonts_data.h"
#include "tests/draw/layout/tuplet_fixtures.h"
#include "tests/draw/print/printed_page.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// The first item of the staff's first triplet group; -1 without one.
int FirstTripletItem(const TMusicStaff& staff) {
  for (int i = 0; i <= staff.GetLastIndex(); ++i)
    if (const auto* song = ItemAs<TSongNote>(staff.GetItem(i)))
      if (song->GetTripletState() == kGroupFirst) return i;
  return -1;
}

// The stored places of the staff's markers and notes.
std::vector<double> StoredPlaces(const TMusicStaff& staff) {
  std::vector<double> out;
  for (int i = 0; i <= staff.GetLastIndex(); ++i) {
    if (const auto* marker = ItemAs<TNotationMarker>(staff.GetItem(i)))
      out.push_back(marker->GetPos());
    if (const auto* note = ItemAs<TMusicNote>(staff.GetItem(i))) out.push_back(note->GetStaffPos());
  }
  return out;
}

class TupletPlacementTest : public ::testing::Test {
protected:
  void SetUp() override { fonts = std::make_unique<TMusicFonts>(data, colors, 20); }
  // Lays the score out in `mode` (paper or screen) and records its drawing.
  void LayOutAndDraw(TMusicScore& score, int mode) {
    const int width = 1 << 20;
    layout = std::make_unique<TScoreDrawInfo>(score, *fonts, mode);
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

class TupletCaseTest : public TupletPlacementTest,
                       public ::testing::WithParamInterface<test::TTupletCase> {};

// Printed, and laid out on paper and on screen, the music's check finds no ink over ink; the
// number went outwards (up, as it stands above); the stored places stay.
TEST_P(TupletCaseTest, TheNumberStandsClearOfOtherInk) {
  TMusicScore score;
  GetParam().build(score);
  const std::vector<double> stored = StoredPlaces(*score.GetStaff(0));

  const TPrintedMusicCheck printed = PrintAndCheckMusic(score);
  ASSERT_GT(printed.systems, 0);
  EXPECT_EQ(printed.CollisionCount(), 0) << printed.CollisionSummary();
  for (const std::string& fault : printed.collisionFaults) ADD_FAILURE() << fault;

  for (const int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    LayOutAndDraw(score, mode);
    TPrintedMusicCheck check;
    CheckPrintedMusic(dc, score, dc.DpiX(), "view", check);
    ASSERT_GT(check.systems, 0);
    EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
    for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
    EXPECT_LT(layout->GetStaffDrawInfo(0)->GetTupletShift(FirstTripletItem(*score.GetStaff(0))), 0);
  }
  EXPECT_EQ(StoredPlaces(*score.GetStaff(0)), stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, TupletCaseTest, ::testing::ValuesIn(test::TupletCases()),
                         [](const ::testing::TestParamInfo<test::TTupletCase>& info) {
                           return std::string(info.param.name);
                         });

// A number the user dragged inside the staff's lines stays there, even on the notes.
TEST_F(TupletPlacementTest, ANumberInsideTheLinesStaysWhereTheUserPutIt) {
  TMusicScore score;
  TStaffBuilder b(test::TupletStaff(score));
  b.Note(0);
  test::TripletMarker(b, -1);
  test::BeamedTriplet(b, {-1, -2, -1}, {0, 0, 0});
  b.Note(0);
  b.Note(0, kDurHalf);
  LayOutAndDraw(score, kDrawModePrint);
  EXPECT_EQ(layout->GetStaffDrawInfo(0)->GetTupletShift(FirstTripletItem(*score.GetStaff(0))), 0);
}

// Scores whose tuplet numbers strayed from their groups: below five lyric lines that a number
// beside its beam or bracket met, towards the next staff; over a slur of the other layer that
// passes over the number beside its beam, which the number climbed; beside the steep start of
// such a slur, whose ink stands clear of the number but whose stretch of arc, boxed, reaches
// it; and a triplet marked below, where a slur into its first note dips under a dynamic and
// runs through the bracket's hook, which the bracket and number went out beyond; and a triplet
// whose number and hooks clear the top of the other layer's slur while its sloped line ran
// through it (only the number and hooks were kept clear); and a marked triplet's bracket
// sloping down over a flat on its middle note, laid clear of the heads only. Printed, each
// number stands at its group (the words move clear of it, the marked bracket goes to the clear
// side, but a lower layer's, under the slur from its last note, stays on its layer's side): the
// check finds none astray and no ink over ink.
struct TStrayCase {
  const char* fixture;
  int numbers;  // tuplet numbers printed
};

void PrintTo(const TStrayCase& c, std::ostream* out) { *out << c.fixture; }

class TupletStrayFixtureTest : public ::testing::TestWithParam<TStrayCase> {};

TEST_P(TupletStrayFixtureTest, EveryNumberStandsAtItsGroup) {
  const auto score = test::LoadDrawFixture(std::string(GetParam().fixture) + ".kvttxt");
  ASSERT_TRUE(score);
  const test::TPrintedPage page(*score);
  int numbers = 0;
  for (const TRecordedOp& op : page.Page().Ops())
    numbers += op.source.part == TDrawnPart::kTuplet && op.kind == TRecordedOp::TKind::kGlyph;
  EXPECT_EQ(numbers, GetParam().numbers);
  const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
  ASSERT_GT(check.systems, 0);
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TupletStrayFixtureTest,
    ::testing::Values(TStrayCase{"tuplet_numbers_by_the_words", 3},
                      TStrayCase{"tuplet_number_under_a_slur_of_the_other_layer", 1},
                      TStrayCase{"tuplet_number_by_the_steep_start_of_a_slur_of_the_other_layer",
                                 5},
                      TStrayCase{"triplet_marked_below_where_a_slur_into_it_dips", 1},
                      TStrayCase{"triplet_of_the_lower_layer_under_the_slur_from_its_last_note", 3},
                      TStrayCase{"triplet_bracket_across_the_arc_of_a_slur_of_the_other_layer", 7},
                      TStrayCase{"triplet_bracket_over_a_flat_in_its_group", 2}),
    [](const ::testing::TestParamInfo<TStrayCase>& info) {
      return std::string(info.param.fixture);
    });

}  // namespace
}  // namespace kvt
