// Drawing a laid-out staff: staff-line segments, item colours, lyrics, the system start.

#include "draw/layout/staff_drawing.h"

#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <memory>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/context/staff_context_state.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/lyric_text.h"
#include "notation/items/music_note.h"
#include "notation/items/staff_sizer.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// Records which note positions were drawn, where and in which colour.
class TRecordingNotes final : public TSongNoteDrawer {
public:
  // One record per DrawSongNote call. The colour is the fonts' colour index at the moment of the
  // call, so it shows which colour was in force while that note was drawn.
  struct TCall {
    int pos, x, color;
  };
  // Only records the call and draws nothing. Note heads therefore never reach the recording
  // context, and the line and text filters below see only staff lines, marks and lyrics.
  void DrawSongNote(TScoreDrawInfo& score, TStaffDrawInfo&, int pos, int x) override {
    calls.push_back({pos, x, score.Fonts().GetColorIndex()});
  }
  std::vector<TCall> calls;
};

// Each test starts from a score with one empty staff, drawn with fonts of size 20 over the
// fixture's font data and colour handles.
class StaffDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    fonts = std::make_unique<TMusicFonts>(data, colors, 20);
    score.AddStaff(std::make_unique<TMusicStaff>());
    // The score owns the staff; this pointer stays valid for as long as `score` lives.
    staff = score.GetStaff(0);
  }
  void LayOut(int mode) {
    layout = std::make_unique<TScoreDrawInfo>(score, *fonts, mode);
    layout->SetSongNoteDrawer(notes);
    layout->AddStaff(0);
    layout->LayoutStavesFromItems({}, 1 << 20);
    layout->AlignStaves();
    layout->MakeRoomForMarks();
    // The layout records the staff to place its marks: only the drawing's calls count.
    notes.calls.clear();
  }
  // Draws the whole layout with the staff's left edge at x = 100. The tests add 100 to XOfPosition
  // to get page x, and expect staff lines to start there.
  void DrawAll() {
    dc.Clear();
    fonts->BeginDrawing(&dc, &dc);
    layout->Draw(1 << 20, 100, 0);
    fonts->EndDrawing();
  }
  // Horizontal lines (staff lines) drawn: [left, right] of each.
  std::vector<std::pair<double, double>> HorizontalLines() const {
    std::vector<std::pair<double, double>> out;
    for (const TRecordedOp& op : dc.Ops()) {
      if (op.kind != TRecordedOp::TKind::kPath) continue;
      const auto& e = op.path.Elements();
      if (e.size() != 2 || e[0].p[0].y != e[1].p[0].y || e[0].p[0].x == e[1].p[0].x) continue;
      out.push_back({std::min(e[0].p[0].x, e[1].p[0].x), std::max(e[0].p[0].x, e[1].p[0].x)});
    }
    return out;
  }
  // Text operations in the order they were drawn, which is the order the lyric and bar-number
  // tests assert on.
  std::vector<const TRecordedOp*> Texts() const {
    std::vector<const TRecordedOp*> out;
    for (const TRecordedOp& op : dc.Ops())
      if (op.kind == TRecordedOp::TKind::kText) out.push_back(&op);
    return out;
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  TMusicScore score;
  TMusicStaff* staff = nullptr;
  TRecordingContext dc{96, 96};
  TRecordingNotes notes;
  std::unique_ptr<TScoreDrawInfo> layout;
};

// A gap sizer 400 wide after the first bar must split each of the five staff lines in two. That
// makes ten segments, five ending at or before the gap and five starting at or after it.
TEST_F(StaffDrawingTest, GapBreaksTheStaffLinesIntoTwoSegments) {
  TStaffBuilder b(*staff);
  b.Note(0);
  b.Bar();
  auto& gap = b.Add(std::make_unique<TStaffSizer>());
  gap.SetStyle(kSizerGap);
  gap.SetGapWidth(400);
  const int gapItem = b.Last();
  b.Note(0);
  LayOut(kDrawModePrint);
  DrawAll();
  const TStaffDrawInfo& s = *layout->GetStaffDrawInfo(0);
  const int n = s.FindDrawPosOfItem(gapItem);
  ASSERT_GT(n, 0);
  // Page x of the gap is DrawAll's left edge plus the position's x, and it spans the position's
  // width.
  const double gapLeft = 100 + s.XOfPosition(n);
  const double gapRight = gapLeft + s.PositionAt(n)->GetWidth();
  const auto lines = HorizontalLines();
  ASSERT_EQ(lines.size(), 10u);
  int before = 0, after = 0;
  for (const auto& [l, r] : lines) {
    // A segment may overlap the gap edge by at most 1, to allow for rounding. Each segment is
    // counted on the side it lies.
    EXPECT_TRUE(r <= gapLeft + 1 || l >= gapRight - 1) << l << " " << r;
    (r <= gapLeft + 1 ? before : after)++;
  }
  EXPECT_EQ(before, 5);
  EXPECT_EQ(after, 5);
}

// A staff without notes must still show five full lines across the page. This holds with only bar
// lines, with a clef and key, and when natural widths are asked instead of justification.
TEST_F(StaffDrawingTest, AStaffWithoutNotesShowsItsLinesAcrossThePage) {
  struct Case {
    const char* name;
    bool signatures;  // a clef and a key, but no note
    bool noJustify;
  } cases[] = {
      {"bar lines only", false, false},
      {"clef and key", true, false},
      {"bar lines only, natural widths asked", false, true},
  };
  constexpr int kPageWidth = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMusicScore own;
    own.AddStaff(std::make_unique<TMusicStaff>());
    TStaffBuilder b(*own.GetStaff(0));
    if (c.signatures) {
      b.Clef(kClefBass);
      b.Key(2);
    }
    layout = std::make_unique<TScoreDrawInfo>(own, *fonts, kDrawModePrint);
    layout->SetSongNoteDrawer(notes);
    layout->AddStaff(0);
    if (c.noJustify) layout->ToggleNoJustify();
    layout->LayoutStavesFromItems({}, kPageWidth);
    // Breaking and justifying at the page width stretches the single system to 3000, which the
    // line ends below check.
    layout->BreakAndJustify(kPageWidth);
    DrawAll();
    const auto lines = HorizontalLines();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& [l, r] : lines) {
      EXPECT_EQ(l, 100);
      EXPECT_NEAR(r, 100 + kPageWidth, kPageWidth / 100);  // the closing bar's own width aside
    }
  }
}

// A starting bar at the integer limit counts on past it: the sum overflowed and the number
// after the wrap was missing.
TEST_F(StaffDrawingTest, ASystemAfterAnOpeningBarOnTheBreakNumbersItsFirstBar) {
  // A repeat-open bar with a system break follows the first four quarters. The second layout below
  // therefore draws only the second system, whose first bar is numbered startingBar + 1.
  TStaffBuilder b(*staff);
  for (int i = 0; i < 4; ++i) b.Note(0);
  b.Bar(kBarLocalRepeatOpen).SetSysBreak(true);
  for (int i = 0; i < 4; ++i) b.Note(0);
  b.Bar();
  for (int i = 0; i < 4; ++i) b.Note(0);
  score.SetBarNumbers(1);
  const struct {
    int startingBar;
    const char16_t* second;
  } cases[] = {{1, u"2"}, {INT_MAX, u"2147483648"}, {INT_MIN, u""}};
  for (const auto& c : cases) {
    score.SetStartingBar(c.startingBar);
    layout = std::make_unique<TScoreDrawInfo>(score, *fonts, kDrawModePrint);
    layout->SetSongNoteDrawer(notes);
    layout->AddStaff(0);
    layout->LayoutStavesFromItems({}, 3000);
    layout->BreakAndJustify(3000);
    // The second layout resumes from the ends the first break left, so only the second system is
    // drawn and its bar number is the only text.
    layout->LayoutStavesFromItems(layout->GetLayoutEnds(), 3000);
    layout->BreakAndJustify(3000);
    DrawAll();
    const auto texts = Texts();
    // Numbers below 2 are not shown.
    if (*c.second == 0) {
      EXPECT_TRUE(texts.empty()) << c.startingBar;
      continue;
    }
    ASSERT_EQ(texts.size(), 1u) << c.startingBar;
    EXPECT_EQ(texts[0]->text, c.second) << c.startingBar;
  }
}

// In viewing mode the hidden note is not drawn at all. In editing mode it is drawn after the
// visible one, and the two use different colour indices, 6 for the hidden note and 4 for the
// visible.
TEST_F(StaffDrawingTest, HiddenNoteIsDrawnOnlyWhileEditingInTheHiddenColour) {
  TStaffBuilder b(*staff);
  b.Note(0);
  b.Note(2).SetVisibility(kVisNever);
  const int hidden = b.Last();
  LayOut(kDrawModeView);
  DrawAll();
  ASSERT_EQ(notes.calls.size(), 1u);
  notes.calls.clear();
  LayOut(kDrawModeEdit);
  DrawAll();
  ASSERT_EQ(notes.calls.size(), 2u);
  const int pos = layout->GetStaffDrawInfo(0)->FindDrawPosOfItem(hidden);
  EXPECT_EQ(notes.calls[1].pos, pos);
  EXPECT_EQ(notes.calls[1].color, 6);
  EXPECT_EQ(notes.calls[0].color, 4);
}

// Three syllables on three notes. The hyphen between "Hel" and "lo" is drawn after "lo", so the
// text order is Hel, lo, -, world.
TEST_F(StaffDrawingTest, SyllablesStandUnderTheirNotesWithHyphens) {
  TStaffBuilder b(*staff);
  b.Note(0);
  const int first = b.Last();
  b.Note(0);
  const int second = b.Last();
  b.Note(0);
  auto line = std::make_unique<TLyricText>();
  line->AddSyllable(1, u"Hel", false);
  line->AddSyllable(45, u"lo", false);
  line->AddSyllable(32, u"world", false);
  staff->MakeLyrics().Add(std::move(line));
  staff->GetLyrics()->SetAlign(kLyricsAlignStandard);
  LayOut(kDrawModePrint);
  DrawAll();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->text, u"Hel");
  EXPECT_EQ(texts[1]->text, u"lo");
  EXPECT_EQ(texts[2]->text, u"-");
  EXPECT_EQ(texts[3]->text, u"world");
  const TStaffDrawInfo& s = *layout->GetStaffDrawInfo(0);
  const int unit = fonts->GetGlyphWidth(7);
  // Each syllable's centre must lie within 2 of its note head: the position's x plus its lead
  // width, plus half of GetGlyphWidth(7).
  for (auto [item, text] : {std::pair{first, texts[0]}, std::pair{second, texts[1]}}) {
    const int n = s.FindDrawPosOfItem(item);
    const double head = 100 + s.XOfPosition(n) + s.GetLeadWidth(*s.PositionAt(n));
    const double centre = (text->bounds.left + text->bounds.right) / 2.0;
    EXPECT_NEAR(centre, head + unit / 2.0, 2.0);
  }
  // The hyphen stands between the syllables, below the staff.
  EXPECT_GT(texts[2]->bounds.left, texts[0]->bounds.right);
  EXPECT_LT(texts[2]->bounds.right, texts[1]->bounds.left);
  // y grows downward, so a baseline greater than step 4's y puts the syllables below the staff.
  EXPECT_GT(texts[0]->origin.y, fonts->PositionToYInt(4));
}

// Keeping only the first system must still end the split word with a hyphen after "Hel". The
// syllable "lo" is not drawn, because its note falls in the next system.
TEST_F(StaffDrawingTest, AWordGoingOnInTheNextSystemEndsWithAHyphen) {
  TStaffBuilder b(*staff);
  b.Note(0);
  b.Bar();
  b.Note(0);
  auto line = std::make_unique<TLyricText>();
  line->AddSyllable(1, u"Hel", false);
  line->AddSyllable(45, u"lo", false);
  staff->MakeLyrics().Add(std::move(line));
  layout = std::make_unique<TScoreDrawInfo>(score, *fonts, kDrawModePrint);
  layout->AddStaff(0);
  layout->LayoutStavesFromItems({}, 1 << 20);
  // Keep the first bar only, as a break there would.
  layout->GetStaffDrawInfo(0)->TruncateAt(192);
  layout->GetStaffDrawInfo(0)->CloseSystem();
  DrawAll();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, u"Hel");
  EXPECT_EQ(texts[1]->text, u"-");
  EXPECT_GT(texts[1]->bounds.left, texts[0]->bounds.right);
}

// Four notes flagged crescendo after a dynamic set at step 7. They must yield exactly one wedge:
// two slanted strokes from a shared tip at the dynamic's height, opening to the right.
TEST_F(StaffDrawingTest, ACrescendoRunDrawsOneHairpinAtTheDynamicsHeight) {
  TStaffBuilder b(*staff);
  auto& dynamic = b.Add(std::make_unique<TDynamicLevelData>(kDynP));
  dynamic.SetPos(7.0);
  b.Note(0);
  for (int i = 0; i < 3; ++i) b.Note(0).SetFlags(kMaskCrescendo);
  b.Note(0, kDurQuarter, kMaskCrescendo);
  b.Note(0);
  LayOut(kDrawModePrint);
  DrawAll();
  // Two slanted strokes of one wedge, opening to the right.
  std::vector<const TRecordedOp*> wedge;
  for (const TRecordedOp& op : dc.Ops()) {
    // A path counts as a wedge stroke when its two points differ in both x and y.
    if (op.kind != TRecordedOp::TKind::kPath || op.path.Elements().size() != 2) continue;
    const auto& e = op.path.Elements();
    if (e[0].p[0].y != e[1].p[0].y && e[0].p[0].x != e[1].p[0].x) wedge.push_back(&op);
  }
  ASSERT_EQ(wedge.size(), 2u);
  const auto& a = wedge[0]->path.Elements();
  const auto& c = wedge[1]->path.Elements();
  EXPECT_EQ(a[0].p[0].x, c[0].p[0].x);  // the tip
  EXPECT_EQ(a[0].p[0].y, c[0].p[0].y);
  EXPECT_NEAR(a[0].p[0].y, fonts->PositionToY(7.0f), 1.0);
  EXPECT_GT(a[1].p[0].x, a[0].p[0].x);
}

// In each placement and justification case, the wedge's tip must start to the right of the dynamic
// glyph's right edge, not over the glyph.
TEST_F(StaffDrawingTest, AHairpinStartingAtItsDynamicStartsRightOfTheGlyph) {
  struct Case {
    const char* name;
    int placement;
    int justify;
  } cases[] = {
      {"best fit, left", kPlaceBestFit, kJustifyLeft},
      {"best fit, centred", kPlaceBestFit, kJustifyCenter},
      {"at the next note, left", kPlaceAtNextNote, kJustifyLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Items between the staff's first and last are removed, so each case builds on an otherwise
    // empty staff.
    staff->DeleteItems(1, staff->GetLastIndex() - 1);
    TStaffBuilder b(*staff);
    auto& dynamic = b.Add(std::make_unique<TDynamicLevelData>(kDynFF));
    dynamic.SetPos(9.0);
    dynamic.SetPlacement(c.placement);
    dynamic.SetJustify(c.justify);
    for (int i = 0; i < 3; ++i) b.Note(0, kDurEighth, kMaskCrescendo);
    b.Note(0);
    LayOut(kDrawModePrint);
    DrawAll();
    const TRecordedOp* glyph = nullptr;
    std::vector<const TRecordedOp*> wedge;
    for (const TRecordedOp& op : dc.Ops()) {
      // The last glyph operation drawn is taken as the dynamic's.
      if (op.kind == TRecordedOp::TKind::kGlyph) glyph = &op;
      if (op.kind != TRecordedOp::TKind::kPath || op.path.Elements().size() != 2) continue;
      const auto& e = op.path.Elements();
      if (e[0].p[0].y != e[1].p[0].y && e[0].p[0].x != e[1].p[0].x) wedge.push_back(&op);
    }
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(wedge.size(), 2u);
    const auto& tip = wedge[0]->path.Elements()[0].p[0];
    EXPECT_GT(tip.x, glyph->bounds.right);
    EXPECT_GT(wedge[0]->path.Elements()[1].p[0].x, tip.x);
  }
}

// A dynamic at step 8 under four eighths at step 3. With stems down and a beam, its glyph must sit
// wholly below the beam. Unbeamed, the glyph top must stay above where the beam was, and with
// stems up it must keep the unbeamed origin.
TEST_F(StaffDrawingTest, ADynamicUnderABeamMovesBelowIt) {
  // A dynamic below the staff at the first of four beamed eighths; where the stems point down
  // the beam runs through its place.
  auto draw = [&](int stem, bool beamed, double& glyphTop, double& glyphOriginY,
                  double& beamBottom) {
    staff->DeleteItems(1, staff->GetLastIndex() - 1);
    TStaffBuilder b(*staff);
    b.Add(std::make_unique<TDynamicLevelData>(kDynP)).SetPos(8.0);
    for (int i = 0; i < 4; ++i) {
      TMusicNote& n = b.Note(3, kDurEighth);
      n.SetStemDir(stem);
      if (beamed) n.SetBeamState(i == 0 ? kGroupFirst : (i == 3 ? kGroupEnd : kGroupMiddle));
    }
    LayOut(kDrawModePrint);
    DrawAll();
    // The -1e9 sentinels survive only if nothing matching was drawn; the ASSERT below catches a
    // missing beam.
    glyphTop = glyphOriginY = beamBottom = -1e9;
    for (const TRecordedOp& op : dc.Ops()) {
      if (op.kind == TRecordedOp::TKind::kGlyph) {
        glyphTop = op.bounds.top;
        glyphOriginY = op.origin.y;
      }
      // Filled paths (any paint but a stroke) are taken as the beam. The largest y among their
      // points is its bottom edge.
      if (op.kind == TRecordedOp::TKind::kPath && op.paint != TPathPaint::kStroke)
        for (const auto& e : op.path.Elements()) beamBottom = std::max(beamBottom, e.p[0].y);
    }
  };
  double top = 0, origin = 0, beam = 0;
  draw(kStemDown, true, top, origin, beam);
  ASSERT_GT(beam, -1e9);
  EXPECT_GT(top, beam);
  // Away from a beam it keeps its own place.
  double plainTop = 0, plainOrigin = 0, none = 0;
  draw(kStemDown, false, plainTop, plainOrigin, none);
  EXPECT_LT(plainTop, beam);
  draw(kStemUp, true, top, origin, beam);
  EXPECT_EQ(origin, plainOrigin);
}

// At this size the mf glyph reaches 2.4666667 steps above its place, and under this beam the
// place that clears it comes out a hair short of the beam when the height is taken off again:
// the mark was moved to the same place for ever and printing never ended.
TEST_F(StaffDrawingTest, ADynamicWhoseClearPlaceRoundsShortOfTheBeamIsPlacedOnce) {
  // This test passes only if drawing ends, and the glyph then sits wholly below the beam's lowest
  // point.
  staff->DeleteItems(1, staff->GetLastIndex() - 1);
  TStaffBuilder b(*staff);
  b.Add(std::make_unique<TDynamicLevelData>(kDynMF)).SetPos(8.0);
  for (int i = 0; i < 4; ++i) {
    // Pitches alternating between -2 and -6 make the beam slant under the dynamic's place.
    TMusicNote& n = b.Note(i % 2 ? -6 : -2, kDurEighth);
    n.SetStemDir(kStemDown);
    n.SetBeamState(i == 0 ? kGroupFirst : (i == 3 ? kGroupEnd : kGroupMiddle));
  }
  LayOut(kDrawModePrint);
  DrawAll();
  double glyphTop = -1e9, beamBottom = -1e9;
  for (const TRecordedOp& op : dc.Ops()) {
    if (op.kind == TRecordedOp::TKind::kGlyph) glyphTop = op.bounds.top;
    if (op.kind == TRecordedOp::TKind::kPath && op.paint != TPathPaint::kStroke)
      for (const auto& e : op.path.Elements()) beamBottom = std::max(beamBottom, e.p[0].y);
  }
  ASSERT_GT(beamBottom, -1e9);
  EXPECT_GT(glyphTop, beamBottom);
}

// DrawStaffInRect places the middle staff line stack.upper steps below the rectangle's top. Lines
// start at its left edge, and notes sit at rect.left plus their position's x.
TEST_F(StaffDrawingTest, AStaffDrawnInARectangleHangsFromItsTopExtent) {
  TStaffBuilder b(*staff);
  b.Note(0);
  b.Note(2);
  LayOut(kDrawModeEdit);
  dc.Clear();
  fonts->BeginDrawing(&dc, &dc);
  const TDcRect rect{40, 500, 4000, 900};
  DrawStaffInRect(*layout, 0, rect);
  fonts->EndDrawing();
  const TStackedStaff& stack = layout->GetStack(0);
  // The middle line's expected y: the rectangle top plus the stack's upper extent times the step
  // height.
  const int middle = rect.top + stack.upper * layout->GetStepHeight();
  // The staff's middle line lies upper-extent steps below the rectangle's top, and the lines
  // start at its left edge.
  double topLine = 1e9, bottomLine = -1e9;
  for (const TRecordedOp& op : dc.Ops()) {
    if (op.kind != TRecordedOp::TKind::kPath || op.path.Elements().size() != 2) continue;
    const auto& e = op.path.Elements();
    if (e[0].p[0].y != e[1].p[0].y) continue;
    EXPECT_EQ(std::min(e[0].p[0].x, e[1].p[0].x), rect.left);
    topLine = std::min(topLine, e[0].p[0].y);
    bottomLine = std::max(bottomLine, e[0].p[0].y);
  }
  EXPECT_NEAR((topLine + bottomLine) / 2, middle, 1.0);
  ASSERT_EQ(notes.calls.size(), 2u);
  EXPECT_EQ(notes.calls[0].x,
            rect.left + layout->GetStaffDrawInfo(0)->XOfPosition(notes.calls[0].pos));
}

// DrawItemAt redraws one item at x offset 30, with a colour override and a number of lyric lines.
// A colour of -1 keeps the item's own colour, and 0 lyric lines draws no syllable.
TEST_F(StaffDrawingTest, OneItemIsRedrawnWithItsSyllableInTheColourAsked) {
  TStaffBuilder b(*staff);
  b.Note(0);
  b.Note(0);
  const int second = b.Last();
  b.Note(0).SetVisibility(kVisNever);
  const int hidden = b.Last();
  auto line = std::make_unique<TLyricText>();
  line->AddSyllable(1, u"one", false);
  line->AddSyllable(32, u"two", false);
  line->AddSyllable(32, u"three", false);
  staff->MakeLyrics().Add(std::move(line));
  LayOut(kDrawModeView);
  const TStaffDrawInfo& s = *layout->GetStaffDrawInfo(0);
  auto redraw = [&](int item, int color, int lines) {
    dc.Clear();
    notes.calls.clear();
    fonts->BeginDrawing(&dc, &dc);
    DrawItemAt(*layout, 0, {item, 0}, 30, 0, color, lines);
    fonts->EndDrawing();
  };
  redraw(second, 12, 1);
  ASSERT_EQ(notes.calls.size(), 1u);
  EXPECT_EQ(notes.calls[0].pos, s.FindDrawPosOfItem(second));
  EXPECT_EQ(notes.calls[0].x, 30 + s.ItemIndexToX(second));
  EXPECT_EQ(notes.calls[0].color, 12);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, u"two");
  EXPECT_EQ(texts[0]->color, colors.GetColor(12));
  // Without lyric lines asked, no syllable; without an override, the item's own colour.
  redraw(second, -1, 0);
  EXPECT_TRUE(Texts().empty());
  ASSERT_EQ(notes.calls.size(), 1u);
  EXPECT_EQ(notes.calls[0].color, 0);
  // A hidden item stays hidden in viewing mode, and an item not laid out draws nothing.
  redraw(hidden, 12, 1);
  EXPECT_TRUE(notes.calls.empty());
  // An index past the item count is not laid out: nothing is recorded, not even a colour change.
  redraw(staff->GetItemCount() + 3, 12, 1);
  EXPECT_TRUE(notes.calls.empty());
  EXPECT_TRUE(dc.Ops().empty());
  // After every redraw the fonts are back at colour index 0, so an override never leaks into later
  // drawing.
  EXPECT_EQ(fonts->GetColorIndex(), 0);
}

// Two braced staves sharing a name show it once, centred between their staff y values. With
// different names each staff keeps its own label.
TEST_F(StaffDrawingTest, BracedStavesWithOneNameShowItOnceBetweenTheirOuterLines) {
  struct Case {
    const char16_t* second;
    size_t labels;
  };
  const Case cases[] = {{u"Piano", 1}, {u"Left", 2}};
  for (const Case& c : cases) {
    TMusicScore two;
    for (const char16_t* name : {u"Piano", c.second}) {
      two.AddStaff(std::make_unique<TMusicStaff>());
      TMusicStaff& added = *two.GetStaff(two.GetLastIndex());
      added.SetLabel(name);
      TStaffBuilder(added).Note(0);
    }
    two.GetStaff(0)->SetBraceWithNext(true);
    TScoreDrawInfo l(two, *fonts, kDrawModePrint);
    l.AddStaff(0);
    l.AddStaff(1);
    l.LayoutStavesFromItems({}, 1 << 20);
    dc.Clear();
    fonts->BeginDrawing(&dc, &dc);
    l.DrawStaffLabels(0, 1000, 3000);
    fonts->EndDrawing();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), c.labels) << c.labels;
    // Only the single-label case checks placement. The label's centre must lie within a quarter of
    // the staves' distance from their midpoint.
    if (c.labels != 1) continue;
    const double centre = (texts[0]->bounds.top + texts[0]->bounds.bottom) / 2.0;
    // 1000 is the vertical origin given to DrawStaffLabels, so staff y values are offset by it.
    const double top = 1000 + l.GetStaffY(0);
    const double bottom = 1000 + l.GetStaffY(1);
    EXPECT_NEAR(centre, (top + bottom) / 2, (bottom - top) / 4);
  }
}

}  // namespace
}  // namespace kvt
