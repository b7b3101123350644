#pragma once
// Small scores whose tuplet number, drawn where its group puts it, would lie on other ink: a
// slur arching through the number over its triplet, a number among notes on ledger lines with
// an accent. The draw tests print and lay them out, the score window's tests show them; both
// read the ink back through the printed-music check.

#include <memory>
#include <ostream>

#include "notation/items/notation_marker.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt::test {

struct TTupletCase {
  const char* name;
  void (*build)(TMusicScore& score);
};

inline void PrintTo(const TTupletCase& c, std::ostream* os) { *os << c.name; }

// The number of a triplet, set by a marker at its first note to stand at `pos` (as the user
// drags it); `pos` must stay the stored place whatever the layout does.
inline void TripletMarker(TStaffBuilder& b, double pos) {
  auto marker = std::make_unique<TNotationMarker>();
  marker->SetTarget(kMarkerTriplet);
  marker->SetPos(pos);
  b.Add(std::move(marker));
}

// A beamed eighth-note triplet with stems down at the positions given; `flags` per note.
inline void BeamedTriplet(TStaffBuilder& b, const int (&pos)[3], const uint16_t (&flags)[3]) {
  for (int i = 0; i < 3; ++i) {
    TMusicNote& n = b.Note(pos[i], kDurEighth, flags[i]);
    n.SetStemDir(kStemDown);
    n.SetSlurDown(false);
    n.SetTripletState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
    n.SetBeamState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
    n.Update();
  }
}

inline TMusicStaff& TupletStaff(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  return *score.GetStaff(score.GetLastIndex());
}

// A slur over a stems-down triplet whose number stands above the notes, inside the arc; with
// `text`, a text placed over the triplet too, which clears the number where the number went.
inline void SlurredTriplet(TMusicScore& score, bool text) {
  TStaffBuilder b(TupletStaff(score));
  b.Note(0);
  TripletMarker(b, -9);
  if (text) {
    auto dolce = std::make_unique<TTextExpression>();
    dolce->SetText(u"dolce");
    dolce->SetPos(-9);
    b.Add(std::move(dolce));
  }
  BeamedTriplet(b, {-5, -4, -2}, {kMaskSlur, kMaskSlur, 0});
  b.Note(-4);
  b.Note(0, kDurHalf);
}
inline void SlurOverATriplet(TMusicScore& score) { SlurredTriplet(score, false); }
inline void SlurOverATripletUnderAText(TMusicScore& score) { SlurredTriplet(score, true); }

// A triplet on ledger lines above the staff, an accent on its middle note, its number set
// among the notes.
inline void TripletOverLedgerLinesAndAnAccent(TMusicScore& score) {
  TStaffBuilder b(TupletStaff(score));
  b.Note(0);
  TripletMarker(b, -9);
  BeamedTriplet(b, {-7, -7, -7}, {0, kMaskAccent, 0});
  b.Note(-6);
  b.Note(0, kDurHalf);
}

inline const TTupletCase (&TupletCases())[3] {
  static const TTupletCase cases[] = {
      {"SlurOverATriplet", SlurOverATriplet},
      {"SlurOverATripletUnderAText", SlurOverATripletUnderAText},
      {"TripletOverLedgerLinesAndAnAccent", TripletOverLedgerLinesAndAnAccent},
  };
  return cases;
}

}  // namespace kvt::test
