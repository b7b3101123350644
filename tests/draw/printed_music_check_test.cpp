// The printed-music check on pages drawn by hand: each rule finds the fault it is there for and
// lets pass the contact that is meant.

#include "tests/draw/printed_music_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "draw/ink_bounds.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

constexpr int kCheckDpi = 600;
constexpr int kSpace = 50;          // device units: 6 points at 600 dpi
constexpr double kEm = 4 * kSpace;  // the music font's em
constexpr char32_t kBlackHead = 0xE0A4, kQuarterRest = 0xE4E5, kSharp = 0xE262, kForte = 0xE522,
                   kPiano = 0xE520, kDot = 0xE1E7, kTuplet3 = 0xE883, kWholeRest = 0xE4E3;

// Two staves of five lines, each with a quarter note, a dotted one and a beamed sixteenth (after
// the staff's own opening item).
constexpr int kPlainNote = 1, kDottedNote = 2, kBeamedNote = 3;

std::unique_ptr<TMusicScore> TwoStaves() {
  auto score = std::make_unique<TMusicScore>();
  for (int i = 0; i < 2; ++i) {
    auto staff = std::make_unique<TMusicStaff>();
    test::TStaffBuilder b(*staff);
    b.Note(0);
    b.Note(0, kDurQuarter, kMaskDotted);
    b.Note(0, kDur16th).SetBeamState(kGroupFirst);
    EXPECT_TRUE(staff->GetItem(kDottedNote)->IsSongNoteClass());
    EXPECT_TRUE(static_cast<const TSongNote*>(staff->GetItem(kDottedNote))->IsDotted());
    score->AddStaff(std::move(staff));
  }
  return score;
}

class TCheckPage {
public:
  // Staff 1's lines from y 1000, staff 2's from `secondTop` (2000: sixteen spaces apart, well
  // beyond the four spaces each staff's boundaries keep).
  // `firstLines`: how many lines staff 1 draws, down from y 1000.
  explicit TCheckPage(int secondTop = 2000, int firstLines = 5) {
    dc.SetPen({TPenStyle::kSolid, 2});
    for (const auto& [staff, top] : {std::pair{0, 1000}, std::pair{1, secondTop}}) {
      const TDrawnSourceScope lines(&dc, {staff, -1, TDrawnPart::kStaffLines});
      for (int line = 0; line < (staff == 0 ? firstLines : 5); ++line) {
        dc.MoveTo(100, top + line * kSpace);
        dc.LineTo(4000, top + line * kSpace);
      }
    }
  }
  TCheckPage& Glyph(TDrawnSource source, char32_t cp, int x, int y) {
    const TDrawnSourceScope scope(&dc, source);
    dc.DrawMusicGlyph(cp, x, y, kEm);
    return *this;
  }
  TCheckPage& Line(TDrawnSource source, int x0, int y0, int x1, int y1, int pen = 4) {
    const TDrawnSourceScope scope(&dc, source);
    dc.SetPen({TPenStyle::kSolid, pen});
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
    return *this;
  }
  // A slur arching up from (x0, y) to (x1, y), `height` high.
  TCheckPage& Arch(TDrawnSource source, int x0, int x1, int y, int height) {
    const TDrawnSourceScope scope(&dc, source);
    dc.SetPen({TPenStyle::kSolid, 6});
    dc.MoveTo(x0, y);
    dc.BezierTo({x0, y - height * 4 / 3}, {x1, y - height * 4 / 3}, {x1, y});
    return *this;
  }
  // An unfilled ring within the box, as a user's object's script draws one.
  TCheckPage& Ring(TDrawnSource source, const TDcRect& box) {
    const TDrawnSourceScope scope(&dc, source);
    dc.SetPen({TPenStyle::kSolid, 4});
    dc.Ellipse(box);
    return *this;
  }
  // A beam from x0 to x1, its top edge at y.
  TCheckPage& Beam(TDrawnSource source, int x0, int x1, int y) {
    const TDrawnSourceScope scope(&dc, source);
    dc.SetPen({TPenStyle::kNull});
    dc.SetBrush({false, 0});
    const TDcPoint corners[4] = {{x0, y}, {x0, y + kSpace / 2}, {x1, y + kSpace / 2}, {x1, y}};
    dc.Polygon(corners);
    dc.SetBrush({});
    return *this;
  }
  TPrintedMusicCheck Check(const TMusicScore& score) const {
    TPrintedMusicCheck check;
    CheckPrintedMusic(dc, score, kCheckDpi, "page 1", check);
    return check;
  }

private:
  TRecordingContext dc{kCheckDpi, kCheckDpi};
};

int ForteWidth() {
  const TDcRect box = GlyphInk(kForte, {0, 0}, kEm);
  return box.right - box.left;
}

TDrawnSource Of(int staff, int item, TDrawnPart part) { return {staff, item, part}; }

struct TCollisionCase {
  const char* what;
  std::function<void(TCheckPage&)> draw;
  int kind;  // -1: no collision
};

TEST(PrintedMusicCheckTest, CountsInkOverInkAndLetsIntendedContactsPass) {
  const auto score = TwoStaves();
  constexpr int kNone = -1;
  const auto kind = [](TInkCollision k) { return static_cast<int>(k); };
  const TCollisionCase cases[] = {
      {"a dynamic on a note head",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 0, TDrawnPart::kNote), kBlackHead, 1000, 1300)
             .Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1010, 1310);
       },
       kind(TInkCollision::kMarkOnNote)},
      {"a dynamic below the note head, clear of it",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 0, TDrawnPart::kNote), kBlackHead, 1000, 1300)
             .Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1450);
       },
       kNone},
      {"an accidental against its own head",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 0, TDrawnPart::kNote), kBlackHead, 1000, 1100)
             .Glyph(Of(0, 0, TDrawnPart::kAccidental), kSharp, 960, 1100);
       },
       kNone},
      {"two dynamics of two staves over each other",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1500)
             .Glyph(Of(1, 6, TDrawnPart::kExpression), kPiano, 1020, 1510);
       },
       kind(TInkCollision::kMarkOnMark)},
      {"a slur through a dynamic",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1500, 920)
             .Arch(Of(0, -1, TDrawnPart::kSlur), 1000, 2200, 1000, 100);
       },
       kind(TInkCollision::kSlurThroughMark)},
      {"a slur through a key signature's sharp",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 0, TDrawnPart::kSignature), kSharp, 1500, 920)
             .Arch(Of(0, -1, TDrawnPart::kSlur), 1000, 2200, 1000, 100);
       },
       kind(TInkCollision::kArcThroughSign)},
      // A tie crosses a key change between its notes as engravers draw it, but not a sign that
      // its system ends with, its next note in the next system.
      {"a tie through a key change between its notes",
       [](TCheckPage& p) {
         p.Glyph(Of(0, kPlainNote, TDrawnPart::kNote), kBlackHead, 800, 1000)
             .Glyph(Of(0, kDottedNote, TDrawnPart::kNote), kBlackHead, 2300, 1000)
             .Glyph(Of(0, 0, TDrawnPart::kSignature), kSharp, 1500, 920)
             .Arch(Of(0, kPlainNote, TDrawnPart::kTie), 1000, 2200, 1000, 100);
       },
       kNone},
      {"a tie on into the next system through the sharp its system ends with",
       [](TCheckPage& p) {
         p.Glyph(Of(0, kPlainNote, TDrawnPart::kNote), kBlackHead, 800, 1000)
             .Glyph(Of(0, 0, TDrawnPart::kSignature), kSharp, 1500, 920)
             .Arch(Of(0, kPlainNote, TDrawnPart::kTie), 1000, 2200, 1000, 100);
       },
       kind(TInkCollision::kArcThroughSign)},
      {"a tie coming into a system over its own note's sharp",
       [](TCheckPage& p) {
         p.Glyph(Of(0, kPlainNote, TDrawnPart::kAccidental), kSharp, 1500, 920)
             .Arch(Of(0, kPlainNote, TDrawnPart::kTie), 1000, 2200, 1000, 100);
       },
       kind(TInkCollision::kArcThroughNote)},
      {"a dynamic under a slur's arch",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1550, 960)
             .Arch(Of(0, -1, TDrawnPart::kSlur), 1000, 2200, 1000, 200);
       },
       kNone},
      {"a hairpin through a beam",
       [](TCheckPage& p) {
         p.Beam(Of(0, 2, TDrawnPart::kBeam), 1000, 1400, 1310)
             .Line(Of(0, 0, TDrawnPart::kHairpin), 900, 1300, 1600, 1340);
       },
       kind(TInkCollision::kHairpinThroughNote)},
      {"a rest on another layer's head",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 0, TDrawnPart::kNote), kBlackHead, 1000, 1100)
             .Glyph(Of(1, 1, TDrawnPart::kNote), kQuarterRest, 1000, 1100);
       },
       kind(TInkCollision::kRestOnNote)},
      {"a text on a bar line",
       [](TCheckPage& p) {
         p.Line(Of(0, 3, TDrawnPart::kBarLine), 2000, 1000, 2000, 1200)
             .Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1980, 1150);
       },
       kind(TInkCollision::kMarkOnBarLine)},
      // Syllables on one baseline from x 1000 to 2000 below staff 1 (drawn with glyphs: the
      // check reads only the ink and what drew it).
      {"a tuplet number between two words of the lyric line",
       [](TCheckPage& p) {
         p.Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 1000, 1400)
             .Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 2000, 1400)
             .Glyph(Of(0, 4, TDrawnPart::kTuplet), kTuplet3, 1500, 1390);
       },
       kind(TInkCollision::kNumberInWords)},
      {"a tuplet number above the lyric line",
       [](TCheckPage& p) {
         p.Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 1000, 1400)
             .Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 2000, 1400)
             .Glyph(Of(0, 4, TDrawnPart::kTuplet), kTuplet3, 1500, 1300);
       },
       kNone},
      {"a tuplet number beyond the lyric line's last word",
       [](TCheckPage& p) {
         p.Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 1000, 1400)
             .Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 2000, 1400)
             .Glyph(Of(0, 4, TDrawnPart::kTuplet), kTuplet3, 2500, 1390);
       },
       kNone},
      {"another staff's tuplet number level with the words",
       [](TCheckPage& p) {
         p.Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 1000, 1400)
             .Glyph(Of(0, -1, TDrawnPart::kLyric), kForte, 2000, 1400)
             .Glyph(Of(1, 4, TDrawnPart::kTuplet), kTuplet3, 1500, 1390);
       },
       kNone},
      {"a tuplet bracket through another note's head",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 2, TDrawnPart::kNote), kBlackHead, 1000, 1300)
             .Line(Of(0, 1, TDrawnPart::kTuplet), 900, 1300, 1600, 1300);
       },
       kind(TInkCollision::kBracketOnNote)},
      {"a tuplet bracket through its own group's beam",
       [](TCheckPage& p) {
         p.Beam(Of(0, 3, TDrawnPart::kBeam), 1000, 1400, 1310)
             .Line(Of(0, 3, TDrawnPart::kTuplet), 900, 1300, 1600, 1340);
       },
       kind(TInkCollision::kBracketOnNote)},
      {"a tuplet bracket clear above the note head",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 2, TDrawnPart::kNote), kBlackHead, 1000, 1300)
             .Line(Of(0, 1, TDrawnPart::kTuplet), 900, 1200, 1600, 1200);
       },
       kNone},
      {"a tuplet bracket's hook at its own first note",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 1, TDrawnPart::kNote), kBlackHead, 1000, 1300)
             .Line(Of(0, 1, TDrawnPart::kTuplet), 1010, 1200, 1010, 1290);
       },
       kNone},
      {"a tuplet number in the gap of its own bracket",
       [](TCheckPage& p) {
         p.Line(Of(0, 1, TDrawnPart::kTuplet), 900, 900, 1500, 900)
             .Glyph(Of(0, 1, TDrawnPart::kTuplet), kTuplet3, 1480, 920);
       },
       kNone},
      {"a dynamic on a tuplet bracket",
       [](TCheckPage& p) {
         p.Line(Of(0, 1, TDrawnPart::kTuplet), 900, 1500, 1600, 1500)
             .Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1510);
       },
       kind(TInkCollision::kBracketOnMark)},
      {"a slur through a tuplet bracket",
       [](TCheckPage& p) {
         p.Line(Of(0, 1, TDrawnPart::kTuplet), 900, 960, 1300, 960)
             .Arch(Of(0, -1, TDrawnPart::kSlur), 1000, 2200, 1000, 100);
       },
       kind(TInkCollision::kBracketOnMark)},
      // A user's object prints what its script draws: here a box's edge, or a text.
      {"a user's object's box edge through a note head",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 0, TDrawnPart::kNote), kBlackHead, 1000, 1300)
             .Line(Of(0, 5, TDrawnPart::kUserObject), 950, 1300, 1200, 1300);
       },
       kind(TInkCollision::kMarkOnNote)},
      {"a tie through a user's object's box",
       [](TCheckPage& p) {
         p.Line(Of(0, 5, TDrawnPart::kUserObject), 1500, 900, 1700, 900)
             .Arch(Of(0, -1, TDrawnPart::kTie), 1000, 2200, 1000, 100);
       },
       kind(TInkCollision::kSlurThroughMark)},
      {"a user's object's text inside its own box",
       [](TCheckPage& p) {
         p.Line(Of(0, 5, TDrawnPart::kUserObject), 950, 1300, 1200, 1300)
             .Glyph(Of(0, 5, TDrawnPart::kUserObject), kForte, 1000, 1310);
       },
       kNone},
      // A ring round a dynamic reads as marking it, though its ink meets none of the glyph's.
      {"a dynamic inside a user's object's ring",
       [](TCheckPage& p) {
         p.Ring(Of(0, 6, TDrawnPart::kUserObject), {900, 1350, 1300, 1750})
             .Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1050, 1580);
       },
       kind(TInkCollision::kMarkOnMark)},
      {"two dynamics whose boxes only touch",
       [](TCheckPage& p) {
         p.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1500)
             .Glyph(Of(0, 6, TDrawnPart::kExpression), kForte, 1000 + ForteWidth(), 1500);
       },
       kNone},
  };
  for (const TCollisionCase& c : cases) {
    TCheckPage page;
    c.draw(page);
    const TPrintedMusicCheck check = page.Check(*score);
    for (int k = 0; k < kInkCollisionKinds; ++k)
      EXPECT_EQ(check.collisions[k], k == c.kind ? 1 : 0)
          << c.what << ": " << InkCollisionName(static_cast<TInkCollision>(k));
    EXPECT_EQ(check.systemsWithCollisions, c.kind == kNone ? 0 : 1) << c.what;
    EXPECT_EQ(check.collisionFaults.size(), c.kind == kNone ? 0u : 1u) << c.what;
  }
}

TEST(PrintedMusicCheckTest, HoldsEachStaffOutOfTheOthersWholeBand) {
  const auto score = TwoStaves();
  // Staff 2's band reaches four spaces above its top line (1800); the gap between the bands
  // belongs to neither.
  TCheckPage inGap;
  inGap.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1600);
  EXPECT_EQ(inGap.Check(*score).bandIntrusions, 0);
  TCheckPage inBand;
  inBand.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1900);
  const TPrintedMusicCheck check = inBand.Check(*score);
  EXPECT_EQ(check.bandIntrusions, 1);
  ASSERT_EQ(check.bandFaults.size(), 1u);
  EXPECT_NE(check.bandFaults[0].find("inside the band of staff 2"), std::string::npos);
  EXPECT_TRUE(check.faults.empty());
}

TEST(PrintedMusicCheckTest, CountsAStaffsBoundariesFromItsMiddleLine) {
  // Staff 1's lines from y 1000, a space (50) apart, each two units thick. Of six lines the
  // middle one (the third) stands at 1100: twelve steps below it, the band ends at 1400, six
  // steps below the bottom line. Of two lines the middle one is the top one, and the band ends
  // at 1300, the lines' thickness no part of a step.
  struct TCase {
    int lines;
    int y;
    int intrusions;
  };
  for (const TCase& c : {TCase{6, 1390, 1}, TCase{6, 1412, 0}, TCase{2, 1290, 1},
                         TCase{2, 1310, 0}}) {
    const auto score = TwoStaves();
    score->GetStaff(0)->SetLines(c.lines);
    TCheckPage page(2000, c.lines);
    page.Line(Of(1, 5, TDrawnPart::kExpression), 1000, c.y, 1200, c.y);
    EXPECT_EQ(page.Check(*score).bandIntrusions, c.intrusions)
        << c.lines << " lines, a stroke at y " << c.y;
  }
}

TEST(PrintedMusicCheckTest, CountsClosedUpSystemsAndHoldsThemToTheOtherStavesLines) {
  const auto score = TwoStaves();
  // Four spaces between the staves, where their boundaries keep eight: closed up.
  TCheckPage page(1400);
  page.Glyph(Of(0, 5, TDrawnPart::kExpression), kForte, 1000, 1340)   // in the gap
      .Glyph(Of(0, 6, TDrawnPart::kExpression), kForte, 2000, 1470);  // in staff 2's lines
  const TPrintedMusicCheck check = page.Check(*score);
  EXPECT_EQ(check.closedUpSystems, 1);
  EXPECT_EQ(check.bandIntrusions, 0);
  EXPECT_EQ(check.closedUpIntrusions, 1);
  EXPECT_EQ(check.closedUpFaults.size(), 1u);
  EXPECT_TRUE(check.faults.empty());
}

// A multi-bar rest shown bar by bar draws a whole rest in each bar and no rest bar: its staff
// is still playing, and a bar line of the other staff needs one of its own beside it.
TEST(PrintedMusicCheckTest, HoldsAStaffShowingARestBarByBarToTheOtherStaffsBarLines) {
  constexpr int kRest = 1, kFirstNote = 1, kBar = 2;
  auto score = std::make_unique<TMusicScore>();
  for (int i = 0; i < 2; ++i) score->AddStaff(std::make_unique<TMusicStaff>());
  test::TStaffBuilder(*score->GetStaff(0)).MultiRest(2);
  test::TStaffBuilder notes(*score->GetStaff(1));
  notes.Note(0);
  notes.Bar();
  notes.Note(0);
  const auto draw = [](TCheckPage& page, bool restBarLine) {
    page.Glyph(Of(0, kRest, TDrawnPart::kMultiBarRest), kWholeRest, 1500, 1050)
        .Glyph(Of(1, kFirstNote, TDrawnPart::kNote), kBlackHead, 1500, 2100)
        .Line(Of(1, kBar, TDrawnPart::kBarLine), 3000, 2000, 3000, 2200);
    if (restBarLine) page.Line(Of(0, kRest, TDrawnPart::kBarLine), 3000, 1000, 3000, 1200);
  };
  TCheckPage both;
  draw(both, true);
  for (const std::string& fault : both.Check(*score).faults) ADD_FAILURE() << fault;
  TCheckPage one;
  draw(one, false);
  const TPrintedMusicCheck check = one.Check(*score);
  ASSERT_EQ(check.faults.size(), 1u);
  EXPECT_NE(check.faults[0].find("stands in one staff only"), std::string::npos)
      << check.faults[0];
}

TEST(PrintedMusicCheckTest, CountsEachStemsBeamsAndEachHeadsDots) {
  const auto score = TwoStaves();
  const auto draw = [](TCheckPage& page, int beams, int dots) {
    // The sixteenth: its stem down from its head to the beams.
    page.Glyph(Of(0, kBeamedNote, TDrawnPart::kNote), kBlackHead, 2000, 1100)
        .Line(Of(0, kBeamedNote, TDrawnPart::kStem), 2001, 1100, 2001, 1300, 6);
    for (int i = 0; i < beams; ++i)
      page.Beam(Of(0, kBeamedNote, TDrawnPart::kBeam), 1700, 2001, 1250 - i * kSpace);
    // The dotted quarter.
    page.Glyph(Of(0, kDottedNote, TDrawnPart::kNote), kBlackHead, 1000, 1125);
    for (int i = 0; i < dots; ++i)
      page.Glyph(Of(0, kDottedNote, TDrawnPart::kDot), kDot, 1080 + 30 * i, 1100);
  };
  TCheckPage right;
  draw(right, 2, 1);
  for (const std::string& fault : right.Check(*score).faults) ADD_FAILURE() << fault;
  TCheckPage wrong;
  draw(wrong, 1, 0);
  const TPrintedMusicCheck check = wrong.Check(*score);
  ASSERT_EQ(check.faults.size(), 2u);
  EXPECT_NE(check.faults[0].find("1 beams for 2"), std::string::npos) << check.faults[0];
  EXPECT_NE(check.faults[1].find("0 dots for 1"), std::string::npos) << check.faults[1];
}

}  // namespace
}  // namespace kvt
