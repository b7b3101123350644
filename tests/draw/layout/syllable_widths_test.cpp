// The layout's syllable widths are measured once and kept, and measured again after anything
// that changes them: the lyric font, the text limits, the sizing context or the installed
// fonts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {
namespace {

// Every text `advance` units a character wide, counting the questions.
class TScaledMeasure final : public TTextMeasure {
public:
  TTextMetrics Measure(const TDcFont&, std::u16string_view text) override {
    ++asked;
    const int width = advance * static_cast<int>(text.size());
    return {width, 10, 8, 2};
  }
  int advance = 5;
  int asked = 0;
};

class TCountingCatalog final : public IFontCatalog {
public:
  bool IsFaceInstalled(const char*, int) override { return true; }
  uint64_t GetChangeCount() const override { return changes; }
  uint64_t changes = 0;
};

// The layout measures in a drawing phase on `sizing`, as the page renderer's layout does.
struct TSyllableFixture {
  TSyllableFixture() {
    score.AddStaff(std::make_unique<TMusicStaff>());
    layout.AddStaff(0);
    fonts.BeginDrawing(&sizing, &sizing);
  }
  ~TSyllableFixture() { fonts.EndDrawing(); }
  // Rebuilds the fonts from the score's font settings on `on`, measuring there from then on.
  void Rebuild(TRecordingContext& on) {
    fonts.EndDrawing();
    fonts.Recreate(on);
    fonts.BeginDrawing(&on, &on);
  }
  TScaledMeasure measure;
  TRecordingContext sizing{600, 600, &measure};
  TRecordingContext otherSizing{600, 600, &measure};
  TCountingCatalog catalog;
  TMusicScore score;
  TStaffColorHandles colors;
  TMusicFonts fonts{score.GetFonts(), sizing, colors, catalog};
  TScoreDrawInfo layout{score, fonts, kDrawModePrint};
};

struct TSyllableChange {
  const char* name;
  std::function<void(TSyllableFixture&)> change;
};

const TSyllableChange kSyllableChanges[] = {
    {"LyricFont",
     [](TSyllableFixture& f) {
       f.score.GetFonts().GetTextFont(kFontStaffLyric)->SetSize(11);
       f.Rebuild(f.sizing);
     }},
    {"TextLimits", [](TSyllableFixture& f) { f.fonts.SetTextLimits(100000, 0); }},
    {"SizingContext", [](TSyllableFixture& f) { f.Rebuild(f.otherSizing); }},
    {"InstalledFonts", [](TSyllableFixture& f) { ++f.catalog.changes; }},
};

class SyllableWidthsTest : public testing::TestWithParam<TSyllableChange> {};

TEST_P(SyllableWidthsTest, ChangeGivesTheNewWidth) {
  TSyllableFixture f;
  EXPECT_EQ(f.layout.LyricTextWidth(u"la"), 10);
  // Measured once: the same syllable again asks nothing, even where the measure would now
  // answer otherwise.
  f.measure.advance = 7;
  const int asked = f.measure.asked;
  EXPECT_EQ(f.layout.LyricTextWidth(u"la"), 10);
  EXPECT_EQ(f.measure.asked, asked);
  GetParam().change(f);
  EXPECT_EQ(f.layout.LyricTextWidth(u"la"), 14);
}

INSTANTIATE_TEST_SUITE_P(Changes, SyllableWidthsTest, testing::ValuesIn(kSyllableChanges),
                         [](const testing::TestParamInfo<TSyllableChange>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
