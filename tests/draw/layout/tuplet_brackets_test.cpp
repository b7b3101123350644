// Tuplet brackets: a beamed triplet carries its number on the beam, other triplets get a
// bracket outside the staff on the side away from the heads.

#include "draw/layout/tuplet_brackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draw/layout/layout_metrics.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_font_profile.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/items/lyric_text.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/draw/layout/fake_layout_host.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TFakeLayoutHost;
using test::TStaffBuilder;

class TupletBracketTest : public ::testing::Test {
protected:
  int AddTriplet(int pos, int duration, bool beamed) {
    int first = -1;
    for (int i = 0; i < 3; ++i) {
      TMusicNote& n = b.Note(pos, duration, 0);
      n.SetTripletState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
      if (beamed) n.SetBeamState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
      if (i == 0) first = b.Last();
    }
    return first;
  }
  void Lay() {
    layout = std::make_unique<TStaffDrawInfo>(host, 0);
    layout->SetStaffByPointer(&staff);
    layout->BuildPositions(0, 1 << 24);
  }
  bool Compute(int item, TStaffConnect& rec) {
    const int n = layout->FindDrawPosOfItem(item);
    return ComputeTupletBracket(*layout, rec, n, layout->XOfPosition(n));
  }

  TMusicStaff staff;
  TStaffBuilder b{staff};
  TFakeLayoutHost host{kDrawModePrint};
  std::unique_ptr<TStaffDrawInfo> layout;
};

TEST_F(TupletBracketTest, BeamedTripletHasNoBracket) {
  const int first = AddTriplet(0, kDurEighth, true);
  Lay();
  TStaffConnect rec;
  EXPECT_TRUE(IsTripletOnBeam(*layout, first, false));
  EXPECT_FALSE(Compute(first, rec));
}

TEST_F(TupletBracketTest, BracketStaysOutsideTheStaff) {
  struct Case {
    const char* what;
    int pos;
    bool below;
  } cases[] = {
      {"stems up: above", 4, false},
      {"stems down: below", -4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    staff.DeleteItems(1, staff.GetLastIndex());
    const int first = AddTriplet(c.pos, kDurQuarter, false);
    Lay();
    TStaffConnect rec;
    ASSERT_TRUE(Compute(first, rec));
    EXPECT_EQ(rec.IsDown(), c.below);
    EXPECT_EQ(rec.last, first + 2);
    EXPECT_GT(rec.endX, rec.startX);
    const int edge = layout->PositionToY(c.below ? 6.0f : -6.0f);
    for (int y : {rec.startY, rec.LineYAt(rec.endX)}) {
      if (c.below) EXPECT_GE(y, edge);
      else EXPECT_LE(y, edge);
    }
    // Level notes give a level bracket.
    EXPECT_FLOAT_EQ(rec.slope, 0.0f);
  }
}

// A drawn page: the triplet's bracket lines and number against the syllables under them.
class TupletLyricsTest : public ::testing::Test {
protected:
  struct TDrawn {
    TDcRect tuplet;  // the bracket's lines and its number
    bool number = false;
    std::vector<TDcRect> syllables;
  };

  // Three notes at pos under a triplet bracket (beamed eighths: the number on the beam), then
  // a fourth, with one lyric line of four syllables; stems down with the lyrics below the
  // staff and its lower boundary at `extent` steps, or, above, stems up with the lyrics on top
  // and the upper boundary there.
  TDrawn Draw(int pos, int extent, bool beamed, bool above) {
    TMusicScore score;
    score.AddStaff(std::make_unique<TMusicStaff>());
    TMusicStaff& staff = *score.GetStaff(0);
    if (above)
      staff.SetBoundaries(-extent, staff.GetBoundaryBottom());
    else
      staff.SetBoundaries(staff.GetBoundaryTop(), extent);
    TStaffBuilder b(staff);
    for (int i = 0; i < 4; ++i) {
      TMusicNote& note = b.Note(pos, i < 3 && beamed ? kDurEighth : kDurQuarter);
      note.SetStemDir(above ? kStemUp : kStemDown);
      if (i == 3) break;
      const int state = i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd;
      note.SetTripletState(state);
      if (beamed) note.SetBeamState(state);
    }
    auto line = std::make_unique<TLyricText>();
    line->ReadFromEdit(u"one two three four", false);
    staff.MakeLyrics().Add(std::move(line));
    staff.GetLyrics()->SetPlacement(above ? kLyricsTop : kLyricsBottom);
    TScoreDrawInfo layout(score, fonts, kDrawModePrint);
    layout.AddStaff(0);
    layout.LayoutStavesFromItems({}, 1 << 20);
    layout.BreakAndJustify(1 << 20);
    dc.Clear();
    fonts.BeginDrawing(&dc, &dc);
    layout.Draw(1 << 20, 100, 0);
    fonts.EndDrawing();

    TDrawn out;
    const char32_t number = MusicGlyphAt(kGlyphTupletNumber)->codePoint;
    const double topLine = fonts.PositionToY(-4.0f);
    const double bottomLine = fonts.PositionToY(4.0f);
    auto ends = [](const TRecordedOp& op, TDcPointF& a, TDcPointF& z) {
      if (op.kind != TRecordedOp::TKind::kPath || op.path.Elements().size() != 2) return false;
      a = op.path.Elements()[0].p[0];
      z = op.path.Elements()[1].p[0];
      return true;
    };
    double staffWidth = 0;  // the staff's lines are the longest strokes
    for (const TRecordedOp& op : dc.Ops())
      if (TDcPointF a, z; ends(op, a, z)) staffWidth = std::max(staffWidth, std::abs(z.x - a.x));
    for (const TRecordedOp& op : dc.Ops()) {
      if (op.kind == TRecordedOp::TKind::kText) out.syllables.push_back(op.bounds);
      if (op.kind == TRecordedOp::TKind::kGlyph && op.codePoint == number) {
        out.tuplet.Unite(op.bounds);
        out.number = true;
      }
      // Outside the staff, strokes short of the staff's width: the bracket's line and hooks
      // (stems start at their heads, within the staff).
      TDcPointF a, z;
      if (!ends(op, a, z) || std::abs(z.x - a.x) >= staffWidth / 2) continue;
      if (above ? std::max(a.y, z.y) < topLine : std::min(a.y, z.y) > bottomLine)
        out.tuplet.Unite(op.bounds);
    }
    return out;
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts{data, colors, 20};
  TRecordingContext dc{96, 96};
};

TEST_F(TupletLyricsTest, ATupletMarkStaysClearOfTheSyllables) {
  // The mark belongs with its notes: it stands between them and the syllables wherever the
  // staff's settings hang the lyric line, and the line moves away from the staff when the mark
  // would reach into it.
  struct Case {
    const char* what;
    int pos;
    int extent;
    bool beamed;
    bool above;
  } cases[] = {
      // The bracket's own place, under stems going down, falls in the line: the line moves.
      {"lyrics close under the staff", -4, 11, false, false},
      {"lyrics further down", -4, 16, false, false},
      // Long stems push the bracket further out, into lyrics further down.
      {"low notes, stems down", 2, 15, false, false},
      // The number alone, under a beam under the staff.
      {"beamed, lyrics close", 0, 12, true, false},
      {"beamed, lyrics further down", 0, 18, true, false},
      // Lyrics on top, with the bracket over stems going up.
      {"lyrics close over the staff", 4, 11, false, true},
      {"lyrics further up", 4, 16, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDrawn drawn = Draw(c.pos, c.extent, c.beamed, c.above);
    ASSERT_TRUE(drawn.number);
    ASSERT_EQ(drawn.syllables.size(), 4u);
    // On the page: over the syllables under the staff, under those over it.
    const bool over = !c.above;
    for (const TDcRect& s : drawn.syllables) {
      if (drawn.tuplet.right < s.left || drawn.tuplet.left > s.right) continue;
      EXPECT_TRUE(over ? drawn.tuplet.bottom < s.top : drawn.tuplet.top > s.bottom)
          << "tuplet " << drawn.tuplet.left << "," << drawn.tuplet.top << " - "
          << drawn.tuplet.right << "," << drawn.tuplet.bottom << " syllable " << s.left << ","
          << s.top << " - " << s.right << "," << s.bottom;
    }
  }
}

}  // namespace
}  // namespace kvt
