// The marks around heads drawn on a recording context with the music font's boxes: the dots
// of chords (seconds and clusters, both stem directions) stand right of every head and stem,
// each on its own space, and articulations go opposite the stem or where a marker puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "draw/items/song_note_drawing.h"
#include "draw/layout/music_fonts_metrics.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_font_profile.h"
#include "notation/items/chord_data.h"
#include "notation/items/notation_marker.h"
#include "notation/items/rest_note.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/layout/fake_layout_host.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::IsCodeOf;

// Staff positions are half spaces, so Y(p) = p · 20; Y(−6) is −120.
constexpr int kSpace = 40;

class NoteMarksTest : public test::TDrawFixture {
protected:
  // Drawing is set up once per test with the space of 40.
  void SetUp() override { Draw(kSpace); }

  // Lays the staff out and draws the item at itemIndex at x 1000 with the staff origin at 0.
  void DrawItem(int itemIndex, int mode = kDrawModePrint) {
    // Clearing the context first leaves only this call's operations for BoxesOf, Glyphs and Paths.
    dc.Clear();
    // The mode is set before the metrics and layout are rebuilt, so the new layout is built with
    // the mode being drawn.
    host.mode = mode;
    metrics = std::make_unique<TMusicFontsMetrics>(*fonts);
    host.external = metrics.get();
    layout = std::make_unique<TStaffDrawInfo>(host, 0);
    layout->SetStaffByPointer(&staff);
    layout->BuildPositions(0, 1 << 20);
    // The item's draw position must have an index above 0 before PositionAt is used.
    const int n = layout->FindDrawPosOfItem(itemIndex);
    ASSERT_GT(n, 0);
    fonts->SetStaffOrigin(0);
    // The item is cast to TSongNote, so itemIndex must name a note, chord or rest. It is drawn at
    // x 1000.
    DrawSongNote(*fonts, *layout, *layout->PositionAt(n),
                 static_cast<const TSongNote&>(*staff.GetItem(itemIndex)), 1000);
  }
  // Collects the bounds of every recorded glyph whose code point is one of glyphs, in drawing
  // order.
  std::vector<TDcRect> BoxesOf(std::initializer_list<int> glyphs) const {
    std::vector<TDcRect> out;
    for (const TRecordedOp* op : Glyphs())
      if (IsCodeOf(op->codePoint, glyphs)) out.push_back(op->bounds);
    return out;
  }
  // The y of staff position p.
  double Y(double p) const { return p * kSpace / 2.0; }

  // The staff is declared before b, so it is constructed before b is given a reference to it.
  TMusicStaff staff;
  test::TStaffBuilder b{staff};
  test::TFakeLayoutHost host{kDrawModePrint};
  std::unique_ptr<TMusicFontsMetrics> metrics;
  std::unique_ptr<TStaffDrawInfo> layout;
};

TEST_F(NoteMarksTest, ChordDotsStandClearOfHeadsAndStemsOnSeparateSpaces) {
  struct Case {
    const char* name;
    std::vector<int> positions;  // lowest first
    std::set<int> up, down;      // the dots' staff positions
  } cases[] = {
      // A head on a line whose space holds the other head of a second dots the line's other side.
      {"second on a space and a line", {1, 0}, {-1, 1}, {-1, 1}},
      {"second on a line and a space", {0, -1}, {-1, 1}, {-1, 1}},
      {"cluster of four", {2, 1, 0, -1}, {-3, -1, 1, 3}, {-1, 1, 3, 5}},
      {"third and second", {4, 2, 1}, {-1, 1, 3}, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    for (int stem : {kStemUp, kStemDown}) {
      for (int dots : {kMaskDotted, kMaskDblDotted}) {
        SCOPED_TRACE(std::string(c.name) + (stem == kStemUp ? " up" : " down") +
                     (dots == kMaskDotted ? " dotted" : " double"));
        // Deleting items 1 to the last keeps item 0, so each case adds its chord after that item
        // alone.
        staff.DeleteItems(1, staff.GetLastIndex());
        auto chord = std::make_unique<TChordData>();
        for (int p : c.positions) {
          auto note = std::make_unique<TMusicNote>(p, kDurQuarter, dots, kAccNone);
          note->SetStemDir(stem);
          ASSERT_TRUE(chord->AddNote(note));
        }
        b.Add(std::move(chord));
        DrawItem(b.Last());
        const std::vector<TDcRect> heads = BoxesOf({7});
        const std::vector<TDcRect> dotBoxes = BoxesOf({19});
        ASSERT_EQ(heads.size(), c.positions.size());
        // Each head gets one dot, or two when double dotted; for a cluster of four that is 4 or 8
        // dot glyphs.
        ASSERT_EQ(dotBoxes.size(), c.positions.size() * (dots == kMaskDotted ? 1 : 2));
        // The edge that the dots must clear is the rightmost head or stem. Stems are told from
        // other paths only by being taller than one space (40).
        double right = -1e9;
        for (const TDcRect& h : heads) right = std::max<double>(right, h.right);
        // Stems are the tall strokes drawn with the chord.
        for (const TRecordedOp* op : Paths()) {
          const TDcRect box = op->path.Bounds();
          if (box.bottom - box.top > kSpace) right = std::max<double>(right, box.right);
        }
        std::set<int> rows;
        for (const TDcRect& d : dotBoxes) {
          // Allowing the dot to start one unit before the edge lets the dot share the edge's
          // rounding pixel.
          EXPECT_GT(d.left, right - 1);
          // A dot's row is its centre y divided by 20 and rounded. A centre at y −20 gives row −1.
          // The set merges the two dots of one head into one row.
          rows.insert(static_cast<int>(std::lround(((d.top + d.bottom) / 2.0) / (kSpace / 2.0))));
        }
        EXPECT_EQ(rows, stem == kStemUp ? c.up : c.down);
      }
    }
  }
}

TEST_F(NoteMarksTest, ArticulationsGoOppositeTheStemOrToTheirMarker) {
  struct Case {
    const char* name;
    int stem;
    bool marker;
    // A marker position of −9 lies above the staff, and 9 lies below it.
    float markerPos;
    bool below;  // the staccato dot lies below the head
  } cases[] = {
      {"stem up: below", kStemUp, false, 0, true},
      {"stem down: above", kStemDown, false, 0, false},
      {"marker above a stem-up note", kStemUp, true, -9.0f, false},
      {"marker below a stem-down note", kStemDown, true, 9.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    staff.DeleteItems(1, staff.GetLastIndex());
    // The marker is added before the note so that it precedes the note in the staff.
    if (c.marker) {
      auto marker = std::make_unique<TNotationMarker>();
      marker->SetPos(c.markerPos);
      marker->SetTarget(kMarkerArticulation);
      b.Add(std::move(marker));
    }
    TMusicNote& note = b.Note(0, kDurQuarter, kMaskStaccato | kMaskAccent);
    note.SetStemDir(c.stem);
    DrawItem(b.Last());
    const std::vector<TDcRect> heads = BoxesOf({7});
    const std::vector<TDcRect> staccato = BoxesOf({19});
    const std::vector<TDcRect> accent = BoxesOf({44});
    ASSERT_EQ(heads.size(), 1u);
    ASSERT_EQ(staccato.size(), 1u);
    ASSERT_EQ(accent.size(), 1u);
    if (c.below) {
      // The minus 1 lets the staccato share the head's edge pixel. The accent must stand further
      // out again, beyond the staccato.
      EXPECT_GT(staccato[0].top, heads[0].bottom - 1);
      EXPECT_GT(accent[0].top, staccato[0].bottom - 1) << "the accent beyond the staccato";
    } else {
      EXPECT_LT(staccato[0].bottom, heads[0].top + 1);
      EXPECT_LT(accent[0].bottom, staccato[0].top + 1);
    }
    if (c.marker) {
      // The column starts at the marker.
      EXPECT_NEAR((staccato[0].top + staccato[0].bottom) / 2.0, Y(c.markerPos + (c.below ? 1 : 0)),
                  kSpace / 2.0);
    }
  }
}

TEST_F(NoteMarksTest, ArticulationsOnStemStandBeyondTheStemsEnd) {
  for (int stem : {kStemUp, kStemDown}) {
    SCOPED_TRACE(stem == kStemUp ? "up" : "down");
    staff.DeleteItems(1, staff.GetLastIndex());
    TMusicNote& note = b.Note(0, kDurQuarter, kMaskStaccato);
    note.SetStemDir(stem);
    note.SetArticulationsOnStem(true);
    DrawItem(b.Last());
    const std::vector<TDcRect> staccato = BoxesOf({19});
    ASSERT_EQ(staccato.size(), 1u);
    const double centre = (staccato[0].top + staccato[0].bottom) / 2.0;
    // A quarter's stem is 7 steps (less one drawn inside the head) long.
    if (stem == kStemUp) {
      // From position 0 with the stem up, the dot must stand above Y(−6) = −120. With the stem
      // down it must stand below Y(6) = 120.
      EXPECT_LT(centre, Y(-6));
    } else {
      EXPECT_GT(centre, Y(6));
    }
  }
}

TEST_F(NoteMarksTest, AHiddenArticulationMarkerHidesTheMarksWhenPrinting) {
  auto marker = std::make_unique<TNotationMarker>();
  marker->SetPos(-9.0f);
  marker->SetTarget(kMarkerArticulation);
  marker->SetVisibility(kVisNever);
  b.Add(std::move(marker));
  b.Note(0, kDurQuarter, kMaskStaccato);
  const int note = b.Last();
  // In print the hidden marker removes the staccato dot. In edit mode the dot is drawn, but in
  // colour 6.
  DrawItem(note, kDrawModePrint);
  EXPECT_TRUE(BoxesOf({19}).empty());
  DrawItem(note, kDrawModeEdit);
  // The fresh Glyphs list is kept so that the iterator find_if returns stays valid.
  const std::vector<const TRecordedOp*> glyphs = Glyphs();
  const auto dot = std::find_if(glyphs.begin(), glyphs.end(),
                                [](auto* op) { return IsCodeOf(op->codePoint, {19}); });
  ASSERT_NE(dot, glyphs.end());
  EXPECT_EQ((*dot)->color, colors.GetColor(6));  // the active staff's hidden colour
}

TEST_F(NoteMarksTest, ARestFillingItsBarStandsInTheBarsMiddle) {
  TRestNote& rest = b.Rest(kDurWhole);
  // The rest keeps its whole-note glyph but is given the length of four quarters.
  rest.SetTickLength(4, 2);  // four quarters
  const int item = b.Last();
  // The bar line after the rest gives it a padded neighbour to centre against.
  b.Bar();
  for (int mode : {kDrawModePrint, kDrawModeEdit}) {
    SCOPED_TRACE(mode);
    DrawItem(item, mode);
    const std::vector<TDcRect> rests = BoxesOf({20});
    ASSERT_EQ(rests.size(), 1u);
    const int n = layout->FindDrawPosOfItem(item);
    // room is the distance from the rest's position to its next padded neighbour.
    const double room = layout->DistanceToPaddedNeighbour(n, 1);
    // The room must exceed one and a half rest widths. Otherwise a centred rest and a rest left at
    // x 1000 would be too close to tell apart.
    ASSERT_GT(room, 3 * metrics->GlyphWidth(0, 20) / 2);
    const double centre = (rests[0].left + rests[0].right) / 2.0;
    if (mode == kDrawModePrint) {
      // In print the rest's centre must lie within 3 units of halfway across the room.
      EXPECT_NEAR(centre, 1000 + room / 2, 3);
    } else {
      // Editing keeps every rest at its own place.
      EXPECT_LT(centre, 1000 + metrics->GlyphWidth(0, 20));
    }
  }
}

}  // namespace
}  // namespace kvt
