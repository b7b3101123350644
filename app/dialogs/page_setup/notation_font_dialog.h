#pragma once
// The staff size and music face dialog ("Staff Size and Notation Typeface", 615): the staff size
// (4 to 200 points, step 0.5, two decimals), whether the staff fonts scale with it (the last
// choice is kept for the program's run) and the music face, chosen among the faces the glyph
// table draws. A face stored in the score that is not among them is listed too and, unless
// another face is chosen, kept exactly as stored.

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"

class QCheckBox;

namespace kvt {

class TEditRealNumber;
class TKRVComboBox;
class TMusicFontsData;

// The faces the glyph table draws.
std::vector<std::string> NotationFaces();

// What the dialog chose.
struct TNotationFontChoice {
  float staffSize = 0;
  bool scaleStaffFonts = false;
  std::string face;
};

// Applies a choice to a score's fonts. A new size scales Staff Italic, Staff Bold and Staff
// Lyric by new / old size when asked, then becomes the staff size; a face other than the
// score's shown face is stored. Returns the size ratio (1 when the size is unchanged) for the
// view's zoom, and sets `changed`.
float ApplyNotationFont(TMusicFontsData& fonts, const TNotationFontChoice& choice, bool& changed);

class TNtnFontDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 615;
  static constexpr int32_t kSizeId = 101;
  static constexpr int32_t kScaleId = 102;
  static constexpr int32_t kFaceId = 110;

  TNtnFontDlg(QWidget* parent, const TMusicFontsData& fonts);
  TNotationFontChoice Choice() const;

private:
  std::vector<std::string> faces;
  QPointer<TEditRealNumber> size;
  QPointer<QCheckBox> scale;
  QPointer<TKRVComboBox> face;
};

// Runs the dialog on the fonts; true when OK changed them (ratio: as ApplyNotationFont).
bool EditNotationFont(QWidget* parent, TMusicFontsData& fonts, float& ratio);

}  // namespace kvt
