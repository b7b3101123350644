#pragma once
// TStaffDrawInfo: the layout of one staff inside a score layout. It turns the staff's items
// into draw positions (TStaffDrawPos), one or more per item, each with a width, and answers
// the geometric questions about the staff: the x of an item, the item under an x, the y of a
// staff position. Layout results live here, never in the items.
//
// Contract:
// - The host (TStaffLayoutHost) and the bound staff must outlive the layout; a change to the
//   staff's items leaves the positions stale until the next build.
// - Positions hold at most kMaxDrawPositions entries; a build that would pass it ends early
//   (the system simply ends there). Position 0 is always the staff start.
// - No operation fails on any staff that loaded: counts and widths are bounded, and x sums are
//   64-bit before they are clamped into an int.
// - Builds resume walking the staff from the nearest place an earlier build reached (kept per
//   system start). After the staff's items change, call StaffChanged with the first changed
//   item before the next build (SetStaff forgets everything), so no count from before the
//   edit is reused past it.
// - As a TStaffLayoutView the layout serves the notation indices that walk its positions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "draw/device_context.h"
#include "draw/layout/dynamics_index.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_connects.h"
#include "draw/layout/staff_layout_host.h"
#include "draw/layout/staff_outline.h"
#include "notation/index/rel_ntn_idx.h"
#include "notation/index/sd_ntn_idx.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/index/staff_layout_view.h"
#include "notation/items/lyric_text.h"

namespace kvt {

class TMusicStaff;
class TMusicScore;

inline constexpr int kMaxDrawPositions = 2048;
inline constexpr int kDrawPositionGrowth = 256;

// Where a system starts: an item and, inside a multi-bar rest, the bar it resumes at. The
// bar is 32-bit, so rests longer than 255 bars resume where they were split.
struct TLayoutStart {
  int32_t itemIndex = 0;
  int32_t restBar = 0;
  auto operator<=>(const TLayoutStart&) const = default;
};

// What a position lines up with across the staves. At one time the classes stand in this
// order, left to right, so lining up compares them; kEnd stands after a staff's last position.
enum class TAlignClass : uint8_t {
  kNone,                 // stands beside the aligned item it belongs to
  kSignatureExpression,  // an expression given with the signatures
  kClef,                 // a clef at a bar's start
  kKey,
  kTimeSig,
  kBarLine,  // or the later bar of a multi-bar rest
  kGap,
  kMultiBarRest,
  kNote,
  kEnd
};

class TStaffDrawInfo;

// What a position of `layout` lines up with. A hidden position is kNone, but for the hidden
// items that still stand at their time (below).
TAlignClass GetAlignClass(const TStaffDrawPos& pos, const TStaffDrawInfo& layout);

// Position predicates that need the staff's items.
// A bar line that counts in the bar numbering (not a carried opening bar), or a multi-bar-rest
// continuation.
bool IsNumberedBar(const TStaffDrawPos& pos, const TMusicStaff* staff);
// An opening bar repeated at the start of a system whose previous system ended on it.
bool IsCarriedOpeningBar(const TStaffDrawPos& pos, const TMusicStaff* staff);
// Gaps, grace notes, signature expressions, clefs, keys and time signatures.
bool IsContextItem(const TStaffDrawPos& pos);
// Not other items, boundaries, spacers and forward expressions; notes only when visible.
bool TakesDurationPadding(const TStaffDrawPos& pos);
// Gaps, the staff start, clefs, keys, time signatures, bar lines and numbered endings.
bool StopsBackSpacing(const TStaffDrawPos& pos, const TMusicStaff* staff);

class TStaffDrawInfo final : public TStaffLayoutView {
public:
  TStaffDrawInfo(TStaffLayoutHost& host, int slot);

  // Binds a staff of the host's score (index into its staves); preconditions as the
  // library's: a host score and an existing staff.
  void SetStaff(int scoreStaffIndex);
  // Binds a staff directly (tests and single-staff use); score staff index -1.
  void SetStaffByPointer(TMusicStaff* staff);
  void SetStaffY(int y) { originY = y; }
  // The staff's items from firstChanged on changed: forget the walk's places from there.
  void StaffChanged(int firstChanged = 0);
  int GetStaffY() const { return originY; }
  // The item of the last dynamic before `item` of the bound staff; -1 when none precedes it.
  // Kept by index, so a hairpin's level costs the same at any bar.
  int LastDynamicBefore(int item);
  // Upper and lower extents in steps (magnitudes, 0..255), as the vertical stacking sets them;
  // binding a staff sets its own boundaries.
  void SetExtents(int upper, int lower) {
    upperExtent = std::clamp(upper, 0, 255);
    lowerExtent = std::clamp(lower, 0, 255);
  }
  int GetUpperExtent() const { return upperExtent; }
  int GetLowerExtent() const { return lowerExtent; }
  int GetTopY() const { return PositionToY(static_cast<float>(-upperExtent)); }
  int GetBottomY() const { return PositionToY(static_cast<float>(lowerExtent)); }

  // --- TStaffLayoutView ---
  TMusicStaff* GetStaff() const override { return staff; }
  int GetDrawPosCount() const override { return static_cast<int>(positions.size()); }
  TStaffDrawPos* GetDrawPosAt(int n) override;
  int FindDrawPosOfItem(int itemIndex) const override;
  bool DoesBoundaryApply(const TNotatedItem& boundary) const override;

  const TStaffDrawPos* PositionAt(int n) const {
    return n >= 0 && n < GetDrawPosCount() ? &positions[static_cast<size_t>(n)] : nullptr;
  }
  int GetStaffIndex() const { return scoreStaffIndex; }
  int GetSlot() const { return slot; }
  TStaffLayoutHost& GetHost() const { return *host; }
  TMusicScore* GetScore() const { return host->GetScore(); }
  const TLayoutMetrics& Metrics() const { return host->Metrics(); }
  bool ShowsHiddenItems() const { return host->ShowsHiddenItems(); }

  // --- Geometry ---
  int GetStepHeight() const;
  // origin + position x step, truncated towards zero.
  int PositionToY(float position) const;
  int YToPosition(int y) const;
  // The top or bottom line's staff position (direction < 0 up, > 0 down); the first position
  // outside the staff on that side (+/-999 without lines).
  int GetOuterLinePosition(int direction) const;
  int GetFirstOuterPosition(int direction) const;

  // --- Positions ---
  // Sum of the widths before position n (n = count gives the total).
  int XOfPosition(int n) const;
  int GetTotalWidth() const { return XOfPosition(GetDrawPosCount()); }
  // Where the staff's music ends in the layout: at its closing bar line when the staff ends in
  // it (that position then takes up the rest of the line), else at the total width.
  int GetMusicEndX() const;
  int WidthBetween(int from, int to) const;
  // x of an item; INT_MAX after the laid-out range, -2147483646 before it.
  int ItemIndexToX(int itemIndex) const;
  int XToItemIndex(int x) const;
  int GetFirstCaretIndex() const;
  int GetLastCaretIndex() const;
  bool FirstPositionTimeless() const;
  // Numbered bars passed before the nearest caret stop to position n (forwards first): at the
  // staff start, the bars before the system.
  int GetSystemBarCounter(int n) const;
  bool IsCaretStop(const TStaffDrawPos& pos) const;

  // --- Layout ---
  bool IsItemVisible(const TNotatedItem& item) const;
  // Lays out from the first item at or after tick `firstTime`, with three bars of lead-in,
  // until `width` is used (then to the third following bar line).
  void BuildPositions(int64_t firstTime, int width);
  // Keeping builds (the editor's window, laid out again after every edit of one staff): each
  // BuildPositions keeps the positions it made, before they are lined up with other staves.
  // A build that measured a user object is not kept: its script may answer from anything. Off
  // by default; turning it off drops what was kept.
  void SetKeepsBuilds(bool on);
  // Builds as BuildPositions would, from the kept positions without walking the staff, and
  // answers true, when the last build was kept for the same start and width and since then
  // neither the staff changed (StaffChanged, a new binding, items no longer where they stood)
  // nor what the host tells a build (draw mode, the staff's place, the lined groups, the
  // metrics); else changes nothing and answers false. Only a caller that knows that no item
  // of the staff was changed in place since then asks.
  bool RestoreBuild(int64_t firstTime, int width);
  // Lays out one system from `start` until `width` is full, ending at a bar line or
  // multi-bar rest once a note was placed; at least one item is always placed.
  void BuildPositionsFrom(const TLayoutStart& start, int width);
  // The width the last build was given to fill (0 before any): the line a system stands on.
  int GetLineWidth() const { return lineWidth; }
  // Drops the positions after the first one whose running time passes `ticks`.
  void TruncateAt(int64_t ticks);
  // Drops trailing positions back to the last bar line or continuation.
  void CloseSystem();
  // Ends the system inside a bar wider than the line: before the first item that starts at
  // or after `ticks` (a bar line or spacer at `ticks` stays, closing the system), and the next
  // system goes on there. False, with nothing changed, when the system would keep no item of its
  // own. See staff_inner_break.cpp.
  bool EndInsideBar(int64_t ticks);
  // Where the next system starts.
  TLayoutStart GetLayoutEnd() const;
  // Where this one started.
  const TLayoutStart& GetLayoutStart() const { return layoutStart; }
  bool ReachedStaffEnd() const { return reachedEnd; }
  // One laid-out system of the staff, kept aside so that it can be drawn later without being
  // built again. The walk's remembered places are not part of it: they stay the staff's.
  struct TSystemState {
    std::vector<TStaffDrawPos> positions;
    TLayoutStart layoutStart;
    TLayoutStart layoutEnd;
    bool reachedEnd = false;
    bool endedByLimit = false;
    int originY = 0;
    std::vector<std::pair<int, float>> markShifts;
    std::vector<std::pair<int, float>> tupletShifts;
    int lyricShift = 0;
    std::vector<TDcRect> barLineGapInk;
    std::vector<TSlurShape> slurShapes;
    TStaffOutline inkOutline;
    std::vector<TTieShape> tieShapes;
  };
  TSystemState SaveSystem() const;
  void RestoreSystem(const TSystemState& state);

  // How far (steps, down positive) the mark of item `itemIndex` is drawn from the place its
  // drawing computes, so that its ink clears the ink around it (draw/layout/mark_placement.h);
  // 0 for an item not moved. Layout results: the item's stored position stays as it is.
  float GetMarkShift(int itemIndex) const;
  void SetMarkShifts(std::vector<std::pair<int, float>> shifts);
  // The same for the tuplet mark (number and bracket) of the group whose first item is
  // `firstItem`.
  float GetTupletShift(int firstItem) const;
  void SetTupletShifts(std::vector<std::pair<int, float>> shifts);
  // The curve and side of the slur whose record starts at `firstItem` (of the grace class),
  // where the layout shaped it over what stands between its ends (draw/layout/slur_shaping.h):
  // x from the layout's first position, y from the middle line. Null for a slur left as
  // computed.
  const TSlurShape* GetSlurShape(int firstItem, bool grace) const;
  void SetSlurShapes(std::vector<TSlurShape> shapes);
  // How the layout moved the tie that the item draws at the staff position (`into`: the one
  // it draws coming in from the system before) clear of the other layer
  // (draw/layout/tie_clearing.h); null for a tie drawn as its note asks.
  const TTieShape* GetTieShape(int itemIndex, int staffPos, bool into) const;
  void SetTieShapes(std::vector<TTieShape> shapes);
  // The side (1 below, -1 above, 0 as the note asks) to which the tie of the note at
  // position n bends when the note stores no direction: away from the other layers of a
  // layered staff (draw/layout/layer_tie_side.h). Set before the staff is drawn: the staff's
  // side, and the positions where it differs (an empty list when none does).
  int GetLayerTieSide(int n) const {
    return n >= 0 && static_cast<size_t>(n) < layerTieSides.size() &&
                   layerTieSides[static_cast<size_t>(n)] != 0
               ? layerTieSides[static_cast<size_t>(n)]
               : layerTieSide;
  }
  void SetLayerTieSides(int side, std::vector<int8_t> byPosition) {
    layerTieSide = side;
    layerTieSides = std::move(byPosition);
  }
  // How far (whole steps, away from the staff) the lyric lines are drawn from where the lyric
  // settings put them, so that they clear the staff's notes (draw/layout/lyric_band.h).
  int GetLyricShift() const { return lyricShift; }
  void SetLyricShift(int steps) { lyricShift = steps; }
  // The ink of the staff that stands across its bar lines beyond its lines (marks at their
  // places), y relative to the middle line, x from the layout's first position, sorted by
  // left edge: a bar line joining staves leaves a gap there (draw/layout/bar_line_gaps.h).
  // Layout results, set with the marks' places.
  const std::vector<TDcRect>& GetBarLineGapInk() const { return barLineGapInk; }
  void SetBarLineGapInk(std::vector<TDcRect> ink) { barLineGapInk = std::move(ink); }
  // The outline of all the staff draws, marks at their places (draw/layout/mark_placement.h);
  // empty until marks are placed.
  const TStaffOutline& GetInkOutline() const { return inkOutline; }
  void SetInkOutline(TStaffOutline outline) { inkOutline = std::move(outline); }

  // A cursor on `text`, lyric line `line` of the staff, near where the last build's syllables
  // stood (a fresh one on its first entry when the build kept none for that text), so that
  // drawing a system far into the score does not walk its lyrics from their start.
  TLyricSyllableIter LyricCursor(int line, const TLyricText& text) const;

  // Widens note positions so that each lyric syllable, with its hyphen, fits before the next
  // syllable (centred under the head with the alignment "Standard Rules"). Run by the builds.
  void SpaceLyrics();

  // The width an item takes at a position: its width plus its dots width.
  int MeasureItem(TStaffDrawPos& pos, const TNotatedItem& item);
  // The width of the item drawn at position n alone (no space after it); 0 for the start.
  int GetFullWidth(int n);
  int GetTailWidth(int n) const;
  // The larger of the position's width and its item's width plus dots.
  int GetDrawnWidth(int n);
  // x of an item plus its lead width.
  int ItemIndexToDrawnX(int itemIndex) const;
  // Position of the item, or -1.
  int FindPosition(int itemIndex) const { return FindDrawPosOfItem(itemIndex); }
  int GetLastPosition() const { return GetDrawPosCount() - 1; }
  // The next note, rest or chord position after n; -1 when none.
  int NextNotePosition(int n) const;
  // Running time (ticks) at the start of position n.
  int64_t TimeSlotAt(int n) const;
  int64_t XToTimeSlot(int x) const;
  // The first position whose running time reaches ticks; -1 past the end.
  int ItemAtTimeSlot(int64_t ticks) const;
  int64_t TimeSlotOfItem(int itemIndex) const;
  bool IsLaidOutToEnd() const { return reachedEnd; }
  // No note, rest or multi-bar rest among the positions.
  bool HoldsNoMusic() const;
  // The item and chord member (0 for other items) whose head box holds (x, y); false if none.
  bool HitTestMember(int x, int y, int& itemIndex, int& member);

  // --- Queries for the item drawing ---
  // Distance from position n to the nearest bar line in a direction (> 0 forwards): to its
  // near edge, its far edge (edge != 0 in the walk's direction) or, with edge 0, to the side
  // of its repeat dots. With stopAtContext a clef, key, time signature, gap or grace position
  // ends the walk; continuations count as bar lines with countContinuations.
  int DistanceToBar(int n, int direction, int edge, bool stopAtContext, bool countContinuations);
  // Widths of position n and the following positions of the same item (or, when hidden items
  // are not shown, positions that take no duration padding), less 1.5 units when larger.
  int RunWidth(int n) const;
  // Distance to the next position that takes duration padding (backwards: only a bar line or
  // continuation, from its drawn right edge; else 0).
  int DistanceToPaddedNeighbour(int n, int direction);
  // Offset from position n to the next note, rest, bar line or multi-bar rest for placing
  // an expression: anchor 0 left, 1 centre, 2 right.
  int AnchorOffset(int anchor, int n);
  bool ClefAfterNoteInBar(int n) const;
  // Clef kind in force at position n; defaultClef when none is known.
  int GetClefAt(int n, int defaultClef) const;
  // The nearest preceding notation marker position with the target (0 articulation, 1 slur,
  // 2 triplet), stopping at a note, rest, multi-bar rest or bar line; -1 when none.
  int FindMarkerBefore(int n, int target) const;
  // Where a slur or tie from position n that goes on into the next system ends: a quarter unit
  // before the first clef, key or time signature after n (what the system ends with, shown for
  // the next), else at `musicEnd`.
  int EndOfArcGoingOn(int n, int musicEnd) const;
  int FindRestStart(int n) const;
  int CountRestPositions(int n) const;
  // A multi-bar rest position that shows one bar of the rest (its bar line and whole rest)
  // rather than the rest bar with its count: a bar the layout added, or, outside the modes
  // that show hidden items, the rest's own first bar on a staff that does not print the rest
  // as one.
  bool ShowsRestBarByBar(const TStaffDrawPos& pos) const;
  bool FollowedByVisibleSpacer(int n) const;
  int MeasureUserObject(int n);
  void DrawUserObject(int n, int x);
  // The name when hidden items are shown or the layout starts at the staff's beginning,
  // else the abbreviation when there is one.
  const char16_t* GetStaffLabel() const;

  // Boundary fitting for the vertical stacking: the boundary sizes in effect at the notes,
  // rests, chords, bar lines and multi-bar rests from the first to the last caret stop (the
  // first one's sizes raised to the largest met later), and whether every one of them lies in
  // a collapsed section (also when there is no caret stop).
  void FitBoundaries(bool& collapsed, int& upper, int& lower);

  // Beam lines and tuplet brackets of the laid-out range, rebuilt before the staff is drawn.
  TKVStaffConnects& Beams() { return beams; }
  TKVStaffConnects& Brackets() { return brackets; }
  TKVStaffSlurs& Slurs() { return slurs; }
  // What a position draws before the point at which it lines up with the other staves: a
  // note's accidental columns and a head shifted left of its stem; a closing repeat's dots, so
  // that its first line stands at the other staves' bar lines.
  int GetLeadWidth(const TStaffDrawPos& pos) const;

private:
  friend class TStaffPositionBuilder;

  // The lead of a bar line position: a closing repeat's dots.
  int BarLineLead(const TStaffDrawPos& pos) const;

  TStaffLayoutHost* host;
  int slot;
  int scoreStaffIndex = -1;
  TMusicStaff* staff = nullptr;
  int originY = 0;
  int upperExtent = 0;
  int lowerExtent = 0;
  std::vector<TStaffDrawPos> positions;
  // Sorted by item index.
  std::vector<std::pair<int, float>> markShifts;
  std::vector<std::pair<int, float>> tupletShifts;
  int lyricShift = 0;
  std::vector<TDcRect> barLineGapInk;
  std::vector<TSlurShape> slurShapes;  // sorted by first item and grace class
  TStaffOutline inkOutline;
  std::vector<TTieShape> tieShapes;  // sorted by item, staff position and `into`
  int layerTieSide = 0;
  std::vector<int8_t> layerTieSides;
  // Where the build started (BuildPositionsFrom; the staff's start for BuildPositions) and
  // ended (the cursor's place after the last item placed).
  TLayoutStart layoutStart;
  TLayoutStart layoutEnd;
  int lineWidth = 0;
  bool reachedEnd = false;
  // The build stopped at the position limit, inside a bar.
  bool endedByLimit = false;
  // Places the walk reached (where builds ended), by item index; a build seeks from the
  // nearest one before its start. A place is used only while its item still stands there.
  std::vector<TRelNtnIdx> checkpoints;
  void AddCheckpoint(const TRelNtnIdx& at);
  // Boundary sizes the fitting reached at the end of a system, by item index (with the item
  // that stood there), with the visibility they were walked under (boundary items may be shown
  // on some staves only); the fitting of a later system goes on from the nearest one, so it
  // costs the same at any bar. Dropped with the walk's places.
  struct TBoundaryPlace {
    int index = 0;
    const TNotatedItem* item = nullptr;
    TBoundarySizes sizes;
    int visibility = 0;
  };
  std::vector<TBoundaryPlace> boundaryPlaces;
  int BoundaryVisibility() const;
  // The sizes in force at item `targetIndex` (boundary items before it applied), as a
  // boundary-following index there would hold them.
  TBoundarySizes BoundarySizesAt(int targetIndex) const;
  void AddBoundaryPlace(int index, const TBoundarySizes& sizes);
  // The sizes after the item at `index`, walking forward.
  void PassBoundaryItem(const TNotatedItem& item, TBoundarySizes& sizes) const;
  TRelNtnIdx ResumeCursor(int targetIndex, int64_t targetTicks = -1) const;
  // One syllable cursor per lyric line, kept between builds.
  std::array<TLyricSyllableIter, 8> syllableCursors;
  std::array<const TLyricText*, 8> syllableLines{};
  // The signature items (clef, key, staff-signature objects) met before scannedTo, by name in
  // the order first met, with the last item of each name.
  struct TSignatureScan {
    int scannedTo = 1;
    std::vector<std::string> names;
    std::vector<int> lastItem;
  } signatures;
  // The scan as it stood at earlier system starts, by scannedTo: a system before the scan's
  // end goes on from the nearest one instead of scanning from the staff's start.
  std::vector<TSignatureScan> signatureScans;
  TSignatureScan SignatureScanBefore(int stop) const;
  void KeepSignatureScan(const TSignatureScan& scan);
  // Running x at the start of each position: entries up to xFresh hold, the rest are summed
  // again from there when asked for. A width change at position n leaves the entries up to n.
  mutable std::vector<int64_t> xCache;
  mutable size_t xFresh = 0;
  void MarkChanged(int from = 0) { xFresh = std::min(xFresh, static_cast<size_t>(std::max(from, 0))); }
  // Position n for measuring and the scripts' questions, which leave its width alone.
  TStaffDrawPos* PositionForMeasure(int n) {
    return n >= 0 && n < GetDrawPosCount() ? &positions[static_cast<size_t>(n)] : nullptr;
  }
  // What a build was made from, the staff's items aside (see SetKeepsBuilds).
  struct TBuildKey {
    int64_t firstTime = 0;
    int width = 0;
    int drawMode = 0;
    bool firstStaff = false;
    int linedGroups = 0;
    const TLayoutMetrics* metrics = nullptr;
    int space = 0;
    bool operator==(const TBuildKey&) const = default;
  };
  TBuildKey BuildKeyFor(int64_t firstTime, int width) const;
  // The last BuildPositions' result, valid while `kept` is set.
  struct TKeptBuild {
    TBuildKey key;
    std::vector<TStaffDrawPos> positions;
    // The item at each position as it stood, and the staff's item count.
    std::vector<const TNotatedItem*> items;
    int itemCount = 0;
    TLayoutStart layoutEnd;
    bool reachedEnd = false;
    bool endedByLimit = false;
  };
  bool keepsBuilds = false;
  bool kept = false;
  TKeptBuild keptBuild;
  // Set when a user object is measured: a build that did so is not kept.
  bool measuredUserObject = false;
  // Empties what a build leaves to the steps after it (shifts, shapes, outline, running x).
  void ForgetPlacedMarks();
  TDynamicsIndex dynamics;
  TKVStaffConnects beams{32};
  TKVStaffConnects brackets{16};
  TKVStaffSlurs slurs{16};
};

}  // namespace kvt
