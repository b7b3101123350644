// Where a system broken inside a bar too wide for the line ends: at a moment every staff
// starts an item, and whether a staff has a bar line to end on before it.
#include "draw/layout/staff_inner_break.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "draw/layout/staff_draw_info.h"

namespace kvt {

namespace {

// The start time of each position after the first, and the time after the last.
std::vector<int64_t> PositionStarts(const TStaffDrawInfo& staff, int64_t& endTime) {
  std::vector<int64_t> starts;
  int64_t time = 0;
  for (int n = 0; n < staff.GetDrawPosCount(); ++n) {
    if (n > 0) starts.push_back(time);
    time += staff.PositionAt(n)->GetTimeSlots();
  }
  endTime = time;
  return starts;
}

}  // namespace

int64_t SharedItemStart(std::span<TStaffDrawInfo* const> staves, int64_t latest) {
  std::vector<std::vector<int64_t>> starts;
  std::vector<int64_t> ends;
  int64_t first = 0;
  for (const TStaffDrawInfo* staff : staves) {
    int64_t end = 0;
    starts.push_back(PositionStarts(*staff, end));
    ends.push_back(end);
    if (staff->GetDrawPosCount() > 0)
      first = std::max<int64_t>(first, staff->PositionAt(0)->GetTimeSlots());
  }
  std::vector<int64_t> candidates;
  for (const std::vector<int64_t>& s : starts)
    for (int64_t t : s)
      if (t > first) candidates.push_back(t);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  auto shared = [&](int64_t t) {
    for (size_t i = 0; i < starts.size(); ++i)
      if (t < ends[i] && !std::binary_search(starts[i].begin(), starts[i].end(), t)) return false;
    return true;
  };
  const auto after = std::upper_bound(candidates.begin(), candidates.end(), latest);
  for (auto t = std::make_reverse_iterator(after); t != candidates.rend(); ++t)
    if (shared(*t)) return *t;
  // No such time by `latest` (a held note wider than the line): the first one after it, so
  // that the staves stay in step in a system narrowed to its line.
  for (auto t = after; t != candidates.end(); ++t)
    if (shared(*t)) return *t;
  return latest;
}

bool HoldsBarLineBy(const TStaffDrawInfo& staff, int64_t ticks) {
  if (staff.GetDrawPosCount() == 0) return false;
  const int64_t first = staff.PositionAt(0)->GetTimeSlots();
  int64_t time = 0;
  for (int n = 0; n < staff.GetDrawPosCount() && time <= ticks; ++n) {
    const TStaffDrawPos& pos = *staff.PositionAt(n);
    const bool bar =
        pos.GetKind() == kDrawBarLine || pos.GetKind() == kDrawMultiBarRestContinuation;
    if (n > 0 && bar && time > first) return true;
    time += pos.GetTimeSlots();
  }
  return false;
}

}  // namespace kvt
