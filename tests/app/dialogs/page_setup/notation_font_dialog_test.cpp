// The staff size and music face dialog offscreen, and how its choice changes a score's fonts.

#include "app/dialogs/page_setup/notation_font_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "notation/staff/music_fonts_data.h"
#include "tests/tools/when_modal.h"
#include "tools/combo_box.h"
#include "tools/edit_real_number.h"

namespace kvt {
namespace {

TEST(NotationFontTest, ChoiceScalesTheStaffFontsAndKeepsTheStoredFace) {
  // Defaults at 16 pt: Staff Italic 10, Staff Bold 8, Staff Lyric 7.2, Page Text 12.
  const struct {
    const char* stored;
    TNotationFontChoice choice;
    bool changed;
    float ratio, base, italic, bold, lyric;
    const char* storedAfter;
  } cases[] = {
      {"", {20, true, kDefaultMusicFontName}, true, 1.25f, 20, 12.5f, 10, 9, ""},
      {"", {20, false, kDefaultMusicFontName}, true, 1.25f, 20, 10, 8, 7.2f, ""},
      {"", {16, true, kDefaultMusicFontName}, false, 1, 16, 10, 8, 7.2f, ""},
      // A face the glyph table does not know stays exactly as stored.
      {"Old Face", {16, true, "Old Face"}, false, 1, 16, 10, 8, 7.2f, "Old Face"},
      {"Old Face",
       {16, true, kDefaultMusicFontName},
       true,
       1,
       16,
       10,
       8,
       7.2f,
       kDefaultMusicFontName},
      // Beyond the field's range the size is brought into it.
      {"", {400, false, kDefaultMusicFontName}, true, 12.5f, 200, 10, 8, 7.2f, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.choice.staffSize);
    TMusicFontsData fonts;
    fonts.SetMusicFontFace(c.stored);
    // Starts opposite to the expected value, so the function must set `changed` either way.
    bool changed = !c.changed;
    EXPECT_FLOAT_EQ(ApplyNotationFont(fonts, c.choice, changed), c.ratio);
    EXPECT_EQ(changed, c.changed);
    EXPECT_FLOAT_EQ(fonts.GetBaseSize(), c.base);
    EXPECT_FLOAT_EQ(fonts.GetTextFont(kFontStaffItalic)->Size(), c.italic);
    EXPECT_FLOAT_EQ(fonts.GetTextFont(kFontStaffBold)->Size(), c.bold);
    EXPECT_FLOAT_EQ(fonts.GetTextFont(kFontStaffLyric)->Size(), c.lyric);
    EXPECT_FLOAT_EQ(fonts.GetTextFont(kFontPageText)->Size(), 12);
    // A stored empty face stays empty when the default face is chosen, while choosing the default
    // over "Old Face" stores the default's name.
    EXPECT_STREQ(fonts.GetMusicFontFace(), c.storedAfter);
  }
}

TEST(NotationFontTest, DialogShowsTheScoresFontsAndRemembersTheScaleChoice) {
  TMusicFontsData fonts;
  fonts.SetMusicFontFace("Old Face");
  QStringList faces;
  test::WhenModal<TNtnFontDlg>([&](TNtnFontDlg& dialog) {
    auto* face = static_cast<TKRVComboBox*>(dialog.Control(TNtnFontDlg::kFaceId));
    // The face list holds the default face and then the unknown stored face, so that face can stay
    // selected.
    for (int i = 0; i < face->count(); ++i) faces << face->itemText(i);
    EXPECT_EQ(face->currentText(), "Old Face");
    auto* size = static_cast<TEditRealNumber*>(dialog.Control(TNtnFontDlg::kSizeId));
    EXPECT_FLOAT_EQ(size->GetValue(), 16);
    // 32 over the old 16 gives a ratio of 2, so with the box checked the Staff Bold font goes from
    // 8 to 16.
    size->SetValue(32);
    static_cast<QCheckBox*>(dialog.Control(TNtnFontDlg::kScaleId))->setChecked(true);
    dialog.accept();
  });
  float ratio = 0;
  ASSERT_TRUE(EditNotationFont(nullptr, fonts, ratio));
  EXPECT_EQ(faces, QStringList({kDefaultMusicFontName, "Old Face"}));
  EXPECT_FLOAT_EQ(ratio, 2);
  EXPECT_FLOAT_EQ(fonts.GetBaseSize(), 32);
  EXPECT_FLOAT_EQ(fonts.GetTextFont(kFontStaffBold)->Size(), 16);
  // The face was left as shown, so the unknown stored face is kept.
  EXPECT_STREQ(fonts.GetMusicFontFace(), "Old Face");

  // The box comes back checked; Cancel changes nothing.
  bool checked = false;
  test::WhenModal<TNtnFontDlg>([&](TNtnFontDlg& dialog) {
    checked = static_cast<QCheckBox*>(dialog.Control(TNtnFontDlg::kScaleId))->isChecked();
    dialog.reject();
  });
  // Cancel returns false and sets the ratio to 1, leaving the fonts as they were.
  EXPECT_FALSE(EditNotationFont(nullptr, fonts, ratio));
  EXPECT_TRUE(checked);
  EXPECT_FLOAT_EQ(ratio, 1);
  EXPECT_FLOAT_EQ(fonts.GetBaseSize(), 32);
}

}  // namespace
}  // namespace kvt
