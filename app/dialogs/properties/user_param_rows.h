#pragma once
// Where the User page puts its parameter rows inside their group box. A row is the height of
// the type-name field plus a third; the labels take a quarter of the box's width from half a
// row in, or the width the widest label needs when that is more, up to half the box, so a
// long label shows whole; a field starts after its label and takes, of the width left up to
// half a row before the right edge, half for a list, a third for a number and the whole for
// anything else (a yes/no box, which carries its own label, too). The box is as tall as its
// title, its rows and half a row below them.

#include <vector>

namespace kvt {

enum class TUserRowKind { kList, kCheck, kNumber, kOther };

struct TUserRowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct TUserRowPlace {
  TUserRowRect label;  // unused for a yes/no row
  TUserRowRect field;
};

struct TUserRowsLayout {
  int rowHeight = 0;
  int boxHeight = 0;
  std::vector<TUserRowPlace> rows;
};

// nameHeight: the type-name field's height; titleHeight: room for the box's title;
// labelNeed: the width of the widest label's text.
TUserRowsLayout LayOutUserRows(const std::vector<TUserRowKind>& kinds, int boxWidth, int nameHeight,
                               int titleHeight, int labelNeed = 0);

}  // namespace kvt
