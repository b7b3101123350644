/*
 * Computes each key's x once from the style and answers geometry and hit tests from that table.
 * White keys advance by white width plus spacer, and black keys sit at the previous white key's x
 * plus a per-pitch-class offset, which keeps x sorted so LastKeyAtOrLeftOf can binary-search it.
 * HitTest combines that search with the black-key height to choose between a black key and the
 * white key under it.
 */
#include "app/shell/piano_layout.h"

#include <algorithm>

namespace kvt {

namespace {

// Pitch class of a black key to its offset's index.
int BlackOffsetIndex(int midiKey) {
  // Called only for black keys, so the default case is pitch class 10.
  switch (midiKey % 12) {
    case 1: return kPianoOffsetC;
    case 3: return kPianoOffsetD;
    case 6: return kPianoOffsetF;
    case 8: return kPianoOffsetG;
    default: return kPianoOffsetA;
  }
}

}  // namespace

TPianoLayout::TPianoLayout(const TPianoStyle& style) : style(style) {
  // Spacer 1 and white width 12 put the first white key at 2 and the next at 15; when the first
  // key is black it is placed from 2 × spacer, and the first white key after it already advances.
  int whiteX = 2 * style.keySpacer;
  for (int i = 0; i < style.numKeys; ++i) {
    const int key = MidiKey(i);
    if (IsBlackPianoKey(key)) {
      x[i] = whiteX + style.offsets[BlackOffsetIndex(key)];
    } else {
      if (i > 0) whiteX += style.whiteWidth + style.keySpacer;
      x[i] = whiteX;
    }
  }
  // Measured from the last key's x even when that key is black.
  width = x[style.numKeys - 1] + style.whiteWidth + 2 * style.keySpacer;
}

int TPianoLayout::IndexOf(int midiKey) const {
  const int index = midiKey - style.startKey;
  return index >= 0 && index < style.numKeys ? index : -1;
}

QRect TPianoLayout::BlackKey(int index) const {
  return QRect(x[index], kPianoTopMargin, style.blackWidth, style.blackHeight);
}

QRect TPianoLayout::WhiteUpper(int index) const {
  int left = x[index];
  int right = x[index] + style.whiteWidth;
  // Cut back on each side that has a black neighbour, so the upper part never overlaps it; a
  // negative width is clamped to 0.
  if (index > 0 && IsBlack(index - 1)) left = std::max(left, x[index - 1] + style.blackWidth);
  if (index + 1 < style.numKeys && IsBlack(index + 1)) right = std::min(right, x[index + 1]);
  return QRect(left, kPianoTopMargin, std::max(right - left, 0), style.blackHeight);
}

QRect TPianoLayout::WhiteLower(int index) const {
  return QRect(x[index], kPianoTopMargin + style.blackHeight, style.whiteWidth,
               style.whiteHeight - style.blackHeight);
}

QRect TPianoLayout::KeyBounds(int index) const {
  if (IsBlack(index)) return BlackKey(index);
  return QRect(x[index], kPianoTopMargin, style.whiteWidth, style.whiteHeight);
}

int TPianoLayout::LastKeyAtOrLeftOf(int px) const {
  const int* end = x.data() + style.numKeys;
  // upper_bound finds the first x greater than px, so the index before it is the last at or left
  // of px.
  return static_cast<int>(std::upper_bound(x.data(), end, px) - x.data()) - 1;
}

int TPianoLayout::HitTest(QPoint point) const {
  if (point.x() < 0 || point.y() < 0 || point.x() >= width || point.y() >= Height()) return -1;
  const int i = LastKeyAtOrLeftOf(point.x());
  if (i < 0) return -1;
  if (point.y() < kPianoTopMargin + style.blackHeight) {
    // Left of a white key's upper part stands the black key before it.
    if (!IsBlack(i) && point.x() < WhiteUpper(i).left()) return i - 1;
    return i;
  }
  // Below the black-key height, a black key's x lies inside the white key before it, so the hit
  // goes to index - 1; a black first key there gives -1.
  return IsBlack(i) ? i - 1 : i;
}

}  // namespace kvt
