/*
 * Builds the Insert Character dialog around a character grid and converts between what the grid
 * shows and stored codes. For the music font the grid is seeded with the shown glyph of each code
 * the font offers. The current code is turned into its glyph before it is selected, and Chosen
 * maps the picked glyph back through MusicTextFromDisplay. PickCharacter runs the dialog and
 * writes back only a nonzero choice made with OK.
 */
#include "app/dialogs/properties/char_map_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "app/dialogs/properties/music_text_display.h"
#include "tools/char_grid.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The grid lists what is shown, ascending, as it searches by code.
std::vector<char16_t> ShownMusicCodes() {
  std::vector<char16_t> shown;
  for (char16_t code : MusicFontCodes()) shown.push_back(MusicDisplayChar(code));
  // The order of the stored codes need not match the order of their glyphs, so the shown list is
  // sorted here.
  std::sort(shown.begin(), shown.end());
  return shown;
}

}  // namespace

TNtnCharMapDlg::TNtnCharMapDlg(QWidget* parent, const QFont& font, bool music, char16_t current)
    : TKVTAppDialog(parent, kDialogId), music(music) {
  setWindowTitle(QStringLiteral("Insert Character"));
  resize(420, 320);
  auto* layout = new QVBoxLayout(this);
  // Music grids get only the shown glyphs; other fonts use the grid's own listing of the font.
  grid = music ? new TKVRBCharGrid(this, font, true, ShownMusicCodes())
               : new TKVRBCharGrid(this, font, true, false);
  SetControlId(grid, kGridId);
  layout->addWidget(grid, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  SetControlId(ok, IDOK);
  SetControlId(cancel, IDCANCEL);
  connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
  layout->addWidget(buttons);
  grid->SetOkHandler([this] { done(IDOK); });
  // A zero current code leaves the grid with no selection.
  if (current) grid->TransferSet(music ? MusicDisplayChar(current) : current);
}

char16_t TNtnCharMapDlg::Chosen() const {
  const auto shown = static_cast<char16_t>(grid->TransferGet());
  if (!shown || !music) return shown;
  // An empty old text means no prefix or suffix is kept, so the single glyph goes through the
  // reverse table; a glyph with no entry stays itself.
  const std::u16string stored = MusicTextFromDisplay(std::u16string(1, shown), u"");
  return stored.empty() ? 0 : stored.front();
}

bool PickCharacter(QWidget* parent, const QFont& font, bool music, char16_t& code) {
  TNtnCharMapDlg dialog(parent, font, music, code);
  // A zero choice counts as no pick and leaves code unchanged.
  if (dialog.exec() != IDOK || !dialog.Chosen()) return false;
  code = dialog.Chosen();
  return true;
}

}  // namespace kvt
