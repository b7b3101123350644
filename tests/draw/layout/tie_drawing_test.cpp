// Ties as the page shows them: an arc from a note to the next one; when the next note has
// another pitch, a short arc that stops well before it, whether or not the pitch comes back
// later.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/audit/staff_audit.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/chord_data.h"
#include "notation/items/flow_direction.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// Two heads: a chord of the positions.
std::unique_ptr<TChordData> TwoHeads(int a, int b, bool tieA, int duration = kDurQuarter) {
  return std::make_unique<TChordData>(
      std::make_unique<TMusicNote>(a, duration, tieA ? kMaskTieOut : 0, kAccNone),
      std::make_unique<TMusicNote>(b, duration, 0, kAccNone));
}

class TieDrawingTest : public ::testing::Test {
protected:
  static constexpr int kLeft = 100;

  // Builds the staff, audits it as loading a score does, lays it out on one system and draws
  // it; answers the x extent of every tie arc, left to right.
  std::vector<std::pair<double, double>> DrawTies(
      const std::function<void(TStaffBuilder&)>& build) {
    Build(build);
    layout->LayoutStavesFromItems({}, 1 << 20);
    layout->AlignStaves();
    return DrawnTies();
  }
  void Build(const std::function<void(TStaffBuilder&)>& build) {
    score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
    TMusicStaff& staff = *score->GetStaff(0);
    TStaffBuilder b(staff);
    build(b);
    AuditStaffRange(staff);
    layout = std::make_unique<TScoreDrawInfo>(*score, fonts, kDrawModePrint);
    layout->AddStaff(0);
  }
  // Draws the system laid out now; answers the x extent of every tie arc, left to right.
  std::vector<std::pair<double, double>> DrawnTies() {
    dc.Clear();
    fonts.BeginDrawing(&dc, &dc);
    layout->Draw(1 << 20, kLeft, 0);
    fonts.EndDrawing();
    // Ties are the only curved figures here (no slurs, no braces).
    std::vector<std::pair<double, double>> arcs;
    for (const TRecordedOp& op : dc.Ops()) {
      if (op.kind != TRecordedOp::TKind::kPath) continue;
      for (const TDcPath::TElement& e : op.path.Elements())
        if (e.kind == TDcPath::TKind::kCubic) {
          arcs.emplace_back(op.bounds.left, op.bounds.right);
          break;
        }
    }
    std::sort(arcs.begin(), arcs.end());
    return arcs;
  }
  // The page x where the item's position starts.
  double X(int item) const {
    const TStaffDrawInfo& s = *layout->GetStaffDrawInfo(0);
    return kLeft + s.XOfPosition(s.FindDrawPosOfItem(item));
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts{data, colors, 20};
  TRecordingContext dc{96, 96};
  std::unique_ptr<TMusicScore> score;
  std::unique_ptr<TScoreDrawInfo> layout;
};

// Half notes, so that the room between the notes is wide.
TEST_F(TieDrawingTest, ATieReachesTheNextNoteOnlyWhenItContinuesIt) {
  struct Case {
    const char* name;
    bool continues;
    // Adds the tied item, the next item and what follows; answers the next item's index.
    std::function<int(TStaffBuilder&)> build;
  } cases[] = {
      {"the same pitch", true,
       [](TStaffBuilder& b) {
         b.Note(-2, kDurHalf, kMaskTieOut);
         b.Note(-2, kDurHalf);
         const int next = b.Last();
         for (int i = 0; i < 6; ++i) b.Note(1);
         return next;
       }},
      // The pitch comes back three notes on: the tie still stops before the next note.
      {"another pitch, the tied one later", false,
       [](TStaffBuilder& b) {
         b.Note(-2, kDurHalf, kMaskTieOut);
         b.Note(0, kDurHalf);
         const int next = b.Last();
         b.Note(1);
         b.Note(1);
         b.Note(-2);
         for (int i = 0; i < 3; ++i) b.Note(1);
         return next;
       }},
      {"another pitch, never again", false,
       [](TStaffBuilder& b) {
         b.Note(-2, kDurHalf, kMaskTieOut);
         b.Note(0, kDurHalf);
         const int next = b.Last();
         for (int i = 0; i < 6; ++i) b.Note(1);
         return next;
       }},
      {"a rest", false,
       [](TStaffBuilder& b) {
         b.Note(-2, kDurHalf, kMaskTieOut);
         b.Rest();
         const int next = b.Last();
         b.Note(-2);
         for (int i = 0; i < 5; ++i) b.Note(1);
         return next;
       }},
      // One head of a chord tied: one arc, from that head, not on to the next chord.
      {"a chord with one head tied", false,
       [](TStaffBuilder& b) {
         b.Add(TwoHeads(-2, 2, true, kDurHalf));
         b.Add(TwoHeads(0, 2, false, kDurHalf));
         const int next = b.Last();
         b.Add(TwoHeads(-2, 2, false));
         for (int i = 0; i < 4; ++i) b.Note(1);
         return next;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int next = -1;
    const auto arcs = DrawTies([&](TStaffBuilder& b) { next = c.build(b); });
    ASSERT_EQ(arcs.size(), 1u);
    const double unit = fonts.GetGlyphWidth(7);
    if (c.continues) {
      // The arc ends at the next item's head, not further along the system.
      EXPECT_GT(arcs[0].second, X(next) - unit);
      EXPECT_LT(arcs[0].second, X(next + 1) - unit);
    } else {
      // A short arc: it starts at the tied head and stops well before the next item.
      EXPECT_LT(arcs[0].first, X(next - 1) + 2 * unit);
      EXPECT_LT(arcs[0].second, X(next) - 2 * unit);
      EXPECT_LE(arcs[0].second - arcs[0].first, 4 * unit);
      EXPECT_GT(arcs[0].second - arcs[0].first, unit);
    }
  }
}

// A system break between the tied notes: the first system's arc runs to its end and the
// second's comes in before the continuing note. A note of another pitch starting the second
// system ended the tie: the second system shows none coming in.
TEST_F(TieDrawingTest, ATieAcrossASystemBreakDrawsBothHalves) {
  for (const bool samePitch : {true, false}) {
    SCOPED_TRACE(samePitch ? "the same pitch" : "another pitch first");
    int continuing = -1;
    Build([&](TStaffBuilder& b) {
      b.Note(1);
      b.Note(-2, kDurQuarter, kMaskTieOut);
      b.Bar().SetSysBreak(true);
      if (!samePitch) b.Note(0);
      b.Note(-2);
      continuing = b.Last();
      b.Note(1);
    });
    constexpr int kWidth = 3000;
    layout->LayoutStavesFromItems({}, kWidth);
    layout->BreakAndJustify(kWidth);
    ASSERT_LT(layout->GetStaffDrawInfo(0)->FindDrawPosOfItem(continuing), 0);
    const auto first = DrawnTies();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GT(first[0].second, kLeft + kWidth * 0.9);
    layout->LayoutStavesContinued(kWidth);
    layout->BreakAndJustify(kWidth);
    ASSERT_GT(layout->GetStaffDrawInfo(0)->FindDrawPosOfItem(continuing), 0);
    const auto second = DrawnTies();
    if (!samePitch) {
      EXPECT_TRUE(second.empty());
      continue;
    }
    ASSERT_EQ(second.size(), 1u);
    EXPECT_LT(second[0].second, X(continuing) + fonts.GetGlyphWidth(7));
    EXPECT_LT(second[0].first, X(continuing));
  }
}

// Play leaves a first ending at its repeat bar and goes back, so a tie on the ending's last
// note continues into nothing that follows in the staff: it ends short at the repeat bar, not
// across the second ending. A second ending's first note that continues the tie of the note
// before the first ending takes a short tie from where the second ending starts.
TEST_F(TieDrawingTest, TiesAtEndingsEndAtTheRepeatAndStartAtTheLaterEnding) {
  int tiedAtRepeat = -1, repeatBar = -1, secondEnding = -1, continuing = -1;
  const auto arcs = DrawTies([&](TStaffBuilder& b) {
    b.Note(1);
    b.Note(-2, kDurQuarter, kMaskTieOut);
    b.Bar();
    b.Ending({1});
    b.Note(-2);  // continues the tie
    b.Note(3, kDurQuarter, kMaskTieOut);
    tiedAtRepeat = b.Last();
    b.Bar(kBarMasterRepeatClose);
    repeatBar = b.Last();
    secondEnding = b.Last() + 1;
    b.Ending({2});
    b.Note(-2);  // continues the tie of the note before the first ending
    continuing = b.Last();
    for (int i = 0; i < 6; ++i) b.Note(1);
  });
  ASSERT_EQ(arcs.size(), 3u);
  const double unit = fonts.GetGlyphWidth(7);
  // arcs[0]: into the first ending. arcs[1]: at the repeat. arcs[2]: into the second ending.
  EXPECT_GT(arcs[1].first, X(tiedAtRepeat));
  EXPECT_LE(arcs[1].second, X(repeatBar) + 1);
  EXPECT_GE(arcs[2].first, X(secondEnding) - 1);
  EXPECT_LT(arcs[2].second, X(continuing) + unit);
  EXPECT_GT(arcs[2].second, X(continuing) - unit);
}

// A jump mark after a tied note: play goes elsewhere, the tie ends at the mark.
TEST_F(TieDrawingTest, ATieBeforeAJumpEndsAtTheJump) {
  int jump = -1;
  const auto arcs = DrawTies([&](TStaffBuilder& b) {
    b.Note(1);
    b.Note(-2, kDurQuarter, kMaskTieOut);
    b.Flow(kFlowDCalCoda);
    b.Bar();
    jump = b.Last();
    for (int i = 0; i < 6; ++i) b.Note(1);
  });
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_LE(arcs[0].second, X(jump) + 1);
}

}  // namespace
}  // namespace kvt
