// The find command's searches and the live count.

#include "notation/find/find_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "notation/files/text/score_text_writer.h"
#include "notation/find/find_expression.h"
#include "notation/find/staff_parallel.h"
#include "notation/index/find_error_ntn_idx.h"
#include "notation/items/name_lists.h"
#include "notation/items/notated_item.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// Start times of a staff's items (ticks from the staff start), with the end time last.
std::vector<int64_t> FindItemTimes(const TMusicStaff& staff) {
  std::vector<int64_t> times(static_cast<size_t>(staff.GetItemCount()) + 1, 0);
  for (int i = 0; i < staff.GetItemCount(); ++i)
    times[size_t(i) + 1] = times[size_t(i)] + staff.GetItem(i)->GetDuration();
  return times;
}

// The first item at or after `time`.
int FirstItemAtTime(const std::vector<int64_t>& times, int64_t time) {
  const auto at = std::lower_bound(times.begin(), times.end() - 1, time);
  return static_cast<int>(at - times.begin());
}

// Tests items against the expression. A record begins with a bar and the kind's name, so an
// anchored pattern that cannot match that head rules the whole kind out without writing its
// records (asked once per kind).
class FindItemTester {
public:
  explicit FindItemTester(const TKVTFindExpression& expression)
      : expr(expression), records(!expression.UsesFindText()) {}
  bool operator()(const TNotatedItem& item) {
    if (records && !KindMayMatch(item.GetType())) return false;
    FormatFindSubject(subject, item, expr);
    return expr.Match(subject);
  }

private:
  enum : uint8_t { kKindUnknown, kKindMayMatch, kKindNever };
  bool KindMayMatch(int type) {
    if (type < 0 || type >= kItemTypeCount) return true;
    uint8_t& known = kinds[size_t(type)];
    if (known == kKindUnknown) {
      const std::string head = std::string("|") + GetNameListEntry(kNameListItemKinds, type);
      known = expr.MayMatchWithPrefix(head) ? kKindMayMatch : kKindNever;
    }
    return known == kKindMayMatch;
  }

  const TKVTFindExpression& expr;
  const bool records;
  std::string subject;
  std::array<uint8_t, kItemTypeCount> kinds{};
};

// Each worker's expression and tester, made by the worker on its first call: a compiled
// pattern matches on one thread at a time, so the workers besides the calling one (worker 0)
// compile their own copy, side by side.
class FindWorkerTesters {
public:
  FindWorkerTesters(const TKVTFindExpression& expression, int workers)
      : expr(expression), copies(size_t(workers)), testers(size_t(workers)) {}
  const TKVTFindExpression& Expression(int worker) {
    if (worker == 0) return expr;
    std::unique_ptr<TKVTFindExpression>& copy = copies[size_t(worker)];
    if (!copy) {
      copy = std::make_unique<TKVTFindExpression>(expr.Engine());
      copy->Compile(expr.Text());
    }
    return *copy;
  }
  FindItemTester& Tester(int worker) {
    std::unique_ptr<FindItemTester>& tester = testers[size_t(worker)];
    if (!tester) tester = std::make_unique<FindItemTester>(Expression(worker));
    return *tester;
  }

private:
  const TKVTFindExpression& expr;
  std::vector<std::unique_ptr<TKVTFindExpression>> copies;
  std::vector<std::unique_ptr<FindItemTester>> testers;
};

// Tests items first..end-1 of the staff in the direction's order; the first hit, or -1.
int FindInRange(const TMusicStaff& staff, int first, int end, int dir, FindItemTester& test) {
  if (dir >= 0) {
    for (int i = first; i < end; ++i)
      if (test(*staff.GetItem(i))) return i;
  } else {
    for (int i = end - 1; i >= first; --i)
      if (test(*staff.GetItem(i))) return i;
  }
  return -1;
}

// The items first..end-1 a walk from `start` in `dir` tests (see FindNextMatch).
struct TFindRange {
  int first = 0;
  int end = 0;
};
TFindRange WalkRange(const TMusicStaff& staff, int start, int dir) {
  const int last = staff.GetLastIndex();
  if (last < 0) return {};
  if (dir >= 0) return {std::max(start, 0), last};
  return {1, std::min(start, last) + 1};
}

// A stretch of one staff that a score-wide search tests by itself.
struct TFindPiece {
  int staff;
  TFindRange range;
};

// Items in a piece of a score-wide search: small enough that the cores share the staves
// evenly and a hit soon stops the pieces after it, large enough that handing them out is
// nothing beside testing them.
constexpr int kFindPieceItems = 512;

// Appends the range's pieces in the direction's order. The accidental search walks a staff
// from its start, so it keeps a range whole.
void AddFindPieces(std::vector<TFindPiece>& pieces, int staff, TFindRange range, int dir,
                   bool whole) {
  const int size = whole ? std::max(range.end - range.first, 1) : kFindPieceItems;
  if (dir >= 0) {
    for (int a = range.first; a < range.end; a += std::min(size, range.end - a))
      pieces.push_back({staff, {a, a + std::min(size, range.end - a)}});
  } else {
    for (int e = range.end; e > range.first; e -= std::min(size, e - range.first))
      pieces.push_back({staff, {e - std::min(size, e - range.first), e}});
  }
}

int FindInPiece(const TMusicScore& score, const TFindPiece& piece, int dir,
                const TKVTFindExpression& expr, FindItemTester& test) {
  const TMusicStaff& staff = *score.GetStaff(piece.staff);
  if (expr.IsAccidentalSearch())
    return FindAccidentalMismatch(staff, dir >= 0 ? piece.range.first : piece.range.end - 1, dir);
  return FindInRange(staff, piece.range.first, piece.range.end, dir, test);
}

// The first hit in the pieces' order. The first piece (next to the caret, where a hit is most
// often) is tested alone; the rest side by side, a piece past a hit already found not started.
std::optional<TFindPlace> FindFirstInPieces(const TMusicScore& score,
                                            const std::vector<TFindPiece>& pieces, int dir,
                                            const TKVTFindExpression& expr) {
  if (pieces.empty()) return std::nullopt;
  const int rest = int(pieces.size()) - 1;
  FindWorkerTesters workers(expr, StaffWorkers(rest));
  const int near = FindInPiece(score, pieces[0], dir, expr, workers.Tester(0));
  if (near >= 0) return TFindPlace{pieces[0].staff, near};
  std::vector<int> hits(size_t(rest), -1);
  std::atomic<int> firstHit{rest};
  ParallelForStaves(rest, [&](int k, int worker) {
    if (k > firstHit.load()) return;
    const int hit = FindInPiece(score, pieces[size_t(k) + 1], dir, workers.Expression(worker),
                                workers.Tester(worker));
    if (hit < 0) return;
    hits[size_t(k)] = hit;
    for (int seen = firstHit.load(); k < seen && !firstHit.compare_exchange_weak(seen, k);) {
    }
  });
  const int k = firstHit.load();
  if (k >= rest) return std::nullopt;
  return TFindPlace{pieces[size_t(k) + 1].staff, hits[size_t(k)]};
}

}  // namespace

void FormatFindSubject(std::string& out, const TNotatedItem& item, const TKVTFindExpression& expr) {
  out.clear();
  if (expr.UsesFindText())
    out = FormatItemFindText(item);
  else
    AppendItemLine(out, item, kTextModeLone);
}

int FindNextMatch(const TMusicStaff& staff, int start, int dir, const TKVTFindExpression& expr) {
  if (expr.IsAccidentalSearch()) return FindAccidentalMismatch(staff, start, dir);
  FindItemTester test(expr);
  const TFindRange range = WalkRange(staff, start, dir);
  return FindInRange(staff, range.first, range.end, dir, test);
}

int FindAccidentalMismatch(const TMusicStaff& staff, int start, int dir) {
  const int last = staff.GetLastIndex();
  if (staff.IsMuted() || last < 0) return -1;
  // The index reads the staff only; it walks forward, so a backward search keeps the last
  // mismatch up to the start.
  TFindErrorNtnIdx walk(const_cast<TMusicStaff*>(&staff));
  const int stop = dir >= 0 ? last : std::min(start, last) + 1;
  int found = -1;
  while (walk.GetIndex() < stop) {
    const int i = walk.GetIndex();
    if (dir >= 0 ? i >= start : i > 0) {
      if (walk.HasAccidentalMismatch()) {
        found = i;
        if (dir >= 0) return found;
      }
    }
    if (!walk.Next()) break;
  }
  return found;
}

int FindStartIndex(const TFindOrigin& origin, int dir) {
  const bool oneSelected = origin.caret == origin.anchor + 1;
  if (dir >= 0) return origin.caret;
  return oneSelected ? origin.anchor - 1 : origin.caret - 1;
}

std::optional<TFindPlace> FindInScore(const TMusicScore& score, const TFindOrigin& origin, int dir,
                                      int scope, const TKVTFindExpression& expr) {
  const TMusicStaff* active = score.GetStaff(origin.staff);
  if (!active) return std::nullopt;
  dir = dir < 0 ? -1 : 1;
  const int start = FindStartIndex(origin, dir);
  if (scope == kFindRightThenDown) {
    // The active staff from the start, then the other staves in the direction from their
    // ends, in pieces; the first hit in that order wins.
    std::vector<TFindPiece> pieces;
    const bool whole = expr.IsAccidentalSearch();
    AddFindPieces(pieces, origin.staff, WalkRange(*active, start, dir), dir, whole);
    for (int s = origin.staff + dir; s >= 0 && s < score.GetStaffCount(); s += dir) {
      const TMusicStaff& staff = *score.GetStaff(s);
      AddFindPieces(pieces, s, WalkRange(staff, dir > 0 ? 1 : staff.GetLastIndex(), dir), dir,
                    whole);
    }
    return FindFirstInPieces(score, pieces, dir, expr);
  }
  if (scope != kFindDownThenRight) {
    const int hit = FindNextMatch(*active, start, dir, expr);
    if (hit < 0) return std::nullopt;
    return TFindPlace{origin.staff, hit};
  }

  const int64_t caretTime =
      FindItemTimes(*active)[size_t(std::clamp(origin.caret, 0, active->GetItemCount()))];
  // Every staff's hit from the caret's time, found side by side.
  const int staves = score.GetStaffCount();
  std::vector<int> hits(size_t(staves), -1);
  std::vector<int64_t> hitTimes(size_t(staves), 0);
  FindWorkerTesters workers(expr, StaffWorkers(staves));
  ParallelForStaves(staves, [&](int s, int worker) {
    if (dir < 0 && caretTime == 0 && s > origin.staff) return;
    const TMusicStaff& staff = *score.GetStaff(s);
    const std::vector<int64_t> times = FindItemTimes(staff);
    int from = start;
    if (s != origin.staff) {
      from = FirstItemAtTime(times, caretTime);
      if (dir < 0) --from;
      // Between the bounding bar lines, which are no part of the music.
      from = std::clamp(from, 1, std::max(1, staff.GetLastIndex() - 1));
    }
    const int hit = FindNextMatch(staff, from, dir, workers.Expression(worker));
    hits[size_t(s)] = hit;
    if (hit >= 0) hitTimes[size_t(s)] = times[size_t(hit)];
  });
  std::optional<TFindPlace> best;
  int64_t bestTime = 0;
  for (int s = score.GetLastIndex(); s >= 0; --s) {
    const int hit = hits[size_t(s)];
    if (hit < 0) continue;
    const int64_t t = hitTimes[size_t(s)];
    if (dir > 0 ? t < caretTime : t > caretTime) continue;
    if (t == caretTime && (dir > 0 ? s < origin.staff : s > origin.staff)) continue;
    // Staves are visited from the last up, so an equal time replaces the hit only forward
    // (the higher staff wins); backward the lower staff, met first, stays.
    const bool better = !best || (dir > 0 ? t <= bestTime : t > bestTime);
    if (better) {
      best = TFindPlace{s, hit};
      bestTime = t;
    }
  }
  return best;
}

std::vector<int> MatchingItems(const TMusicStaff& staff, int first, int end,
                               const TKVTFindExpression& expr) {
  std::vector<int> found;
  if (expr.IsAccidentalSearch()) {
    // One walk: the running accidentals of an item need every item before it, so searching
    // again after each hit would walk the staff from its start once per hit.
    const int stop = std::min(end, staff.GetLastIndex());
    if (staff.IsMuted() || stop <= 1) return found;
    TFindErrorNtnIdx walk(const_cast<TMusicStaff*>(&staff));
    while (walk.GetIndex() < stop) {
      const int i = walk.GetIndex();
      if (i >= std::max(first, 1) && walk.HasAccidentalMismatch()) found.push_back(i);
      if (!walk.Next()) break;
    }
    return found;
  }
  FindItemTester test(expr);
  for (int i = std::max(first, 1); i < end && i < staff.GetLastIndex(); ++i)
    if (test(*staff.GetItem(i))) found.push_back(i);
  return found;
}

TFindCounts CountMatches(const TMusicScore& score, const TFindOrigin& origin, int scope,
                         bool selectionOnly, const TKVTFindExpression& expr) {
  TFindCounts counts;
  const TMusicStaff* active = score.GetStaff(origin.staff);
  if (!active) return counts;
  const int selFirst = std::min(origin.caret, origin.anchor);
  const int selEnd = std::max(origin.caret, origin.anchor);
  counts.selected = selEnd - selFirst;
  if (expr.IsAccidentalSearch() || !expr.IsCompiled()) return counts;
  FindItemTester test(expr);

  if (selectionOnly) {
    for (int i = std::max(selFirst, 1); i < selEnd && i < active->GetLastIndex(); ++i)
      if (test(*active->GetItem(i))) ++counts.inSelection;
    counts.ahead = counts.inSelection;
    return counts;
  }

  const int64_t caretTime =
      scope == kFindDownThenRight
          ? FindItemTimes(*active)[size_t(std::clamp(origin.caret, 0, active->GetItemCount()))]
          : 0;
  const int single = counts.selected == 1 ? selFirst : -1;
  // Each staff counted by itself, side by side, then summed.
  const int staves = score.GetStaffCount();
  std::vector<TFindCounts> perStaff(static_cast<size_t>(staves));
  FindWorkerTesters workers(expr, StaffWorkers(staves));
  ParallelForStaves(staves, [&](int s, int worker) {
    if (scope == kFindStaffOnly && s != origin.staff) return;
    FindItemTester& test = workers.Tester(worker);
    TFindCounts& c = perStaff[size_t(s)];
    const TMusicStaff& staff = *score.GetStaff(s);
    int64_t time = 0;
    for (int i = 0; i < staff.GetLastIndex(); time += staff.GetItem(i)->GetDuration(), ++i) {
      if (i == 0) continue;
      if (s == origin.staff && i == single) continue;
      if (!test(*staff.GetItem(i))) continue;
      bool behind;
      if (s == origin.staff) {
        behind = i < origin.caret;
        if (counts.selected > 1 && i >= selFirst && i < selEnd) ++c.inSelection;
      } else if (scope == kFindRightThenDown) {
        behind = s < origin.staff;
      } else {
        behind = s < origin.staff ? time <= caretTime : time < caretTime;
      }
      ++(behind ? c.behind : c.ahead);
    }
  });
  for (const TFindCounts& c : perStaff) {
    counts.ahead += c.ahead;
    counts.behind += c.behind;
    counts.inSelection += c.inSelection;
  }
  return counts;
}

}  // namespace kvt
