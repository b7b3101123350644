#pragma once
// TStaffPositionBuilder: fills a staff layout's draw positions from its staff, one build at a
// time: the positions of each item, the space between kinds of positions, the padding of
// notes and rests at each bar line, and where a system ends.
//
// Contract: built on a bound TStaffDrawInfo for one build call and then dropped. Every walk is
// bounded by the staff's length and the position limit (kMaxDrawPositions).

#include <cstdint>

#include "draw/layout/staff_draw_info.h"

namespace kvt {

class TStaffPositionBuilder {
public:
  explicit TStaffPositionBuilder(TStaffDrawInfo& layout);

  void Build(int64_t firstTime, int width);
  void BuildFrom(const TLayoutStart& start, int width);

  // The gap the kind pair (previous spacing position, new position n) asks for, added to the
  // previous position less the widths between.
  void ApplyKindGap(int n);
  // Pads the notes and rests of the bar that ends before position `end`.
  void PadBar(int end);

private:
  bool HasRoom() const;
  // Appends and fills the position of the cursor's item; false when the array is full.
  bool PlaceItem(const TRelNtnIdx& cursor, int64_t& addedWidth);
  void FillPosition(TStaffDrawPos& pos, const TRelNtnIdx& cursor, int itemIndex, bool autoInsert);
  void ApplyMultiBarRestView(TStaffDrawPos& pos, const TRelNtnIdx& cursor, int n);
  int GapFor(const TStaffDrawPos& p, const TStaffDrawPos& n) const;
  int Padding(const TStaffDrawPos& pos) const;
  // The signature items met before the start: by name in the order first met, with the last
  // item of each name.
  const TStaffDrawInfo::TSignatureScan& ScanSignatures(const TLayoutStart& start);
  // One auto-inserted position for a signature item in force at the cursor.
  void RestateSignature(int itemIndex, const TRelNtnIdx& cursor);
  // Every signature item in force at the start, restated.
  void AddSignatures(const TLayoutStart& start, const TRelNtnIdx& cursor);
  // The signatures a system opens with: those in force restated, except where a clef or key
  // change opens the system; that change stands in place of the clef or key it replaces. The
  // cursor moves past the changes placed. False when the staff ends among them.
  bool OpenWithSignatures(const TLayoutStart& start, TRelNtnIdx& cursor);
  // One past the last visible clef or key of the run of clefs, keys and items that print
  // nothing starting at `from`, noting which kinds it holds; `from` when it holds none.
  int OpeningChangesEnd(int from, bool& clef, bool& key) const;
  // The item takes no time and prints nothing in this output, so a change after it still
  // opens the system.
  bool PrintsNothingAtStart(const TNotatedItem& item) const;
  // A section or repeat opening bar on which the previous system ended (it closed with a
  // plain bar) is drawn again after the signatures, auto-inserted: it ends no bar.
  void AddCarriedOpeningBar(const TLayoutStart& start, const TRelNtnIdx& cursor);
  void Finish(const TRelNtnIdx& cursor, bool atEnd);
  TStaffDrawPos& NewPosition();
  // Adds to a placed position's width, keeping the running total.
  void AddWidthTo(TStaffDrawPos& pos, int width);
  // The width the item would take placed next, asked before placing it.
  int MeasureAhead(const TNotatedItem& item);

  // The note last measured ahead: its accidental columns and width, taken again when it is
  // placed instead of being measured twice (a note's width depends on these alone).
  struct TNoteMeasure {
    const TNotatedItem* item = nullptr;
    int accidentalColumns = 0;
    int width = 0;
  };

  TStaffDrawInfo& layout;
  TMusicStaff& staff;
  const TLayoutMetrics& metrics;
  bool showHidden;
  int unit;
  int64_t total = 0;  // sum of the widths placed so far
  TNoteMeasure measuredAhead;
};

}  // namespace kvt
