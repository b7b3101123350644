// Chords drawn with the music font's metadata on a recording context: whatever the seconds,
// clusters, accidentals, stem direction and size, no two heads overlap, no two accidentals
// overlap, and no accidental touches a head.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "draw/items/chord_accidentals.h"
#include "draw/items/song_note_drawing.h"
#include "draw/layout/music_fonts_metrics.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_font_profile.h"
#include "notation/items/chord_data.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/layout/fake_layout_host.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

// One chord member: a staff position and the accidental code passed to TMusicNote.
struct TMember {
  int pos;
  int accidental;
};

// Glyph boxes are rounded outwards to whole pixels, so boxes that abut share their edge
// pixel: that pixel is not an overlap.
bool Overlap(const TDcRect& a, const TDcRect& b) {
  // For a = {0, 0, 10, 10} and b.left 9: 9 < 10 − 1 is false, so boxes sharing one edge pixel are
  // not an overlap.
  return a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
}

// Touching counts: boxes that meet, beyond the shared rounding pixel.
bool Touch(const TDcRect& a, const TDcRect& b) {
  // With <= the same pair counts: 9 <= 9 holds, so an accidental that shares even that edge pixel
  // with a head fails the check below.
  return a.left <= b.right - 1 && b.left <= a.right - 1 && a.top <= b.bottom - 1 && b.top <= a.bottom - 1;
}

using test::IsCodeOf;

// Each DrawChord call replaces the staff, metrics and layout, and refills heads and accidentals
// from the glyphs recorded on the fixture's context.
class ChordDrawingTest : public test::TDrawFixture {
protected:
  // Lays a chord out on a staff and draws it; returns the head and accidental boxes.
  void DrawChord(const std::vector<TMember>& members, int stem, bool grace, int duration = kDurQuarter) {
    Draw(40);
    // A fresh staff for each call, so chords from earlier cases do not stay in the layout.
    staff = std::make_unique<TMusicStaff>();
    test::TStaffBuilder b(*staff);
    auto chord = std::make_unique<TChordData>();
    for (const TMember& m : members) {
      // The grace flag is carried only as kMaskGrace in the note's mask argument. Every member
      // gets the same duration and stem direction.
      auto note = std::make_unique<TMusicNote>(m.pos, duration, grace ? kMaskGrace : 0, m.accidental);
      note->SetStemDir(stem);
      // A failed ASSERT here returns from DrawChord only; the test body that called it keeps
      // running.
      ASSERT_TRUE(chord->AddNote(note)) << m.pos;
    }
    const TChordData& ref = b.Add(std::move(chord));
    const int item = b.Last();
    // The metrics are created and handed to the host before the layout is built over that host.
    metrics = std::make_unique<TMusicFontsMetrics>(*fonts);
    host.external = metrics.get();
    layout = std::make_unique<TStaffDrawInfo>(host, 0);
    layout->SetStaffByPointer(staff.get());
    layout->BuildPositions(0, 1 << 20);
    // The chord's draw position must have an index above 0 before PositionAt is used.
    const int n = layout->FindDrawPosOfItem(item);
    ASSERT_GT(n, 0);
    fonts->SetStaffOrigin(0);
    // The chord is drawn at x 1000 with the staff origin at y 0.
    DrawSongNote(*fonts, *layout, *layout->PositionAt(n), ref, 1000);
    heads.clear();
    accidentals.clear();
    // Glyphs are sorted by code point alone. A glyph whose code is in neither list, such as a stem
    // or a dot, is ignored.
    for (const TRecordedOp* op : Glyphs()) {
      if (IsCodeOf(op->codePoint, {5, 6, 7})) heads.push_back(op->bounds);
      if (IsCodeOf(op->codePoint, {8, 9, 10, 42, 43})) accidentals.push_back(op->bounds);
    }
  }

  std::unique_ptr<TMusicStaff> staff;
  test::TFakeLayoutHost host{kDrawModePrint};
  std::unique_ptr<TMusicFontsMetrics> metrics;
  std::unique_ptr<TStaffDrawInfo> layout;
  std::vector<TDcRect> heads;
  std::vector<TDcRect> accidentals;
};

TEST_F(ChordDrawingTest, NothingCollidesInTheChordTable) {
  struct Case {
    const char* name;
    std::vector<TMember> members;
    int headCount;
    int accidentalCount;
  };
  // Positions are given highest first. The expected counts let the test notice a head or
  // accidental that was not drawn, or was drawn twice.
  const Case cases[] = {
      {"second", {{0, kAccNone}, {-1, kAccNone}}, 2, 0},
      {"second with accidentals", {{0, kAccSharp}, {-1, kAccFlat}}, 2, 2},
      {"cluster of four", {{2, kAccNone}, {1, kAccNone}, {0, kAccNone}, {-1, kAccNone}}, 4, 0},
      {"cluster with accidentals",
       {{2, kAccSharp}, {1, kAccSharp}, {0, kAccFlat}, {-1, kAccNatural}, {-2, kAccDoubleFlat}}, 5, 5},
      {"mixed with double flats", {{4, kAccDoubleFlat}, {2, kAccDoubleFlat}, {0, kAccFlat}, {-3, kAccDoubleSharp},
                                   {-5, kAccNatural}}, 5, 5},
      {"triad of sharps", {{4, kAccSharp}, {2, kAccSharp}, {0, kAccSharp}}, 3, 3},
      {"octave with naturals and flats", {{3, kAccNatural}, {-4, kAccFlat}, {-2, kAccNatural}}, 3, 3},
  };
  for (const Case& c : cases) {
    // Each case is drawn four times: stem up and stem down, each as a normal and as a grace chord.
    for (int stem : {kStemUp, kStemDown}) {
      for (bool grace : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (stem == kStemUp ? " stem up" : " stem down") + (grace ? " grace" : ""));
        DrawChord(c.members, stem, grace);
        // The counts are checked first, because the pairwise checks below would pass trivially on
        // missing glyphs.
        ASSERT_EQ(static_cast<int>(heads.size()), c.headCount);
        ASSERT_EQ(static_cast<int>(accidentals.size()), c.accidentalCount);
        // Every unordered pair is compared once, since j starts after i.
        for (size_t i = 0; i < heads.size(); ++i)
          for (size_t j = i + 1; j < heads.size(); ++j) EXPECT_FALSE(Overlap(heads[i], heads[j])) << i << " " << j;
        for (size_t i = 0; i < accidentals.size(); ++i) {
          for (size_t j = i + 1; j < accidentals.size(); ++j)
            EXPECT_FALSE(Overlap(accidentals[i], accidentals[j])) << "accidentals " << i << " " << j;
          // Accidentals are held to Touch, which is stricter than Overlap, so an accidental may
          // not even meet a head.
          for (const TDcRect& head : heads) EXPECT_FALSE(Touch(accidentals[i], head)) << "accidental " << i;
        }
      }
    }
  }
}

// Column 0 marks a member without an accidental. Columns are numbered from 1 outwards, and the
// expected vectors list the members from the lowest pitch upward.
TEST(ChordAccidentalColumnsTest, ColumnsByDistance) {
  struct Case {
    const char* name;
    std::vector<TMember> members;  // lowest first
    std::vector<int> columns;      // per member, lowest first
  };
  const Case cases[] = {
      {"two sharps six steps apart share the first column", {{3, kAccSharp}, {-3, kAccSharp}}, {1, 1}},
      {"two sharps two steps apart take two columns", {{1, kAccSharp}, {-1, kAccSharp}}, {2, 1}},
      {"three in a zone running to the lowest: 1, 3, 2", {{2, kAccSharp}, {0, kAccSharp}, {-2, kAccSharp}}, {2, 3, 1}},
      {"three in a zone above a far member: 1, 2, 3",
       {{9, kAccNone}, {2, kAccSharp}, {0, kAccSharp}, {-2, kAccSharp}}, {0, 3, 2, 1}},
      {"a member without accidental takes none", {{2, kAccNone}, {0, kAccFlat}}, {0, 1}},
      {"a chord without accidentals takes no column", {{4, kAccNone}, {2, kAccNone}, {0, kAccNone}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout is computed from the chord alone, with no staff, fonts or drawing.
    TChordData chord;
    for (const TMember& m : c.members) {
      auto note = std::make_unique<TMusicNote>(m.pos, kDurQuarter, 0, m.accidental);
      ASSERT_TRUE(chord.AddNote(note));
    }
    const TChordAccidentalLayout layout = LayoutChordAccidentals(chord);
    EXPECT_EQ(layout.column, c.columns);
    // The drawing's buffer and the measuring (no buffer) get the same layout.
    std::vector<int> buffer(c.columns.size(), -7);
    // Filling a buffer and measuring with an empty one must both return the same count as
    // columnsUsed.
    EXPECT_EQ(LayoutChordAccidentals(chord, buffer), layout.columnsUsed);
    EXPECT_EQ(buffer, c.columns);
    EXPECT_EQ(LayoutChordAccidentals(chord, {}), layout.columnsUsed);
  }
}

TEST(ChordAccidentalColumnsTest, MinimumSeparations) {
  // These separations depend on the ordered pair of accidentals. The last argument turns sharp
  // against sharp from 6 into 4.
  EXPECT_EQ(MinAccidentalSeparation(kAccNatural, kAccFlat, false), 6);
  EXPECT_EQ(MinAccidentalSeparation(kAccNatural, kAccNatural, false), 5);
  EXPECT_EQ(MinAccidentalSeparation(kAccDoubleSharp, kAccDoubleSharp, false), 3);
  EXPECT_EQ(MinAccidentalSeparation(kAccSharp, kAccSharp, false), 6);
  EXPECT_EQ(MinAccidentalSeparation(kAccFlat, kAccSharp, false), 5);
  EXPECT_EQ(MinAccidentalSeparation(kAccSharp, kAccSharp, true), 4);
}

}  // namespace
}  // namespace kvt
