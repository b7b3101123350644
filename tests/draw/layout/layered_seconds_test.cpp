// Notes of two staves drawn one over the other: heads a second apart stand side by side.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/items/chord_data.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

constexpr int kLayeredHeadGlyph = 7;  // the filled head

class LayeredSecondsTest : public ::testing::Test {
protected:
  void SetUp() override { fonts = std::make_unique<TMusicFonts>(data, colors, 20); }

  // Voice 1 (stems up) on the first staff, voice 2 (stems down) on the second: one quarter
  // each at the given staff positions, then a quarter at the staff's middle. Returns the
  // items of the first notes.
  std::pair<int, int> TwoVoices(int upper, int lower, bool layered, bool chord = false) {
    score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
    score->AddStaff(std::make_unique<TMusicStaff>());
    score->GetStaff(0)->SetLayerWithNext(layered);
    TStaffBuilder a(*score->GetStaff(0));
    TStaffBuilder b(*score->GetStaff(1));
    if (chord) {
      auto c = std::make_unique<TChordData>();
      for (int pos : {upper, upper - 4}) {
        auto note = std::make_unique<TMusicNote>(pos, kDurQuarter, 0, kAccNone);
        note->SetStemDir(kStemUp);
        c->AddNote(note);
      }
      a.Add(std::move(c));
    } else {
      a.Note(upper).SetStemDir(kStemUp);
    }
    const int first = a.Last();
    b.Note(lower).SetStemDir(kStemDown);
    const int second = b.Last();
    a.Note(0).SetStemDir(kStemUp);
    b.Note(0).SetStemDir(kStemDown);
    return {first, second};
  }
  void Lay(bool page) {
    layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, kDrawModePrint);
    layout->AddStaff(0);
    layout->AddStaff(1);
    layout->LayoutStavesFromItems({}, 3000);
    if (page)
      layout->BreakAndJustify(3000);
    else
      layout->AlignStaves();
  }
  int HeadX(int slot, int item) {
    const TStaffDrawInfo& staff = *layout->GetStaffDrawInfo(slot);
    const int n = staff.FindDrawPosOfItem(item);
    return staff.XOfPosition(n) + staff.GetLeadWidth(*staff.PositionAt(n));
  }
  int HeadWidth() {
    TFontsSizingScope sizing(*fonts);
    return fonts->GetGlyphWidth(kLayeredHeadGlyph);
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  std::unique_ptr<TMusicScore> score;
  std::unique_ptr<TScoreDrawInfo> layout;
};

TEST_F(LayeredSecondsTest, TheUpperVoiceStepsRightOfASecondBelowIt) {
  struct Case {
    const char* name;
    int upper, lower;
    bool layered;
    bool chord;  // the upper voice is a chord with a member at `upper`
    int shift;   // of the upper voice's head, in head widths
  } cases[] = {
      {"a second", 1, 2, true, false, 1},
      {"a second, voices crossed", 2, 1, true, false, 1},
      {"a chord member a second above", 1, 2, true, true, 1},
      {"a third", 0, 2, true, false, 0},
      {"a unison", 2, 2, true, false, 0},
      {"a second on staves not layered", 1, 2, false, false, 0},
  };
  for (const bool page : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (page ? ", page" : ", screen"));
      const auto [first, second] = TwoVoices(c.upper, c.lower, c.layered, c.chord);
      Lay(page);
      // In the crossed case the second staff's note is the higher one and moves instead.
      const bool crossed = c.lower < c.upper;
      const int moved =
          crossed ? HeadX(1, second) - HeadX(0, first) : HeadX(0, first) - HeadX(1, second);
      EXPECT_EQ(moved, c.shift * HeadWidth());
      // The next column lines up again.
      EXPECT_EQ(HeadX(0, first + 1), HeadX(1, second + 1));
    }
  }
}

// The step of a head beside a second is taken once: lining the staves up again, as justifying
// a system does after breaking it, moves nothing, so a full line does not grow past its width.
TEST_F(LayeredSecondsTest, LiningUpAgainKeepsTheStepOnce) {
  for (const bool page : {false, true}) {
    SCOPED_TRACE(page ? "page" : "screen");
    TwoVoices(1, 2, true);
    Lay(page);
    auto widths = [&] {
      std::vector<std::vector<int>> all;
      for (int slot = 0; slot < 2; ++slot) {
        const TStaffDrawInfo& staff = *layout->GetStaffDrawInfo(slot);
        auto& one = all.emplace_back();
        for (int n = 0; n < staff.GetDrawPosCount(); ++n)
          one.push_back(staff.PositionAt(n)->GetWidth());
      }
      return all;
    };
    const std::vector<std::vector<int>> before = widths();
    layout->AlignStaves();
    EXPECT_EQ(widths(), before);
  }
}

}  // namespace
}  // namespace kvt
