#pragma once
// TStaffPositionBuilder: fills a staff layout's draw positions from its staff, one build at a
// time: the positions of each item, the space between kinds of positions, the padding of
// notes and rests at each bar line, and where a system ends.
//
// Contract: built on a bound TStaffDrawInfo for one build call and then dropped. Every walk is
// bounded by the staff's length and the position limit (kMaxDrawPositions).

#include <cstdint>
#include <vector>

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
  // Every signature item in force at the start, restated in the order of SignatureSlots.
  void AddSignatures(const TLayoutStart& start, const TRelNtnIdx& cursor);
  // The signatures a system opens with: those in force restated, except where a clef, key or
  // time signature change opens the system; that change stands in place of the signature it
  // replaces. Clef, key, the other signatures and the time signature stand in that order. The
  // cursor moves past the changes placed. False when the staff ends among them.
  bool OpenWithSignatures(const TLayoutStart& start, TRelNtnIdx& cursor);

  // One place in the row of signatures a system opens with: the item kind that fills it
  // (kItemClef, kItemKey, kItemTimeSig, or -1 for a user object's signature) and the item
  // restated there unless a change fills it (-1 for none).
  struct TSignatureSlot {
    int kind;
    int restated;
  };
  // The signatures in force by name in the order first met, the clef before the key, then a
  // place for a time signature.
  static std::vector<TSignatureSlot> SignatureSlots(const TStaffDrawInfo::TSignatureScan& scan);
  // An item of the changes that open a system: its index, and the kind of the change it
  // stands with (its own, or for an item that takes no room, that of the change after it).
  struct TOpeningItem {
    int itemIndex;
    int kind;
  };
  // The run of visible clefs, keys, time signatures and items that take no room starting at
  // `from`, up to its last change; empty when it holds none.
  std::vector<TOpeningItem> OpeningChanges(int from);
  // The item takes no time and no room of its own in this output, so a change after it still
  // opens the system.
  bool TakesNoRoomAtStart(const TNotatedItem& item);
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
