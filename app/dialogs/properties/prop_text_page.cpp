// The Text page: the expression in the chosen score font (the music font's glyphs as the
// drawing shows them), the font list, the scale and the character map.

#include <QFontDatabase>
#include <QPushButton>
#include <memory>

#include "app/dialogs/properties/char_map_dialog.h"
#include "app/dialogs/properties/music_text_display.h"
#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_page_builders.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "draw/music_font_profile.h"
#include "notation/items/name_lists.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_fonts_data.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"

namespace kvt {

using TTextIds = TNtnPropControlIds;

namespace {

// Only the two staff symbol fonts count as music fonts; every other index is a text font.
bool IsMusicFont(int index) {
  return index == kTextFontStaffSymbols || index == kTextFontStaffCueSymbols;
}

// "Name - Face", with ",Bold", ",Italic" and " [size]" for the text fonts.
std::vector<std::string> FontItems(const TMusicFontsData& fonts) {
  // List item i is described by text font i - 2; when no such font exists the item keeps its plain
  // name.
  std::vector<std::string> items = NameListItems(kNameListScoreFontsDisplay);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    std::string& item = items[i];
    if (IsMusicFont(i)) {
      item += " - ";
      item += fonts.GetMusicFontName();
      continue;
    }
    const TFontSpec* spec = fonts.GetTextFont(i - 2);
    if (!spec) continue;
    item += " - ";
    item += spec->Face();
    if (spec->IsBold()) item += ",Bold";
    if (spec->IsItalic()) item += ",Italic";
    // The 'g' format drops needless decimals: size 10 gives " [10]", 10.5 gives " [10.5]".
    item += " [" + QString::number(spec->Size(), 'g').toStdString() + "]";
  }
  return items;
}

// An index that is neither a music font nor a known text font keeps Qt's default font; the pixel
// size is never below 8.
QFont FieldFont(const TMusicFontsData& fonts, int index, int height) {
  QFont font;
  if (IsMusicFont(index)) {
    font = QFont(QString::fromLatin1(kMusicFontFamily));
  } else if (const TFontSpec* spec = fonts.GetTextFont(index - 2)) {
    font = QFont(QString::fromUtf8(spec->Face()));
    font.setBold(spec->IsBold());
    font.setItalic(spec->IsItalic());
  }
  font.setPixelSize(std::max(8, height));
  return font;
}

}  // namespace

void BuildTextPage(TNtnPropFieldPage& page, TNtnPropValues& v, const TMusicFontsData* scoreFonts) {
  TTextBlock& b = v.text;
  // The fonts are copied into shared storage the lambdas own; with no score fonts the defaults are
  // used.
  auto fonts = std::make_shared<TMusicFontsData>();
  if (scoreFonts) *fonts = *scoreFonts;
  // The field itself is not bound: it shows the music font's glyphs, read back into codes.
  auto* expression = new TKRVEdit(page.Window(), kMaxTextExpressionMax - 1);
  page.AddRow("&Expression:", expression, TTextIds::kExpression);
  TKRVComboBox* font = page.Choice(TTextIds::kFont, "&Display Font:", FontItems(*fonts), b.font);
  page.Number(TTextIds::kScale, "&Scaling (%):", 5, 400, b.scale)->SetStep(5);
  auto* charMap = new QPushButton(QStringLiteral("&Char Map..."), page.Window());
  page.AddRow(nullptr, charMap, TTextIds::kCharMap);

  QPointer<TKRVEdit> field(expression);
  QPointer<TKRVComboBox> fontBox(font);
  QPointer<QPushButton> mapButton(charMap);
  // The stored text the field started from, and the font it is shown in.
  auto stored = std::make_shared<std::u16string>(b.text ? *b.text : std::u16string());
  auto shownMusic = std::make_shared<bool>(false);
  // Reads the field in its current display form, turns it back into codes if it was shown in the
  // music font, then shows it again in the newly chosen font; a mixed font (-1) is shown in staff
  // italic and disables the character map.
  auto refont = [field, fontBox, mapButton, fonts, stored, shownMusic] {
    const int index = fontBox->currentIndex();
    const bool music = IsMusicFont(index);
    // Keep what was typed while switching between a music and a text display.
    const std::u16string typed = field->text().toStdU16String();
    const std::u16string text = *shownMusic ? MusicTextFromDisplay(typed, *stored) : typed;
    *stored = text;
    *shownMusic = music;
    field->setFont(
        FieldFont(*fonts, index < 0 ? kTextFontStaffItalic : index, field->height() - 8));
    field->setText(QString::fromStdU16String(music ? MusicTextToDisplay(text) : text));
    mapButton->setEnabled(index >= 0);
  };
  // The field is reset to the block's text in plain form, and refont then converts it for the
  // chosen font.
  page.afterSet.push_back([field, stored, shownMusic, refont, &b] {
    *stored = b.text ? *b.text : std::u16string();
    *shownMusic = false;
    field->setText(QString::fromStdU16String(*stored));
    refont();
  });
  // A mixed text (no value) with an empty field stays mixed; any typed text replaces it.
  page.beforeGet.push_back([field, stored, shownMusic, &b] {
    const std::u16string typed = field->text().toStdU16String();
    const std::u16string text = *shownMusic ? MusicTextFromDisplay(typed, *stored) : typed;
    // Differing texts stay as they are unless a text is entered.
    if (b.text || !text.empty()) b.text = text;
  });
  QObject::connect(font, &QComboBox::currentIndexChanged, font, [refont](int) { refont(); });
  QObject::connect(charMap, &QPushButton::clicked, charMap,
                   [field, fontBox, fonts, shownMusic, &page] {
                     const int index = fontBox->currentIndex();
                     // With no single font chosen there is no grid to pick from.
                     if (index < 0) return;
                     char16_t code = 0;
                     QFont gridFont = FieldFont(*fonts, index, 24);
                     if (!PickCharacter(page.GetOwnerWindow(), gridFont, IsMusicFont(index), code))
                       return;
                     // In a music display the picked code is inserted at the cursor as its display
                     // character.
                     const char16_t shown = *shownMusic ? MusicDisplayChar(code) : code;
                     field->insert(QString(QChar(shown)));
                   });
  // True only when every gathered object had the same text.
  const bool textsEqual = b.text.has_value();
  // An empty field is refused only when a common text was gathered; mixed texts may stay empty.
  page.validate = [field, textsEqual, &page] {
    if (!field || !textsEqual || !field->text().isEmpty()) return true;
    page.MessageBox("Empty text is not supported.", "Error", MB_OK | MB_ICONEXCLAMATION);
    field->setFocus();
    return false;
  };
}

}  // namespace kvt
