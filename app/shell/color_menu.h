#pragma once
// TKVTColorMenu: the menu of the eight item colours ("Default" and the seven highlight
// colours), each with a swatch of its colour: "Default" in the menu's text colour, the others
// in the staff colours 9 to 15 (the highlight colours of the notation). The current colour is
// checked. ChooseItemColor shows it and answers the colour chosen.
//
// UI thread only.

#include <QMenu>

namespace kvt {

class TStaffColorHandles;

class TKVTColorMenu final : public QMenu {
public:
  // current: the colour index 0..7 to check (none for another value).
  TKVTColorMenu(const TStaffColorHandles& colors, int current, QWidget* parent);
  // The item of a colour index, or null.
  QAction* Item(int color) const;
  // The swatch colour of a colour index.
  QColor SwatchColor(int color) const;

private:
  const TStaffColorHandles& colors;
};

// Shows the colour menu at `at` (global), the current colour highlighted: the chosen colour
// index 0..7, or -1 for none.
int ChooseItemColor(QWidget* parent, const TStaffColorHandles& colors, int current,
                    const QPoint& at);

}  // namespace kvt
