// Widths and drawings of the other item kinds on the recording context, through a staff site
// with fixed answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/items/item_draw_site.h"
#include "draw/items/other_item_drawing.h"
#include "draw/mul_div.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/clef_data.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/flow_direction.h"
#include "notation/items/key_data.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/notation_marker.h"
#include "notation/items/repeat_ending.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "notation/items/time_signature_data.h"
#include "notation/items/user_object.h"
#include "tests/draw/draw_fixture.h"

namespace kvt {
namespace {

// A five-line staff, not connected, whose layout answers with the fields below.
class TFakeSite final : public TItemDrawSite {
public:
  // The site keeps a reference to the fixture's fonts, so the fonts must outlive it.
  explicit TFakeSite(TMusicFonts& fonts) : fonts(fonts) {}
  TMusicFonts& Fonts() override { return fonts; }
  int DrawMode() const override { return mode; }
  bool IsActiveStaff() const override { return active; }
  int StaffColor() const override { return 0; }
  bool IsFirstStaff() const override { return true; }
  // The five lines stand on the even positions from −4 to 4, and the staff extends 8 positions
  // each way.
  int TopLinePosition() const override { return -4; }
  int BottomLinePosition() const override { return 4; }
  int UpperExtent() const override { return 8; }
  int LowerExtent() const override { return 8; }
  bool ConnectsAbove() const override { return false; }
  bool ConnectsBelow() const override { return false; }
  int LineCount() const override { return 5; }
  // Answers −1 when the site holds no items.
  int LastItemIndex() const override { return static_cast<int>(items.size()) - 1; }
  // Out of range, including a negative index, the site answers nullptr rather than failing.
  const TNotatedItem* ItemAt(int i) const override {
    return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<size_t>(i)].get()
                                                        : nullptr;
  }
  const TStaffDrawPos* DrawPosAt(int pos) const override {
    return pos >= 0 && pos < static_cast<int>(positions.size())
               ? &positions[static_cast<size_t>(pos)]
               : nullptr;
  }
  // The ending test's numbers come from here: a bracket drawn at x 100 runs to 100 + 300 = 400, or
  // starts at 100 − 40 = 60 when no note came since the bar.
  int DistanceToBar(int, bool forward, int) override { return forward ? barAfter : barBefore; }
  // The padded neighbour is always 200 ahead and 100 behind, whatever the position.
  int DistanceToPaddedNeighbour(int, bool forward) override { return forward ? 200 : -100; }
  int RunWidth(int) override { return runWidth; }
  int CountRestPositions(int) override { return restBars; }
  // Only auto-inserted positions show their rest bar by bar.
  bool ShowsRestBarByBar(const TStaffDrawPos& pos) const override { return pos.IsAutoInsert(); }
  int AnchorOffset(int, int) override { return 50; }
  bool ClefAfterNoteInBar(int) override { return clefAfterNote; }
  int GetClefAt(int) override { return kClefBass; }
  bool NoteSincePreviousBar(int) override { return noteBefore; }
  int MeasureUserObject(int) override { return scriptWidth; }
  // Only the x each object is drawn at is recorded; nothing reaches the recording context.
  void DrawUserObject(int, int x) override { drawnAt.push_back(x); }
  float MarkShift(int) override { return markShift; }

  // Adds an item with a draw position of the kind; answers the position index.
  int Add(std::unique_ptr<TNotatedItem> item, TDrawPosKind kind, int width = 0) {
    TStaffDrawPos pos;
    pos.Reset();
    pos.SetKind(kind);
    pos.SetItemIndex(static_cast<int>(items.size()));
    // The width is stored on the position. Width and DrawAt read it back through site->positions.
    pos.SetWidth(width);
    items.push_back(std::move(item));
    positions.push_back(pos);
    return static_cast<int>(positions.size()) - 1;
  }
  const TNotatedItem& Item(int pos) const { return *items[static_cast<size_t>(pos)]; }

  TMusicFonts& fonts;
  // Every field below can be changed by a test between calls, and the next Width or DrawAt call
  // sees the change.
  int mode = kDrawModePrint;
  bool active = true;
  int barBefore = -40;
  int barAfter = 300;
  int runWidth = 400;
  int restBars = 0;
  bool clefAfterNote = false;
  bool noteBefore = true;
  int scriptWidth = 0;
  float markShift = 0;
  std::vector<int> drawnAt;
  std::vector<std::unique_ptr<TNotatedItem>> items;
  std::vector<TStaffDrawPos> positions;
};

class OtherItemDrawingTest : public test::TDrawFixture {
protected:
  void SetUp() override {
    // The fonts are set up with the argument 20 before the site takes its reference to them.
    Draw(20);
    site = std::make_unique<TFakeSite>(*fonts);
  }
  int Width(int pos) {
    return GetOtherItemWidth(*site, site->Item(pos), pos,
                             site->positions[static_cast<size_t>(pos)]);
  }
  void DrawAt(int pos, int x) {
    DrawOtherItem(*site, site->Item(pos), pos, site->positions[static_cast<size_t>(pos)], x);
  }
  // The width of glyph 7 is the unit for spacer and gap widths, which are given in hundredths of
  // it: 150 gives MulDiv(150, W(), 100), one and a half of them.
  int W() const { return fonts->GetGlyphWidth(7); }

  std::unique_ptr<TFakeSite> site;
};

TEST_F(OtherItemDrawingTest, CueTrebleClefPullsItsOctaveEightTowardsStepTwo) {
  auto clef = std::make_unique<TClefData>(kClefTreble);
  clef->SetOctaveShift(kOctaveShiftUp);
  const int pos = site->Add(std::move(clef), kDrawClef);
  DrawAt(pos, 100);
  const auto full = Glyphs();
  ASSERT_EQ(full.size(), 2u);
  // The clef's second glyph is its octave eight. Its y is kept from the full-size draw for
  // comparison with the cue draw.
  const double fullEightY = full[1]->origin.y;
  EXPECT_EQ(Width(pos), fonts->GetGlyphWidth(2));

  dc.Clear();
  // With a clef after a note in the bar, the same clef is drawn cue-sized.
  site->clefAfterNote = true;
  DrawAt(pos, 100);
  const auto cue = Glyphs();
  ASSERT_EQ(cue.size(), 2u);
  const int eightY = fonts->PositionToYInt(-8), pullY = fonts->PositionToYInt(2);
  EXPECT_NEAR(fullEightY, eightY, 1.0);
  // The cue eight moves a third of the way from position −8 towards position 2. If those gave y
  // −80 and 20, it would stand at −80 + 100 / 3 = −47.
  EXPECT_NEAR(cue[1]->origin.y, eightY + (pullY - eightY) / 3, 1.0);
  // The cue clef measures as the scaled glyph, narrower than the full one.
  EXPECT_EQ(Width(pos), fonts->GetScaledGlyphWidth(1, 2));
  EXPECT_LT(Width(pos), fonts->GetGlyphWidth(2));
}

TEST_F(OtherItemDrawingTest, KeyCancelsTheOldSharpsBeforeItsFlats) {
  auto key = std::make_unique<TKeyData>(0, 0b0010011);
  key->SetPrevMasks(0b0100100, 0);
  const int pos = site->Add(std::move(key), kDrawKey);
  DrawAt(pos, 0);
  const auto glyphs = Glyphs();
  // The five glyphs are two cancelling naturals followed by three flats.
  ASSERT_EQ(glyphs.size(), 5u);
  // The gap g is a quarter of a natural's width.
  const int natural = fonts->GetGlyphWidth(10), flat = fonts->GetGlyphWidth(8), g = natural / 4;
  EXPECT_NEAR(glyphs[1]->origin.x - glyphs[0]->origin.x, natural + g, 1.0);
  // After the cancellations the step is natural + 3g, two gaps wider than between the naturals.
  EXPECT_NEAR(glyphs[2]->origin.x - glyphs[1]->origin.x, natural + 3 * g, 1.0);
  EXPECT_NEAR(glyphs[3]->origin.x - glyphs[2]->origin.x, flat + g, 1.0);
  EXPECT_NEAR(glyphs[0]->origin.y, fonts->PositionToYInt(-4), 1.0);  // F natural on the top line
  // The width adds up each glyph plus its gap, the extra 2g between the groups, and then drops the
  // final gap.
  EXPECT_EQ(Width(pos), 2 * (natural + g) + 2 * g + 3 * (flat + g) - g);

  // Hidden cancellations: gone in print, in the hidden colour while editing.
  auto hiding = std::make_unique<TKeyData>(0, 0b0010011);
  hiding->SetPrevMasks(0b0100100, 0);
  hiding->SetHideCancels(true);
  const int hidden = site->Add(std::move(hiding), kDrawKey);
  dc.Clear();
  DrawAt(hidden, 0);
  // With the cancels hidden, print keeps only the three flats.
  EXPECT_EQ(Glyphs().size(), 3u);
  site->mode = kDrawModeEdit;
  dc.Clear();
  DrawAt(hidden, 0);
  // In edit mode all five glyphs come back. The first, a cancel, is in colour 6 and the last, a
  // flat, is in colour 4.
  ASSERT_EQ(Glyphs().size(), 5u);
  EXPECT_EQ(Glyphs()[0]->color, colors.GetColor(6));
  EXPECT_EQ(Glyphs()[4]->color, colors.GetColor(4));
}

TEST_F(OtherItemDrawingTest, EmptyKeyShowsOnlyWhileEditing) {
  // A default key has nothing to show.
  const int pos = site->Add(std::make_unique<TKeyData>(), kDrawKey);
  EXPECT_EQ(Width(pos), 0);
  DrawAt(pos, 0);
  EXPECT_TRUE(Glyphs().empty());
  site->mode = kDrawModeEdit;
  // While editing, an empty key is as wide as glyph 10 and drawn as a single glyph in colour 6.
  EXPECT_EQ(Width(pos), fonts->GetGlyphWidth(10));
  DrawAt(pos, 0);
  ASSERT_EQ(Glyphs().size(), 1u);
  EXPECT_EQ(Glyphs()[0]->color, colors.GetColor(6));
}

TEST_F(OtherItemDrawingTest, TimeSignatureCentresTheNarrowerNumber) {
  auto time = std::make_unique<TTimeSignatureData>(12, 3);
  const int pos = site->Add(std::move(time), kDrawTimeSig);
  DrawAt(pos, 0);
  // Music text draws one glyph a digit: "1", "2" on the middle line, "8" two spaces below.
  const auto digits = Glyphs();
  ASSERT_EQ(digits.size(), 3u);
  const int top = fonts->GetTextWidth(0, "12");
  const int bottom = fonts->GetTextWidth(0, "8");
  // The narrower bottom number is shifted right by half the width difference, in integer division.
  EXPECT_NEAR(digits[2]->origin.x - digits[0]->origin.x, (top - bottom) / 2, 1.0);
  EXPECT_NEAR(digits[2]->origin.y - digits[0]->origin.y,
              fonts->PositionToYInt(4) - fonts->PositionToYInt(0), 1.0);
  // The time signature is as wide as its wider, top number.
  EXPECT_EQ(Width(pos), top);

  auto common = std::make_unique<TTimeSignatureData>();
  common->SetStyle(kTimeSigCommon);
  const int c = site->Add(std::move(common), kDrawTimeSig);
  dc.Clear();
  DrawAt(c, 0);
  EXPECT_EQ(Glyphs().size(), 1u);
  // The common-time style is a single glyph, and the signature is as wide as that glyph.
  EXPECT_EQ(Width(c), fonts->GetGlyphWidth(40));
}

TEST_F(OtherItemDrawingTest, SectionOpenAfterCloseMergesIntoOneDoubleBarInPrint) {
  site->Add(std::make_unique<TBarLineData>(kBarSingle), kDrawBarLine);
  site->Add(std::make_unique<TBarLineData>(kBarSectionClose), kDrawBarLine);
  const int open = site->Add(std::make_unique<TBarLineData>(kBarSectionOpen), kDrawBarLine);
  site->Add(std::make_unique<TBarLineData>(kBarSingle), kDrawBarLine);

  // shapesOf draws one bar line on its own context and counts the operations. It ends drawing
  // before switching contexts, and switches back to dc before returning, so later draws in the
  // test still record on dc.
  auto shapesOf = [&](int kind) {
    TRecordingContext reference;
    fonts->EndDrawing();
    fonts->BeginDrawing(&reference, &reference);
    fonts->DrawBarLine(kind, 500, -4, 4);
    fonts->EndDrawing();
    fonts->BeginDrawing(&dc, &dc);
    return reference.Ops().size();
  };
  DrawAt(open, 500);
  // In print a section open right after a section close draws exactly what a double bar would, and
  // takes the double bar's width.
  EXPECT_EQ(dc.Ops().size(), shapesOf(kBarDouble));
  EXPECT_EQ(Width(open), fonts->GetBarLineWidth(kBarDouble));
  site->mode = kDrawModeEdit;
  dc.Clear();
  DrawAt(open, 500);
  // While editing, the same position draws and measures as its own kind.
  EXPECT_EQ(dc.Ops().size(), shapesOf(kBarSectionOpen));
  EXPECT_EQ(Width(open), fonts->GetBarLineWidth(kBarSectionOpen));
}

TEST_F(OtherItemDrawingTest, OpeningBarIsTransparentAndTakesNoWidthInPrint) {
  const int first = site->Add(std::make_unique<TBarLineData>(kBarDouble), kDrawBarLine);
  site->Add(std::make_unique<TBarLineData>(kBarSingle), kDrawBarLine);
  // In print the first bar line of a staff takes no width.
  EXPECT_EQ(Width(first), 0);
  DrawAt(first, 0);
  EXPECT_TRUE(dc.Ops().empty());
  site->mode = kDrawModeEdit;
  // Nothing was recorded by the print draw, so the context needs no clearing here.
  DrawAt(first, 0);  // index 0 stays undrawn even with hidden items shown
  EXPECT_TRUE(dc.Ops().empty());
  // While editing, the first bar line measures as a transparent bar.
  EXPECT_EQ(Width(first), fonts->GetBarLineWidth(kBarTransparent));
}

// The count stands over the bar line, and the line at the start of its position however wide
// the layout made the position: other staves' bar lines stand there too.
TEST_F(OtherItemDrawingTest, LocalRepeatCloseShowsItsCountOnTheActiveStaff) {
  site->Add(std::make_unique<TBarLineData>(kBarSingle), kDrawBarLine);
  const int close =
      site->Add(std::make_unique<TBarLineData>(kBarLocalRepeatClose, 3), kDrawBarLine, 100);
  site->Add(std::make_unique<TBarLineData>(kBarSingle), kDrawBarLine);
  DrawAt(close, 0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, u"(3)");
  const int kindWidth = fonts->GetBarLineWidth(kBarLocalRepeatClose);
  const double centre = (Texts()[0]->bounds.left + Texts()[0]->bounds.right) / 2.0;
  // The count is centred within 2 units of the middle of the bar kind's width, not the middle of
  // the position's 100.
  EXPECT_NEAR(centre, kindWidth / 2.0, 2.0);
  ASSERT_FALSE(Paths().empty());
  double right = 0;
  for (const TRecordedOp* path : Paths()) right = std::max<double>(right, path->bounds.right);
  // Every path ends within the kind's width, plus 1 for rounding, even though the position is
  // wider.
  EXPECT_LE(right, kindWidth + 1);
  site->active = false;
  dc.Clear();
  DrawAt(close, 0);
  // On a staff that is not active, the count is not drawn at all.
  EXPECT_TRUE(Texts().empty());
}

TEST_F(OtherItemDrawingTest, EndingBracketRunsToTheNextBarWithHooks) {
  auto ending = std::make_unique<TSpecialEnding>();
  ending->SetEnding(1, true);
  ending->SetClosedBracket(true);
  const int pos = site->Add(std::move(ending), kDrawEnding);
  // An ending takes no width in the layout.
  EXPECT_EQ(Width(pos), 0);
  DrawAt(pos, 100);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, u" 1.");
  double left = 1e9, right = -1e9;
  for (const TRecordedOp* path : Paths()) {
    left = std::min<double>(left, path->bounds.left);
    right = std::max<double>(right, path->bounds.right);
  }
  // The bracket runs from the drawing x of 100 to the next bar at 100 + 300.
  EXPECT_NEAR(left, 100, 2.0);
  EXPECT_NEAR(right, 400, 2.0);
  EXPECT_EQ(Paths().size(), 3u);  // line, left hook, right hook

  // Nothing played since the bar: the bracket starts at that bar.
  site->noteBefore = false;
  dc.Clear();
  DrawAt(pos, 100);
  left = 1e9;
  for (const TRecordedOp* path : Paths()) left = std::min<double>(left, path->bounds.left);
  EXPECT_NEAR(left, 60, 2.0);
}

TEST_F(OtherItemDrawingTest, MultiBarRestWidthsAndNumbers) {
  auto rest = std::make_unique<TMultiMeasureRest>(12);
  const int pos = site->Add(std::move(rest), kDrawMultiBarRest);
  const int whole = fonts->GetGlyphWidth(20);
  // The rest is two whole-rest glyphs wide plus the width of its count, "12".
  EXPECT_EQ(Width(pos), 2 * whole + fonts->GetTextWidth(0, "12"));
  DrawAt(pos, 0);
  // With restBars 0 the print draw records nothing.
  EXPECT_TRUE(dc.Ops().empty());  // no bars laid out here
  // The number is music text, a glyph a digit.
  site->restBars = 5;
  DrawAt(pos, 0);
  // With 5 bars laid out, one digit is drawn along with the paths.
  EXPECT_EQ(Glyphs().size(), 1u);  // the bars of this layout
  EXPECT_FALSE(Paths().empty());
  site->mode = kDrawModeEdit;
  dc.Clear();
  DrawAt(pos, 0);
  // While editing, the stored count of 12 is drawn as two digit glyphs.
  EXPECT_EQ(Glyphs().size(), 2u);  // the stored count while editing

  auto split = std::make_unique<TMultiMeasureRest>(12);
  split->SetShowBarsWhenHidden(true);
  const int continuation = site->Add(std::move(split), kDrawMultiBarRestContinuation);
  // The mode is still edit here, where the continuation takes no width. In print, because it shows
  // its bars when hidden, it is as wide as a single bar line.
  EXPECT_EQ(Width(continuation), 0);
  site->mode = kDrawModePrint;
  EXPECT_EQ(Width(continuation), fonts->GetBarLineWidth(kBarSingle));
}

TEST_F(OtherItemDrawingTest, EditorItemWidths) {
  const int spacer = site->Add(std::make_unique<TStaffSpacer>(150), kDrawSpacer);
  EXPECT_EQ(Width(spacer), MulDiv(150, W(), 100));
  auto gap = std::make_unique<TStaffSizer>();
  gap->SetStyle(kSizerGap);
  gap->SetGapWidth(300);
  const int sizer = site->Add(std::move(gap), kDrawGap);
  // A gap of 300 is three W() wide.
  EXPECT_EQ(Width(sizer), MulDiv(300, W(), 100));
  auto reset = std::make_unique<TStaffSizer>();
  const int resetPos = site->Add(std::move(reset), kDrawSizer);
  EXPECT_EQ(Width(resetPos), fonts->GetSpace());
  site->positions[static_cast<size_t>(resetPos)].SetAutoInsert(true);
  // An auto-inserted sizer measures 0 instead of one space.
  EXPECT_EQ(Width(resetPos), 0);
  const int marker = site->Add(std::make_unique<TNotationMarker>(), kDrawMarker);
  EXPECT_EQ(Width(marker), 0);
  site->mode = kDrawModeEdit;
  // A marker measures 0 in print and three quarters of a space while editing.
  EXPECT_EQ(Width(marker), 3 * fonts->GetSpace() / 4);
}

TEST_F(OtherItemDrawingTest, UserObjectMeasuresThroughItsScriptOnlyWhilePending) {
  auto object = std::make_unique<TKVTUserObject>();
  const int pos = site->Add(std::move(object), kDrawUserObject, 77);
  site->scriptWidth = 123;
  // While the position has a width of its own, that width (77) is used and the script is not
  // asked.
  EXPECT_EQ(Width(pos), 77);
  site->positions[static_cast<size_t>(pos)].Reset();
  site->positions[static_cast<size_t>(pos)].SetKind(kDrawUserObject);
  // After Reset and the kind being set again, the width comes from MeasureUserObject (123).
  EXPECT_EQ(Width(pos), 123);
  site->positions[static_cast<size_t>(pos)].SetWidth(60);
  DrawAt(pos, 10);
  ASSERT_EQ(site->drawnAt.size(), 1u);
  // The object is drawn at x 10 plus the position's width of 60.
  EXPECT_EQ(site->drawnAt[0], 70);
  EXPECT_TRUE(dc.Ops().empty());  // no marker in print
}

// The layout moves a user's object clear of the notes; with hidden items shown, its marker
// goes with it rather than staying at the stored place.
TEST_F(OtherItemDrawingTest, UserObjectMarkerStandsWhereTheLayoutMovedTheObject) {
  auto object = std::make_unique<TKVTUserObject>();
  object->SetPos(-3);
  const int pos = site->Add(std::move(object), kDrawUserObject, 60);
  site->mode = kDrawModeEdit;
  DrawAt(pos, 10);
  ASSERT_FALSE(dc.Ops().empty());
  const TDcRect stored = dc.Extents();
  dc.Clear();
  site->markShift = -4;
  DrawAt(pos, 10);
  ASSERT_FALSE(dc.Ops().empty());
  const TDcRect moved = dc.Extents();
  // A shift of −4 moves the marker from position −3 to −7. Its whole box must move by exactly that
  // y difference and not at all sideways.
  const int dy = fonts->PositionToYInt(-7) - fonts->PositionToYInt(-3);
  EXPECT_EQ(moved.top, stored.top + dy);
  EXPECT_EQ(moved.bottom, stored.bottom + dy);
  EXPECT_EQ(moved.left, stored.left);
}

TEST_F(OtherItemDrawingTest, TempoWithoutTextShowsNoteDotEqualsValue) {
  auto tempo = std::make_unique<TTempoData>(90, kTempoQuarterDotted);
  tempo->SetWide(true);
  const int pos = site->Add(std::move(tempo), kDrawOther, 0);
  DrawAt(pos, 0);
  ASSERT_EQ(Glyphs().size(), 1u);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, u".=90");
  // The text starts no earlier than the end of glyph 28, less 1 for rounding.
  EXPECT_GE(Texts()[0]->origin.x, Glyphs()[0]->origin.x + fonts->GetGlyphWidth(28) - 1);
  // The width is the glyph plus the bold text.
  EXPECT_EQ(Width(pos), fonts->GetGlyphWidth(28) + fonts->GetBoldTextWidth(".=90"));
}

TEST_F(OtherItemDrawingTest, ExpressionWidthIsOwnWhenWideAnchorWhileEditingElseNothing) {
  auto owned = std::make_unique<TDynamicLevelData>(kDynFF);
  TDynamicLevelData& dynamic = *owned;
  const int pos = site->Add(std::move(owned), kDrawOther);
  // A dynamic that is not wide takes no width in print.
  EXPECT_EQ(Width(pos), 0);
  site->mode = kDrawModeEdit;
  // While editing, the width is that of glyph 50.
  EXPECT_EQ(Width(pos), fonts->GetGlyphWidth(50));
  site->mode = kDrawModePrint;
  dynamic.SetWide(true);
  // When wide, the width is that of the glyph at 73 plus the level.
  EXPECT_EQ(Width(pos), fonts->GetGlyphWidth(73 + kDynFF));
}

TEST_F(OtherItemDrawingTest, CentredExpressionStandsOverTheMiddleOfItsPosition) {
  auto owned = std::make_unique<TDynamicLevelData>(kDynP);
  TDynamicLevelData& dynamic = *owned;
  dynamic.SetJustify(kJustifyCenter);
  const int pos = site->Add(std::move(owned), kDrawOther, 100);
  DrawAt(pos, 1000);
  ASSERT_EQ(Glyphs().size(), 1u);
  const double centred = Glyphs()[0]->origin.x;
  dynamic.SetJustify(kJustifyLeft);
  dc.Clear();
  DrawAt(pos, 1000);
  ASSERT_EQ(Glyphs().size(), 1u);
  const int f = fonts->GetGlyphWidth(73 + kDynP);
  // On a position 100 wide, the centred glyph stands 50 − f / 2 right of the left-justified one.
  EXPECT_NEAR(centred - Glyphs()[0]->origin.x, -f / 2 + 50, 1.0);
}

// Text typed after the last note of a staff ends before the closing bar line, which stands at
// the start of its position, instead of under it ("dolc|e").
TEST_F(OtherItemDrawingTest, TextAtTheEndOfAStaffEndsBeforeTheClosingBarLine) {
  // The first position is a staff start, and the second stands in for 400 units of music before
  // the text.
  site->Add(std::make_unique<TDynamicLevelData>(kDynP), kDrawStaffStart, 0);
  site->Add(std::make_unique<TDynamicLevelData>(kDynP), kDrawOther, 400);  // the music before
  auto owned = std::make_unique<TTextExpression>();
  owned->SetText(u"dolce");
  const int pos = site->Add(std::move(owned), kDrawOther, 0);
  // The closing bar line follows the text, which has no width of its own in print.
  site->Add(std::make_unique<TBarLineData>(kBarSectionClose), kDrawBarLine, 40);
  DrawAt(pos, 1000);
  ASSERT_EQ(Texts().size(), 1u);
  // The bar line's position starts where the text's (no room of its own in print) ends.
  EXPECT_LT(Texts()[0]->bounds.right, 1000);
  // The text is pulled back before x 1000 but not further than the 400 units of music.
  EXPECT_GE(Texts()[0]->bounds.left, 1000 - 400) << "not further back than the music";
}

TEST_F(OtherItemDrawingTest, DalSegnoAlCodaCountsTheSegnoItDraws) {
  auto flow = std::make_unique<TFlowDirection>(kFlowDSalCoda);
  flow->SetWide(true);
  const int pos = site->Add(std::move(flow), kDrawOther);
  DrawAt(pos, 0);
  ASSERT_EQ(Glyphs().size(), 1u);
  ASSERT_EQ(Texts().size(), 2u);
  const int width = Width(pos);
  // The width adds the two italic texts around the segno glyph (33).
  EXPECT_EQ(width, fonts->GetItalicTextWidth("D.S.") + fonts->GetGlyphWidth(33) +
                       fonts->GetItalicTextWidth(" al Coda"));
  // Drawn from x 0, the second text ends within 2 units of the measured width.
  EXPECT_NEAR(Texts()[1]->bounds.right, width, 2.0);
}

TEST_F(OtherItemDrawingTest, HiddenPositionsDrawInTheHiddenColour) {
  auto dynamic = std::make_unique<TDynamicLevelData>(kDynP);
  dynamic->SetColor(3);
  const int pos = site->Add(std::move(dynamic), kDrawOther);
  site->mode = kDrawModeEdit;
  DrawAt(pos, 0);
  ASSERT_FALSE(Glyphs().empty());
  // While editing, the dynamic given colour 3 is drawn in colour 11.
  EXPECT_EQ(Glyphs()[0]->color, colors.GetColor(11));
  site->positions[static_cast<size_t>(pos)].SetHidden(true);
  dc.Clear();
  DrawAt(pos, 0);
  ASSERT_FALSE(Glyphs().empty());
  // Once the position is hidden, the colour changes to 6.
  EXPECT_EQ(Glyphs()[0]->color, colors.GetColor(6));
}

TEST_F(OtherItemDrawingTest, DamagedFieldsMeasureAndDrawInEveryMode) {
  auto clef = std::make_unique<TClefData>();
  // Out-of-range values in every kind of item are fed in. The widths must stay non-negative, and
  // each draw must return, in every mode from 0 to 4.
  clef->SetClefType(200);
  clef->SetOctaveShift(60);
  site->Add(std::move(clef), kDrawClef);
  auto key = std::make_unique<TKeyData>(0xFFFF, 0xFFFF);
  key->SetClef(250);
  key->SetPrevMasks(0xFFFF, 0xFFFF);
  site->Add(std::move(key), kDrawKey);
  site->Add(std::make_unique<TBarLineData>(31, 255), kDrawBarLine);
  auto ending = std::make_unique<TSpecialEnding>();
  ending->SetEndings(0xFF);
  ending->SetVertOffsetStore(-128);
  ending->SetBracketHeight(127);
  site->Add(std::move(ending), kDrawEnding);
  site->Add(std::make_unique<TMultiMeasureRest>(kMaxMultiRestBars), kDrawMultiBarRest);
  site->Add(std::make_unique<TStaffSpacer>(kMaxSpacerWidth), kDrawSpacer);
  auto sizer = std::make_unique<TStaffSizer>();
  sizer->SetStyle(kSizerGap);
  sizer->SetGapWidth(kMaxGapWidth);
  site->Add(std::move(sizer), kDrawGap);
  auto text = std::make_unique<TTextExpression>();
  text->SetFontIndex(250);
  text->SetScale(65535);
  text->SetText(u"x");
  site->Add(std::move(text), kDrawOther);
  site->Add(std::make_unique<TFlowDirection>(99), kDrawOther);
  site->Add(std::make_unique<TTempoVariance>(200), kDrawOther);
  // A count of 70000 rest bars goes beyond the item's own maximum of kMaxMultiRestBars.
  site->restBars = 70000;
  for (int mode = 0; mode <= 4; ++mode) {
    site->mode = mode;
    for (int pos = 0; pos < static_cast<int>(site->positions.size()); ++pos) {
      EXPECT_GE(Width(pos), 0) << mode << " " << pos;
      DrawAt(pos, 0);
    }
  }
}

}  // namespace
}  // namespace kvt
