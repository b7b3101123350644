#pragma once
// Small scores whose slurs, ties and ending labels, drawn where their own items alone would
// put them, lie on notes: a layer's slur through the other layer's beamed notes, a layer's tie
// through the other layer's stems, a slur rising through an accidental, an ending's label on a
// high note. The draw
// tests print them and lay them out on screen, the score window's tests show them; both read
// the ink with the printed-music check.

#include <memory>
#include <ostream>
#include <vector>

#include "notation/items/music_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt::test {

struct TArcCase {
  const char* name;
  void (*build)(TMusicScore& score);
};

inline void PrintTo(const TArcCase& c, std::ostream* os) { *os << c.name; }

inline TMusicStaff& NewArcStaff(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  return *score.GetStaff(score.GetLastIndex());
}

// Four eighths beamed, stems up, at the positions given.
inline void BeamedEighthsUp(TStaffBuilder& b, std::initializer_list<int> positions) {
  int i = 0;
  const int last = static_cast<int>(positions.size()) - 1;
  for (const int pos : positions) {
    TMusicNote& n = b.Note(pos, kDurEighth);
    n.SetStemDir(kStemUp);
    n.SetBeamState(i == 0 ? kGroupFirst : i == last ? kGroupEnd : kGroupMiddle);
    ++i;
  }
}

// Two layers: the lower layer's whole note slurred over the bar line to the next, its slur
// above, where the upper layer's beamed eighths stand.
inline void LayersSlurThroughTheOtherLayer(TMusicScore& score) {
  score.SetAllowLayering(true);
  TMusicStaff& top = NewArcStaff(score);
  top.SetLayerWithNext(true);
  TStaffBuilder upper(top);
  for (int bar = 0; bar < 2; ++bar) {
    BeamedEighthsUp(upper, {-1, -2, -3, -2});
    BeamedEighthsUp(upper, {-1, 0, -1, -2});
    if (bar == 0) upper.Bar();
  }
  TStaffBuilder lower(NewArcStaff(score));
  TMusicNote& first = lower.Note(3, kDurWhole, kMaskSlur);
  first.SetStemDir(kStemDown);
  first.SetSlurDown(false);
  lower.Bar();
  lower.Note(2, kDurWhole).SetSlurIn(true);
}

// Two layers: the upper layer's half note tied under its head to the next, where the lower
// layer's eighths' stems rise through the tie's way.
inline void LayersTieThroughTheOtherLayer(TMusicScore& score) {
  score.SetAllowLayering(true);
  TMusicStaff& top = NewArcStaff(score);
  top.SetLayerWithNext(true);
  TStaffBuilder upper(top);
  for (int bar = 0; bar < 2; ++bar) {
    TMusicNote& tied = upper.Note(-3, kDurHalf, kMaskTieOut);
    tied.SetStemDir(kStemUp);
    tied.SetTieDown(true);
    upper.Note(-3, kDurHalf).SetStemDir(kStemUp);
    if (bar == 0) upper.Bar();
  }
  TStaffBuilder lower(NewArcStaff(score));
  for (int bar = 0; bar < 2; ++bar) {
    for (int i = 0; i < 4; ++i) lower.Note(5, kDurEighth).SetStemDir(kStemUp);
    lower.Note(4, kDurHalf).SetStemDir(kStemDown);
    if (bar == 0) lower.Bar();
  }
}

// A slur above from a low note over a high note whose sharp stands left of it, on to a low
// note: the arc rises through the sharp on its way to the high note's head.
inline void SlurRisingThroughASharp(TMusicScore& score) {
  TStaffBuilder b(NewArcStaff(score));
  const int positions[] = {5, 5, -5, 4};
  for (int i = 0; i < 4; ++i) {
    TMusicNote& n = b.Note(positions[i], kDurQuarter, i < 3 ? kMaskSlur : 0,
                           i == 2 ? kAccSharp : kAccNone);
    n.SetStemDir(kStemDown);
    if (i == 0) n.SetSlurDown(false);
    if (i > 0) n.SetSlurIn(true);
  }
}

// A first ending whose bar opens with a high note on ledger lines, where the label stands.
inline void EndingOverAHighNote(TMusicScore& score) {
  TStaffBuilder b(NewArcStaff(score));
  b.QuarterBars(1);
  b.Bar();
  b.Ending({1});
  b.Note(-11, kDurHalf).SetStemDir(kStemDown);
  b.Note(-10, kDurHalf).SetStemDir(kStemDown);
  b.Bar(kBarMasterRepeatClose);
  b.Ending({2});
  b.Note(0, kDurWhole);
}

inline const std::vector<TArcCase>& ArcCases() {
  static const std::vector<TArcCase> cases{
      {"LayersSlurThroughTheOtherLayer", LayersSlurThroughTheOtherLayer},
      {"LayersTieThroughTheOtherLayer", LayersTieThroughTheOtherLayer},
      {"SlurRisingThroughASharp", SlurRisingThroughASharp},
      {"EndingOverAHighNote", EndingOverAHighNote},
  };
  return cases;
}

}  // namespace kvt::test
