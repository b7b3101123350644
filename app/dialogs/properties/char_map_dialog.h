#pragma once
// TNtnCharMapDlg: "Insert Character" (617), the Text page's character map: every character of
// the chosen font in a grid (id 100), OK and Cancel. For the music font the grid shows the
// glyphs the drawing draws (Bravura's symbols) while the chosen character is its stored code.

#include <QFont>
#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

class TKVRBCharGrid;

class TNtnCharMapDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 617;
  static constexpr int32_t kGridId = 100;

  // music: the font is the music font (font is then Bravura).
  TNtnCharMapDlg(QWidget* parent, const QFont& font, bool music, char16_t current);

  // The stored code of the chosen character; 0 when the grid is empty.
  char16_t Chosen() const;
  TKVRBCharGrid* Grid() const { return grid; }

private:
  TKVRBCharGrid* grid;
  bool music;
};

// Runs the map; on OK sets code and answers true.
bool PickCharacter(QWidget* parent, const QFont& font, bool music, char16_t& code);

}  // namespace kvt
