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
  explicit FindItemTester(const TKVTFindExpression& expression) : expr(expression) {}
  bool operator()(const TNotatedItem& item) {
    if (!expr.UsesFindText() && !KindMayMatch(item.GetType())) return false;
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
  std::string subject;
  std::array<uint8_t, kItemTypeCount> kinds{};
};

// One compiled copy of the expression per worker thread: a compiled pattern matches on one
// thread at a time.
std::vector<std::unique_ptr<TKVTFindExpression>> FindWorkerCopies(const TKVTFindExpression& expr,
                                                                  int workers) {
  std::vector<std::unique_ptr<TKVTFindExpression>> copies;
  for (int w = 0; w < workers; ++w) {
    copies.push_back(std::make_unique<TKVTFindExpression>(expr.Engine()));
    copies.back()->Compile(expr.Text());
  }
  return copies;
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
  const int last = staff.GetLastIndex();
  if (last < 0) return -1;
  FindItemTester test(expr);
  if (dir >= 0) {
    for (int i = std::max(start, 0); i < last; ++i)
      if (test(*staff.GetItem(i))) return i;
  } else {
    for (int i = std::min(start, last); i > 0; --i)
      if (test(*staff.GetItem(i))) return i;
  }
  return -1;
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
    // The active staff first (a hit near the caret is the common case), then the others in
    // the direction from their ends, side by side; the nearest hit in that order wins, and a
    // staff past a hit already found is not started.
    const int near = FindNextMatch(*active, start, dir, expr);
    if (near >= 0) return TFindPlace{origin.staff, near};
    const int others = dir > 0 ? score.GetLastIndex() - origin.staff : origin.staff;
    std::vector<int> hits(size_t(std::max(others, 0)), -1);
    std::atomic<int> firstHit{others};
    const auto copies = FindWorkerCopies(expr, StaffWorkers(others));
    ParallelForStaves(others, [&](int k, int worker) {
      if (k > firstHit.load()) return;
      const TMusicStaff& staff = *score.GetStaff(origin.staff + dir * (k + 1));
      const int hit =
          FindNextMatch(staff, dir > 0 ? 1 : staff.GetLastIndex(), dir, *copies[size_t(worker)]);
      if (hit < 0) return;
      hits[size_t(k)] = hit;
      for (int seen = firstHit.load(); k < seen && !firstHit.compare_exchange_weak(seen, k);) {
      }
    });
    const int k = firstHit.load();
    if (k >= others) return std::nullopt;
    return TFindPlace{origin.staff + dir * (k + 1), hits[size_t(k)]};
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
  const auto copies = FindWorkerCopies(expr, StaffWorkers(staves));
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
    const int hit = FindNextMatch(staff, from, dir, *copies[size_t(worker)]);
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
    for (int i = std::max(first, 1); i < end && i < staff.GetLastIndex();) {
      const int hit = FindAccidentalMismatch(staff, i, 1);
      if (hit < 0 || hit >= end) break;
      found.push_back(hit);
      i = hit + 1;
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
  const auto copies = FindWorkerCopies(expr, StaffWorkers(staves));
  ParallelForStaves(staves, [&](int s, int worker) {
    if (scope == kFindStaffOnly && s != origin.staff) return;
    FindItemTester test(*copies[size_t(worker)]);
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
