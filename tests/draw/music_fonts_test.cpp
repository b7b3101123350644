/*
 * Checks how the music fonts turn a resolution and base size, or a requested space, into the staff
 * space and the sizes built on it: music and cue ems, glyph widths from the glyph table's
 * advances, stroke thicknesses, text slot sizes and micron conversions. Each test builds fonts
 * from the shared fixture's data, colours and recording context, and most walk a table of cases
 * whose expected numbers are traced from the space. The fonts work in phases: sizing or drawing
 * must be begun before measuring or drawing, and ended in matching order. Tests that change the
 * global staff-line or marker-scale settings reset them before they end.
 */
#include "draw/music_fonts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "draw/music_draw_settings.h"
#include "draw/music_font_profile.h"
#include "tests/draw/draw_fixture.h"
#include "utils/precondition.h"

namespace kvt {
namespace {

using test::TDrawFixture;

class MusicFontsTest : public TDrawFixture {};

// The ordinary rows fit base x dpi / 288 before rounding and evening: 16 x 72 / 288 = 4, already
// even. A zero resolution falls to the floor of 2, and the huge row is capped at kMaxSpace.
TEST_F(MusicFontsTest, SpaceFromResolutionAndBaseSize) {
  struct Case {
    int dpi;
    float base;
    int space;
  } cases[] = {
      {96, 16, 6},    // 5.33 rounds to 5, made even
      {600, 16, 34},  // 33.33 rounds to 33, made even
      {72, 16, 4},
      {96, 2, 2},  // never below 2
      {0, 16, 2},  // a context reporting no resolution
      {100000, 2000, kMaxSpace},
  };
  for (const Case& c : cases) {
    data.SetBaseSize(c.base);
    TRecordingContext sizing(c.dpi, c.dpi);
    TMusicFonts built(data, sizing, colors);
    EXPECT_EQ(built.GetSpace(), c.space) << c.dpi << " dpi, base " << c.base;
  }
}

// A requested space is raised to the next even number (7 to 8), lifted to 2 when below it (0, 1
// and -5 all give 2), and capped at kMaxSpace. The step height is always exactly half the built
// space.
TEST_F(MusicFontsTest, RequestedSpaceIsEvenAndAtLeastTwo) {
  const std::pair<int, int> cases[] = {
      {7, 8}, {0, 2}, {1, 2}, {2, 2}, {12, 12}, {-5, 2}, {1 << 30, kMaxSpace}};
  for (auto [requested, built] : cases) {
    Build(requested);
    EXPECT_EQ(fonts->GetSpace(), built) << requested;
    EXPECT_EQ(fonts->GetStepHeight(), built / 2);
  }
  // Recreate on built fonts applies the same rule, so an odd 9 becomes 10.
  fonts->Recreate(9);
  EXPECT_EQ(fonts->GetSpace(), 10);
}

// At space 6 the music em is four spaces, 24, and the cue slot two thirds of that, 16. The log
// fonts carry these sizes as negative heights.
TEST_F(MusicFontsTest, MusicFontIsFourSpacesAndCueTwoThirdsOfIt) {
  Build(6);
  EXPECT_EQ(fonts->GetMusicEm(0), 24);
  EXPECT_EQ(fonts->GetMusicEm(1), 16);
  EXPECT_TRUE(fonts->GetFontSlot(0).music);
  EXPECT_TRUE(fonts->GetFontSlot(1).music);
  EXPECT_DOUBLE_EQ(fonts->GetFontSlot(1).pixelSize, 16);
  // The log fonts are read inside a sizing phase, and that phase is closed again before the test
  // ends.
  fonts->BeginSizing();
  TLogFont full, cue;
  fonts->GetSlotLogFont(0, full);
  fonts->GetSlotLogFont(1, cue);
  EXPECT_EQ(full.height, -24);
  EXPECT_EQ(cue.height, -16);
  EXPECT_STREQ(full.faceName, "KVT2STDA");
  EXPECT_EQ(full.charSet, kSymbolCharSet);
  fonts->EndSizing();
}

TEST_F(MusicFontsTest, WidthsAreMetadataAdvancesTimesSpace) {
  Build(20);
  for (int i = 0; i < kMusicGlyphCount; ++i) {
    EXPECT_EQ(fonts->GetGlyphWidth(i), std::lround(MusicGlyphAt(i)->advance * 20)) << i;
  }
  EXPECT_EQ(fonts->GetGlyphWidth(7), 24);  // noteheadBlack 1.18
  EXPECT_EQ(fonts->GetGlyphWidth(0), 0);
  // The cue slot and the cue flag both scale by two thirds: 24 x 2 / 3 = 16.
  EXPECT_EQ(fonts->GetScaledGlyphWidth(1, 7), 16);
  EXPECT_EQ(fonts->GetGlyphWidthMulDiv(true, 7), 16);
  // Thicknesses keep the table's formulas over the new widths.
  EXPECT_EQ(fonts->GetStemThickness(), 24 / 14 + 1);
  // With head width 24 both stem values come to 2, and the staff line, taken from the space, is 20
  // / 14 + 1 = 2.
  EXPECT_EQ(fonts->GetStemPenWidth(), 24 / 16 + 1);
  EXPECT_EQ(fonts->GetStaffLineThickness(), 20 / 14 + 1);
}

// Out-of-table indexes, negative or too large, give width 0, and DrawGlyph returns 0 without
// recording any operation.
TEST_F(MusicFontsTest, GlyphIndexOutsideTheTableHasNoWidthAndDrawsNothing) {
  Draw(10);
  for (int index : {-1, 82, 1000}) {
    EXPECT_EQ(fonts->GetGlyphWidth(index), 0);
    EXPECT_EQ(fonts->DrawGlyph(0, index, 0, 0), 0);
  }
  EXPECT_TRUE(dc.Ops().empty());
}

TEST_F(MusicFontsTest, AccidentalColumnHoldsTheDoubleFlat) {
  Build(10);
  // 5/4 of the double sharp (10) is 12; Bravura's double flat is 17 wide.
  EXPECT_EQ(fonts->GetGlyphWidth(42) * 5 / 4, 12);
  // The full column takes glyph 43's own width, and the cue column two thirds of it with integer
  // division.
  EXPECT_EQ(fonts->GetAccidentalColumnWidth(0), fonts->GetGlyphWidth(43));
  EXPECT_EQ(fonts->GetAccidentalColumnWidth(1), fonts->GetGlyphWidth(43) * 2 / 3);
}

// A line width in microns becomes pixels at the context's resolution and is capped at half a
// space. 1000 microns at 96 dpi is about 4 pixels, cut to 3 by space 6. Zero means automatic:
// space / 14 + 1.
TEST_F(MusicFontsTest, StaffLineFromMicrons) {
  data.SetBaseSize(16);
  TRecordingContext screen(96, 96);
  SetStaffLineMicrons(1000);
  TMusicFonts thick(data, screen, colors);
  EXPECT_EQ(thick.GetStaffLineThickness(), 3);  // min(4 pixels, space 6 / 2)
  SetStaffLineMicrons(0);
  TMusicFonts automatic(data, screen, colors);
  EXPECT_EQ(automatic.GetStaffLineThickness(), 6 / 14 + 1);
  // Out of range settings are clamped, never divided through.
  SetStaffLineMicrons(-5);
  EXPECT_EQ(GetStaffLineMicrons(), 0);
  SetStaffLineMicrons(1 << 30);
  EXPECT_EQ(GetStaffLineMicrons(), kMaxStaffLineMicrons);
  // The clamped maximum still meets the half-space cap, so the line stays at 3.
  TMusicFonts clamped(data, screen, colors);
  EXPECT_EQ(clamped.GetStaffLineThickness(), 3);
  // Resetting to 0 keeps the global setting from leaking into later tests.
  SetStaffLineMicrons(0);
}

TEST_F(MusicFontsTest, MicronsAndPixels) {
  data.SetBaseSize(16);
  TRecordingContext screen(96, 96);
  TMusicFonts built(data, screen, colors);
  EXPECT_EQ(built.MicronsToPixels(1000), 1);  // no sizing context
  TRecordingContext page(600, 600);
  built.BeginDrawing(&page, &page);
  // A 600-dpi page at the screen's 100 %: 600 x 6 x 1000 / (6 x 25400) = 23.6.
  EXPECT_EQ(built.MicronsToPixels(1000), 24);
  // A zero length still yields one pixel.
  EXPECT_EQ(built.MicronsToPixels(0), 1);
  EXPECT_EQ(built.PixelsToMicrons(24, true), 1016);  // 24 x 6 x 25400 / (600 x 6)
  built.EndDrawing();
}

// Absurd sizes stay bounded. A zero base size is refused, and a huge lyric font and a negative
// page font still give text slots between 1 and 1e7 pixels and a positive lyric line height. The
// marker scale clamps to the range 1 to kMaxMarkerScale.
TEST_F(MusicFontsTest, ExtremeScoreSizesStayBounded) {
  data.SetBaseSize(0);  // refused below the smallest size
  data.GetTextFont(kFontStaffLyric)->SetSize(1e30f);
  data.GetTextFont(kFontPageText)->SetSize(-5);
  Build(1 << 30);
  EXPECT_EQ(fonts->GetSpace(), kMaxSpace);
  EXPECT_GT(fonts->GetLyricLineHeight(), 0);
  // Slots from 2 up are text slots; 0 and 1 are the music and cue fonts checked above.
  for (int slot = 2; slot < kFontSlotCount; ++slot) {
    EXPECT_GE(fonts->GetFontSlot(slot).pixelSize, 1) << slot;
    EXPECT_LE(fonts->GetFontSlot(slot).pixelSize, 1e7) << slot;
  }
  SetMarkerScale(0);
  EXPECT_EQ(GetMarkerScale(), 1);
  SetMarkerScale(1 << 30);
  EXPECT_EQ(GetMarkerScale(), kMaxMarkerScale);
  SetMarkerScale(kDefaultMarkerScale);
}

TEST_F(MusicFontsTest, TextSlotsAreFourSpacesPerBaseSize) {
  Build(10);
  // Staff Italic is 10 pt at base 16: 10 x 10 x 4 / 16 = 25 pixels.
  EXPECT_DOUBLE_EQ(fonts->GetFontSlot(2).pixelSize, 25);
  EXPECT_TRUE(fonts->GetFontSlot(2).italic);
  EXPECT_EQ(fonts->GetFontSlot(3).weight, 700);
  EXPECT_EQ(fonts->GetFontSlot(3).face, "Times New Roman");
  EXPECT_EQ(fonts->GetLyricLineHeight(), 4);  // 7.2 x 8 / 16 = 3.6
  fonts->BeginSizing();
  TLogFont half;
  // The last argument is a percentage: 25 x 50 / 100 = 12.5, which rounds up to 13 and is stored
  // negated.
  fonts->GetSlotLogFont(2, half, 50);
  EXPECT_EQ(half.height, -13);  // 12.5 rounds up
  fonts->EndSizing();
}

// Out-of-phase calls throw TPreconditionError. Drawing needs BeginDrawing, measuring and colours
// need an open phase, and an end needs a matching begin.
TEST_F(MusicFontsTest, PhasesGuardTheirOperations) {
  Build(10);
  EXPECT_THROW(fonts->DrawGlyph(0, 7, 0, 0), TPreconditionError) << "drawing before BeginDrawing";
  EXPECT_THROW(fonts->GetTextWidth(2, "a"), TPreconditionError) << "measuring outside a phase";
  EXPECT_THROW(fonts->SetColorIndex(1), TPreconditionError) << "a colour outside a phase";
  EXPECT_THROW(fonts->EndDrawing(), TPreconditionError) << "an end without a beginning";
  EXPECT_THROW(fonts->BeginDrawing(nullptr, &dc), TPreconditionError) << "no context to draw on";
  fonts->BeginSizing();
  fonts->BeginSizing();  // nests
  EXPECT_EQ(fonts->GetTextWidth(2, ""), 0);
  EXPECT_GT(fonts->GetTextWidth(2, "abc"), 0);
  // While any sizing level is open, both Recreate and BeginDrawing are refused.
  EXPECT_THROW(fonts->Recreate(8), TPreconditionError) << "recreated while sizing";
  EXPECT_THROW(fonts->BeginDrawing(&dc, &dc), TPreconditionError) << "drawing while sizing";
  fonts->EndSizing();
  EXPECT_GT(fonts->GetTextWidth(2, "abc"), 0);
  // The second EndSizing closes the outer level, after which measuring throws again.
  fonts->EndSizing();
  EXPECT_THROW(fonts->GetTextWidth(2, "abc"), TPreconditionError) << "sizing ended twice";
}

// EndDrawing puts back the alignment and pen the context held before BeginDrawing, even though
// colour and text calls came between them.
TEST_F(MusicFontsTest, EndDrawingRestoresTheContext) {
  Build(10);
  dc.SetTextAlign(kAlignRight);
  dc.SetPen(TDcPen{TPenStyle::kDash, 7, 0x123456});
  fonts->BeginDrawing(&dc, &dc);
  fonts->SetColorIndex(9);
  fonts->DrawText(3, 1, 0, 0, "x");
  fonts->EndDrawing();
  EXPECT_EQ(dc.TextAlign(), kAlignRight);
  EXPECT_EQ(dc.Pen().width, 7);
  EXPECT_FALSE(fonts->IsDrawingActive());
}

// Item index 3 maps to table entry 11, and the context's text colour follows it. Item indexes 0
// and 8 both give the second argument instead.
TEST_F(MusicFontsTest, ItemColoursPickTheItemEntries) {
  Draw(10);
  fonts->SetItemColorIndex(3, 0);
  EXPECT_EQ(fonts->GetColorIndex(), 11);
  EXPECT_EQ(dc.TextColor(), colors.GetColor(11));
  fonts->SetItemColorIndex(0, 5);
  EXPECT_EQ(fonts->GetColorIndex(), 5);
  fonts->SetItemColorIndex(8, 4);
  EXPECT_EQ(fonts->GetColorIndex(), 4);
}

// The stub catalog reports only the default face with the symbol character set. A null or empty
// name asks for that default face, while IsFontFaceInstalled with an empty name reports false.
TEST(MusicFontInstalledTest, AsksTheCatalogForTheFace) {
  class TOnlyDefault final : public IFontCatalog {
  public:
    bool IsFaceInstalled(const char* face, int charSet) override {
      return std::string(face) == "KVT2STDA" && charSet == kSymbolCharSet;
    }
  } catalog;
  EXPECT_TRUE(IsMusicFontInstalled(nullptr, catalog));
  EXPECT_TRUE(IsMusicFontInstalled("", catalog));
  EXPECT_FALSE(IsMusicFontInstalled("Other", catalog));
  EXPECT_FALSE(IsFontFaceInstalled("", false, catalog));
  EXPECT_STREQ(GetDefaultMusicFontName(), "KVT2STDA");
}

}  // namespace
}  // namespace kvt
