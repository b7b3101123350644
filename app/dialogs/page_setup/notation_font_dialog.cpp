/*
 * Lets the user pick a staff size, whether three staff text fonts scale with it, and a music face,
 * then applies the choice to a TMusicFontsData. The dialog only reads the fonts. Choice packs the
 * control values into a TNotationFontChoice. EditNotationFont passes that to ApplyNotationFont,
 * which changes the fonts and returns the size ratio for the caller's zoom. The scale check box's
 * last OK value is kept in a file-level flag and preset the next time the dialog opens.
 */
#include "app/dialogs/page_setup/notation_font_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "notation/staff/music_fonts_data.h"
#include "tools/combo_box.h"
#include "tools/edit_real_number.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The dialog's last "Proportionately Scale" choice, for the program's run.
bool scaleStaffFontsChoice = false;

}  // namespace

// Lists only the default music font.
std::vector<std::string> NotationFaces() { return {kDefaultMusicFontName}; }

float ApplyNotationFont(TMusicFontsData& fonts, const TNotationFontChoice& choice, bool& changed) {
  changed = false;
  float ratio = 1.0f;
  const float before = fonts.GetBaseSize();
  const float size = std::clamp(choice.staffSize, kMinStaffSize, kMaxStaffSize);
  // The size is left alone, and the ratio stays 1, when the chosen size is not finite, equals the
  // current size, or the current size is not positive. The last test also keeps the division away
  // from zero. For example, base 20 and chosen 25 give a ratio of 1.25.
  if (std::isfinite(choice.staffSize) && size != before && before > 0) {
    ratio = size / before;
    // The three staff text fonts are multiplied by the same ratio, so a 10 pt lyric font becomes
    // 12.5. The other text fonts keep their sizes.
    if (choice.scaleStaffFonts)
      for (int role : {kFontStaffItalic, kFontStaffBold, kFontStaffLyric})
        fonts.GetTextFont(role)->SetSize(fonts.GetTextFont(role)->Size() * ratio);
    fonts.SetBaseSize(size);
    changed = true;
  }
  // An empty face means none was picked, and the stored face stays.
  if (!choice.face.empty() && choice.face != fonts.GetMusicFontName()) {
    fonts.SetMusicFontFace(choice.face.c_str());
    changed = true;
  }
  return ratio;
}

TNtnFontDlg::TNtnFontDlg(QWidget* parent, const TMusicFontsData& fonts)
    : TKVTAppDialog(parent, kDialogId), faces(NotationFaces()) {
  setWindowTitle(QStringLiteral("Staff Size and Notation Typeface"));
  const std::string shown = fonts.GetMusicFontName();
  // A stored face that is not among the drawn faces is appended, so the combo can show it and keep
  // it unless another face is chosen.
  if (std::find(faces.begin(), faces.end(), shown) == faces.end()) faces.push_back(shown);
  auto* form = new QFormLayout;
  size = new TEditRealNumber(this, kMinStaffSize, kMaxStaffSize, 0.5f);
  size->SetDecimals(2);
  size->SetValue(fonts.GetBaseSize());
  SetControlId(size, kSizeId);
  form->addRow(QStringLiteral("&Staff Size:"), size);
  scale = new QCheckBox(QStringLiteral("Proportionately Scale Other Staff Font Sizes"), this);
  scale->setChecked(scaleStaffFontsChoice);
  SetControlId(scale, kScaleId);
  form->addRow(scale);
  face = new TKRVComboBox(this, false, 0);
  for (const std::string& name : faces) face->addItem(QString::fromStdString(name));
  // find cannot miss here, because `shown` was appended when it was missing.
  face->setCurrentIndex(
      static_cast<int>(std::find(faces.begin(), faces.end(), shown) - faces.begin()));
  SetControlId(face, kFaceId);
  form->addRow(QStringLiteral("Notation &Typeface:"), face);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

TNotationFontChoice TNtnFontDlg::Choice() const {
  TNotationFontChoice choice;
  choice.staffSize = std::clamp(size->GetValue(), kMinStaffSize, kMaxStaffSize);
  choice.scaleStaffFonts = scale->isChecked();
  const int index = face->currentIndex();
  // With no current row (index -1), face stays empty, which ApplyNotationFont treats as no change.
  if (index >= 0 && index < static_cast<int>(faces.size())) choice.face = faces[index];
  return choice;
}

bool EditNotationFont(QWidget* parent, TMusicFontsData& fonts, float& ratio) {
  TNtnFontDlg dialog(parent, fonts);
  // Reset before exec so that a cancelled run reports a ratio of 1.
  ratio = 1.0f;
  if (dialog.exec() != IDOK) return false;
  const TNotationFontChoice choice = dialog.Choice();
  // Remembered only on OK, so Cancel leaves the previous check box state for next time.
  scaleStaffFontsChoice = choice.scaleStaffFonts;
  bool changed = false;
  ratio = ApplyNotationFont(fonts, choice, changed);
  // OK with nothing different still returns false.
  return changed;
}

}  // namespace kvt
