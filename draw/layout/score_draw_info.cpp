/*
 * Builds and keeps the layout of a score's staves: slots bound to score staves, their vertical
 * stacking, and per-staff layout passes handed on to each TStaffDrawInfo. Adding staves restacks
 * at once, so fill loops can read the running height. Restack turns each slot into a stack input
 * and keeps those inputs; StackWithMarksRoom adds the room last measured for marks and gives every
 * staff its y. MakeRoomForMarks records the staves through PlaceMarksClear, converts their
 * outlines into steps, and restacks from the kept inputs. Layout and measuring calls open a sizing
 * scope on the fonts first.
 */
#include "draw/layout/score_draw_info.h"

#include <algorithm>
#include <tuple>

#include "draw/items/other_item_drawing.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/mark_placement.h"
#include "draw/layout/staff_item_site.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/bool_array.h"

namespace kvt {

// User objects go to the built-in null host until SetUserObjectHost installs another.
TScoreDrawInfo::TScoreDrawInfo(TMusicScore& score, TMusicFonts& fonts, int drawMode)
    : score(&score),
      fonts(&fonts),
      metrics(fonts),
      userObjects(&nullUserObjects),
      drawMode(drawMode) {}

TScoreDrawInfo::~TScoreDrawInfo() = default;

// Clearing the marks room means a new set of staves stacks without room measured for the old ones.
void TScoreDrawInfo::ResetLayout() {
  inUse = 0;
  marksRoom.clear();
  Restack();
}

// Staff layouts are reused across resets; one is created only when the slots outgrow those already
// made, and it takes the current keepsBuilds. A reused slot's marks room is zeroed because it was
// measured for another staff.
bool TScoreDrawInfo::AddStaff(int scoreStaffIndex) {
  if (IsFull() || score->GetStaff(scoreStaffIndex) == nullptr) return false;
  if (static_cast<int>(staves.size()) <= inUse) {
    staves.push_back(std::make_unique<TStaffDrawInfo>(*this, inUse));
    staves.back()->SetKeepsBuilds(keepsBuilds);
  }
  staves[static_cast<size_t>(inUse)]->SetStaff(scoreStaffIndex);
  if (static_cast<int>(marksRoom.size()) > inUse) marksRoom[static_cast<size_t>(inUse)] = {};
  ++inUse;
  Restack();
  return true;
}

bool TScoreDrawInfo::AddStaffByPointer(const TMusicStaff* staff) {
  // A null pointer gives -1 without asking the score, so it is refused like a staff the score does
  // not hold.
  const int index = staff ? score->IndexOfStaff(staff) : -1;
  return index >= 0 && AddStaff(index);
}

bool TScoreDrawInfo::StartWithStaff(int scoreStaffIndex) {
  inUse = 0;
  return AddStaff(scoreStaffIndex);
}

int TScoreDrawInfo::AddStavesFromList(std::span<const int> scoreStaves, int firstEntry,
                                      int heightLimit) {
  ResetLayout();
  // The height is checked before each add, so the staff that crosses the limit is still added.
  // With limit 100 and heights 60 then 110, two staves are in use. A negative firstEntry starts at
  // the list's start.
  for (size_t k = static_cast<size_t>(std::max(firstEntry, 0));
       k < scoreStaves.size() && !IsFull() && GetTotalHeight() < heightLimit; ++k)
    AddStaff(scoreStaves[k]);
  return inUse;
}

int TScoreDrawInfo::AddSelectedStaves(const TKVBoolArray& selection, int heightLimit) {
  ResetLayout();
  for (int i = 0; i < score->GetStaffCount() && !IsFull() && GetTotalHeight() < heightLimit; ++i)
    if (selection.Get(i)) AddStaff(i);
  return inUse;
}

int TScoreDrawInfo::AddStavesFrom(int firstStaff, int heightLimit) {
  ResetLayout();
  for (int i = std::max(firstStaff, 0);
       i < score->GetStaffCount() && !IsFull() && GetTotalHeight() < heightLimit; ++i)
    AddStaff(i);
  return inUse;
}

bool TScoreDrawInfo::AttachPrintData(TKVTNTNPrintData* print) {
  printData = print;
  // Any mode other than preview or print is turned into print.
  if (drawMode != kDrawModePreview && drawMode != kDrawModePrint) drawMode = kDrawModePrint;
  return true;
}

bool TScoreDrawInfo::IsLayeringActive() const {
  return score->GetAllowLayering() && (drawMode != kDrawModeEdit || layering);
}

TStaffDrawInfo* TScoreDrawInfo::GetStaffDrawInfo(int i) const {
  return i >= 0 && i < inUse ? staves[static_cast<size_t>(i)].get() : nullptr;
}

const TStackedStaff& TScoreDrawInfo::GetStack(int i) const {
  // Out-of-range slots get a reference to one static empty stacking.
  static const TStackedStaff kNone;
  return i >= 0 && i < static_cast<int>(stacking.staves.size())
             ? stacking.staves[static_cast<size_t>(i)]
             : kNone;
}

// Half a staff space, at least 1 so that dividing by the step is always defined: a space of 1
// gives 0, raised to 1.
int TScoreDrawInfo::GetStepHeight() const { return std::max(1, metrics.Space() / 2); }

void TScoreDrawInfo::Restack(bool fitBoundaries) {
  // Remembered so that MakeRoomForMarks can restack the same way when its kept inputs no longer
  // match the staves.
  stackFitted = fitBoundaries;
  stackInputs.clear();
  stackInputs.reserve(static_cast<size_t>(inUse));
  int collapsedCount = 0;
  for (int i = 0; i < inUse; ++i) {
    TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
    TStackInput input = StackInputOf(*layout.GetStaff());
    // Joined to the next staff laid out (layered, bracketed, braced, its bar lines joined) only
    // where every staff of the score up to that one is joined to its next: a staff whose partner
    // is left out of the print does not join the next instrument's.
    if (i + 1 < inUse) {
      const int own = layout.GetStaffIndex();
      const int next = staves[static_cast<size_t>(i) + 1]->GetStaffIndex();
      // Score staves between two neighbouring slots must all keep each join. Slots showing staves
      // 2 and 5 join only if staves 3 and 4 both carry the bit; a missing staff breaks the join
      // too.
      for (int k = own + 1; k < next; ++k) {
        const TMusicStaff* between = score->GetStaff(k);
        input.layerWithNext = input.layerWithNext && between && between->GetLayerWithNext();
        input.bracketWithNext = input.bracketWithNext && between && between->GetBracketWithNext();
        input.braceWithNext = input.braceWithNext && between && between->GetBraceWithNext();
        input.connectBarsWithNext =
            input.connectBarsWithNext && between && between->GetConnectBarsWithNext();
      }
    }
    if (fitBoundaries) {
      bool collapsed = false;
      int upper = 0, lower = 0;
      layout.FitBoundaries(collapsed, upper, lower);
      input.upper = upper;
      input.lower = lower;
      // Collapsing stops before the last slot that could collapse: with three collapsible staves,
      // the first two collapse and the third stays.
      input.collapsed = collapsed && collapsedCount < inUse - 1;
      if (input.collapsed) ++collapsedCount;
    }
    stackInputs.push_back(input);
  }
  StackWithMarksRoom();
}

void TScoreDrawInfo::StackWithMarksRoom() {
  // Works on a copy so stackInputs keeps the extents without the room. Slots added since the last
  // measuring have no room entry and stack without one.
  std::vector<TStackInput> inputs = stackInputs;
  for (size_t i = 0; i < inputs.size() && i < marksRoom.size(); ++i) {
    const TMarksRoom& room = marksRoom[i];
    TStackInput& input = inputs[i];
    input.upperMarks = room.upper;
    input.lowerMarks = room.lower;
    input.inkAbove = room.inkAbove;
    input.inkBelow = room.inkBelow;
    input.leastInkGapAbove = room.leastInkGapAbove;
  }
  stacking = StackStaves(inputs, IsLayeringActive(), GetStepHeight());
  for (int i = 0; i < inUse; ++i)
    staves[static_cast<size_t>(i)]->SetStaffY(stacking.staves[static_cast<size_t>(i)].originY);
}

void TScoreDrawInfo::MakeRoomForMarks() {
  TFontsSizingScope sizing(*fonts);
  // When the sizing context is a recording context, its text measure backs the cache. Otherwise
  // the cache gets null, and PlaceMarksClear measures as the sizing context does.
  const auto* sizingRecorder = dynamic_cast<const TRecordingContext*>(fonts->SizingContext());
  texts.Use(sizingRecorder ? sizingRecorder->TextMeasure() : nullptr);
  const std::vector<TStaffOutline> outlines = PlaceMarksClear(*this, &texts);
  const int step = GetStepHeight();
  // Rounds up to whole steps: with a step of 5, 11 units become 3 steps.
  auto steps = [step](int64_t units) { return static_cast<int>((units + step - 1) / step); };
  // Ink of two staves keeps half a space apart.
  constexpr int kClearSteps = 1;
  std::vector<TMarksRoom> measured(static_cast<size_t>(inUse));
  int previousFirst = -1;
  for (int i = 0; i < inUse; ++i) {
    const TStackedStaff& stack = GetStack(i);
    const TStaffOutline& outline = outlines[static_cast<size_t>(i)];
    TMarksRoom& room = measured[static_cast<size_t>(i)];
    room.inkAbove = steps(outline.HighestReach());
    room.inkBelow = steps(outline.LowestReach());
    // Only the ink beyond the stacked extent needs room, never less than none. Ink 9 steps up over
    // an upper extent of 6 gives 3.
    room.upper = std::max(0, room.inkAbove - stack.upper);
    room.lower = std::max(0, room.inkBelow - stack.lower);
    // The gap from the group above is measured only at a group's first slot; slots layered into a
    // group share its origin.
    if (!stack.startsGroup) continue;
    if (previousFirst >= 0) {
      // Every staff of the group above against every staff of this one (layered staves
      // share an origin): their ink keeps apart where it faces.
      int facing = 0;
      // a runs over the group above, from its first slot up to i - 1. b runs over this group: slot
      // i and the slots after it that start no group.
      for (int a = previousFirst; a < i; ++a)
        for (int b = i; b < inUse && (b == i || !GetStack(b).startsGroup); ++b)
          facing = std::max(facing, TStaffOutline::LeastDistance(outlines[static_cast<size_t>(a)],
                                                                 outlines[static_cast<size_t>(b)]));
      // Facing ink needing no distance asks for no gap. Otherwise it is rounded up to steps and
      // one step is added: step 5 and facing 12 give 3 + 1 = 4.
      room.leastInkGapAbove = facing > 0 ? steps(facing) + kClearSteps : 0;
    }
    previousFirst = i;
  }
  marksRoom = std::move(measured);
  // Recording the staves changed neither their items nor their positions: the extents the
  // last restack took still hold.
  if (stackInputs.size() == static_cast<size_t>(inUse))
    StackWithMarksRoom();
  else
    Restack(stackFitted);
}

bool TScoreDrawInfo::CloseGapsToFit(int heightLimit) {
  // CloseStackGaps changes the stacking in place; the staves' y must then follow it.
  const bool fits = CloseStackGaps(stacking, heightLimit, GetStepHeight());
  for (int i = 0; i < inUse; ++i)
    staves[static_cast<size_t>(i)]->SetStaffY(stacking.staves[static_cast<size_t>(i)].originY);
  return fits;
}

int TScoreDrawInfo::GetSystemEdgeY(int direction) const {
  const int step = GetStepHeight();
  // Upwards it scans from the first slot, downwards from the last, passing over collapsed and
  // lineless staves. The edge is the origin plus the line's staff position in steps.
  if (direction < 0) {
    for (int i = 0; i < inUse; ++i) {
      const TStackedStaff& s = GetStack(i);
      const TMusicStaff* staff = staves[static_cast<size_t>(i)]->GetStaff();
      if (s.collapsed || staff->GetLines() == 0) continue;
      return s.originY + staff->GetTopLinePosition() * step;
    }
  } else {
    for (int i = inUse - 1; i >= 0; --i) {
      const TStackedStaff& s = GetStack(i);
      const TMusicStaff* staff = staves[static_cast<size_t>(i)]->GetStaff();
      if (s.collapsed || staff->GetLines() == 0) continue;
      return s.originY + staff->GetBottomLinePosition() * step;
    }
  }
  return 0;
}

void TScoreDrawInfo::SetKeepsBuilds(bool on) {
  keepsBuilds = on;
  // Also applied to the staff layouts already made, in use or not.
  for (const std::unique_ptr<TStaffDrawInfo>& layout : staves) layout->SetKeepsBuilds(on);
}

void TScoreDrawInfo::LayoutStaves(int64_t firstTime, int width) {
  TFontsSizingScope sizing(*fonts);
  // Restacks before building so each staff's y is set; this restack does not fit boundaries.
  Restack();
  for (int i = 0; i < inUse; ++i) staves[static_cast<size_t>(i)]->BuildPositions(firstTime, width);
}

void TScoreDrawInfo::LayoutStavesFromItems(std::span<const TLayoutStart> starts, int width) {
  TFontsSizingScope sizing(*fonts);
  Restack();
  for (int i = 0; i < inUse; ++i) {
    const TLayoutStart start =
        static_cast<size_t>(i) < starts.size() ? starts[static_cast<size_t>(i)] : TLayoutStart{};
    staves[static_cast<size_t>(i)]->BuildPositionsFrom(start, width);
  }
}

void TScoreDrawInfo::LayoutStavesContinued(int width) {
  // The ends are copied first, because building the positions replaces them.
  const std::vector<TLayoutStart> ends = GetLayoutEnds();
  LayoutStavesFromItems(ends, width);
}

std::vector<TLayoutStart> TScoreDrawInfo::GetLayoutEnds() const {
  std::vector<TLayoutStart> ends;
  for (int i = 0; i < inUse; ++i) ends.push_back(staves[static_cast<size_t>(i)]->GetLayoutEnd());
  return ends;
}

TScoreDrawInfo::TSystemSnapshot TScoreDrawInfo::SaveSystem() const {
  TSystemSnapshot snapshot{{}, stacking, widthNeeded};
  snapshot.staves.reserve(static_cast<size_t>(inUse));
  for (int i = 0; i < inUse; ++i) snapshot.staves.push_back(staves[static_cast<size_t>(i)]->SaveSystem());
  return snapshot;
}

void TScoreDrawInfo::RestoreSystem(const TSystemSnapshot& snapshot) {
  // Restores only as many staves as both the snapshot and the slots in use have.
  const size_t count = std::min(snapshot.staves.size(), static_cast<size_t>(inUse));
  for (size_t i = 0; i < count; ++i) staves[i]->RestoreSystem(snapshot.staves[i]);
  stacking = snapshot.stacking;
  widthNeeded = snapshot.widthNeeded;
}

int TScoreDrawInfo::GetNaturalWidth() const {
  int widest = 0;
  for (int i = 0; i < inUse; ++i)
    widest = std::max(widest, staves[static_cast<size_t>(i)]->GetTotalWidth());
  return widest;
}

int TScoreDrawInfo::MeasureOtherItem(TStaffDrawInfo& layout, TStaffDrawPos& pos,
                                     const TNotatedItem& item) {
  TFontsSizingScope sizing(*fonts);
  int index = layout.GetDrawPosCount();
  // The item's index is pos's offset among the staff's positions when pos lies in that array, else
  // the position count.
  if (const TStaffDrawPos* first = layout.PositionAt(0);
      first && &pos >= first && &pos < first + index)
    index = static_cast<int>(&pos - first);
  TStaffItemSite site(*this, layout);
  // A negative width from the item's measuring counts as none.
  return std::max(0, GetOtherItemWidth(site, item, index, pos));
}

int TScoreDrawInfo::LyricTextWidth(std::u16string_view text) {
  TFontsSizingScope sizing(*fonts);
  // The lyric font slot, text size limits and installed-fonts changes go along with the text to
  // syllableWidths, which is kept between layouts. The lambda measures with the fonts' lyric
  // width.
  const TSyllableMeasuring setUp{fonts,
                                 fonts->MeasuringSource(),
                                 fonts->GetFontSlot(kLyricFontSlot),
                                 fonts->GetTextMaxWidth(),
                                 fonts->GetTextMaxHeight(),
                                 fonts->InstalledFontsChanges()};
  return syllableWidths.Width(
      setUp, text, [this](std::u16string_view t) { return fonts->GetLyricTextWidthW(t); });
}

}  // namespace kvt
