/*
 * Splits one recorded printed page into systems and checks each of them, and prints a score to
 * pages so those checks can run on every page. SplitSystems must run first. Each run of staff-line
 * operations becomes a staff's band, and a band for a staff the current system already holds
 * elsewhere starts the next system. Each kept operation, bar stroke and multi-bar rest is filed
 * under its system. CheckPrintedMusic then runs, per system: bar alignment across staves, voice
 * durations, intrusions into other staves' lines or bands, and ink collisions. It checks page
 * numbers last. All results accumulate in one TPrintedMusicCheck, which PrintAndCheckMusic fills
 * page by page before checking that every item was printed.
 */
#include "tests/draw/printed_music_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "draw/print/print_data.h"
#include "draw/staff_color_handles.h"
#include "notation/items/item_cast.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/printed_music_completeness.h"
#include "tests/draw/printed_music_system.h"
#include "utils/alert_log.h"
#include "utils/bool_array.h"

namespace kvt {

namespace {

using printed_music::Format;
using printed_music::TBand;
using printed_music::TBarMark;
using printed_music::TRestSpan;
using printed_music::TSystem;

// Two bands whose tops and bottoms each differ by less than one device unit are staves drawn on
// the same lines.
bool SameBand(const TBand& a, const TBand& b) {
  return std::abs(a.top - b.top) < 1 && std::abs(a.bottom - b.bottom) < 1;
}

// The first of the layers drawn as one staff with `staff`.
int LayerGroup(const TMusicScore& score, int staff) {
  // Without layering, every staff is its own group.
  if (!score.GetAllowLayering()) return staff;
  // Walks upward while the staff above layers with the next one, so a group is named by its
  // topmost layer. For example, if staves 2 and 3 both layer with their next staff, staves 2, 3
  // and 4 all give 2.
  while (staff > 0 && score.GetStaff(staff - 1) && score.GetStaff(staff - 1)->GetLayerWithNext())
    --staff;
  return staff;
}

// Whether two staves read as one: layers of one staff, which may draw different numbers of
// lines, or staves drawn on the same lines.
bool OneStaff(const TMusicScore& score, int a, const TBand& bandA, int b, const TBand& bandB) {
  return LayerGroup(score, a) == LayerGroup(score, b) || SameBand(bandA, bandB);
}

// Open on both sides: bands that only touch at an edge do not overlap.
bool Overlaps(const TBand& a, double top, double bottom) {
  return top < a.bottom && bottom > a.top;
}

// Half the width of the pen a path is stroked with: a bar stroke's ink reaches that far to
// either side of its points (a thick line is a wide pen along its middle).
double HalfPen(const TRecordedOp& op) {
  // A filled path has no pen reaching beyond its points.
  return op.paint == TPathPaint::kFill ? 0 : op.penWidth / 2;
}

// The left edge of what an operation paints, exactly (a bar stroke's path points and pen).
double LeftEdge(const TRecordedOp& op) {
  // Glyphs and texts start at their origin; only a path's points are scanned.
  if (op.kind != TRecordedOp::TKind::kPath) return op.origin.x;
  double left = 1e300;
  for (const TDcPath::TElement& e : op.path.Elements()) {
    // A close element carries no point of its own.
    if (e.kind == TDcPath::TKind::kClose) continue;
    // A cubic element holds two control points and its end point; every other element holds one.
    const int points = e.kind == TDcPath::TKind::kCubic ? 3 : 1;
    for (int i = 0; i < points; ++i) left = std::min(left, e.p[i].x);
  }
  // The pen reaches half its width beyond the leftmost point.
  return left - HalfPen(op);
}

double RightEdge(const TRecordedOp& op) {
  // Glyphs and texts end at their recorded bounds.
  if (op.kind != TRecordedOp::TKind::kPath) return op.bounds.right;
  double right = -1e300;
  for (const TDcPath::TElement& e : op.path.Elements()) {
    if (e.kind == TDcPath::TKind::kClose) continue;
    const int points = e.kind == TDcPath::TKind::kCubic ? 3 : 1;
    for (int i = 0; i < points; ++i) right = std::max(right, e.p[i].x);
  }
  return right + HalfPen(op);
}

// The strokes of one bar line follow each other; the bars of a multi-bar rest drawn bar by bar
// share its item, so a stroke more than a staff space past the last one starts another bar
// line.
void JoinBarStrokes(TSystem& system) {
  for (auto& [staff, strokes] : system.bars) {
    // With no staff space known, any gap counts as near, so every joining stroke joins.
    double space = printed_music::StaffSpace(system, staff);
    if (space <= 0) space = 1e300;
    std::vector<TBarMark> bars;
    for (const TBarMark& stroke : strokes) {
      // A stroke joins only when SplitSystems marked it as following a stroke of the same source
      // and it lies within a space of the bar so far. With a space of 50 units and a bar ending at
      // x 1000, a stroke at 1030 widens it, while one at 1060 starts another bar.
      if (stroke.joinsPrevious && !bars.empty() && stroke.x <= bars.back().right + space) {
        bars.back().x = std::min(bars.back().x, stroke.x);
        bars.back().right = std::max(bars.back().right, stroke.right);
      } else {
        bars.push_back({stroke.x, stroke.right});
      }
    }
    // Each mark now spans one whole bar line, from its leftmost to its rightmost stroke.
    strokes = std::move(bars);
  }
}

// The systems of a page, each with its staves' bands, bar lines and multi-bar rests.
std::vector<TSystem> SplitSystems(const TRecordingContext& recorded) {
  std::vector<TSystem> systems;
  // The source of the bar stroke recorded just before; any other operation clears it, so only
  // strokes drawn back to back join.
  const TDrawnSource* lastBar = nullptr;
  // The lines a staff draws in one go form its band; a band of a staff that the current
  // system already holds elsewhere starts the next system.
  int runStaff = -1;
  TBand run;
  std::set<double> runLines;
  // Folds the current run of lines into the last system, or starts a new system when that staff
  // already has a band there that this run does not overlap.
  const auto closeRun = [&] {
    if (runStaff < 0) return;
    // Lines are counted by their distinct tops, so repeated drawing of one line counts once.
    run.lines = static_cast<int>(runLines.size());
    // The lines' own tops, their thickness aside.
    run.space = run.lines > 1 ? (*runLines.rbegin() - *runLines.begin()) / (run.lines - 1) : 0;
    // The first run of lines on the page opens the first system.
    if (systems.empty()) systems.emplace_back();
    auto found = systems.back().bands.find(runStaff);
    if (found != systems.back().bands.end() && !Overlaps(found->second, run.top, run.bottom)) {
      systems.emplace_back();
      found = systems.back().bands.end();
    }
    // A staff seen again with an overlapping band widens its known band, and the line count and
    // space keep the larger values.
    if (found == systems.back().bands.end()) {
      systems.back().bands[runStaff] = run;
    } else {
      TBand& known = found->second;
      known = {std::min(known.top, run.top), std::max(known.bottom, run.bottom),
               std::min(known.left, run.left), std::max(known.right, run.right),
               std::max(known.lines, run.lines), std::max(known.space, run.space)};
    }
    runStaff = -1;
  };
  for (const TRecordedOp& op : recorded.Ops()) {
    const TDrawnSource& source = op.source;
    if (source.part == TDrawnPart::kStaffLines) {
      const TDcRect b = op.ink;
      if (b.IsEmpty()) continue;
      const TBand band{static_cast<double>(b.top), static_cast<double>(b.bottom),
                       static_cast<double>(b.left), static_cast<double>(b.right)};
      // Consecutive line operations of one staff build one run; a different staff closes the run
      // and opens a new one.
      if (runStaff != source.staff) {
        closeRun();
        runStaff = source.staff;
        run = band;
        runLines.clear();
      } else {
        run = {std::min(run.top, band.top), std::max(run.bottom, band.bottom),
               std::min(run.left, band.left), std::max(run.right, band.right)};
      }
      // Each line operation adds its top edge, which the space calculation uses.
      runLines.insert(band.top);
      // Staff lines between two bar strokes keep them from joining.
      lastBar = nullptr;
      continue;
    }
    // Any other operation ends a run of lines, so a staff's lines must be drawn consecutively to
    // form one band.
    closeRun();
    // Operations before the first lines, or with no staff (such as a page number), belong to no
    // system; CheckPageNumbers reads them from the page itself.
    if (systems.empty() || source.staff < 0) {
      lastBar = nullptr;
      continue;
    }
    TSystem& system = systems.back();
    system.ops.push_back(&op);
    // Only stroked bar paths count as bar strokes, each marked as joining when the previous
    // operation was a stroke with an equal source.
    if (source.part == TDrawnPart::kBarLine && op.kind == TRecordedOp::TKind::kPath) {
      system.bars[source.staff].push_back(
          {LeftEdge(op), RightEdge(op), lastBar && *lastBar == source});
      lastBar = &op.source;
      continue;
    }
    lastBar = nullptr;
    // Pieces of a multi-bar rest that overlap the last span horizontally widen it; a piece clear
    // of it starts a new span.
    if (source.part == TDrawnPart::kMultiBarRest && op.kind == TRecordedOp::TKind::kPath) {
      const TDcRect b = op.ink;
      std::vector<TRestSpan>& rests = system.rests[source.staff];
      if (!rests.empty() && b.left <= rests.back().right && b.right >= rests.back().left) {
        rests.back().left = std::min<double>(rests.back().left, b.left);
        rests.back().right = std::max<double>(rests.back().right, b.right);
      } else {
        rests.push_back({static_cast<double>(b.left), static_cast<double>(b.right)});
      }
    }
  }
  // Closes a run that the page ends with, which would otherwise be lost.
  closeRun();
  // Joining needs every stroke of the system collected first, and a staff space taken from the
  // finished bands.
  for (TSystem& system : systems) JoinBarStrokes(system);
  return systems;
}

bool InsideRest(const std::vector<TRestSpan>* rests, double x, double tolerance) {
  // No rests on the other staff means no bar line is excused.
  if (!rests) return false;
  return std::any_of(rests->begin(), rests->end(), [&](const TRestSpan& r) {
    // Strictly inside by the tolerance, so a bar line at a rest's edge is not excused.
    return x > r.left + tolerance && x < r.right - tolerance;
  });
}

void CheckBars(const TSystem& system, const TMusicScore& score, const std::string& where,
               double pointUnits, TPrintedMusicCheck& check) {
  // A tenth of a point: bar lines closer than this count as one position.
  const double tolerance = 0.1 * pointUnits;
  const double near = 24 * pointUnits;  // farther apart, they are different bar lines
  // Staves layered into one band read as one staff: their bar lines and rests together.
  struct TBandBars {
    int staff;
    const TBand* band;
    std::vector<double> xs;
    std::vector<TRestSpan> rests;
    // Stays at 1e300 when the staff has no closing bar in this system, so it never limits the
    // comparison.
    double end = 1e300;  // where its closing bar stands, when the staff ends in the system
  };
  std::vector<TBandBars> groups;
  // A staff that ended before the system draws no note, rest or bar line in it: nothing to
  // compare. One that ends in it draws its closing bar, past which the others go on alone. A
  // multi-bar rest shown bar by bar draws whole rests, no rest bar: its staff plays on too.
  std::set<int> playing;
  std::map<int, double> ends;
  // Collects the staves that draw notes or multi-bar rests. It also collects the left edge of each
  // staff's closing bar, meaning the bar drawn by its last item; the leftmost edge is kept when
  // several strokes are drawn.
  for (const TRecordedOp* op : system.ops) {
    if (op->source.part == TDrawnPart::kNote || op->source.part == TDrawnPart::kMultiBarRest)
      playing.insert(op->source.staff);
    const TMusicStaff* staff = score.GetStaff(op->source.staff);
    if (op->source.part == TDrawnPart::kBarLine && staff &&
        op->source.item == staff->GetLastIndex()) {
      const auto known = ends.find(op->source.staff);
      const double left = LeftEdge(*op);
      if (known == ends.end() || left < known->second) ends[op->source.staff] = left;
    }
  }
  for (const auto& [staff, staffBand] : system.bands) {
    // A staff with nothing here is left out of the comparison entirely.
    if (!playing.count(staff) && !system.bars.count(staff) && !system.rests.count(staff) &&
        !ends.count(staff))
      continue;
    // A lambda may not capture a structured binding here.
    const auto& band = staffBand;
    const int index = staff;
    // A staff joins the first group it reads as one staff with, compared against that group's
    // first staff and band.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const TBandBars& g) {
      return OneStaff(score, g.staff, *g.band, index, band);
    });
    if (group == groups.end()) group = groups.insert(groups.end(), {staff, &band, {}, {}});
    // The group ends where its earliest-ending staff closes.
    if (const auto end = ends.find(staff); end != ends.end())
      group->end = std::min(group->end, end->second);
    if (const auto it = system.bars.find(staff); it != system.bars.end())
      for (const TBarMark& m : it->second) group->xs.push_back(m.x);
    if (const auto it = system.rests.find(staff); it != system.rests.end())
      group->rests.insert(group->rests.end(), it->second.begin(), it->second.end());
  }
  for (TBandBars& g : groups) {
    std::sort(g.xs.begin(), g.xs.end());
    // Sorted positions within the tolerance of the last kept one collapse into it. With a
    // tolerance of 5, positions 100, 100.5 and 103 leave only 100.
    g.xs.erase(std::unique(g.xs.begin(), g.xs.end(),
                           [&](double p, double q) { return q - p <= tolerance; }),
               g.xs.end());
  }
  // Each pair of groups is compared by walking both sorted lists of bar positions together.
  for (size_t a = 0; a < groups.size(); ++a) {
    for (size_t b = a + 1; b < groups.size(); ++b) {
      const std::vector<double>&xa = groups[a].xs, &xb = groups[b].xs;
      const std::vector<TRestSpan>*ra = &groups[a].rests, *rb = &groups[b].rests;
      std::string fault;
      size_t i = 0, j = 0;
      while (i < xa.size() || j < xb.size()) {
        // Bar lines within 24 pt of each other are taken as the same bar. Their offset, in points,
        // feeds the largest offset seen, and beyond the tolerance it becomes the pair's fault.
        if (i < xa.size() && j < xb.size() && std::abs(xa[i] - xb[j]) <= near) {
          const double offset = std::abs(xa[i] - xb[j]);
          check.largestBarOffset = std::max(check.largestBarOffset, offset / pointUnits);
          if (offset > tolerance && fault.empty())
            fault = Format("bar lines %.2f pt apart at x %.1f pt", offset / pointUnits,
                           xa[i] / pointUnits);
          ++i, ++j;
          continue;
        }
        // Otherwise the smaller remaining position stands alone, and it comes from whichever list
        // still has it.
        const bool fromA = j >= xb.size() || (i < xa.size() && xa[i] < xb[j]);
        const double x = fromA ? xa[i] : xb[j];
        // A multi-bar rest of the other staff stands for the bar lines inside it; where
        // either staff has ended, the other goes on alone.
        const double end = std::min(groups[a].end, groups[b].end);
        // An unmatched bar line is a fault unless the other group's multi-bar rest covers it or it
        // lies past the end of either group. Only the first fault of a pair is kept.
        if (!InsideRest(fromA ? rb : ra, x, tolerance) && x < end - tolerance && fault.empty())
          fault = Format("a bar line at x %.1f pt stands in one staff only", x / pointUnits);
        (fromA ? i : j)++;
      }
      if (!fault.empty())
        check.faults.push_back(where + ", staves " + std::to_string(groups[a].staff + 1) + " and " +
                               std::to_string(groups[b].staff + 1) + ": " + fault);
    }
  }
}

// Whether the page closed the system's staves up to fit it: some two staves stand nearer than
// the room their boundaries keep between their outer lines. There the page, not the staff,
// puts one staff's marks among another's lines.
bool ClosedUp(const TSystem& system, const TMusicScore& score) {
  const TBand* above = nullptr;
  const TMusicStaff* upper = nullptr;
  int upperIndex = -1;
  // Bands come in staff-index order from the map, and each staff is compared with the previous one
  // that has at least two lines.
  for (const auto& [index, band] : system.bands) {
    const TMusicStaff* staff = score.GetStaff(index);
    if (!staff || staff->GetLines() < 2) continue;
    if (above && upper && !OneStaff(score, upperIndex, *above, index, band)) {
      // The boundaries count from the middle line.
      const double step = band.space / 2;
      // The room both boundaries ask for between the two staves, in half-space steps of the lower
      // staff measured from the middle line.
      const double room = (std::abs(upper->GetBoundaryBottom()) - upper->GetBottomLinePosition() +
                           std::abs(staff->GetBoundaryTop()) + staff->GetTopLinePosition()) *
                          step;
      // Staves are closed up when their gap is under 80% of that room. For example, a room of 300
      // units allows 240, so a gap of 230 is closed up.
      if (band.top - above->bottom < room * 0.8) return true;
    }
    above = &band;
    upper = staff;
    upperIndex = index;
  }
  return false;
}

// The room each staff's boundaries keep beyond its outer lines, above and below, in device
// units; where two staves stand nearer than their rooms add up to, the gap is shared in their
// proportion, so that the bands never overlap.
std::map<int, TBand> WholeBands(const TSystem& system, const TMusicScore& score) {
  // The layers of one staff keep one room, around all their lines.
  struct TRoom {
    std::vector<int> staves;
    TBand band;
    double top = 0, bottom = 0;  // the edges its boundaries keep
    double above = 0, below = 0;
  };
  std::vector<TRoom> rooms;
  std::map<int, size_t> roomOfGroup;
  for (const auto& [index, band] : system.bands) {
    const TMusicStaff* staff = score.GetStaff(index);
    if (!staff || staff->GetLines() < 2) continue;
    // A step is half a staff space, the unit the boundaries count in.
    const double step = band.space / 2;
    // The boundaries count from the middle line, which an even number of lines has off centre.
    const double above = std::max(0, std::abs(staff->GetBoundaryTop()) +
                                         std::min(staff->GetTopLinePosition(), 0));
    const double below = std::max(0, std::abs(staff->GetBoundaryBottom()) -
                                         std::max(staff->GetBottomLinePosition(), 0));
    const double top = band.top - above * step, bottom = band.bottom + below * step;
    // Layers of one staff share a room, keyed by their group's first layer.
    const auto [at, added] = roomOfGroup.try_emplace(LayerGroup(score, index), rooms.size());
    if (added) {
      rooms.push_back({{}, band, top, bottom});
    } else {
      // A further layer widens the shared band and keeps the outermost boundary edges.
      TRoom& room = rooms[at->second];
      room.band = {std::min(room.band.top, band.top), std::max(room.band.bottom, band.bottom),
                   std::min(room.band.left, band.left), std::max(room.band.right, band.right)};
      room.top = std::min(room.top, top);
      room.bottom = std::max(room.bottom, bottom);
    }
    rooms[at->second].staves.push_back(index);
  }
  // The room's reach above and below its lines, in device units.
  for (TRoom& room : rooms) {
    room.above = room.band.top - room.top;
    room.below = room.bottom - room.band.bottom;
  }
  // Sorted from the top so that each room meets only its neighbour below.
  std::sort(rooms.begin(), rooms.end(),
            [](const TRoom& a, const TRoom& b) { return a.band.top < b.band.top; });
  for (size_t i = 1; i < rooms.size(); ++i) {
    TRoom& upper = rooms[i - 1];
    TRoom& lower = rooms[i];
    // Rooms on the same lines do not share a gap.
    if (SameBand(upper.band, lower.band)) continue;
    const double gap = std::max(0.0, lower.band.top - upper.band.bottom);
    const double wanted = upper.below + lower.above;
    // When two rooms want more than the gap, both shrink in proportion. For example, 100 below and
    // 60 above in a gap of 120 give a factor of 0.75, so 75 and 45, and the two bands meet without
    // overlapping.
    if (wanted > gap && wanted > 0) {
      upper.below *= gap / wanted;
      lower.above *= gap / wanted;
    }
  }
  // Every staff of a room gets the same whole band.
  std::map<int, TBand> whole;
  for (const TRoom& r : rooms)
    for (const int staff : r.staves)
      whole[staff] = {r.band.top - r.above, r.band.bottom + r.below, r.band.left, r.band.right};
  return whole;
}

// The depth is how far the ink reaches into the band from whichever side it came in at, in device
// units.
std::string Intrusion(const TRecordedOp& op, const TMusicScore& score, int other, const char* where,
                      const TBand& band) {
  const TDcRect& e = op.ink;
  return "staff " + std::to_string(op.source.staff + 1) + ": " + printed_music::DrawnBy(op, score) +
         " inside the " + where + " staff " + std::to_string(other + 1) +
         Format(" at (%.0f, %.0f)-(%.0f, ", e.left, e.top, e.right) +
         Format("%.0f) device units", e.bottom) +
         Format(", %.2f deep", std::min<double>(band.bottom - e.top, e.bottom - band.top));
}

// Nothing a staff draws inside another staff's lines; in a system not closed up, nor inside the
// rest of its band. Connected bar lines cross the gaps between staves on purpose.
void CheckOwnBand(const TSystem& system, const TMusicScore& score, const std::string& where,
                  bool reportedClosedUp, TPrintedMusicCheck& check) {
  // Either the renderer reported the system closed up or its spacing shows it.
  const bool closedUp = reportedClosedUp || ClosedUp(system, score);
  if (closedUp) ++check.closedUpSystems;
  // A closed-up system gets no whole bands, so only intrusions into other staves' lines are
  // checked there.
  const std::map<int, TBand> whole = closedUp ? std::map<int, TBand>{} : WholeBands(system, score);
  // One description is kept per pair of staves and kind; the counters still count every intrusion.
  std::set<std::pair<int, int>> reported, reportedBand;
  for (const TRecordedOp* op : system.ops) {
    const auto own = system.bands.find(op->source.staff);
    // Operations of a staff without a band in this system have nothing to compare against.
    if (own == system.bands.end()) continue;
    const TDcRect& e = op->ink;
    if (e.IsEmpty()) continue;
    for (const auto& [staff, band] : system.bands) {
      // Layers and staves sharing lines are one staff and may overlap freely.
      if (staff == op->source.staff || OneStaff(score, staff, band, op->source.staff, own->second))
        continue;
      // Inside the lines: past the outer lines' half thickness.
      const bool inside = e.top < band.bottom - 1 && e.bottom > band.top + 1 &&
                          e.left < band.right && e.right > band.left;
      if (inside) {
        // In a closed-up system the page put the marks there, so those faults are kept apart from
        // the others.
        std::vector<std::string>& faults = closedUp ? check.closedUpFaults : check.faults;
        if (closedUp) ++check.closedUpIntrusions;
        if (reported.insert({op->source.staff, staff}).second)
          faults.push_back(where + ", " + Intrusion(*op, score, staff, "lines of", band));
        continue;
      }
      const auto room = whole.find(staff);
      // Bar lines may cross into another staff's band, but not into its lines.
      if (room == whole.end() || op->source.part == TDrawnPart::kBarLine) continue;
      const TBand& b = room->second;
      // The same one-unit inset as inside the lines, so ink only touching the band's edge is
      // allowed.
      if (e.top < b.bottom - 1 && e.bottom > b.top + 1 && e.left < b.right && e.right > b.left) {
        ++check.bandIntrusions;
        if (reportedBand.insert({op->source.staff, staff}).second)
          check.bandFaults.push_back(where + ", " + Intrusion(*op, score, staff, "band of", b));
      }
    }
  }
}

}  // namespace

// A staff's own space when it has one; otherwise the largest space of any band in the system, or 0
// when no band has lines.
double printed_music::StaffSpace(const TSystem& system, int staff) {
  if (const auto own = system.bands.find(staff); own != system.bands.end() && own->second.space > 0)
    return own->second.space;
  double any = 0;
  for (const auto& [index, band] : system.bands) any = std::max(any, band.space);
  return any;
}

void CheckPrintedMusic(const TRecordingContext& recorded, const TMusicScore& score, int dpi,
                       const std::string& page, TPrintedMusicCheck& check,
                       const std::vector<bool>& closedUp) {
  // Device units per point. At 600 dpi that is about 8.33.
  const double pointUnits = dpi / 72.0;
  const std::vector<TSystem> systems = SplitSystems(recorded);
  // Lets the page count as having collisions when any system or its page numbers added one.
  const int collisionsBefore = check.CollisionCount();
  for (size_t s = 0; s < systems.size(); ++s) {
    const TSystem& system = systems[s];
    const std::string where = page + ", system " + std::to_string(s + 1);
    ++check.systems;
    for (const auto& [staff, bars] : system.bars) check.barLines += static_cast<int>(bars.size());
    printed_music::TallyPrintedItems(system, check.systems, check.printed);
    CheckBars(system, score, where, pointUnits, check);
    printed_music::CheckVoiceDurations(system, score, pointUnits, where, check);
    // The renderer's closed-up flags are indexed by system; missing entries count as not closed
    // up.
    CheckOwnBand(system, score, where, s < closedUp.size() && closedUp[s], check);
    // Counted before and after, so a system is counted once however many collisions it has.
    const int before = check.CollisionCount();
    printed_music::CheckInkCollisions(system, score, pointUnits, where, check);
    if (check.CollisionCount() > before) ++check.systemsWithCollisions;
  }
  // Page numbers are checked against every operation on the page, after all systems.
  printed_music::CheckPageNumbers(recorded, score, pointUnits, page, check);
  if (check.CollisionCount() > collisionsBefore) ++check.pagesWithCollisions;
}

const char* InkCollisionName(TInkCollision kind) {
  switch (kind) {
    case TInkCollision::kMarkOnNote: return "mark on note";
    case TInkCollision::kMarkOnMark: return "mark on mark";
    case TInkCollision::kSlurThroughMark: return "slur through mark";
    case TInkCollision::kHairpinThroughNote: return "hairpin through note";
    case TInkCollision::kHairpinThroughMark: return "hairpin through mark";
    case TInkCollision::kRestOnNote: return "rest on note";
    case TInkCollision::kMarkOnBarLine: return "mark on bar line";
    case TInkCollision::kNumberInWords: return "tuplet number in the words";
    case TInkCollision::kArcThroughNote: return "slur or tie through note";
    case TInkCollision::kPageNumberOnInk: return "page number on ink";
    case TInkCollision::kEndingOnNote: return "ending label on note";
    case TInkCollision::kTupletNumberAstray: return "tuplet number astray";
    case TInkCollision::kArcThroughLayer: return "slur through the other layer";
    case TInkCollision::kTieThroughLayer: return "tie through the other layer";
    case TInkCollision::kBracketOnNote: return "tuplet bracket on note";
    case TInkCollision::kBracketOnMark: return "tuplet bracket on mark";
    case TInkCollision::kArcThroughSign: return "slur or tie through a signature";
  }
  // Reached only by a value outside the listed kinds.
  return "?";
}

int TPrintedMusicCheck::CollisionCount() const {
  int total = 0;
  for (int n : collisions) total += n;
  return total;
}

// Merges another check into this one: counts add, the largest bar offset takes the maximum, and
// fault lists are appended in order.
void TPrintedMusicCheck::Add(const TPrintedMusicCheck& other) {
  systems += other.systems;
  barLines += other.barLines;
  notes += other.notes;
  closedUpSystems += other.closedUpSystems;
  largestBarOffset = std::max(largestBarOffset, other.largestBarOffset);
  faults.insert(faults.end(), other.faults.begin(), other.faults.end());
  bandIntrusions += other.bandIntrusions;
  bandFaults.insert(bandFaults.end(), other.bandFaults.begin(), other.bandFaults.end());
  closedUpIntrusions += other.closedUpIntrusions;
  closedUpFaults.insert(closedUpFaults.end(), other.closedUpFaults.begin(),
                        other.closedUpFaults.end());
  for (int k = 0; k < kInkCollisionKinds; ++k) collisions[k] += other.collisions[k];
  systemsWithCollisions += other.systemsWithCollisions;
  pagesWithCollisions += other.pagesWithCollisions;
  collisionFaults.insert(collisionFaults.end(), other.collisionFaults.begin(),
                         other.collisionFaults.end());
}

// For example, "5 collisions on 2 systems, 1 pages: 3 mark on note, 2 rest on note". Kinds with no
// collisions are left out.
std::string TPrintedMusicCheck::CollisionSummary() const {
  std::string line = std::to_string(CollisionCount()) + " collisions on " +
                     std::to_string(systemsWithCollisions) + " systems, " +
                     std::to_string(pagesWithCollisions) + " pages";
  const char* separator = ": ";
  for (int k = 0; k < kInkCollisionKinds; ++k) {
    if (collisions[k] == 0) continue;
    line += separator + std::to_string(collisions[k]) + " " +
            InkCollisionName(static_cast<TInkCollision>(k));
    separator = ", ";
  }
  return line;
}

namespace printed_music {

// Always passes three numbers, and a format using fewer simply ignores the rest. The text is cut
// short at 199 characters.
std::string Format(const char* format, double a, double b, double c) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// What drew an operation, for a fault: the item's record name, or the staff's own marks.
std::string DrawnBy(const TRecordedOp& op, const TMusicScore& score) {
  // Indexed by the value the item's GetType returns.
  static const char* const kNames[] = {"Clef",
                                       "Key",
                                       "Bar",
                                       "Ending",
                                       "Instrument",
                                       "TimeSig",
                                       "Tempo",
                                       "Dynamic",
                                       "Note",
                                       "Rest",
                                       "Chord",
                                       "SustainPedal",
                                       "Flow",
                                       "MPC",
                                       "TempoVariance",
                                       "DynamicVariance",
                                       "PerformanceStyle",
                                       "Text",
                                       "RestChord",
                                       "User",
                                       "Spacer",
                                       "RestMultiBar",
                                       "Boundary",
                                       "Marker"};
  // Indexed by the drawn part's enum value; an empty entry means the part gets no name in the
  // description.
  static const char* const kParts[] = {"",
                                       "staff",
                                       "staff lines",
                                       "bar line",
                                       "note",
                                       "multi-bar rest",
                                       "",
                                       "stem",
                                       "flag",
                                       "accidental",
                                       "dot",
                                       "ledger line",
                                       "articulation",
                                       "tie",
                                       "slur",
                                       "beam",
                                       "tuplet",
                                       "hairpin",
                                       "",
                                       "lyric",
                                       "ending",
                                       "",
                                       "page number",
                                       ""};
  const auto part = static_cast<size_t>(op.source.part);
  // A part past the table's end also gets no name.
  const std::string partName = part < std::size(kParts) ? kParts[part] : "";
  const TMusicStaff* staff = score.GetStaff(op.source.staff);
  const TNotatedItem* item =
      staff && op.source.item >= 0 ? staff->GetItem(op.source.item) : nullptr;
  // Without an item the description names the part, such as "a stem", or falls back to "the
  // staff".
  if (!item) return partName.empty() ? "the staff" : "a " + partName;
  const int type = item->GetType();
  // A type outside the table is described simply as "item".
  const std::string name =
      type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "item";
  // For example, "Note item 12 (stem)"; a note's own part is left unnamed.
  return name + " item " + std::to_string(op.source.item) +
         (partName.empty() || partName == "note" ? "" : " (" + partName + ")");
}

}  // namespace printed_music

namespace {

// PrintPagesOnA4, each page handed on with what the page renderer closed up on it.
void PrintA4(TMusicScore& score, const TKVBoolArray& staves, const TServices& services,
             const std::function<bool(std::unique_ptr<TRecordingContext> page, int number,
                                      const std::vector<bool>& closedUp)>& each) {
  // Alerts raised while printing are discarded.
  class TIgnoredAlerts final : public TAlertLog {
  public:
    void AddLine(std::string_view) override {}
  } alerts;
  TStaffColorHandles colors;
  TRecordingContext sizing(600, 600);
  TKVTNTNPrintData print(sizing, {4960, 7016, 0, 0, 600, 600}, score, colors, staves, alerts,
                         services);
  // Pages are counted first. The page range covers all of them, with at least one page so that the
  // range stays valid, and pagination is reset before page 1 is rendered.
  const int pages = print.CountPages();
  print.SetPageRange(1, std::max(pages, 1));
  print.ResetPagination();
  for (int n = 1; n <= pages; ++n) {
    auto page = std::make_unique<TRecordingContext>(600, 600);
    print.RenderPage(page.get(), n, true);
    // The callback takes ownership of the page. The closed-up flags are read right after that page
    // is rendered, and returning false stops before any further page.
    if (!each(std::move(page), n, print.ClosedUpSystems())) break;
    // Moves the pagination on so the next RenderPage continues from where this page ended.
    print.AdvancePage();
  }
}

}  // namespace

void PrintPagesOnA4(
    TMusicScore& score, const TKVBoolArray& staves,
    const std::function<bool(std::unique_ptr<TRecordingContext> page, int number)>& each,
    const TServices& services) {
  // Passes each page on without its closed-up flags.
  PrintA4(score, staves, services,
          [&](std::unique_ptr<TRecordingContext> page, int n, const std::vector<bool>&) {
            return each(std::move(page), n);
          });
}

TPrintedMusicCheck PrintAndCheckMusic(TMusicScore& score, const TServices& services) {
  // Every staff is selected, so the whole score is printed and checked.
  TKVBoolArray selection(score.GetStaffCount());
  selection.SetAll(true);
  TPrintedMusicCheck check;
  PrintA4(score, selection, services,
          [&](std::unique_ptr<TRecordingContext> page, int n, const std::vector<bool>& closedUp) {
            // Each page is checked at 600 dpi and adds into the one shared check, including the
            // printed-item tallies.
            CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check, closedUp);
            return true;
          });
  // Runs after all pages, using the tallies gathered across every page to find items that were
  // never printed.
  const std::vector<std::string> missed = CheckEveryItemPrinted(check, score, selection);
  check.faults.insert(check.faults.end(), missed.begin(), missed.end());
  return check;
}

}  // namespace kvt
