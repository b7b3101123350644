/*
 * Builds a staff layout's draw positions: one per placed item, plus positions the layout adds
 * itself (the staff start, gap ends, multi-bar rest continuations, restated signatures and a
 * carried bar line). Build lays out around a time with bars of lead-in before and after, and
 * BuildFrom opens a system at a given item with the signatures in force, ending it after the bar
 * line once the width is used. Each item goes through PlaceItem: FillPosition sets its kind and
 * flags, it is measured, ApplyKindGap widens an earlier position to the gap its kind needs, and a
 * bar line pads its bar's notes. total sums the width added; Finish closes the layout.
 */
#include "draw/layout/staff_position_builder.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "draw/items/song_note_metrics.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/clef_data.h"
#include "notation/items/general_expression.h"
#include "notation/items/item_cast.h"
#include "notation/items/key_data.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_note.h"
#include "notation/items/staff_sizer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

// ScanSignatures keeps at most this many distinct tags; a new tag met after that is not recorded.
constexpr int kMaxSignatureNames = 32;
// Bars Build lays out before firstTime, and bar lines it still places after the width is used.
constexpr int kLeadInBars = 3;

// Both end a bar for PadBar, which pads the notes after the last of them.
bool IsBarOrContinuation(const TStaffDrawPos& p) {
  return p.GetKind() == kDrawBarLine || p.GetKind() == kDrawMultiBarRestContinuation;
}

// The value class of a duration in ticks: 0 shorter than a quarter, 1 quarter, 2 half, 3 whole.
int TicksValueClass(int64_t ticks) {
  // With the divisor 192: 192 to 383 ticks is class 1, 384 to 767 class 2, 768 and more class 3,
  // anything shorter 0.
  const int64_t q = ticks / 192;
  return q > 3 ? 3 : (q > 1 ? 2 : (q == 1 ? 1 : 0));
}

}  // namespace

// The layout must have a staff, since it is dereferenced here; metrics, showHidden and unit are
// read once.
TStaffPositionBuilder::TStaffPositionBuilder(TStaffDrawInfo& layout)
    : layout(layout),
      staff(*layout.GetStaff()),
      metrics(layout.Metrics()),
      showHidden(layout.ShowsHiddenItems()),
      unit(layout.Metrics().UnitWidth()) {}

// PlaceItem adds at most two positions (the item and a gap end or continuation), which this margin
// leaves room for.
bool TStaffPositionBuilder::HasRoom() const {
  // Room for an item's position with its gap end or continuation.
  return layout.GetDrawPosCount() < kMaxDrawPositions - 4;
}

TStaffDrawPos& TStaffPositionBuilder::NewPosition() {
  auto& positions = layout.positions;
  // Capacity grows in steps of kDrawPositionGrowth and is not reserved past kMaxDrawPositions.
  // Growth moves the positions, so references taken before this call must not be used after it.
  if (positions.size() == positions.capacity())
    positions.reserve(std::min<size_t>(positions.capacity() + kDrawPositionGrowth, kMaxDrawPositions));
  TStaffDrawPos& pos = positions.emplace_back();
  pos.Reset();
  return pos;
}

void TStaffPositionBuilder::FillPosition(TStaffDrawPos& pos, const TRelNtnIdx& cursor, int itemIndex,
                                         bool autoInsert) {
  pos.Reset();
  // A missing item leaves a reset position that holds only its index.
  pos.SetItemIndex(itemIndex);
  const TNotatedItem* item = staff.GetItem(itemIndex);
  if (!item) return;
  // A position whose item is not the cursor's own counts as the layout's addition.
  pos.SetAutoInsert(autoInsert || itemIndex != cursor.GetIndex());
  pos.SetHidden(!layout.IsItemVisible(*item));
  switch (item->GetType()) {
    case kItemClef:
    case kItemKey: {
      pos.SetKind(item->GetType() == kItemClef ? kDrawClef : kDrawKey);
      const bool autoSys = item->GetType() == kItemClef ? static_cast<const TClefData&>(*item).IsAutoSys()
                                                         : static_cast<const TKeyData&>(*item).IsAutoSys();
      // A restated clef or key whose item is not marked auto-system is hidden.
      if (pos.IsAutoInsert() && !autoSys) pos.SetHidden(true);
      break;
    }
    case kItemBarLine: {
      pos.SetKind(kDrawBarLine);
      const auto& bar = static_cast<const TBarLineData&>(*item);
      // Bars left out of the count carry no counter.
      if (!bar.IsNotABar()) pos.SetCounter(std::min<int32_t>(cursor.GetBarCount(false), UINT16_MAX));
      break;
    }
    case kItemEnding: pos.SetKind(kDrawEnding); break;
    case kItemTimeSig: pos.SetKind(kDrawTimeSig); break;
    case kItemUserObject: pos.SetKind(kDrawUserObject); break;
    case kItemSpacer: pos.SetKind(kDrawSpacer); break;
    case kItemMarker: pos.SetKind(kDrawMarker); break;
    case kItemMultiBarRest: {
      pos.SetKind(kDrawMultiBarRest);
      pos.SetTimeSlots(static_cast<const TMultiMeasureRest&>(*item).GetBarTicks());
      // bar > 0 means the cursor stands in a later bar of the rest: that position is the layout's
      // addition and carries its bar within the rest, capped at UINT16_MAX; the first bar carries
      // the bar count instead.
      const int bar = cursor.GetMultiBarRestBar();
      if (bar > 0) {
        pos.SetAutoInsert(true);
        pos.SetCounter(std::min(bar, static_cast<int>(UINT16_MAX)));
      } else {
        pos.SetCounter(std::min<int32_t>(cursor.GetBarCount(false), UINT16_MAX));
      }
      break;
    }
    case kItemBoundary: {
      const auto& sizer = static_cast<const TStaffSizer&>(*item);
      // Only a gap-style sizer with a nonzero width becomes a gap; any other sizer is hidden
      // unless hidden items show.
      const bool gap = sizer.GetStyle() == kSizerGap && sizer.GetGapWidth() != 0;
      pos.SetKind(gap ? kDrawGap : kDrawSizer);
      if (!gap && !showHidden) pos.SetHidden(true);
      break;
    }
    default: {
      if (const auto* song = ItemAs<TSongNote>(item)) {
        pos.SetKind(song->IsGrace() ? kDrawGraceNote : kDrawNote);
        pos.SetTimeSlots(song->GetDuration());
        // Reuses the accidental columns MeasureAhead found for this same item, so placing agrees
        // with the measurement made ahead.
        pos.SetAccidentalColumns(measuredAhead.item == item ? measuredAhead.accidentalColumns
                                                            : SongNoteAccidentalSpace(*song));
        pos.SetHeadColumns(song->GetHeadColumns());
        // The counter numbers lyric syllables from 1.
        if (song->TakesLyric())
          pos.SetCounter(std::min<int32_t>(cursor.GetSyllableCount() + 1, UINT16_MAX));
      } else if (const auto* expr = ItemAs<TNtnGeneralExpression>(item)) {
        const int placement = expr->GetPlacement();
        pos.SetKind(placement == kPlaceBestFitForward ? kDrawForwardExpression
                    : placement == kPlaceAsStaffSignature ? kDrawSignatureExpression
                                                          : kDrawOther);
      }
      break;
    }
  }
}

// Decides which bars of a multi-bar rest show. With hidden items shown, every later bar is hidden.
// Otherwise a later bar shows only as the rest's first position in this layout, and on page output
// not for a print-once rest that began earlier; there it stands for the item. A hidden or
// print-once rest that asks for its bars or rests shows every bar again.
void TStaffPositionBuilder::ApplyMultiBarRestView(TStaffDrawPos& pos, const TRelNtnIdx& cursor, int n) {
  if (pos.GetKind() != kDrawMultiBarRest || showHidden) {
    // Every bar after the first is the layout's own addition, which editing does not show.
    if (pos.GetKind() == kDrawMultiBarRest && cursor.GetMultiBarRestBar() > 0) pos.SetHidden(true);
    return;
  }
  const auto* rest = static_cast<const TMultiMeasureRest*>(staff.GetItem(pos.GetItemIndex()));
  const int bar = cursor.GetMultiBarRestBar();
  const bool notVisible = pos.IsHidden();
  // The rest began in this layout when each of its earlier bars has a position here.
  int earlierBars = 0;
  // n is this position's index; positions 1 to n - 1 (0 is the staff start) are searched for
  // earlier bars of the same rest.
  for (int i = 1; i < n; ++i)
    if (layout.positions[static_cast<size_t>(i)].GetItemIndex() == pos.GetItemIndex() &&
        layout.positions[static_cast<size_t>(i)].GetKind() == kDrawMultiBarRest)
      ++earlierBars;
  const bool firstInLayout = earlierBars == 0;
  // Fewer positions here than the bar number means some bars lie before this layout: bar 2 with
  // one earlier position here began before.
  const bool beganBefore = earlierBars < bar;
  bool byPrintOnce = false;
  if (bar > 0) {
    if (layout.GetHost().IsPageOutput()) {
      if (rest->IsPrintOnce() && beganBefore) {
        byPrintOnce = true;
        pos.SetHidden(true);
      } else if (firstInLayout) {
        pos.SetAutoInsert(false);
      } else {
        pos.SetHidden(true);
      }
    } else if (!firstInLayout) {
      pos.SetHidden(true);
    }
  }
  // A rest that this staff does not print still shows its bars, each with its bar line and
  // whole rest, when the rest asks for them: the first bar as well, or a player would count
  // one bar fewer than the staves beside it.
  if ((notVisible || byPrintOnce) && (rest->IsShowBarsWhenHidden() || rest->IsShowRestsWhenHidden())) {
    pos.SetHidden(false);
    // The rest's own first bar keeps standing for the item (bar numbers start from it).
    if (bar > 0) pos.SetAutoInsert(true);
  }
}

// Least room in device units after p when n follows it, as fractions of unit. With unit 30, a key
// before a note wants 48 and before anything else 20.
int TStaffPositionBuilder::GapFor(const TStaffDrawPos& p, const TStaffDrawPos& n) const {
  const int nk = n.GetKind();
  const bool nSig = IsSignatureKind(nk);
  switch (p.GetKind()) {
    case kDrawGapEnd:
      if (nk == kDrawGap || nk == kDrawEnding || nk == kDrawBarLine) return 0;
      return nSig ? unit / 2 : unit * 3 / 2;
    case kDrawEnding:
    case kDrawMultiBarRestContinuation: return unit * 3 / 2;
    case kDrawClef:
      // A clef with no align class takes the short gap whatever follows; any other clef spaces
      // like a key.
      if (GetAlignClass(p, layout) == TAlignClass::kNone) return unit * 2 / 3;
      [[fallthrough]];
    case kDrawKey:
    case kDrawTimeSig: return nk == kDrawNote ? unit * 8 / 5 : unit * 2 / 3;
    case kDrawBarLine: {
      if (nk == kDrawGapEnd) return 0;
      if (nk == kDrawEnding) return showHidden ? unit / 2 : 0;
      if (nSig) return unit / 2;
      if (nk != kDrawBarLine) return unit * 3 / 2;
      // Between two bar lines there is room only when hidden items show, and none either when the
      // second is in the first's opening style.
      if (!showHidden) return 0;
      const auto* pb = ItemAs<TBarLineData>(staff.GetItem(p.GetItemIndex()));
      const auto* nb = ItemAs<TBarLineData>(staff.GetItem(n.GetItemIndex()));
      if (pb && nb && pb->GetOpeningStyle() != kBarNoOpeningStyle && nb->GetStyle() == pb->GetOpeningStyle())
        return 0;
      return unit * 2;
    }
    default: return 0;
  }
}

// Walks back from the position at n to the nearest spaced position and widens it so the room
// between them reaches GapFor. Hidden positions and kinds that take no spacing are passed over,
// their widths counting as room already there. The staff start or a visible gap or spacer ends the
// walk with nothing added. E.g. a gap of 45 over a 20-wide hidden position adds 25.
void TStaffPositionBuilder::ApplyKindGap(int n) {
  auto& positions = layout.positions;
  const TStaffDrawPos& added = positions[static_cast<size_t>(n)];
  int64_t between = 0;
  for (int i = n - 1; i >= 0; --i) {
    TStaffDrawPos& p = positions[static_cast<size_t>(i)];
    const int kind = p.GetKind();
    if (kind == kDrawStaffStart) return;
    if (!p.IsHidden() && (kind == kDrawGap || kind == kDrawSpacer)) return;
    const bool noSpacing = p.IsHidden() || kind == kDrawGap || kind == kDrawSpacer || kind == kDrawOther ||
                           kind == kDrawSizer || kind == kDrawUserObject || kind == kDrawMarker ||
                           kind == kDrawForwardExpression;
    if (noSpacing) {
      between += p.GetWidth();
      continue;
    }
    // Where the room passed over already covers the gap, nothing is added.
    const int64_t extra = GapFor(p, added) - between;
    if (extra > 0) AddWidthTo(p, ClampToInt(extra));
    return;
  }
}

// Room after a note or multi-bar rest: a head's width (plus a flag for a single-column,
// own-stemmed, flagged note with positive stem direction), or one unit for a multi-bar rest. With
// the score's duration padding, filled heads are added by value class: head 10, class 2, dotted
// gives 10 * 4 * 3 / 2 = 60 more.
int TStaffPositionBuilder::Padding(const TStaffDrawPos& pos) const {
  const TNotatedItem* item = staff.GetItem(pos.GetItemIndex());
  if (!item) return 0;
  int64_t pad = 0;
  int valueClass = 0;
  int size = 0;
  int64_t scaleNum = 1, scaleDen = 1;
  if (pos.GetKind() == kDrawMultiBarRest) {
    pad = unit;
    valueClass = TicksValueClass(static_cast<const TMultiMeasureRest&>(*item).GetBarTicks());
  } else if (const auto* song = ItemAs<TSongNote>(item)) {
    // Multi-bar rests keep size 0 for the filled-head width below.
    size = SizeIndexOf(*song);
    if (const auto* note = ItemAs<TMusicNote>(item)) {
      pad = metrics.GlyphWidth(size, note->GetNoteHeadSymbol());
      // The flag count first: most notes have none, and the stem's direction costs more.
      if (note->GetFlagCount() > 0 && note->GetHeadColumns() == 1 && note->HasOwnStem() && note->GetStemDir() > 0)
        pad += metrics.GlyphWidth(size, kGlyphFlag);
    } else {
      pad = metrics.GlyphWidth(size, kGlyphFilledHead);
    }
    const auto* rest = ItemAs<TRestNote>(item);
    // A rest with a tick length is classed by it; otherwise by 3 minus the duration code, floored
    // at 0.
    valueClass = rest && rest->HasTickLength() ? TicksValueClass(rest->GetTickLength())
                                               : std::max(0, 3 - song->GetDurationCode());
    // Dots scale the duration padding by 3/2 and a triplet by 2/3.
    if (song->IsDotted() || song->IsDblDotted()) scaleNum *= 3, scaleDen *= 2;
    if (song->IsTriplet()) scaleNum *= 2, scaleDen *= 3;
  }
  const TMusicScore* score = layout.GetScore();
  // Only notes and rests drawn bar by bar take duration padding; grace notes keep the base pad.
  const bool durationPadding = score && score->GetDurationPadding() &&
                               (pos.GetKind() == kDrawNote || layout.ShowsRestBarByBar(pos));
  if (durationPadding) {
    static constexpr int kUnits[4] = {0, 1, 4, 8};
    const int64_t u = metrics.GlyphWidth(size, kGlyphFilledHead);
    pad += u * kUnits[valueClass] * scaleNum / scaleDen;
  }
  return ClampToInt(pad);
}

// Pads each visible note, grace note and multi-bar rest between the previous bar line or
// continuation and end (exclusive). Without an earlier bar the search stops at the staff start at
// 0.
void TStaffPositionBuilder::PadBar(int end) {
  auto& positions = layout.positions;
  int first = end - 1;
  while (first > 0 && !IsBarOrContinuation(positions[static_cast<size_t>(first)])) --first;
  for (int i = first + 1; i < end; ++i) {
    TStaffDrawPos& pos = positions[static_cast<size_t>(i)];
    const int kind = pos.GetKind();
    if (pos.IsHidden() || (kind != kDrawMultiBarRest && kind != kDrawGraceNote && kind != kDrawNote)) continue;
    // A note followed by a visible spacer or gap is left unpadded: that item gives the room after
    // it.
    if (i + 1 < layout.GetDrawPosCount()) {
      const TStaffDrawPos& next = positions[static_cast<size_t>(i) + 1];
      if (!next.IsHidden() && (next.GetKind() == kDrawSpacer || next.GetKind() == kDrawGap)) continue;
    }
    AddWidthTo(pos, Padding(pos));
  }
}

// total follows the width the position has after AddWidth, not the width asked for.
void TStaffPositionBuilder::AddWidthTo(TStaffDrawPos& pos, int width) {
  const int before = pos.GetWidth();
  pos.AddWidth(width);
  total += pos.GetWidth() - static_cast<int64_t>(before);
}

// Measures an item on a scratch position before it is placed. For a song note, the item, its
// accidental columns and its width are kept, so FillPosition and PlaceItem reuse them instead of
// measuring again.
int TStaffPositionBuilder::MeasureAhead(const TNotatedItem& item) {
  TStaffDrawPos probe;
  probe.Reset();
  const auto* song = ItemAs<TSongNote>(&item);
  if (song) probe.SetAccidentalColumns(SongNoteAccidentalSpace(*song));
  const int width = layout.MeasureItem(probe, item);
  if (song) measuredAhead = {&item, probe.GetAccidentalColumns(), width};
  return width;
}

// Returns false, flagging endedByLimit, once the positions near their limit. addedWidth is the
// change in total, which includes kind gaps and padding given to earlier positions.
bool TStaffPositionBuilder::PlaceItem(const TRelNtnIdx& cursor, int64_t& addedWidth) {
  if (!HasRoom()) {
    layout.endedByLimit = true;
    return false;
  }
  const int64_t totalBefore = total;
  const int n = layout.GetDrawPosCount();
  TStaffDrawPos& pos = NewPosition();
  FillPosition(pos, cursor, cursor.GetIndex(), false);
  ApplyMultiBarRestView(pos, cursor, n);
  const TNotatedItem* item = staff.GetItem(cursor.GetIndex());
  // Measured when it shows, or when hidden items show and it is the staff's own item; otherwise it
  // takes no width and drops its expression kind and columns.
  if (item && (!pos.IsHidden() || (showHidden && !pos.IsAutoInsert()))) {
    // The measurement made ahead counts only for the same item with the same accidental columns.
    const bool measured =
        item == measuredAhead.item && pos.GetAccidentalColumns() == measuredAhead.accidentalColumns;
    int width = measured ? measuredAhead.width : layout.MeasureItem(pos, *item);
    // When hidden items show, a measured item is at least a fifth of a unit wide: unit 30 gives 6.
    if (showHidden && width < unit / 5) width = unit / 5;
    pos.SetWidth(width);
  } else {
    pos.SetWidth(0);
    if (pos.GetKind() == kDrawForwardExpression || pos.GetKind() == kDrawSignatureExpression) pos.SetKind(kDrawOther);
    pos.SetAccidentalColumns(0);
    pos.SetHeadColumns(0);
  }
  total += pos.GetWidth();
  ApplyKindGap(n);
  // A gap is followed by a zero-width gap end, spaced after the gap like any other kind.
  if (pos.GetKind() == kDrawGap) {
    TStaffDrawPos& end = NewPosition();
    end.SetItemIndex(cursor.GetIndex());
    end.SetKind(kDrawGapEnd);
    end.SetAutoInsert(true);
    end.SetWidth(0);
    ApplyKindGap(n + 1);
  }
  // Read again by index, since NewPosition may have moved pos.
  if (layout.positions[static_cast<size_t>(n)].GetKind() == kDrawMultiBarRest) {
    const auto& rest = static_cast<const TMultiMeasureRest&>(*item);
    const int bar = cursor.GetMultiBarRestBar();
    // Each bar but the rest's last gets a continuation ending it: bars count from 0, so a four-bar
    // rest adds continuations after bars 0, 1 and 2.
    if (bar < rest.GetNumBars() - 1) {
      // Copied before NewPosition, which may move the positions.
      const TStaffDrawPos restPos = layout.positions[static_cast<size_t>(n)];
      TStaffDrawPos& cont = NewPosition();
      cont.SetItemIndex(cursor.GetIndex());
      cont.SetKind(kDrawMultiBarRestContinuation);
      cont.SetAutoInsert(true);
      cont.SetCounter(std::min(bar + 1, static_cast<int>(UINT16_MAX)));
      // The continuation takes the bar's width only when the rest shows bar by bar and this bar is
      // visible.
      if (layout.ShowsRestBarByBar(restPos) && !restPos.IsHidden()) {
        cont.SetWidth(restPos.GetWidth());
      } else {
        cont.SetHidden(true);
        cont.SetWidth(0);
      }
      total += cont.GetWidth();
      ApplyKindGap(layout.GetDrawPosCount() - 1);
      PadBar(layout.GetDrawPosCount() - 1);
    }
  }
  // A bar line pads the notes of the bar it closes.
  if (layout.positions[static_cast<size_t>(n)].GetKind() == kDrawBarLine) PadBar(n);
  addedWidth = total - totalBefore;
  return true;
}

// Closes the layout: the last bar is padded up to the final position, lyrics are spaced, layoutEnd
// records the cursor's index and rest bar, and a checkpoint is left there for a later layout to
// resume from.
void TStaffPositionBuilder::Finish(const TRelNtnIdx& cursor, bool atEnd) {
  auto& positions = layout.positions;
  layout.reachedEnd = atEnd;
  // At the staff's end, a last position with width is measured again.
  if (atEnd && positions.size() > 1) {
    TStaffDrawPos& last = positions.back();
    if (const TNotatedItem* item = staff.GetItem(last.GetItemIndex()); item && last.GetWidth() > 0)
      last.SetWidth(layout.MeasureItem(last, *item));
  }
  PadBar(layout.GetDrawPosCount());
  layout.MarkChanged();
  layout.SpaceLyrics();
  layout.layoutEnd = {cursor.GetIndex(), cursor.GetMultiBarRestBar()};
  layout.AddCheckpoint(cursor);
  layout.MarkChanged();
}

// Lays out around firstTime: steps back up to three bars, places items until the width counted
// from firstTime is used, then goes on for three more bar lines or to the staff's end.
void TStaffPositionBuilder::Build(int64_t firstTime, int width) {
  layout.positions.clear();
  layout.endedByLimit = false;
  TRelNtnIdx cursor = layout.ResumeCursor(INT_MAX, firstTime);
  cursor.SeekTime(firstTime, true);
  // passed counts the bar lines and multi-bar rests crossed going back.
  for (int passed = 0; passed < kLeadInBars && cursor.CanStepBar(-1);) {
    if (!cursor.PrevBarwise(true)) break;
    const TNotatedItem* item = cursor.GetItem();
    if (item && (item->GetType() == kItemBarLine || item->GetType() == kItemMultiBarRest)) ++passed;
  }
  // A window laid out again near here (a scroll back and forth) resumes from this place instead
  // of from the end of some earlier window, which may lie far before it.
  layout.AddCheckpoint(cursor);
  TStaffDrawPos& start = NewPosition();
  start.SetKind(kDrawStaffStart);
  start.SetAutoInsert(true);
  start.SetWidth(0);
  // The staff start records the cursor's ticks, capped at INT32_MAX.
  start.SetTimeSlots(static_cast<int32_t>(std::min<int64_t>(cursor.GetTicks(), INT32_MAX)));

  int64_t used = 0;
  int barsToGo = -1;
  bool atEnd = false;
  for (;;) {
    int64_t added = 0;
    if (!PlaceItem(cursor, added)) break;
    // Items before firstTime are lead-in and do not count towards width.
    if (cursor.GetTicks() >= firstTime) used += added;
    const TStaffDrawPos& placed = layout.positions.back();
    // The first time used passes width, three more bar lines are placed before stopping.
    if (barsToGo < 0 && used > width) barsToGo = kLeadInBars;
    // barsToGo falls only on a bar line, as the && stops before the decrement otherwise.
    if (barsToGo > 0 && layout.positions[static_cast<size_t>(layout.GetDrawPosCount() - 1)].GetKind() == kDrawBarLine &&
        --barsToGo == 0) {
      // The lead-in may end at the staff's closing bar line: then the layout reached the end.
      atEnd = !cursor.NextBarwise(true);
      break;
    }
    (void)placed;
    if (!cursor.NextBarwise(true)) {
      atEnd = true;
      break;
    }
  }
  Finish(cursor, atEnd);
}

// Records, for each clef or key tag, the last item carrying it before the start item. The scan
// goes on from scannedTo; a start before it restarts from the state SignatureScanBefore gives.
const TStaffDrawInfo::TSignatureScan& TStaffPositionBuilder::ScanSignatures(
    const TLayoutStart& start) {
  // Systems follow each other: the scan goes on from where the last one stopped.
  auto& scan = layout.signatures;
  const int stop = std::min(start.itemIndex, staff.GetItemCount());
  if (stop < scan.scannedTo) scan = layout.SignatureScanBefore(stop);
  TSimpleNtnIdx idx(&staff, scan.scannedTo);
  for (int i = scan.scannedTo; i < stop; ++i, idx.Next()) {
    const char* tag = idx.GetClefKeyTag();
    if (!tag) continue;
    const auto it = std::find(scan.names.begin(), scan.names.end(), tag);
    // A known tag moves its last item forward; a new one is added only while fewer than
    // kMaxSignatureNames are kept.
    if (it != scan.names.end()) {
      scan.lastItem[static_cast<size_t>(it - scan.names.begin())] = i;
    } else if (static_cast<int>(scan.names.size()) < kMaxSignatureNames) {
      scan.names.emplace_back(tag);
      scan.lastItem.push_back(i);
    }
  }
  // max keeps scannedTo from moving back.
  scan.scannedTo = std::max(scan.scannedTo, stop);
  layout.KeepSignatureScan(scan);
  return scan;
}

void TStaffPositionBuilder::RestateSignature(int itemIndex, const TRelNtnIdx& cursor) {
  const int n = layout.GetDrawPosCount();
  TStaffDrawPos& pos = NewPosition();
  FillPosition(pos, cursor, itemIndex, true);
  const TNotatedItem* item = staff.GetItem(itemIndex);
  pos.SetWidth(!pos.IsHidden() ? layout.MeasureItem(pos, *item) : 0);
  total += pos.GetWidth();
  ApplyKindGap(n);
}

// Orders the scan into slots for restating: clef, then key, other tags in scan order, time
// signature last. Tags other than ":clef" and ":key" get kind -1; restated is -1 where there is
// nothing to restate.
std::vector<TStaffPositionBuilder::TSignatureSlot> TStaffPositionBuilder::SignatureSlots(
    const TStaffDrawInfo::TSignatureScan& scan) {
  std::vector<TSignatureSlot> slots;
  slots.reserve(scan.names.size() + 3);
  for (size_t k = 0; k < scan.names.size(); ++k) {
    const int kind = scan.names[k] == ":clef" ? kItemClef : scan.names[k] == ":key" ? kItemKey : -1;
    slots.push_back({kind, scan.lastItem[k]});
  }
  const auto find = [&](int kind) {
    return std::find_if(slots.begin(), slots.end(),
                        [kind](const TSignatureSlot& s) { return s.kind == kind; });
  };
  // A player reads the clef first, and the key in it: the two stand in that order whatever
  // order the staff met them in. A kind the staff had none of yet has its place kept for a
  // change that opens the system.
  auto clef = find(kItemClef);
  // insert may move the slots, so clef is taken from its return.
  if (clef == slots.end()) clef = slots.insert(slots.begin(), TSignatureSlot{kItemClef, -1});
  // A key scanned before the clef swaps places with it.
  if (const auto key = find(kItemKey); key == slots.end())
    slots.insert(clef + 1, TSignatureSlot{kItemKey, -1});
  else if (key < clef)
    std::iter_swap(key, clef);
  // The time signature is never restated; its slot is there for a change that opens the system.
  slots.push_back(TSignatureSlot{kItemTimeSig, -1});
  return slots;
}

void TStaffPositionBuilder::AddSignatures(const TLayoutStart& start, const TRelNtnIdx& cursor) {
  for (const TSignatureSlot& slot : SignatureSlots(ScanSignatures(start)))
    if (slot.restated >= 0) RestateSignature(slot.restated, cursor);
}

// Whether an item can stand before an opening change without taking room. Bar lines, multi-bar
// rests and notes never can; an invisible item can; a visible expression can when it measures 0
// wide.
bool TStaffPositionBuilder::TakesNoRoomAtStart(const TNotatedItem& item) {
  switch (item.GetType()) {
    case kItemBarLine:
    case kItemMultiBarRest: return false;
    case kItemBoundary: {
      // Only a sized gap shows on a page: the other boundaries are marks for the editor.
      const auto& sizer = static_cast<const TStaffSizer&>(item);
      const bool sizedGap = sizer.GetStyle() == kSizerGap && sizer.GetGapWidth() != 0;
      return !layout.IsItemVisible(item) || (!sizedGap && !showHidden);
    }
    case kItemMarker: return !showHidden || !layout.IsItemVisible(item);
    default: {
      if (ItemAs<TSongNote>(&item)) return false;
      if (!layout.IsItemVisible(item)) return true;
      // A text or dynamic that is not wide prints beside the music without room of its own.
      if (!ItemAs<TNtnGeneralExpression>(&item)) return false;
      TStaffDrawPos probe;
      probe.Reset();
      return layout.MeasureItem(probe, item) == 0;
    }
  }
}

// Collects the visible clef, key and time signature changes at from, with the roomless items among
// them, stopping at the first item that takes room. Each roomless item takes the kind of the
// change after it, and those after the last change are dropped: marker, key, clef, note gives
// marker and key as key, then clef.
std::vector<TStaffPositionBuilder::TOpeningItem> TStaffPositionBuilder::OpeningChanges(int from) {
  std::vector<TOpeningItem> run;
  size_t changes = 0;  // the run up to its last change
  for (int i = from; i <= staff.GetLastIndex(); ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item) break;
    const int type = item->GetType();
    if ((type == kItemClef || type == kItemKey || type == kItemTimeSig) &&
        layout.IsItemVisible(*item)) {
      // What takes no room before the change stands with it.
      for (size_t k = changes; k < run.size(); ++k) run[k].kind = type;
      run.push_back({i, type});
      changes = run.size();
    } else if (TakesNoRoomAtStart(*item)) {
      run.push_back({i, -1});
    } else {
      break;
    }
  }
  // Cuts the run after its last change.
  run.resize(changes);
  return run;
}

// Opens a system. Without changes at its start, the scanned signatures are restated; otherwise
// each change is placed in its signature's slot and the others are restated. Returns false when
// the staff runs out while stepping over the changes.
bool TStaffPositionBuilder::OpenWithSignatures(const TLayoutStart& start, TRelNtnIdx& cursor) {
  const std::vector<TSignatureSlot> slots = SignatureSlots(ScanSignatures(start));
  // A system starting inside a multi-bar rest has no opening changes.
  const std::vector<TOpeningItem> run =
      start.restBar == 0 ? OpeningChanges(cursor.GetIndex()) : std::vector<TOpeningItem>();
  if (run.empty()) {
    for (const TSignatureSlot& slot : slots)
      if (slot.restated >= 0) RestateSignature(slot.restated, cursor);
    return true;
  }
  // The changes are placed out of the staff's order, each from a cursor of its own.
  std::vector<TRelNtnIdx> at;
  at.reserve(run.size());
  bool more = true;
  // at holds a cursor for each item of the run in staff order; cursor ends past the run.
  while (more && at.size() < run.size()) {
    at.push_back(cursor);
    more = cursor.NextBarwise(true);
  }
  // A change that opens the system stands in the place of the signature it replaces; the
  // others are restated around it.
  for (const TSignatureSlot& slot : slots) {
    bool changed = false;
    for (size_t k = 0; k < at.size(); ++k) {
      // Roomless items carry their change's kind, so they are placed in its slot just before it;
      // kind -1 slots match nothing.
      if (slot.kind < 0 || run[k].kind != slot.kind) continue;
      changed = true;
      // A full array ends the build right after this, as it would anywhere else.
      int64_t added = 0;
      (void)PlaceItem(at[k], added);
    }
    // Restated signatures take the cursor of the run's first item.
    if (!changed && slot.restated >= 0) RestateSignature(slot.restated, at.front());
  }
  return more;
}

// Repeats the opening-style bar line that closed the previous system at the head of this one, with
// counter 0.
void TStaffPositionBuilder::AddCarriedOpeningBar(const TLayoutStart& start,
                                                 const TRelNtnIdx& cursor) {
  // Only a system starting at an item after the first, not inside a multi-bar rest.
  if (start.restBar != 0 || start.itemIndex <= 0) return;
  int itemIndex = start.itemIndex - 1;
  // A spacer right after the bar line went with the system before (the room after its last
  // note): the bar line before it still opens this one.
  while (itemIndex > 0 && ItemAs<TStaffSpacer>(staff.GetItem(itemIndex))) --itemIndex;
  const auto* bar = ItemAs<TBarLineData>(staff.GetItem(itemIndex));
  if (!bar || !bar->IsOpening() || !layout.IsItemVisible(*bar)) return;
  const int n = layout.GetDrawPosCount();
  TStaffDrawPos& pos = NewPosition();
  FillPosition(pos, cursor, itemIndex, true);
  pos.SetCounter(0);
  pos.SetWidth(layout.MeasureItem(pos, *bar));
  total += pos.GetWidth();
  ApplyKindGap(n);
}

// Lays out one system from start. Once a note or rest is placed and the next item would pass
// width, the system is full and closes after the next bar line placed; a multi-bar rest met then
// is left for the next system.
void TStaffPositionBuilder::BuildFrom(const TLayoutStart& start, int width) {
  layout.positions.clear();
  layout.endedByLimit = false;
  TRelNtnIdx cursor = layout.ResumeCursor(start.itemIndex);
  // Where the exact position cannot be found, the cursor goes to start's item clamped into the
  // staff.
  if (!cursor.SeekPosition({start.itemIndex, start.restBar})) {
    cursor.SetIndex(std::clamp(start.itemIndex, 0, std::max(0, staff.GetLastIndex())));
  }
  TStaffDrawPos& first = NewPosition();
  first.SetKind(kDrawStaffStart);
  first.SetAutoInsert(true);
  first.SetWidth(0);
  first.SetTimeSlots(static_cast<int32_t>(std::min<int64_t>(cursor.GetTicks(), INT32_MAX)));
  // start lies past the staff's last item.
  if (start.itemIndex > staff.GetLastIndex()) {
    // The staff ended on an earlier system while others go on: its lines with the clef and
    // key in force, and nothing of its music again.
    AddSignatures(start, cursor);
    Finish(cursor, true);
    // layoutEnd stays at start rather than the cursor Finish recorded.
    layout.layoutEnd = start;
    return;
  }
  if (start.itemIndex > 0 || start.restBar > 0) {
    if (!OpenWithSignatures(start, cursor)) {
      Finish(cursor, true);
      return;
    }
    AddCarriedOpeningBar(start, cursor);
  }
  // A gap at the very start widens the staff start instead of standing on its own.
  if (const auto* sizer = ItemAs<TStaffSizer>(cursor.GetItem());
      sizer && sizer->GetStyle() == kSizerGap && layout.IsItemVisible(*sizer)) {
    TStaffDrawPos probe;
    probe.Reset();
    // The gap's width goes to the staff start, and the cursor steps past it.
    AddWidthTo(layout.positions[0], layout.MeasureItem(probe, *sizer));
    if (!cursor.NextBarwise(true)) {
      Finish(cursor, true);
      return;
    }
  }

  // used starts from the signatures and carried bar already placed.
  int64_t used = total;
  bool notePlaced = false;
  bool full = false;
  bool atEnd = false;
  int placedItems = 0;
  for (;;) {
    const TNotatedItem* item = cursor.GetItem();
    const bool barLike = item && (item->GetType() == kItemBarLine || item->GetType() == kItemMultiBarRest);
    // A multi-bar rest met once full waits for the next system, unless nothing has been placed
    // yet.
    if (full && barLike && item->GetType() == kItemMultiBarRest && placedItems > 0) break;
    int64_t added = 0;
    if (!PlaceItem(cursor, added)) break;
    ++placedItems;
    used += added;
    const int kind = layout.positions[static_cast<size_t>(layout.GetDrawPosCount() - 1)].GetKind();
    if (kind == kDrawNote || kind == kDrawGraceNote || kind == kDrawMultiBarRest || kind == kDrawMultiBarRestContinuation)
      notePlaced = true;
    // Once full, the system closes after this bar line, the cursor stepped past it.
    if (full && barLike) {
      cursor.NextBarwise(true);
      break;
    }
    if (!cursor.NextBarwise(true)) {
      atEnd = true;
      break;
    }
    // Fit is checked only after a note or rest is placed, so a system is not closed before its
    // first one.
    if (notePlaced && !full) {
      // Would the next item still fit?
      if (const TNotatedItem* next = cursor.GetItem(); next && used + MeasureAhead(*next) > width)
        full = true;
    }
  }
  Finish(cursor, atEnd);
}

}  // namespace kvt
