#include "tests/draw/printed_music_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "draw/print/print_data.h"
#include "draw/staff_color_handles.h"
#include "notation/items/item_cast.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/alert_log.h"
#include "utils/bool_array.h"

namespace kvt {

namespace {

constexpr char32_t kHeadWhole = 0xE0A2, kHeadHalf = 0xE0A3, kHeadBlack = 0xE0A4;
constexpr char32_t kFirstFlag = 0xE240, kLastFlag = 0xE247;
constexpr char32_t kRestWhole = 0xE4E3, kRest64th = 0xE4E9;

struct TBand {
  double top = 0, bottom = 0, left = 0, right = 0;
};

struct TBarMark {
  double x = 0;  // the left edge of its first stroke
  double right = 0;
};

struct TRestSpan {
  double left = 0, right = 0;
};

struct TSystem {
  std::map<int, TBand> bands;  // by score staff index
  std::map<int, std::vector<TBarMark>> bars;
  std::map<int, std::vector<TRestSpan>> rests;
  std::vector<const TRecordedOp*> ops;
};

bool SameBand(const TBand& a, const TBand& b) {
  return std::abs(a.top - b.top) < 1 && std::abs(a.bottom - b.bottom) < 1;
}

bool Overlaps(const TBand& a, double top, double bottom) {
  return top < a.bottom && bottom > a.top;
}

// The left edge of what an operation paints, exactly (a bar stroke's path points).
double LeftEdge(const TRecordedOp& op) {
  if (op.kind != TRecordedOp::TKind::kPath) return op.origin.x;
  double left = 1e300;
  for (const TDcPath::TElement& e : op.path.Elements()) {
    if (e.kind == TDcPath::TKind::kClose) continue;
    const int points = e.kind == TDcPath::TKind::kCubic ? 3 : 1;
    for (int i = 0; i < points; ++i) left = std::min(left, e.p[i].x);
  }
  return left;
}

double RightEdge(const TRecordedOp& op) {
  if (op.kind != TRecordedOp::TKind::kPath) return op.bounds.right;
  double right = -1e300;
  for (const TDcPath::TElement& e : op.path.Elements()) {
    if (e.kind == TDcPath::TKind::kClose) continue;
    const int points = e.kind == TDcPath::TKind::kCubic ? 3 : 1;
    for (int i = 0; i < points; ++i) right = std::max(right, e.p[i].x);
  }
  return right;
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::string CodePoint(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// The systems of a page, each with its staves' bands, bar lines and multi-bar rests.
std::vector<TSystem> SplitSystems(const TRecordingContext& recorded) {
  std::vector<TSystem> systems;
  const TDrawnSource* lastBar = nullptr;
  // The lines a staff draws in one go form its band; a band of a staff that the current
  // system already holds elsewhere starts the next system.
  int runStaff = -1;
  TBand run;
  const auto closeRun = [&] {
    if (runStaff < 0) return;
    if (systems.empty()) systems.emplace_back();
    auto found = systems.back().bands.find(runStaff);
    if (found != systems.back().bands.end() && !Overlaps(found->second, run.top, run.bottom)) {
      systems.emplace_back();
      found = systems.back().bands.end();
    }
    if (found == systems.back().bands.end()) {
      systems.back().bands[runStaff] = run;
    } else {
      TBand& known = found->second;
      known = {std::min(known.top, run.top), std::max(known.bottom, run.bottom),
               std::min(known.left, run.left), std::max(known.right, run.right)};
    }
    runStaff = -1;
  };
  for (const TRecordedOp& op : recorded.Ops()) {
    const TDrawnSource& source = op.source;
    if (source.part == TDrawnPart::kStaffLines) {
      const TDcRect b = PaintedExtent(op);
      if (b.IsEmpty()) continue;
      const TBand band{static_cast<double>(b.top), static_cast<double>(b.bottom),
                       static_cast<double>(b.left), static_cast<double>(b.right)};
      if (runStaff != source.staff) {
        closeRun();
        runStaff = source.staff;
        run = band;
      } else {
        run = {std::min(run.top, band.top), std::max(run.bottom, band.bottom),
               std::min(run.left, band.left), std::max(run.right, band.right)};
      }
      lastBar = nullptr;
      continue;
    }
    closeRun();
    if (systems.empty() || source.staff < 0) {
      lastBar = nullptr;
      continue;
    }
    TSystem& system = systems.back();
    system.ops.push_back(&op);
    if (source.part == TDrawnPart::kBarLine && op.kind == TRecordedOp::TKind::kPath) {
      std::vector<TBarMark>& bars = system.bars[source.staff];
      const double left = LeftEdge(op), right = RightEdge(op);
      // The strokes of one bar line follow each other; the bars of a multi-bar rest drawn bar
      // by bar share its item, so a stroke well past the last one starts another bar line.
      const double space = [&] {
        const auto band = system.bands.find(source.staff);
        return band == system.bands.end() ? 1e300 : (band->second.bottom - band->second.top) / 4;
      }();
      if (lastBar && *lastBar == source && !bars.empty() && left <= bars.back().right + space) {
        bars.back().x = std::min(bars.back().x, left);
        bars.back().right = std::max(bars.back().right, right);
      } else {
        bars.push_back({left, right});
      }
      lastBar = &op.source;
      continue;
    }
    lastBar = nullptr;
    if (source.part == TDrawnPart::kMultiBarRest && op.kind == TRecordedOp::TKind::kPath) {
      const TDcRect b = PaintedExtent(op);
      std::vector<TRestSpan>& rests = system.rests[source.staff];
      if (!rests.empty() && b.left <= rests.back().right && b.right >= rests.back().left) {
        rests.back().left = std::min<double>(rests.back().left, b.left);
        rests.back().right = std::max<double>(rests.back().right, b.right);
      } else {
        rests.push_back({static_cast<double>(b.left), static_cast<double>(b.right)});
      }
    }
  }
  closeRun();
  return systems;
}

bool InsideRest(const std::vector<TRestSpan>* rests, double x, double tolerance) {
  if (!rests) return false;
  return std::any_of(rests->begin(), rests->end(), [&](const TRestSpan& r) {
    return x > r.left + tolerance && x < r.right - tolerance;
  });
}

void CheckBars(const TSystem& system, const std::string& where, double pointUnits,
               TPrintedMusicCheck& check) {
  const double tolerance = 0.1 * pointUnits;
  const double near = 24 * pointUnits;  // farther apart, they are different bar lines
  // Staves layered into one band read as one staff: their bar lines and rests together.
  struct TBandBars {
    int staff;
    const TBand* band;
    std::vector<double> xs;
    std::vector<TRestSpan> rests;
  };
  std::vector<TBandBars> groups;
  for (const auto& [staff, staffBand] : system.bands) {
    const auto& band = staffBand;  // a lambda may not capture a structured binding here
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const TBandBars& g) { return SameBand(*g.band, band); });
    if (group == groups.end()) group = groups.insert(groups.end(), {staff, &band, {}, {}});
    if (const auto it = system.bars.find(staff); it != system.bars.end())
      for (const TBarMark& m : it->second) group->xs.push_back(m.x);
    if (const auto it = system.rests.find(staff); it != system.rests.end())
      group->rests.insert(group->rests.end(), it->second.begin(), it->second.end());
  }
  for (TBandBars& g : groups) {
    std::sort(g.xs.begin(), g.xs.end());
    g.xs.erase(std::unique(g.xs.begin(), g.xs.end(),
                           [&](double p, double q) { return q - p <= tolerance; }),
               g.xs.end());
  }
  for (size_t a = 0; a < groups.size(); ++a) {
    for (size_t b = a + 1; b < groups.size(); ++b) {
      const std::vector<double>&xa = groups[a].xs, &xb = groups[b].xs;
      const std::vector<TRestSpan>*ra = &groups[a].rests, *rb = &groups[b].rests;
      std::string fault;
      size_t i = 0, j = 0;
      while (i < xa.size() || j < xb.size()) {
        if (i < xa.size() && j < xb.size() && std::abs(xa[i] - xb[j]) <= near) {
          const double offset = std::abs(xa[i] - xb[j]);
          check.largestBarOffset = std::max(check.largestBarOffset, offset / pointUnits);
          if (offset > tolerance && fault.empty())
            fault = Format("bar lines %.2f pt apart at x %.1f pt", offset / pointUnits,
                           xa[i] / pointUnits);
          ++i, ++j;
          continue;
        }
        const bool fromA = j >= xb.size() || (i < xa.size() && xa[i] < xb[j]);
        const double x = fromA ? xa[i] : xb[j];
        // A multi-bar rest of the other staff stands for the bar lines inside it.
        if (!InsideRest(fromA ? rb : ra, x, tolerance) && fault.empty())
          fault = Format("a bar line at x %.1f pt stands in one staff only", x / pointUnits);
        (fromA ? i : j)++;
      }
      if (!fault.empty())
        check.faults.push_back(where + ", staves " + std::to_string(groups[a].staff + 1) + " and " +
                               std::to_string(groups[b].staff + 1) + ": " + fault);
    }
  }
}

// The duration codes an item's glyphs may show: its own and its members' (a chord whose
// stems part carries two).
std::set<int> DurationCodes(const TSongNote& song) {
  std::set<int> codes{song.GetDurationCode()};
  for (int i = 0; i < song.GetMemberCount(); ++i)
    if (const TMusicNote* member = song.GetMember(i)) codes.insert(member->GetDurationCode());
  return codes;
}

void CheckNoteGlyph(const TRecordedOp& op, const TMusicScore& score, const std::string& where,
                    TPrintedMusicCheck& check) {
  const TMusicStaff* staff = score.GetStaff(op.source.staff);
  const TNotatedItem* item = staff ? staff->GetItem(op.source.item) : nullptr;
  const auto* song = ItemAs<TSongNote>(item);
  if (!song) return;
  const char32_t cp = op.codePoint;
  const std::set<int> codes = DurationCodes(*song);
  std::string shown;
  bool fits = true;
  if (cp == kHeadWhole || cp == kHeadHalf || cp == kHeadBlack) {
    ++check.notes;
    const int drawn = cp == kHeadWhole ? kDurWhole : cp == kHeadHalf ? kDurHalf : kDurQuarter;
    fits = std::any_of(codes.begin(), codes.end(), [&](int code) {
      return std::min(code, static_cast<int>(kDurQuarter)) == drawn;
    });
    shown = "note head";
  } else if (cp >= kFirstFlag && cp <= kLastFlag) {
    fits = codes.count(static_cast<int>(cp - kFirstFlag) / 2 + kDurEighth) > 0;
    shown = "flag";
  } else if (cp >= kRestWhole && cp <= kRest64th) {
    const auto* rest = ItemAs<TRestNote>(item);
    fits = codes.count(static_cast<int>(cp - kRestWhole)) > 0 ||
           (rest && rest->HasTickLength() && cp == kRestWhole);
    shown = "rest";
  } else {
    return;
  }
  if (!fits)
    check.faults.push_back(where + ", staff " + std::to_string(op.source.staff + 1) + ", item " +
                           std::to_string(op.source.item) + ": a " + shown + " " + CodePoint(cp) +
                           " of another duration");
}

// What drew an operation, for a fault: the item's record name, or the staff's own marks.
std::string DrawnBy(const TRecordedOp& op, const TMusicScore& score) {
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
  const TMusicStaff* staff = score.GetStaff(op.source.staff);
  const TNotatedItem* item =
      staff && op.source.item >= 0 ? staff->GetItem(op.source.item) : nullptr;
  if (!item) return "a slur, tie, lyric or hairpin";
  const int type = item->GetType();
  const std::string name =
      type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "item";
  return name + " item " + std::to_string(op.source.item);
}

// Whether the page closed the system's staves up to fit it: some two staves stand nearer than
// the room their boundaries keep between their outer lines. There the page, not the staff,
// puts one staff's marks among another's lines.
bool ClosedUp(const TSystem& system, const TMusicScore& score) {
  const TBand* above = nullptr;
  const TMusicStaff* upper = nullptr;
  for (const auto& [index, band] : system.bands) {
    const TMusicStaff* staff = score.GetStaff(index);
    if (!staff || staff->GetLines() < 2) continue;
    if (above && upper && !SameBand(*above, band)) {
      // Steps from the middle line to the outer line: lines - 1.
      const double step = (band.bottom - band.top) / (2.0 * (staff->GetLines() - 1));
      const double room = (std::abs(upper->GetBoundaryBottom()) - (upper->GetLines() - 1) +
                           std::abs(staff->GetBoundaryTop()) - (staff->GetLines() - 1)) *
                          step;
      if (band.top - above->bottom < room * 0.8) return true;
    }
    above = &band;
    upper = staff;
  }
  return false;
}

void CheckOwnBand(const TSystem& system, const TMusicScore& score, const std::string& where,
                  TPrintedMusicCheck& check) {
  if (ClosedUp(system, score)) {
    ++check.closedUpSystems;
    return;
  }
  std::set<std::pair<int, int>> reported;
  for (const TRecordedOp* op : system.ops) {
    const auto own = system.bands.find(op->source.staff);
    if (own == system.bands.end()) continue;
    const TDcRect e = PaintedExtent(*op);
    if (e.IsEmpty()) continue;
    for (const auto& [staff, band] : system.bands) {
      if (staff == op->source.staff || SameBand(band, own->second)) continue;
      // Inside the lines: past the outer lines' half thickness.
      const bool inside = e.top < band.bottom - 1 && e.bottom > band.top + 1 &&
                          e.left < band.right && e.right > band.left;
      if (!inside || !reported.insert({op->source.staff, staff}).second) continue;
      check.faults.push_back(
          where + ", staff " + std::to_string(op->source.staff + 1) + ": " + DrawnBy(*op, score) +
          " inside the lines of staff " + std::to_string(staff + 1) +
          Format(" at (%.0f, %.0f)-(%.0f, ", e.left, e.top, e.right) +
          Format("%.0f) device units", e.bottom) +
          Format(", %.2f spaces deep", std::min<double>(band.bottom - e.top, e.bottom - band.top) /
                                           ((band.bottom - band.top) / 4)));
    }
  }
}

}  // namespace

TDcRect PaintedExtent(const TRecordedOp& op) {
  if (op.kind != TRecordedOp::TKind::kPath) return op.bounds;
  constexpr int kCurveSteps = 32;
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  const auto add = [&](double x, double y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  };
  TDcPointF at{};
  for (const TDcPath::TElement& e : op.path.Elements()) {
    if (e.kind == TDcPath::TKind::kClose) continue;
    if (e.kind == TDcPath::TKind::kCubic) {
      for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        add(a * at.x + b * e.p[0].x + c * e.p[1].x + d * e.p[2].x,
            a * at.y + b * e.p[0].y + c * e.p[1].y + d * e.p[2].y);
      }
      at = e.p[2];
    } else {
      add(e.p[0].x, e.p[0].y);
      at = e.p[0];
    }
  }
  if (left > right) return {};
  const double half = op.paint == TPathPaint::kFill ? 0 : std::max(op.penWidth, 1.0) / 2;
  return {static_cast<int>(std::floor(left - half)), static_cast<int>(std::floor(top - half)),
          static_cast<int>(std::ceil(right + half)), static_cast<int>(std::ceil(bottom + half))};
}

void CheckPrintedMusic(const TRecordingContext& recorded, const TMusicScore& score, int dpi,
                       const std::string& page, TPrintedMusicCheck& check) {
  const double pointUnits = dpi / 72.0;
  const std::vector<TSystem> systems = SplitSystems(recorded);
  for (size_t s = 0; s < systems.size(); ++s) {
    const TSystem& system = systems[s];
    const std::string where = page + ", system " + std::to_string(s + 1);
    ++check.systems;
    for (const auto& [staff, bars] : system.bars) check.barLines += static_cast<int>(bars.size());
    CheckBars(system, where, pointUnits, check);
    for (const TRecordedOp* op : system.ops)
      if (op->source.part == TDrawnPart::kNote && op->kind == TRecordedOp::TKind::kGlyph)
        CheckNoteGlyph(*op, score, where, check);
    CheckOwnBand(system, score, where, check);
  }
}

void PrintPagesOnA4(
    TMusicScore& score, const TKVBoolArray& staves,
    const std::function<bool(std::unique_ptr<TRecordingContext> page, int number)>& each) {
  class TIgnoredAlerts final : public TAlertLog {
  public:
    void AddLine(std::string_view) override {}
  } alerts;
  TStaffColorHandles colors;
  TRecordingContext sizing(600, 600);
  TKVTNTNPrintData print(sizing, {4960, 7016, 0, 0, 600, 600}, score, colors, staves, alerts);
  const int pages = print.CountPages();
  print.SetPageRange(1, std::max(pages, 1));
  print.ResetPagination();
  for (int n = 1; n <= pages; ++n) {
    auto page = std::make_unique<TRecordingContext>(600, 600);
    print.RenderPage(page.get(), n, true);
    if (!each(std::move(page), n)) break;
    print.AdvancePage();
  }
}

TPrintedMusicCheck PrintAndCheckMusic(TMusicScore& score) {
  TKVBoolArray selection(score.GetStaffCount());
  selection.SetAll(true);
  TPrintedMusicCheck check;
  PrintPagesOnA4(score, selection, [&](std::unique_ptr<TRecordingContext> page, int n) {
    CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check);
    return true;
  });
  return check;
}

}  // namespace kvt
