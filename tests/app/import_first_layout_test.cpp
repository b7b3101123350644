// The first layout of a freshly imported or recorded score draws what every later one draws:
// the conversion leaves the accidentals in the state that the audit of an edit or a reopen
// gives, so no natural shows before a tied note in C major.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/music_font_profile.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "midi/import/import_midi_file.h"
#include "midi/import/import_shell.h"
#include "notation/files/text/score_text_file.h"
#include "notation/services/services.h"
#include "notation/staff/music_fonts_data.h"
#include "tests/midi/import/import_fixture.h"

namespace kvt {
namespace {

constexpr int kNaturalGlyph = 10;
constexpr int kSharpGlyph = 9;

struct TDrawnGlyph {
  char32_t code;
  int x;
  bool operator==(const TDrawnGlyph&) const = default;
};

void PrintTo(const TDrawnGlyph& g, std::ostream* out) {
  *out << std::hex << "U+" << static_cast<uint32_t>(g.code) << std::dec << "@" << g.x;
}

// Every glyph that a layout of the score over one wide line draws, staff by staff.
std::vector<TDrawnGlyph> DrawnGlyphs(TMusicScore& score) {
  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts(data, colors, 20);
  TScoreDrawInfo layout(score, fonts, kDrawModeView);
  for (int i = 0; i < score.GetStaffCount(); ++i) layout.AddStaff(i);
  layout.LayoutStavesFromItems({}, 1 << 20);
  TRecordingContext dc;
  fonts.BeginDrawing(&dc, &dc);
  for (int i = 0; i < layout.GetStaffCount(); ++i) DrawStaff(layout, i, {0, 1 << 20}, 0, 0);
  fonts.EndDrawing();
  std::vector<TDrawnGlyph> glyphs;
  for (const TRecordedOp& op : dc.Ops())
    if (op.kind == TRecordedOp::TKind::kGlyph)
      glyphs.push_back({op.codePoint, static_cast<int>(op.origin.x)});
  return glyphs;
}

int Count(const std::vector<TDrawnGlyph>& glyphs, int glyph) {
  int count = 0;
  for (const TDrawnGlyph& g : glyphs) count += g.code == MusicGlyphAt(glyph)->codePoint;
  return count;
}

// A shell whose application holds a recorded take.
class TRecordingShell : public TNullMidiImportShell {
public:
  explicit TRecordingShell(TKVTImportData& take) : take(take) {}
  TKVTImportData* GetRecordingData() override { return &take; }

private:
  TKVTImportData& take;
};

class ImportFirstLayoutTest : public test::ImportFixture {
protected:
  // C D E C~ | C E F# G~ | G on a track: ties over both bar lines, a sharp in the second bar.
  void Melody(int track) {
    constexpr uint32_t q = 192;
    const int pitches[] = {60, 62, 64, 60, 64, 66, 67};
    const uint32_t starts[] = {0, q, 2 * q, 3 * q, 5 * q, 6 * q, 7 * q};
    const uint32_t ends[] = {q, 2 * q, 3 * q, 5 * q, 6 * q, 7 * q, 9 * q};
    for (int i = 0; i < 7; ++i) Note(track, 0, pitches[i], starts[i], ends[i]);
  }
  // The first layout shows no natural and the one sharp, and draws what a layout of the score
  // saved and opened again draws.
  void ExpectLaidOutAsReopened(TMusicScore& fresh) {
    const std::vector<TDrawnGlyph> first = DrawnGlyphs(fresh);
    EXPECT_EQ(Count(first, kNaturalGlyph), 0);
    EXPECT_EQ(Count(first, kSharpGlyph), 1);
    // Named for the test: CTest runs the cases of this fixture side by side.
    const std::string path = testing::TempDir() + "import_first_layout_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".kvttxt";
    ASSERT_TRUE(SaveTextScoreFile(path, fresh));
    std::unique_ptr<TMusicScore> reopened = LoadTextScoreFile(path, TServices()).score;
    std::filesystem::remove(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(DrawnGlyphs(*reopened), first);
  }
};

TEST_F(ImportFirstLayoutTest, AnImportedFileShowsNoFalseNaturals) {
  Tracks(2);
  Add(0, 0, TMidiMsg::TimeSignature(4, 2));
  Add(0, 0, TMidiMsg::KeySignature(0, false));
  Melody(1);
  ExpectLaidOutAsReopened(Convert());
}

TEST_F(ImportFirstLayoutTest, ARecordedTakeShowsNoFalseNaturals) {
  Tracks(1);
  Melody(0);
  TRecordingShell shell(data);
  std::unique_ptr<TMusicScore> recorded = ConvertRecordingToScore(&shell, nullptr, TServices());
  ASSERT_TRUE(recorded);
  ExpectLaidOutAsReopened(*recorded);
}

}  // namespace
}  // namespace kvt
