// The piano bar's painting: every key whose area needs it, in key order, on the dark grey
// background that shows between the white keys as the spacer.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "app/shell/piano_bar.h"

namespace kvt {

namespace {

const QColor kPianoBackground(64, 64, 64);
const QColor kPianoMiddleCMark(32, 32, 64);
constexpr int kPianoMiddleC = 60;

// Takes 0xRRGGBB: red from bits 16..23, green from 8..15, blue from 0..7; the top byte is ignored.
QColor PianoRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

void TPianoBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the dirty rectangle is cleared, and only keys meeting it are painted; white upper parts
  // are cut back around black keys, so paint order hides nothing.
  painter.fillRect(event->rect(), kPianoBackground);
  const TKeyBitSet lit = LitKeys();
  for (int i = 0; i < layout.KeyCount(); ++i)
    if (event->rect().intersects(layout.KeyBounds(i))) PaintKey(painter, i, lit);
}

void TPianoBar::PaintKey(QPainter& painter, int index, const TKeyBitSet& lit) const {
  const TPianoStyle& style = layout.Style();
  const int key = layout.MidiKey(index);
  const bool black = layout.IsBlack(index);
  const bool isLit = lit.Test(key);
  const bool atCaret = caretNotes.Test(key);
  // Lit (held or played) wins over the caret-note colour, which wins over the plain colour.
  const QColor fill = isLit     ? PianoRgb(style.playColor)
                      : atCaret ? PianoRgb(style.selectColor)
                      : black   ? Qt::black
                                : Qt::white;
  QRect part;  // where the caret circle goes
  if (black) {
    part = layout.BlackKey(index);
    painter.fillRect(part, Qt::black);
    // A one-pixel black rim stays around a lit or highlighted black key.
    painter.fillRect(part.adjusted(1, 1, -1, -1), fill);
  } else {
    painter.fillRect(layout.WhiteUpper(index), fill);
    part = layout.WhiteLower(index);
    painter.fillRect(part, fill);
  }
  // The circle shows only on a caret key in its plain colour, and there it replaces the middle C
  // mark.
  const bool caretCircle = index == caretKey && !isLit && !atCaret;
  if (key == kPianoMiddleC && !caretCircle) {
    // About a fifth of the part's height plus one: a 60-pixel part gives a 13-pixel mark.
    const int height = part.height() / 5 + 1;
    painter.fillRect(QRect(part.left() + 1, part.bottom() - height, part.width() - 2, height),
                     kPianoMiddleCMark);
  }
  if (caretCircle) {
    const int d =
        std::min({style.whiteWidth, style.blackWidth, style.whiteHeight - style.blackHeight});
    // Two thirds of the smallest key dimension plus 2, capped at that dimension and made even: d =
    // 11 gives 22 / 3 + 2 = 9, then 8.
    const int diameter = std::min(2 * d / 3 + 2, d) & ~1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(black ? Qt::white : Qt::black);
    painter.drawEllipse(QRect(part.left() + (part.width() - diameter) / 2,
                              part.top() + (part.height() - diameter) / 2, diameter, diameter));
  }
}

}  // namespace kvt
