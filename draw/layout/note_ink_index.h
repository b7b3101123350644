#pragma once
// TNoteInkIndex: the recorded note ink of a group of staves (heads, stems, flags, beams,
// accidentals, dots and articulations, and the tuplet marks that stand at their groups: what a
// slur or tie passes over rather than through), with the clefs, keys and time signatures that a
// slur passes over too, sorted by left edge, so that an arc looks only at what stands between
// its ends.

#include <algorithm>
#include <vector>

#include "draw/layout/ink_recorder.h"

namespace kvt {

class TNoteInkIndex {
public:
  struct TEntry {
    TDcRect box;
    size_t slot;  // from the group's first
    TDrawnSource source;
  };

  static bool IsNoteInk(TDrawnPart part) {
    switch (part) {
      case TDrawnPart::kNote:
      case TDrawnPart::kStem:
      case TDrawnPart::kFlag:
      case TDrawnPart::kAccidental:
      case TDrawnPart::kDot:
      case TDrawnPart::kArticulation:
      case TDrawnPart::kBeam:
      case TDrawnPart::kTuplet:
      case TDrawnPart::kSignature: return true;
      default: return false;
    }
  }

  explicit TNoteInkIndex(const std::vector<std::vector<TInkPiece>>& ink) {
    for (size_t slot = 0; slot < ink.size(); ++slot)
      for (const TInkPiece& piece : ink[slot])
        if (IsNoteInk(piece.source.part) && !piece.box.IsEmpty()) {
          entries.push_back({piece.box, slot, piece.source});
          widest = std::max(widest, piece.box.right - piece.box.left);
        }
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.box.left < b.box.left; });
  }

  // Calls f with every entry whose box reaches into left..right (exclusive).
  template <class F>
  void Between(int left, int right, F&& f) const {
    const auto from = std::lower_bound(
        entries.begin(), entries.end(), left - widest,
        [](const TEntry& e, int x) { return e.box.left < x; });
    for (auto at = from; at != entries.end() && at->box.left < right; ++at)
      if (at->box.right > left) f(*at);
  }

private:
  std::vector<TEntry> entries;
  int widest = 0;
};

}  // namespace kvt
