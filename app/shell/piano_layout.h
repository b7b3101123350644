#pragma once
// TPianoLayout: where the piano bar's keys stand for a validated style, in the bar's client
// coordinates, and which key a point hits.
//
// The first white key stands at x = 2 × spacer, each further white key one white width plus
// one spacer right of the white key before it; a black key stands at the x of the white key
// before it plus its offset. Keys start below a top margin of one pixel; the bar is the last
// key's x + white width + 2 × spacer wide and white height + 2 high. Keys are indexed from 0 at
// the first key; x grows strictly with the index.

#include <QRect>
#include <array>

#include "app/shell/piano_style.h"

namespace kvt {

inline constexpr int kPianoTopMargin = 1;

class TPianoLayout {
public:
  // style: validated (ValidatePianoStyle).
  explicit TPianoLayout(const TPianoStyle& style = TPianoStyle());

  const TPianoStyle& Style() const { return style; }
  int KeyCount() const { return style.numKeys; }
  int MidiKey(int index) const { return style.startKey + index; }
  // The index of a MIDI key on the bar; -1 when the bar does not hold it.
  int IndexOf(int midiKey) const;
  bool IsBlack(int index) const { return IsBlackPianoKey(MidiKey(index)); }
  int KeyX(int index) const { return x[index]; }
  int Width() const { return width; }
  int Height() const { return style.whiteHeight + 2; }

  // A black key's rectangle: black width by black height.
  QRect BlackKey(int index) const;
  // A white key's upper part, between the black keys beside it, one black height tall (may be
  // empty), and its lower part, the full white width, from the black height down to the white
  // height.
  QRect WhiteUpper(int index) const;
  QRect WhiteLower(int index) const;
  // Everything the key's painting covers.
  QRect KeyBounds(int index) const;

  // The key index under the point, or -1: above the black-key height a black key wins where it
  // stands; below it only white keys count. Nothing is hit left of the first key or outside
  // the bar.
  int HitTest(QPoint point) const;

private:
  // The highest index whose x is at or left of px; -1 when none.
  int LastKeyAtOrLeftOf(int px) const;

  TPianoStyle style;
  std::array<int, 128> x{};
  int width = 0;
};

}  // namespace kvt
