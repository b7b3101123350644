#pragma once
// Where a beam or triplet group opens in one line: at its first note, or, for a group that a
// system break cut (a bar wider than the line), at the line's first note of the group. Only
// that note can hold the group's record in this line, so walks over a line ask here.

#include <array>

#include "notation/index/ntn_groups.h"

namespace kvt {

class TGroupOpenings {
public:
  // kind: kGroupBeam or kGroupTriplet (TNtnGroupKind).
  explicit TGroupOpenings(int kind) : kind_(kind) {}

  // Whether the note opens its group of this kind in the line. Ask for the line's notes in
  // order, each once: the answer depends on the notes asked about before.
  bool Opens(const TSongNote& song) {
    const int state = GroupStateOf(song, kind_);
    if (state == kGroupNone) return false;
    bool& seen = seen_[song.IsGrace() ? 1 : 0];
    const bool opens = state == kGroupFirst || !seen;
    seen = true;
    return opens;
  }

private:
  int kind_;
  std::array<bool, 2> seen_{false, false};  // per grace class: a note of a group came before
};

}  // namespace kvt
