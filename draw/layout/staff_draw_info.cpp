#include "draw/layout/staff_draw_info.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <tuple>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/staff_position_builder.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/repeat_ending.h"
#include "notation/items/staff_sizer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "utils/number_helpers.h"
#include "utils/precondition.h"

namespace kvt {

TAlignClass GetAlignClass(const TStaffDrawPos& pos, const TStaffDrawInfo& layout) {
  const TMusicStaff* staff = layout.GetStaff();
  if (pos.IsHidden()) {
    // The bars of a multi-bar rest shown once still end where the other staves' bars end: a
    // system broken inside the rest then keeps only the width of the bars it holds.
    if (pos.GetKind() == kDrawMultiBarRestContinuation) return TAlignClass::kBarLine;
    // A rest this staff does not print, laid out because hidden items are shown, starts with
    // its first bar, as the other staves' bars there do: else it would stand just before its
    // first bar line, and its bar and count over the end of that bar would read as a rest
    // from the next bar on.
    if (pos.GetKind() == kDrawMultiBarRest && !pos.IsAutoInsert() && layout.ShowsHiddenItems())
      return TAlignClass::kMultiBarRest;
    // A hidden note that carries a syllable still stands at its time, so that its syllable
    // lines up with the other staves (the hidden notes of a lyric staff).
    const TStaffLyrics* lyrics = staff ? staff->GetLyrics() : nullptr;
    const bool withLyrics = lyrics && lyrics->GetCount() > 0;
    const bool sung = pos.GetKind() == kDrawNote && pos.GetCounter() > 0 && withLyrics;
    if (sung) return TAlignClass::kNote;
    // Its bar lines stand with the other staves' too: else its last syllables could carry its
    // bar, and with it the end of the system, past theirs.
    return withLyrics && pos.GetKind() == kDrawBarLine ? TAlignClass::kBarLine
                                                        : TAlignClass::kNone;
  }
  switch (pos.GetKind()) {
    case kDrawGap:
    case kDrawGapEnd: return TAlignClass::kGap;
    case kDrawMultiBarRest: return TAlignClass::kMultiBarRest;
    case kDrawSignatureExpression: return TAlignClass::kSignatureExpression;
    case kDrawKey: return TAlignClass::kKey;
    case kDrawTimeSig: return TAlignClass::kTimeSig;
    case kDrawNote: return TAlignClass::kNote;
    case kDrawMultiBarRestContinuation:
    case kDrawBarLine: return TAlignClass::kBarLine;
    case kDrawClef: {
      // A clef after a note, rest or multi-bar rest in its bar is a mid-bar change; restated at
      // a system's start (a change that closed the system before), it opens the system.
      if (!staff || pos.IsAutoInsert()) return TAlignClass::kClef;
      for (int i = pos.GetItemIndex() - 1; i >= 0; --i) {
        const TNotatedItem* item = staff->GetItem(i);
        if (!item || item->GetType() == kItemBarLine) break;
        if (item->IsSongNoteClass() || item->GetType() == kItemMultiBarRest)
          return TAlignClass::kNone;
      }
      return TAlignClass::kClef;
    }
    default: return TAlignClass::kNone;
  }
}

TStaffDrawInfo::TStaffDrawInfo(TStaffLayoutHost& host, int slot) : host(&host), slot(slot) {
  positions.reserve(kDrawPositionGrowth);
}

void TStaffDrawInfo::SetStaff(int scoreStaffIndex) {
  TMusicScore* score = host->GetScore();
  // The library's binding preconditions, reported under the layout's source name.
  if (!score) ThrowPrecondition("ScoreDraw->Score", "NTNDRAW", __LINE__);
  if (scoreStaffIndex < 0) ThrowPrecondition("staffIndex >= 0", "NTNDRAW", __LINE__);
  TMusicStaff* found = score->GetStaff(scoreStaffIndex);
  if (!found) ThrowPrecondition("Staff", "NTNDRAW", __LINE__);
  SetStaffByPointer(found);
  this->scoreStaffIndex = scoreStaffIndex;
}

void TStaffDrawInfo::SetStaffByPointer(TMusicStaff* bound) {
  staff = bound;
  scoreStaffIndex = -1;
  positions.clear();
  markShifts.clear();
  tupletShifts.clear();
  slurShapes.clear();
  inkOutline = TStaffOutline();
  tieShapes.clear();
  lyricShift = 0;
  barLineGapInk.clear();
  MarkChanged();
  StaffChanged();
  if (bound) SetExtents(std::abs(bound->GetBoundaryTop()), std::abs(bound->GetBoundaryBottom()));
  originY = 0;
  layoutEnd = {};
  reachedEnd = false;
}

void TStaffDrawInfo::StaffChanged(int firstChanged) {
  kept = false;
  dynamics.Forget(firstChanged);
  if (firstChanged <= 0) {
    checkpoints.clear();
    boundaryPlaces.clear();
    signatures = {};
    signatureScans.clear();
    syllableLines = {};
    return;
  }
  while (!checkpoints.empty() && checkpoints.back().GetIndex() >= firstChanged) checkpoints.pop_back();
  while (!boundaryPlaces.empty() && boundaryPlaces.back().index >= firstChanged)
    boundaryPlaces.pop_back();
  if (signatures.scannedTo > firstChanged) signatures = {};
  while (!signatureScans.empty() && signatureScans.back().scannedTo > firstChanged)
    signatureScans.pop_back();
}

int TStaffDrawInfo::LastDynamicBefore(int item) {
  return staff ? dynamics.LastBefore(*staff, item) : -1;
}

void TStaffDrawInfo::AddCheckpoint(const TRelNtnIdx& at) {
  constexpr size_t kMaxCheckpoints = 8192;
  const auto place = std::upper_bound(checkpoints.begin(), checkpoints.end(), at.GetIndex(),
                                      [](int index, const TRelNtnIdx& c) { return index < c.GetIndex(); });
  if (place != checkpoints.begin() && std::prev(place)->GetIndex() == at.GetIndex()) {
    *std::prev(place) = at;
    return;
  }
  if (checkpoints.size() < kMaxCheckpoints) checkpoints.insert(place, at);
}

TRelNtnIdx TStaffDrawInfo::ResumeCursor(int targetIndex, int64_t targetTicks) const {
  for (auto it = checkpoints.rbegin(); staff && it != checkpoints.rend(); ++it) {
    const bool before = targetTicks >= 0 ? it->GetTicks() < targetTicks : it->GetIndex() <= targetIndex;
    if (before && it->GetItem() == staff->GetItem(it->GetIndex())) return *it;
  }
  return staff ? TRelNtnIdx(staff) : TRelNtnIdx();
}

TStaffDrawInfo::TSignatureScan TStaffDrawInfo::SignatureScanBefore(int stop) const {
  const auto after =
      std::upper_bound(signatureScans.begin(), signatureScans.end(), stop,
                       [](int at, const TSignatureScan& scan) { return at < scan.scannedTo; });
  return after == signatureScans.begin() ? TSignatureScan{} : *std::prev(after);
}

void TStaffDrawInfo::KeepSignatureScan(const TSignatureScan& scan) {
  constexpr size_t kMaxScans = 8192;
  const auto place =
      std::lower_bound(signatureScans.begin(), signatureScans.end(), scan.scannedTo,
                       [](const TSignatureScan& kept, int at) { return kept.scannedTo < at; });
  if (place != signatureScans.end() && place->scannedTo == scan.scannedTo) return;
  if (signatureScans.size() < kMaxScans) signatureScans.insert(place, scan);
}

int TStaffDrawInfo::BoundaryVisibility() const {
  return (host->IsFirstLayoutStaff(slot) ? 1 : 0) | (host->GetLinedGroupCount() >= 2 ? 2 : 0);
}

void TStaffDrawInfo::AddBoundaryPlace(int index, const TBoundarySizes& sizes) {
  constexpr size_t kMaxPlaces = 8192;
  const TBoundaryPlace reached{index, staff->GetItem(index), sizes, BoundaryVisibility()};
  const auto place =
      std::upper_bound(boundaryPlaces.begin(), boundaryPlaces.end(), index,
                       [](int at, const TBoundaryPlace& p) { return at < p.index; });
  if (place != boundaryPlaces.begin() && std::prev(place)->index == index) {
    *std::prev(place) = reached;
    return;
  }
  if (boundaryPlaces.size() < kMaxPlaces) boundaryPlaces.insert(place, reached);
}

void TStaffDrawInfo::PassBoundaryItem(const TNotatedItem& item, TBoundarySizes& sizes) const {
  if (item.GetType() == kItemBoundary && DoesBoundaryApply(item))
    sizes.Pass(static_cast<const TStaffSizer&>(item), *staff);
}

TBoundarySizes TStaffDrawInfo::BoundarySizesAt(int targetIndex) const {
  const int visibility = BoundaryVisibility();
  int from = 0;
  TBoundarySizes sizes(*staff);
  for (auto it = boundaryPlaces.rbegin(); it != boundaryPlaces.rend(); ++it) {
    if (it->index > targetIndex || it->visibility != visibility) continue;
    if (it->item != staff->GetItem(it->index)) continue;
    from = it->index;
    sizes = it->sizes;
    break;
  }
  const int target = std::clamp(targetIndex, 0, std::max(staff->GetLastIndex(), 0));
  for (int i = from; i < target; ++i)
    if (const TNotatedItem* item = staff->GetItem(i)) PassBoundaryItem(*item, sizes);
  return sizes;
}

TStaffDrawPos* TStaffDrawInfo::GetDrawPosAt(int n) {
  // The caller may change the width.
  MarkChanged(n);
  return n >= 0 && n < GetDrawPosCount() ? &positions[static_cast<size_t>(n)] : nullptr;
}

int TStaffDrawInfo::FindDrawPosOfItem(int itemIndex) const {
  for (int n = 1; n < GetDrawPosCount(); ++n)
    if (positions[static_cast<size_t>(n)].GetItemIndex() == itemIndex) return n;
  return -1;
}

bool TStaffDrawInfo::DoesBoundaryApply(const TNotatedItem& boundary) const {
  return IsItemVisible(boundary);
}

int TStaffDrawInfo::GetStepHeight() const { return std::max(1, Metrics().Space() / 2); }

int TStaffDrawInfo::PositionToY(float position) const {
  return ClampToInt(static_cast<int64_t>(originY + static_cast<double>(position) * GetStepHeight()));
}

int TStaffDrawInfo::YToPosition(int y) const {
  return ClampToInt(2 * (static_cast<int64_t>(y) - originY) / std::max(2, Metrics().Space()));
}

int TStaffDrawInfo::GetOuterLinePosition(int direction) const {
  const int lines = staff ? staff->GetLines() : 5;
  if (direction < 0) return -2 * ((lines - 1) / 2);
  return -2 * ((lines - 1) / 2) + 2 * (lines - 1);
}

int TStaffDrawInfo::GetFirstOuterPosition(int direction) const {
  const int lines = staff ? staff->GetLines() : 5;
  if (lines <= 0) return direction < 0 ? -999 : 999;
  const int top = -2 * ((lines - 1) / 2) - 1;
  return direction < 0 ? top : top + 2 * lines;
}

int TStaffDrawInfo::XOfPosition(int n) const {
  if (xCache.size() != positions.size() + 1) {
    xCache.assign(positions.size() + 1, 0);
    xFresh = 0;
  }
  for (size_t i = xFresh; i < positions.size(); ++i) xCache[i + 1] = xCache[i] + positions[i].GetWidth();
  xFresh = positions.size();
  return ClampToInt(xCache[static_cast<size_t>(std::clamp(n, 0, GetDrawPosCount()))]);
}

int TStaffDrawInfo::GetMusicEndX() const {
  const int last = GetDrawPosCount() - 1;
  const TStaffDrawPos* pos = PositionAt(last);
  if (pos && staff && pos->GetKind() == kDrawBarLine && pos->GetItemIndex() == staff->GetLastIndex())
    return XOfPosition(last);
  return GetTotalWidth();
}

int TStaffDrawInfo::WidthBetween(int from, int to) const {
  return ClampToInt(static_cast<int64_t>(XOfPosition(to)) - XOfPosition(from));
}

int TStaffDrawInfo::ItemIndexToX(int itemIndex) const {
  const int n = FindDrawPosOfItem(itemIndex);
  if (n >= 0) return XOfPosition(n);
  if (GetDrawPosCount() < 2) return INT_MAX;
  return itemIndex < positions[1].GetItemIndex() ? -2147483646 : INT_MAX;
}

int TStaffDrawInfo::GetLeadWidth(const TStaffDrawPos& pos) const {
  if (pos.GetKind() == kDrawBarLine) return BarLineLead(pos);
  if (pos.GetKind() != kDrawNote && pos.GetKind() != kDrawGraceNote) return 0;
  const TNotatedItem* item = staff ? staff->GetItem(pos.GetItemIndex()) : nullptr;
  const auto* song = ItemAs<TSongNote>(item);
  if (!song) return 0;
  // Most heads have no accidental and no head before the stem: the metrics are asked only
  // when there is one.
  int lead = 0;
  if (const int columns = pos.GetAccidentalColumns(); columns > 0)
    lead = columns * Metrics().AccidentalColumnWidth(SizeIndexOf(*song));
  if (const auto* note = ItemAs<TMusicNote>(item)) {
    // Heads shifted to the left of the stem stand before the main column.
    if (note->GetHeadColumns() > 1 && note->GetStemDir() < 0 && note->HasShiftedHeads(-1))
      lead += Metrics().GlyphWidth(SizeIndexOf(*song), note->GetNoteHeadSymbol());
  }
  return lead;
}

int TStaffDrawInfo::BarLineLead(const TStaffDrawPos& pos) const {
  // The staff's opening bar and a closing bar the layout put in draw no repeat.
  if (!staff || pos.IsHidden() || pos.GetItemIndex() == 0) return 0;
  if (pos.IsAutoInsert() && pos.GetItemIndex() == staff->GetLastIndex()) return 0;
  const auto* bar = ItemAs<TBarLineData>(staff->GetItem(pos.GetItemIndex()));
  return bar && bar->IsRepeatClose() ? Metrics().RepeatDotOffset() : 0;
}

int TStaffDrawInfo::XToItemIndex(int x) const {
  int64_t left = 0;
  for (int n = 0; n < GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = positions[static_cast<size_t>(n)];
    if (n > 0 && left + GetLeadWidth(pos) >= x) {
      if (!pos.IsAutoInsert()) return pos.GetItemIndex();
      if (pos.GetKind() == kDrawMultiBarRest) return pos.GetItemIndex() + 1;
    }
    left += pos.GetWidth();
  }
  return GetLastCaretIndex();
}

bool TStaffDrawInfo::IsCaretStop(const TStaffDrawPos& pos) const {
  if (pos.IsStaffStart()) return false;
  if (pos.IsMultiBarRest()) return true;
  return !pos.IsAutoInsert();
}

int TStaffDrawInfo::GetFirstCaretIndex() const {
  for (int n = 1; n < GetDrawPosCount(); ++n)
    if (IsCaretStop(positions[static_cast<size_t>(n)])) return positions[static_cast<size_t>(n)].GetItemIndex();
  return 0;
}

int TStaffDrawInfo::GetLastCaretIndex() const {
  for (int n = GetDrawPosCount() - 1; n >= 1; --n)
    if (IsCaretStop(positions[static_cast<size_t>(n)])) return positions[static_cast<size_t>(n)].GetItemIndex();
  return 0;
}

bool TStaffDrawInfo::FirstPositionTimeless() const {
  return GetDrawPosCount() > 0 && positions[0].GetTimeSlots() == 0;
}

int TStaffDrawInfo::GetSystemBarCounter(int n) const {
  // The nearest caret stop, forwards first; the walk's bar count there.
  int stop = -1;
  for (int i = std::max(n, 1); i < GetDrawPosCount() && stop < 0; ++i)
    if (IsCaretStop(positions[static_cast<size_t>(i)])) stop = i;
  for (int i = std::min(n, GetDrawPosCount() - 1); i >= 1 && stop < 0; --i)
    if (IsCaretStop(positions[static_cast<size_t>(i)])) stop = i;
  if (stop < 0 || !staff) return 0;
  TRelNtnIdx at = ResumeCursor(positions[static_cast<size_t>(stop)].GetItemIndex());
  at.SeekDrawPos(positions[static_cast<size_t>(stop)]);
  return at.GetBarCount(false);
}

bool IsNumberedBar(const TStaffDrawPos& pos, const TMusicStaff* staff) {
  if (pos.GetKind() == kDrawMultiBarRestContinuation) return true;
  if (pos.GetKind() != kDrawBarLine || !staff) return false;
  const auto* bar = ItemAs<TBarLineData>(staff->GetItem(pos.GetItemIndex()));
  return bar && !bar->IsNotABar() && !bar->IsXBarCnt() && !IsCarriedOpeningBar(pos, staff);
}

bool TStaffDrawInfo::HoldsNoMusic() const {
  return std::none_of(positions.begin(), positions.end(), [](const TStaffDrawPos& pos) {
    const int kind = pos.GetKind();
    return kind == kDrawNote || kind == kDrawGraceNote || kind == kDrawMultiBarRest ||
           kind == kDrawMultiBarRestContinuation;
  });
}

bool IsCarriedOpeningBar(const TStaffDrawPos& pos, const TMusicStaff* staff) {
  // The layout inserts an opening bar only at a system's start; a closing bar it inserts
  // stands for the staff's last item.
  if (pos.GetKind() != kDrawBarLine || !pos.IsAutoInsert() || !staff ||
      pos.GetItemIndex() == staff->GetLastIndex())
    return false;
  const auto* bar = ItemAs<TBarLineData>(staff->GetItem(pos.GetItemIndex()));
  return bar && bar->IsOpening();
}

bool IsContextItem(const TStaffDrawPos& pos) {
  switch (pos.GetKind()) {
    case kDrawGap:
    case kDrawGapEnd:
    case kDrawGraceNote:
    case kDrawSignatureExpression:
    case kDrawClef:
    case kDrawKey:
    case kDrawTimeSig: return true;
    default: return false;
  }
}

bool TakesDurationPadding(const TStaffDrawPos& pos) {
  switch (pos.GetKind()) {
    case kDrawOther:
    case kDrawSizer:
    case kDrawSpacer:
    case kDrawForwardExpression: return false;
    case kDrawGraceNote:
    case kDrawNote: return !pos.IsHidden();
    default: return true;
  }
}

bool StopsBackSpacing(const TStaffDrawPos& pos, const TMusicStaff* staff) {
  switch (pos.GetKind()) {
    case kDrawGap:
    case kDrawGapEnd:
    case kDrawStaffStart:
    case kDrawClef:
    case kDrawKey:
    case kDrawTimeSig:
    case kDrawBarLine: return true;
    case kDrawEnding: {
      const auto* ending = staff ? ItemAs<TSpecialEnding>(staff->GetItem(pos.GetItemIndex())) : nullptr;
      return ending && ending->HasAnyEnding();
    }
    default: return false;
  }
}

bool TStaffDrawInfo::IsItemVisible(const TNotatedItem& item) const {
  int visibility = item.GetVisibility();
  if (visibility == kVisDefault) {
    switch (item.GetType()) {
      case kItemBarLine: visibility = staff && staff->GetLines() == 0 ? kVisNever : kVisAlways; break;
      case kItemPatch:
      case kItemGenericControl: visibility = kVisNever; break;
      case kItemEnding:
      case kItemFlow: visibility = kVisTopStaff; break;
      case kItemBoundary:
        visibility = static_cast<const TStaffSizer&>(item).GetStyle() == kSizerNewSystem
                         ? kVisTopStaff : kVisAlways;
        break;
      case kItemMultiBarRest: visibility = kVisSingleStaff; break;
      default: visibility = kVisAlways; break;
    }
  }
  switch (visibility) {
    case kVisTopStaff: return host->IsFirstLayoutStaff(slot);
    case kVisSingleStaff: return host->GetLinedGroupCount() < 2;
    case kVisMultiStaff: return host->GetLinedGroupCount() >= 2;
    case kVisNever: return false;
    default: return true;
  }
}

int TStaffDrawInfo::MeasureItem(TStaffDrawPos& pos, const TNotatedItem& item) {
  if (const auto* song = ItemAs<TSongNote>(&item)) {
    const int64_t w = static_cast<int64_t>(SongNoteWidth(*song, pos.GetAccidentalColumns(), Metrics())) +
                      SongNoteDotsWidth(*song, Metrics());
    return ClampToInt(w);
  }
  return std::max(0, host->MeasureOtherItem(*this, pos, item));
}

}  // namespace kvt

namespace kvt {

void TStaffDrawInfo::ForgetPlacedMarks() {
  markShifts.clear();
  tupletShifts.clear();
  slurShapes.clear();
  inkOutline = TStaffOutline();
  tieShapes.clear();
  lyricShift = 0;
  barLineGapInk.clear();
  MarkChanged();
}

void TStaffDrawInfo::BuildPositions(int64_t firstTime, int width) {
  layoutStart = {};
  lineWidth = width;
  positions.clear();
  ForgetPlacedMarks();
  kept = false;
  if (!staff) return;
  measuredUserObject = false;
  TStaffPositionBuilder(*this).Build(firstTime, width);
  if (!keepsBuilds || measuredUserObject) return;
  keptBuild.key = BuildKeyFor(firstTime, width);
  keptBuild.positions = positions;
  keptBuild.items.clear();
  for (const TStaffDrawPos& pos : positions)
    keptBuild.items.push_back(staff->GetItem(pos.GetItemIndex()));
  keptBuild.itemCount = staff->GetItemCount();
  keptBuild.layoutEnd = layoutEnd;
  keptBuild.reachedEnd = reachedEnd;
  keptBuild.endedByLimit = endedByLimit;
  kept = true;
}

void TStaffDrawInfo::SetKeepsBuilds(bool on) {
  keepsBuilds = on;
  if (!on) kept = false;
}

TStaffDrawInfo::TBuildKey TStaffDrawInfo::BuildKeyFor(int64_t firstTime, int width) const {
  return {firstTime,
          width,
          host->GetDrawMode(),
          host->IsFirstLayoutStaff(slot),
          host->GetLinedGroupCount(),
          &host->Metrics(),
          host->Metrics().Space()};
}

bool TStaffDrawInfo::RestoreBuild(int64_t firstTime, int width) {
  if (!kept || !staff || !(keptBuild.key == BuildKeyFor(firstTime, width)) ||
      keptBuild.itemCount != staff->GetItemCount())
    return false;
  for (size_t n = 0; n < keptBuild.positions.size(); ++n)
    if (staff->GetItem(keptBuild.positions[n].GetItemIndex()) != keptBuild.items[n]) return false;
  layoutStart = {};
  lineWidth = width;
  positions = keptBuild.positions;
  ForgetPlacedMarks();
  layoutEnd = keptBuild.layoutEnd;
  reachedEnd = keptBuild.reachedEnd;
  endedByLimit = keptBuild.endedByLimit;
  return true;
}

void TStaffDrawInfo::BuildPositionsFrom(const TLayoutStart& start, int width) {
  layoutStart = start;
  lineWidth = width;
  positions.clear();
  markShifts.clear();
  tupletShifts.clear();
  slurShapes.clear();
  inkOutline = TStaffOutline();
  tieShapes.clear();
  lyricShift = 0;
  barLineGapInk.clear();
  MarkChanged();
  if (!staff) return;
  TStaffPositionBuilder(*this).BuildFrom(start, width);
}

void TStaffDrawInfo::TruncateAt(int64_t ticks) {
  int64_t time = 0;
  for (int n = 0; n < GetDrawPosCount(); ++n) {
    time += positions[static_cast<size_t>(n)].GetTimeSlots();
    if (time > ticks) {
      if (n > 0) positions.resize(static_cast<size_t>(n) + 1);
      MarkChanged();
      return;
    }
  }
}

void TStaffDrawInfo::CloseSystem() {
  // A bar too long for the position limit ends its system inside the bar, and the next system
  // goes on there: every system consumes at least one item.
  if (endedByLimit) return;
  int last = GetDrawPosCount() - 1;
  while (last > 0 && positions[static_cast<size_t>(last)].GetKind() != kDrawBarLine &&
         positions[static_cast<size_t>(last)].GetKind() != kDrawMultiBarRestContinuation)
    --last;
  // Without a bar line after the start there is nothing to drop back to.
  if (last <= 0) return;
  const TStaffDrawPos& end = positions[static_cast<size_t>(last)];
  const TLayoutStart dropBack = end.GetKind() == kDrawBarLine
                                    ? TLayoutStart{end.GetItemIndex() + 1, 0}
                                    : TLayoutStart{end.GetItemIndex(), end.GetCounter()};
  // The only bar line is the opening bar carried in front of the start: dropping back to it
  // would end the system where it began, and the next would begin there again. The item too
  // wide for the line takes the system alone.
  if (dropBack <= layoutStart) return;
  layoutEnd = dropBack;
  if (last + 1 < GetDrawPosCount()) reachedEnd = false;
  // A system that ends on the staff's closing bar has reached the end, however its build
  // stopped: otherwise a system of the closing bar alone would follow.
  if (GetStaff() && dropBack.itemIndex > GetStaff()->GetLastIndex()) reachedEnd = true;
  positions.resize(static_cast<size_t>(last) + 1);
  MarkChanged();
}

bool TStaffDrawInfo::EndInsideBar(int64_t ticks) {
  int64_t time = 0;
  // A bar line or spacer right at the cut belongs to what goes before it: the bar closes the
  // system, the spacer is the room after its note. A multi-bar rest's bar ends on its
  // continuation, the bar line between its bars.
  auto isBar = [](int kind) {
    return kind == kDrawBarLine || kind == kDrawMultiBarRestContinuation;
  };
  auto closesSystem = [&](int kind) { return isBar(kind) || kind == kDrawSpacer; };
  // So do the untimed items in front of a bar line at the cut (a dynamic, a clef at the bar's
  // end): the staff ends on its bar line there, as every staff with a bar line at the cut does.
  auto barLineFollows = [&](int n) {
    for (; n < GetDrawPosCount(); ++n) {
      const TStaffDrawPos& pos = positions[static_cast<size_t>(n)];
      if (isBar(pos.GetKind())) return true;
      if (pos.GetTimeSlots() != 0) return false;
    }
    return false;
  };
  for (int n = 0; n < GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = positions[static_cast<size_t>(n)];
    const int kind = pos.GetKind();
    const bool cutHere = n > 0 && time >= ticks && kind != kDrawGapEnd &&
                         !(time == ticks && (closesSystem(kind) || barLineFollows(n)));
    if (cutHere) {
      // A later bar of a multi-bar rest goes on from the bar its continuation counted.
      const TStaffDrawPos& before = positions[static_cast<size_t>(n) - 1];
      int restBar = 0;
      if (kind == kDrawMultiBarRestContinuation)
        restBar = pos.GetCounter();
      else if (kind == kDrawMultiBarRest &&
               before.GetKind() == kDrawMultiBarRestContinuation &&
               before.GetItemIndex() == pos.GetItemIndex())
        restBar = before.GetCounter();
      const TLayoutStart end{pos.GetItemIndex(), restBar};
      if (end <= layoutStart) return false;
      layoutEnd = end;
      reachedEnd = false;
      // CloseSystem must not drop back to a bar line before the cut.
      endedByLimit = true;
      positions.resize(static_cast<size_t>(n));
      MarkChanged();
      return true;
    }
    time += pos.GetTimeSlots();
  }
  return false;
}

TLayoutStart TStaffDrawInfo::GetLayoutEnd() const { return layoutEnd; }

TStaffDrawInfo::TSystemState TStaffDrawInfo::SaveSystem() const {
  return {positions,    layoutStart, layoutEnd,     reachedEnd, endedByLimit, originY,  markShifts,
          tupletShifts, lyricShift,  barLineGapInk, slurShapes, inkOutline,   tieShapes};
}

namespace {

float ShiftOf(const std::vector<std::pair<int, float>>& shifts, int itemIndex) {
  const auto at =
      std::lower_bound(shifts.begin(), shifts.end(), std::pair<int, float>{itemIndex, -FLT_MAX});
  return at != shifts.end() && at->first == itemIndex ? at->second : 0.0f;
}

}  // namespace

float TStaffDrawInfo::GetMarkShift(int itemIndex) const { return ShiftOf(markShifts, itemIndex); }

void TStaffDrawInfo::SetMarkShifts(std::vector<std::pair<int, float>> shifts) {
  std::sort(shifts.begin(), shifts.end());
  markShifts = std::move(shifts);
}

float TStaffDrawInfo::GetTupletShift(int firstItem) const {
  return ShiftOf(tupletShifts, firstItem);
}

void TStaffDrawInfo::SetTupletShifts(std::vector<std::pair<int, float>> shifts) {
  std::sort(shifts.begin(), shifts.end());
  tupletShifts = std::move(shifts);
}

const TSlurShape* TStaffDrawInfo::GetSlurShape(int firstItem, bool grace) const {
  const auto at = std::lower_bound(
      slurShapes.begin(), slurShapes.end(), std::pair{firstItem, grace},
      [](const TSlurShape& s, const std::pair<int, bool>& k) {
        return std::pair{s.first, s.grace} < k;
      });
  return at != slurShapes.end() && at->first == firstItem && at->grace == grace ? &*at : nullptr;
}

void TStaffDrawInfo::SetSlurShapes(std::vector<TSlurShape> shapes) {
  std::sort(shapes.begin(), shapes.end(), [](const TSlurShape& a, const TSlurShape& b) {
    return std::pair{a.first, a.grace} < std::pair{b.first, b.grace};
  });
  slurShapes = std::move(shapes);
}

const TTieShape* TStaffDrawInfo::GetTieShape(int itemIndex, int staffPos, bool into) const {
  const auto key = std::tuple{itemIndex, staffPos, into};
  const auto at = std::lower_bound(
      tieShapes.begin(), tieShapes.end(), key, [](const TTieShape& shape, const auto& k) {
        return std::tuple{shape.item, shape.staffPos, shape.into} < k;
      });
  return at != tieShapes.end() && std::tuple{at->item, at->staffPos, at->into} == key ? &*at
                                                                                      : nullptr;
}

void TStaffDrawInfo::SetTieShapes(std::vector<TTieShape> shapes) {
  std::sort(shapes.begin(), shapes.end(), [](const TTieShape& a, const TTieShape& b) {
    return std::tuple{a.item, a.staffPos, a.into} < std::tuple{b.item, b.staffPos, b.into};
  });
  tieShapes = std::move(shapes);
}

void TStaffDrawInfo::RestoreSystem(const TSystemState& state) {
  positions = state.positions;
  layoutStart = state.layoutStart;
  layoutEnd = state.layoutEnd;
  reachedEnd = state.reachedEnd;
  endedByLimit = state.endedByLimit;
  originY = state.originY;
  markShifts = state.markShifts;
  tupletShifts = state.tupletShifts;
  lyricShift = state.lyricShift;
  barLineGapInk = state.barLineGapInk;
  slurShapes = state.slurShapes;
  inkOutline = state.inkOutline;
  tieShapes = state.tieShapes;
  MarkChanged();
}

}  // namespace kvt
