#include "draw/layout/tuplet_brackets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "draw/items/chord_accidentals.h"
#include "draw/items/song_note_metrics.h"
#include "draw/layout/layout_metrics.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_fonts.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/notation_marker.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

constexpr double kMaxBracketSlope = 0.25;
constexpr int kBracketOutsidePosition = 6;

const TNotationMarker* MarkerAt(TStaffDrawInfo& layout, int n) {
  const int m = layout.FindMarkerBefore(n, 2);
  if (m < 0) return nullptr;
  return ItemAs<TNotationMarker>(layout.GetStaff()->GetItem(layout.PositionAt(m)->GetItemIndex()));
}

// The Triplet marker standing right before the item in the staff (as FindMarkerBefore finds it
// among the positions), for a note that lies in an earlier system.
const TNotationMarker* MarkerBeforeItem(const TMusicStaff& staff, int itemIndex) {
  for (int i = itemIndex - 1; i >= 0; --i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item || item->IsSongNoteClass() || item->GetType() == kItemBarLine ||
        item->GetType() == kItemMultiBarRest)
      return nullptr;
    if (const auto* marker = ItemAs<TNotationMarker>(item);
        marker && (marker->GetTarget() & kMarkerTriplet))
      return marker;
  }
  return nullptr;
}

// The item that ends (dir +1) or begins (dir -1) the group of the kind holding the item.
int GroupEnd(TMusicStaff* staff, int item, bool grace, int kind, int dir = 1) {
  TSimpleNtnIdx end(staff, item);
  if (!end.GoToGroupEnd(grace, kind, dir)) return -1;
  return end.GetIndex();
}

// The layout's last position comes before the item: the system ends before it.
bool EndsBefore(const TStaffDrawInfo& layout, int itemIndex) {
  const int count = layout.GetDrawPosCount();
  return count > 0 && layout.PositionAt(count - 1)->GetItemIndex() < itemIndex;
}

// A bracket whose group a system break cuts is open toward the break.
TTupletBracketEnds OpenEnds(const TStaffDrawInfo& layout, const TStaffConnect& bracket) {
  const auto* song = ItemAs<TSongNote>(layout.GetStaff()->GetItem(bracket.first));
  return {song && song->GetTripletState() != kGroupFirst, EndsBefore(layout, bracket.last)};
}

struct TEndMarkers {
  const TNotationMarker* first = nullptr;
  const TNotationMarker* last = nullptr;
};

// The Triplet markers at the group's first and last notes: in the line where the note stands,
// or in the staff where a system break left it in another line.
TEndMarkers MarkersAtEnds(TStaffDrawInfo& layout, int firstItem, int lastItem) {
  const auto at = [&](int item) {
    const int n = layout.FindDrawPosOfItem(item);
    return n > 0 ? MarkerAt(layout, n) : MarkerBeforeItem(*layout.GetStaff(), item);
  };
  return {at(firstItem), at(lastItem)};
}

// TupletClearanceY; without `markers`, a Triplet marker at the note does not set the y: the
// bracket goes to the side its marker did not choose.
int ClearanceY(TStaffDrawInfo& layout, int n, int x, int direction, bool markers) {
  const TStaffDrawPos* pos = layout.PositionAt(n);
  TMusicStaff* staff = layout.GetStaff();
  const auto* song =
      pos && staff ? ItemAs<TSongNote>(staff->GetItem(pos->GetItemIndex())) : nullptr;
  if (!song) return 0;
  if (const TNotationMarker* marker = markers ? MarkerAt(layout, n) : nullptr)
    return layout.PositionToY(marker->GetPos());
  const int d = direction > 0 ? 1 : -1;
  const double step = layout.Metrics().Space() / 2.0 * (song->IsGrace() ? 2.0 / 3.0 : 1.0);
  // Outermost y so far in the direction (above: the smallest).
  double y =
      layout.PositionToY(static_cast<float>(d > 0 ? song->GetTopPos() : song->GetBottomPos()));
  auto keep = [&](double candidate) {
    y = d > 0 ? std::min(y, candidate) : std::max(y, candidate);
  };
  for (int i = 0; i < layout.Slurs().Count(); ++i) {
    const TStaffSlur& slur = layout.Slurs().At(i);
    if (slur.IsBelow() == (d < 0) && slur.curve.ContainsX(x)) keep(slur.curve.YAtX(x));
  }
  if (const TMusicNote* notes = NotesOf(*song)) {
    const int stemDir = notes->GetStemDir() > 0 ? 1 : -1;
    if (stemDir == d && notes->IsStemShown() && notes->GetDurationCode() > kDurWhole) {
      if (const TStaffConnect* beam =
              layout.Beams().FindCovering(song->IsGrace() ? 1 : 0, pos->GetItemIndex())) {
        keep(beam->LineYAt(x));
      } else if (const TMusicNote* end = notes->GetStemEndNote(stemDir)) {
        keep(layout.PositionToY(static_cast<float>(end->GetStaffPos())) -
             d * CalcStemLength(*notes) * step);
      }
    }
    const bool articulationsUp = notes->GetArticulationsOnStem() ? stemDir > 0 : stemDir < 0;
    if (song->HasArticulation() && articulationsUp == (d > 0))
      keep(y - d * (2 * song->GetArticulationCount() + 1) * step);
    // An accidental reaches farther out than its head. The line stands three steps beyond
    // what is kept here: half a space beyond the accidental.
    for (int m = 0; m < notes->GetMemberCount(); ++m) {
      const TMusicNote* member = notes->GetMember(m);
      if (!member || member->GetRawAccidental() == kAccNone) continue;
      int upper = 0, lower = 0;
      AccidentalExtents(member->GetRawAccidental(), upper, lower);
      keep(layout.PositionToY(static_cast<float>(member->GetStaffPos())) -
           d * ((d > 0 ? upper : lower) - 2) * step);
    }
  }
  return ClampRealToInt(y - d * 3 * step);
}

}  // namespace

bool IsTripletMarkedAtBothEnds(TStaffDrawInfo& layout, int item, bool grace) {
  TMusicStaff* staff = layout.GetStaff();
  if (!staff) return false;
  const int firstItem = GroupEnd(staff, item, grace, kGroupTriplet, -1);
  const int lastItem = GroupEnd(staff, item, grace, kGroupTriplet);
  if (firstItem < 0 || lastItem < 0) return false;
  const TEndMarkers markers = MarkersAtEnds(layout, firstItem, lastItem);
  return markers.first && markers.last;
}

bool IsTripletOnBeam(TStaffDrawInfo& layout, int firstItem, bool grace) {
  TMusicStaff* staff = layout.GetStaff();
  const auto* song = staff ? ItemAs<TSongNote>(staff->GetItem(firstItem)) : nullptr;
  if (!song || !song->IsBeamed() || !song->IsTriplet()) return false;
  const bool beamFirst = song->GetBeamState() == kGroupFirst;
  if (beamFirst != (song->GetTripletState() == kGroupFirst)) return false;
  // A system that begins inside both groups (a bar wider than the line) holds the later part
  // of one group only when both groups began at the same note.
  if (!beamFirst) {
    const int beamStart = GroupEnd(staff, firstItem, grace, kGroupBeam, -1);
    if (beamStart < 0 || beamStart != GroupEnd(staff, firstItem, grace, kGroupTriplet, -1))
      return false;
  }
  const int beamEnd = GroupEnd(staff, firstItem, grace, kGroupBeam);
  return beamEnd >= 0 && beamEnd == GroupEnd(staff, firstItem, grace, kGroupTriplet);
}

int TupletClearanceY(TStaffDrawInfo& layout, int n, int x, int direction) {
  return ClearanceY(layout, n, x, direction, true);
}

bool ComputeTupletBracket(TStaffDrawInfo& layout, TStaffConnect& out, int n, int x) {
  const TStaffDrawPos* first = layout.PositionAt(n);
  TMusicStaff* staff = layout.GetStaff();
  const auto* song = first && staff ? ItemAs<TSongNote>(staff->GetItem(first->GetItemIndex())) : nullptr;
  if (!song || !song->IsTriplet()) return false;
  const bool grace = song->IsGrace();
  const int lastItem = GroupEnd(staff, first->GetItemIndex(), grace, kGroupTriplet);
  if (lastItem < 0) return false;
  // A system that begins inside the group brackets its part on the side where the group's
  // first note, in the system before, put it.
  const bool begunBefore = song->GetTripletState() != kGroupFirst;
  int groupFirst = first->GetItemIndex();
  if (begunBefore) {
    const int before = GroupEnd(staff, groupFirst, grace, kGroupTriplet, -1);
    if (before >= 0 && ItemAs<TSongNote>(staff->GetItem(before))) groupFirst = before;
  }
  const TSongNote* opening = ItemAs<TSongNote>(staff->GetItem(groupFirst));
  // Markers at both ends of the group keep its bracket in every line that holds a part of it,
  // as a cut group without a beam has.
  const TEndMarkers markers = MarkersAtEnds(layout, groupFirst, lastItem);
  const TNotationMarker* openingMarker = markers.first;
  if (!(markers.first && markers.last) && IsTripletOnBeam(layout, first->GetItemIndex(), grace))
    return false;
  int d = 1;
  if (const TMusicNote* notes = NotesOf(*opening)) d = notes->GetStemDir() > 0 ? 1 : -1;
  if (openingMarker) d = openingMarker->GetPos() < opening->GetStaffPos() ? 1 : -1;
  const double step = layout.Metrics().Space() / 2.0 * (grace ? 2.0 / 3.0 : 1.0);

  const int64_t x0 = layout.XOfPosition(n);
  struct TPoint {
    int n;
    double x;
    bool note;
  };
  std::vector<TPoint> points;
  // A point per item of the group at most: one allocation.
  points.reserve(static_cast<size_t>(std::max(1, lastItem - first->GetItemIndex() + 1)));
  bool hidden = true;
  bool reached = false;
  // A group cut by a system break: this system holds its part after (or before) the break.
  const bool goesOn = EndsBefore(layout, lastItem);
  for (int i = n; i < layout.GetDrawPosCount(); ++i) {
    const TStaffDrawPos& pos = *layout.PositionAt(i);
    if (pos.GetItemIndex() > lastItem) break;
    if (pos.GetKind() != kDrawNote && pos.GetKind() != kDrawGraceNote) continue;
    const auto* s = ItemAs<TSongNote>(staff->GetItem(pos.GetItemIndex()));
    if (!s || s->IsGrace() != grace) continue;
    if (pos.IsHidden() && !layout.ShowsHiddenItems()) continue;
    if (!pos.IsHidden()) hidden = false;
    points.push_back({i, static_cast<double>(x + (layout.XOfPosition(i) - x0)), NotesOf(*s) != nullptr});
    if (pos.GetItemIndex() == lastItem) reached = true;
  }
  // A part of a cut group may hold a single note: its bracket still shows the rhythm there.
  const size_t fewest = begunBefore || goesOn ? 1 : 2;
  if (points.size() < fewest || !(reached || goesOn) || (hidden && !layout.ShowsHiddenItems()))
    return false;
  double sx = points.front().x;
  // Open toward a system break before it, the bracket comes in from what opens the line (its
  // clef, key and time), so that its line shows beside the number even over a single note.
  // A marker there prints nothing: the bracket comes in from what stands before it.
  if (begunBefore) {
    int before = points.front().n - 1;
    while (before > 1 && layout.PositionAt(before)->GetKind() == kDrawMarker) --before;
    const double space = 2 * step;
    const double opened = static_cast<double>(x + (int64_t{layout.XOfPosition(before)} - x0)) +
                          layout.GetFullWidth(before) + space / 2;
    sx = std::clamp(opened, sx - 2 * space, sx);
  }
  const TPoint& lastPoint = points.back();
  const double lastRight = lastPoint.x + layout.GetFullWidth(lastPoint.n);
  // Open toward a system break after it, the bracket runs on to the end of the line.
  const double ex =
      goesOn ? static_cast<double>(x + (int64_t{layout.GetMusicEndX()} - x0)) : lastRight;
  if (ex <= sx) return false;

  // The line's end heights on side `side` (+1 above); `marked`: the Triplet markers set them.
  const auto layLine = [&](int side, bool marked) {
    const auto clearance = [&](int at, double atX) {
      return ClearanceY(layout, at, ClampRealToInt(atX), side, marked);
    };
    double sy = clearance(points.front().n, sx);
    double ey = clearance(lastPoint.n, lastRight);
    // The straight line between the markers joins two ends of this line only.
    const bool betweenMarkers = marked && markers.first && markers.last && !begunBefore && !goesOn;
    if (!betweenMarkers) {
      double allowed = kMaxBracketSlope;
      const bool notesAtEnds = points.front().note && lastPoint.note;
      if (notesAtEnds) {
        const auto* a = ItemAs<TSongNote>(staff->GetItem(first->GetItemIndex()));
        const auto* z =
            ItemAs<TSongNote>(staff->GetItem(layout.PositionAt(lastPoint.n)->GetItemIndex()));
        const int t = std::clamp(z->GetStaffPos() - a->GetStaffPos(), -2, 2);
        const int sign = ey > sy ? 1 : (ey < sy ? -1 : 0);
        if (sign != 0 && (t == 0 || sign != (t > 0 ? 1 : -1))) ey = sy + t * step;
      } else {
        int notes = 0;
        for (const TPoint& p : points) notes += p.note ? 1 : 0;
        if (notes < 2) allowed = 0;
      }
      // The movable end is the one nearer the notes (below for a bracket above).
      const bool endMoves = side > 0 ? ey >= sy : ey <= sy;
      double& movable = endMoves ? ey : sy;
      double& fixed = endMoves ? sy : ey;
      if (std::fabs(ey - sy) > allowed * (ex - sx)) movable = fixed + side * allowed * (ex - sx);
      // Keep every note clear; the first too where the bracket comes in before it.
      for (size_t i = begunBefore ? 0 : 1; i < points.size(); ++i) {
        const double slope = (ey - sy) / (ex - sx);
        const double lineY = sy + (points[i].x - sx) * slope;
        const double need = clearance(points[i].n, points[i].x);
        if (side > 0 ? lineY > need : lineY < need) {
          movable = need;
          if (side > 0 ? fixed > need : fixed < need) fixed = need;
        }
      }
    }
    // Outside the staff.
    const double limit = layout.PositionToY(
        static_cast<float>(side > 0 ? -kBracketOutsidePosition : kBracketOutsidePosition));
    const double nearer = side > 0 ? std::max(sy, ey) : std::min(sy, ey);
    if (side > 0 ? nearer > limit : nearer < limit) {
      sy += limit - nearer;
      ey += limit - nearer;
    }
    return std::pair{sy, ey};
  };
  auto [sy, ey] = layLine(d, true);
  // A slur that only reaches the group, ending at its first note or starting at its last, may
  // run through the hook at that end where a marker holds the bracket: moved out beyond the
  // slur, the bracket and its number would stand far from the group. It goes to the other
  // side when that is clear; a marker within the lines keeps it where the user put it.
  const auto hooksMet = [&](int side, double y0, double y1) {
    const int hook = layout.Metrics().Space() / 2;
    const int thick = TMusicFonts::SlurReach(layout.Metrics().Space(), grace);
    for (int i = 0; i < layout.Slurs().Count(); ++i) {
      const TStaffSlur& slur = layout.Slurs().At(i);
      if (slur.IsBelow() != (side < 0) || slur.IsGrace() != grace ||
          (slur.IsHidden() && !layout.ShowsHiddenItems()))
        continue;
      const bool atStart = !begunBefore && slur.last == first->GetItemIndex();
      const bool atEnd = !goesOn && slur.first == lastItem;
      for (const bool start : {true, false}) {
        if (!(start ? atStart : atEnd)) continue;
        const int hx = ClampRealToInt(start ? sx : ex);
        if (!slur.curve.ContainsX(hx)) continue;
        // The hook reaches half a space in from the line; the slur's ink must stay inside it.
        const double tip = (start ? y0 : y1) + side * hook;
        const double outer = slur.curve.YAtX(hx) - side * thick;
        if (side > 0 ? outer <= tip : outer >= tip) return true;
      }
    }
    return false;
  };
  const bool userInLines = openingMarker && staff->GetLines() > 0 &&
                           openingMarker->GetPos() >= staff->GetTopLinePosition() &&
                           openingMarker->GetPos() <= staff->GetBottomLinePosition();
  // Only a marker's choice of side gives way: without one the bracket stands on its stems'
  // side. A layer of a layered staff keeps its bracket on its own side, away from the other
  // layer (1 below, -1 above, 0 none).
  const bool markerHeld = openingMarker || markers.last;
  const int layerSide = layout.GetLayerTieSide(n);
  if (markerHeld && (layerSide == 0 || layerSide == d) && layout.Slurs().Count() > 0 &&
      !userInLines && hooksMet(d, sy, ey)) {
    const auto [otherStart, otherEnd] = layLine(-d, false);
    if (!hooksMet(-d, otherStart, otherEnd)) {
      d = -d;
      sy = otherStart;
      ey = otherEnd;
    }
  }
  out = {};
  out.SetFlags(grace ? 1 : 0, d < 0, hidden);
  out.first = static_cast<uint16_t>(first->GetItemIndex());
  out.last = static_cast<uint16_t>(lastItem);
  out.startX = ClampRealToInt(sx);
  out.startY = ClampRealToInt(sy);
  out.endX = ClampRealToInt(ex);
  const double slope = (ey - sy) / (ex - sx);
  out.slope = std::isfinite(slope) ? static_cast<float>(slope) : 0.0f;
  return true;
}

void DrawTupletBracket(TMusicFonts& fonts, TStaffDrawInfo& layout, int n) {
  const TStaffDrawPos* first = layout.PositionAt(n);
  if (!first) return;
  const TStaffConnect* rec = layout.Brackets().FindByFirst(first->GetItemIndex());
  if (!rec || (rec->IsHidden() && !layout.ShowsHiddenItems())) return;
  const int staffColor = fonts.GetColorIndex();
  if (rec->IsHidden()) {
    fonts.SetColorIndex(layout.GetHost().GetActiveSlot() == layout.GetSlot() ? 6 : 7);
  } else if (const TNotationMarker* marker = MarkerAt(layout, n)) {
    fonts.SetItemColorIndex(marker->GetColor(), staffColor);
  }
  // The record holds the layout's y (within the system); the fonts draw on the page, the mark
  // where the layout moved it clear of other ink.
  const double dy = static_cast<double>(fonts.GetStaffOrigin()) - layout.GetStaffY() +
                    static_cast<double>(layout.GetTupletShift(rec->first)) * layout.GetStepHeight();
  fonts.DrawTupletMark(rec->IsDown() ? -1 : 1, rec->GraceClass() == 1 ? 1 : 0, rec->startX,
                       ClampRealToInt(rec->startY + dy), rec->endX,
                       ClampRealToInt(rec->LineYAt(rec->endX) + dy), true, OpenEnds(layout, *rec));
  fonts.SetColorIndex(staffColor);
}

TTupletMarkPlace TupletMarkPlace(TStaffDrawInfo& layout, int firstItem) {
  TTupletMarkPlace place;
  TMusicStaff* staff = layout.GetStaff();
  const int n = layout.FindDrawPosOfItem(firstItem);
  const auto* song = staff && n >= 0 ? ItemAs<TSongNote>(staff->GetItem(firstItem)) : nullptr;
  if (!song) return place;
  // As ComputeTupletBracket and PlaceTupletNumberOnBeam choose the side.
  const TNotationMarker* marker = MarkerAt(layout, n);
  if (const TStaffConnect* bracket = layout.Brackets().FindByFirst(firstItem))
    place.side = bracket->IsDown() ? -1 : 1;
  else if (marker)
    place.side = marker->GetPos() < song->GetStaffPos() ? 1 : -1;
  else if (const TStaffConnect* beam = layout.Beams().FindByFirst(firstItem))
    place.side = beam->IsDown() ? -1 : 1;
  place.withinLines = marker && staff->GetLines() > 0 &&
                      marker->GetPos() >= staff->GetTopLinePosition() &&
                      marker->GetPos() <= staff->GetBottomLinePosition();
  return place;
}

}  // namespace kvt
