#pragma once
// Small scores that put a mark where, drawn at its stored place, its ink would lie on other
// ink: a high dynamic under the staff above, texts on tuplet numbers, slurs and fermatas,
// dynamics on low notes, a layer's rest on the other layer's heads. The draw tests print and
// show them through a score layout, the score window's tests through the window; both count
// ink drawn over other ink with InkCollisions.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draw/layout/ink_pieces.h"
#include "draw/recording_context.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/flow_direction.h"
#include "notation/items/item_cast.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt::test {

struct TMarkCase {
  const char* name;
  void (*build)(TMusicScore& score);
  // Resolved by parting two staves rather than by moving a mark.
  bool partsStaves = false;
};

inline void PrintTo(const TMarkCase& c, std::ostream* os) { *os << c.name; }

inline TMusicStaff& NewStaff(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  return *score.GetStaff(score.GetLastIndex());
}

template <class Item>
inline Item& PlaceMark(TStaffBuilder& b, std::unique_ptr<Item> item, double pos) {
  Item& added = b.Add(std::move(item));
  added.SetPos(pos);
  return added;
}

inline std::unique_ptr<TTextExpression> Text(const char16_t* text) {
  auto item = std::make_unique<TTextExpression>();
  item->SetText(text);
  return item;
}

// A dynamic placed high above the lower staff, where the upper staff's own dynamic stands.
inline void HighDynamicUnderTheStaffAbove(TMusicScore& score) {
  TStaffBuilder upper(NewStaff(score));
  PlaceMark(upper, std::make_unique<TDynamicLevelData>(kDynPPP), 9.0);
  upper.QuarterBars(2);
  TStaffBuilder lower(NewStaff(score));
  PlaceMark(lower, std::make_unique<TDynamicLevelData>(kDynFF), -15.0);
  lower.QuarterBars(2);
}

// A text where a beamed triplet's number stands under its stems-down beam.
inline void TextOverATupletNumber(TMusicScore& score) {
  TStaffBuilder b(NewStaff(score));
  b.Note(0);
  PlaceMark(b, Text(u"maestoso"), 9.0);
  for (int i = 0; i < 3; ++i) {
    TMusicNote& n = b.Note(-3, kDurEighth);
    n.SetStemDir(kStemDown);
    n.SetTripletState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
    n.SetBeamState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
  }
  b.Note(0);
  b.Note(0);
}

// Four notes slurred; flags mark the slur and its direction. `before` (if any) adds items
// before the third note.
inline void Slurred(TStaffBuilder& b, int pos, int stem, bool below,
                    void (*before)(TStaffBuilder&) = nullptr) {
  for (int i = 0; i < 4; ++i) {
    if (i == 2 && before) before(b);
    TMusicNote& n = b.Note(pos);
    n.SetStemDir(stem);
    if (i < 3) n.SetNoteFlag(kFlagSlur);
    if (i > 0) n.SetSlurIn(true);
    if (i == 0) n.SetSlurDown(below);
  }
}

// A dynamic in the middle of a slur below the notes, at the slur's height.
inline void DynamicOnASlur(TMusicScore& score) {
  TStaffBuilder b(NewStaff(score));
  Slurred(b, 3, kStemUp, true, [](TStaffBuilder& at) {
    PlaceMark(at, std::make_unique<TDynamicLevelData>(kDynF), 9.0);
  });
}

// "D.S. al Coda" under a long slur over the staff, at the arc's height.
inline void TextUnderASlur(TMusicScore& score) {
  TStaffBuilder b(NewStaff(score));
  Slurred(b, -4, kStemDown, false);
  b.Bar();
  b.Note(-2);
  PlaceMark(b, std::make_unique<TFlowDirection>(kFlowDSalCoda), -7.0);
  b.Note(-2);
  b.Note(-2);
}

// Low notes with ledger lines and a marcato under a dynamic at the usual place below.
inline void DynamicOverLowNotes(TMusicScore& score) {
  TStaffBuilder b(NewStaff(score));
  PlaceMark(b, std::make_unique<TDynamicLevelData>(kDynMF), 8.0);
  b.Note(11).SetStemDir(kStemUp);
  b.Note(12).SetStemDir(kStemUp);
  b.Note(0);
  b.Note(0);
}

// "Fine" placed where a fermata over the same note stands.
inline void FineUnderAFermata(TMusicScore& score) {
  TStaffBuilder b(NewStaff(score));
  b.Note(0);
  b.Note(0);
  PlaceMark(b, std::make_unique<TTempoVariance>(kTempoVarFermata), -9.0);
  PlaceMark(b, std::make_unique<TFlowDirection>(kFlowFine), -9.0);
  b.Note(0, kDurHalf);
  b.Bar(kBarSectionClose);
}

// "To Coda" placed so low that drawn there it would cross the top line.
inline void ToCodaOnTheTopLine(TMusicScore& score) {
  TStaffBuilder b(NewStaff(score));
  b.Note(0);
  PlaceMark(b, std::make_unique<TFlowDirection>(kFlowToCoda), -5.0);
  b.Note(0);
  b.Note(0);
  b.Note(0);
}

// Two staves layered as one: the upper layer rests on the first beat where the lower layer's
// heads stand, and both layers have a dynamic at that beat at the same place.
inline void LayersAtOneBeat(TMusicScore& score) {
  score.SetAllowLayering(true);
  TMusicStaff& top = NewStaff(score);
  top.SetLayerWithNext(true);
  TStaffBuilder upper(top);
  PlaceMark(upper, std::make_unique<TDynamicLevelData>(kDynP), 9.0);
  upper.Rest();
  for (int i = 0; i < 3; ++i) upper.Note(-3).SetStemDir(kStemUp);
  TStaffBuilder lower(NewStaff(score));
  PlaceMark(lower, std::make_unique<TDynamicLevelData>(kDynF), 9.0);
  for (int i = 0; i < 4; ++i) lower.Note(0).SetStemDir(kStemDown);
}

// Two staves layered as one: the upper layer rests the whole bar while the lower layer's high
// notes, with their accidentals, stand where that rest hangs.
inline void WholeBarRestOverHighNotes(TMusicScore& score) {
  score.SetAllowLayering(true);
  TMusicStaff& top = NewStaff(score);
  top.SetLayerWithNext(true);
  TStaffBuilder upper(top);
  upper.MultiRest(1);
  TStaffBuilder lower(NewStaff(score));
  for (int i = 0; i < 4; ++i)
    lower.Note(-4, kDurQuarter, 0, i % 2 ? kAccFlat : kAccSharp).SetStemDir(kStemDown);
}

inline const std::vector<TMarkCase>& MarkCases() {
  static const std::vector<TMarkCase> cases{
      {"HighDynamicUnderTheStaffAbove", HighDynamicUnderTheStaffAbove, true},
      {"TextOverATupletNumber", TextOverATupletNumber},
      {"DynamicOnASlur", DynamicOnASlur},
      {"TextUnderASlur", TextUnderASlur},
      {"DynamicOverLowNotes", DynamicOverLowNotes},
      {"FineUnderAFermata", FineUnderAFermata},
      {"ToCodaOnTheTopLine", ToCodaOnTheTopLine},
      {"LayersAtOneBeat", LayersAtOneBeat},
      {"WholeBarRestOverHighNotes", WholeBarRestOverHighNotes},
  };
  return cases;
}

// Ink drawn over other ink in a recording of a score's staves: a mark (an expression) or a
// rest on anything else of its staff but bar lines (a rest may stand on staff lines), and
// anything of one staff on anything of another that is not layered with it. One line per
// pair of items met.
inline std::vector<std::string> InkCollisions(const TRecordingContext& dc, const TMusicScore& score) {
  struct TInk {
    int staff, item;
    TDrawnPart part;
    bool mark, rest;
    TDcRect box;
  };
  std::vector<TInk> ink;
  for (const TRecordedOp& op : dc.Ops()) {
    const TDrawnSource& s = op.source;
    if (s.staff < 0 || s.part == TDrawnPart::kBarLine) continue;
    const TMusicStaff* staff = score.GetStaff(s.staff);
    const TNotatedItem* item = staff && s.item >= 0 ? staff->GetItem(s.item) : nullptr;
    const bool mark = item && item->IsExpressionClass();
    // A whole-bar rest is a rest too, drawn for a multi-bar rest item.
    const bool rest =
        item && (item->GetType() == kItemRest || item->GetType() == kItemMultiBarRest);
    std::vector<TDcRect> pieces;
    AddInkPieces(op, pieces);
    for (const TDcRect& box : pieces) ink.push_back({s.staff, s.item, s.part, mark, rest, box});
  }
  auto layered = [&](int a, int b) {
    if (!score.GetAllowLayering()) return false;
    const int low = std::min(a, b), high = std::max(a, b);
    for (int k = low; k < high; ++k)
      if (!score.GetStaff(k)->GetLayerWithNext()) return false;
    return true;
  };
  std::vector<std::string> found;
  for (size_t i = 0; i < ink.size(); ++i) {
    for (size_t j = i + 1; j < ink.size(); ++j) {
      const TInk& a = ink[i];
      const TInk& b = ink[j];
      if (a.staff == b.staff && a.item == b.item) continue;
      const bool sameBand = a.staff == b.staff || layered(a.staff, b.staff);
      if (sameBand && !a.mark && !b.mark && !(a.rest != b.rest && (a.rest || b.rest))) continue;
      const bool lines = a.part == TDrawnPart::kStaffLines || b.part == TDrawnPart::kStaffLines;
      if (sameBand && lines && (a.rest || b.rest || (!a.mark && !b.mark))) continue;
      if (a.box.left >= b.box.right || b.box.left >= a.box.right || a.box.top >= b.box.bottom ||
          b.box.top >= a.box.bottom)
        continue;
      std::string line = "staff " + std::to_string(a.staff) + " item " + std::to_string(a.item) +
                         " on staff " + std::to_string(b.staff) + " item " +
                         std::to_string(b.item);
      if (std::find(found.begin(), found.end(), line) == found.end()) found.push_back(line);
    }
  }
  return found;
}

}  // namespace kvt::test
