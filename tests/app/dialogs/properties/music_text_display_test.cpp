// The music font in an edit field: Bravura's symbols shown, the stored codes kept.
#include "app/dialogs/properties/music_text_display.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "draw/music_font_profile.h"

namespace kvt {
namespace {

// Treble clef (table code 0x61) and the sharp (0x64) as the profile draws them.
constexpr char16_t kShownTreble = 0xE050;
// The private code is 0xF000 plus the table code, so 0xF061 and the plain 'a' (0x61) both show the
// treble clef, and 0xF064 and 'd' both show the sharp.
constexpr char16_t kShownSharp = 0xE262;

TEST(MusicTextDisplay, ShowsTheGlyphsTheDrawingDraws) {
  EXPECT_EQ(MusicDisplayChar(0xF061), kShownTreble);
  EXPECT_EQ(MusicDisplayChar(u'a'), kShownTreble);
  EXPECT_EQ(MusicDisplayChar(0xF064), kShownSharp);
  // A character without a glyph is shown as itself.
  EXPECT_EQ(MusicDisplayChar(u'\u4E00'), u'\u4E00');
  EXPECT_EQ(MusicTextToDisplay(u"a\uF064"), (std::u16string{kShownTreble, kShownSharp}));
}

TEST(MusicTextDisplay, ReadingBackKeepsTheStoredCodes) {
  struct TCase {
    const char* name;
    std::u16string stored;
    std::u16string shown;
    std::u16string expected;
  };
  // Shown characters that still match the stored text keep their stored code, plain or private.
  // Glyphs that were added take the private code, and characters without a glyph are kept as
  // typed.
  const TCase cases[] = {
      {"untouched plain codes", u"ad", MusicTextToDisplay(u"ad"), u"ad"},
      {"untouched private codes", u"\uF061\uF064", MusicTextToDisplay(u"\uF061\uF064"),
       u"\uF061\uF064"},
      {"inserted in the middle", u"ad", std::u16string{kShownTreble, kShownTreble, kShownSharp},
       u"a\uF061d"},
      {"typed after", u"a", std::u16string{kShownTreble} + u"x", u"ax"},
      {"deleted", u"ada", std::u16string{kShownTreble, kShownTreble}, u"aa"},
      {"from nothing", u"", std::u16string{kShownSharp}, u"\uF064"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MusicTextFromDisplay(c.shown, c.stored), c.expected) << c.name;
}

TEST(MusicTextDisplay, CharMapOffersEachGlyphOnceByItsPrivateCode) {
  const std::vector<char16_t> codes = MusicFontCodes();
  ASSERT_FALSE(codes.empty());
  EXPECT_NE(std::find(codes.begin(), codes.end(), char16_t{0xF061}), codes.end());
  for (char16_t code : codes) {
    // Every offered code lies in the private range from 0xF020 to 0xF0FF.
    EXPECT_GE(code, 0xF020);
    EXPECT_LE(code, 0xF0FF);
    // Each offered code has a glyph of its own, so it never shows as itself.
    EXPECT_NE(MusicDisplayChar(code), code);
  }
  std::vector<char16_t> shown;
  for (char16_t code : codes) shown.push_back(MusicDisplayChar(code));
  std::sort(shown.begin(), shown.end());
  // After sorting, equal neighbours would mean two codes share one glyph; adjacent_find returning
  // end shows none do.
  EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
}

}  // namespace
}  // namespace kvt
