// TStaffDrawInfo: a system ended inside a bar too wide for the line, and a system narrowed to
// its line.
#include "draw/layout/staff_inner_break.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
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

bool TStaffDrawInfo::EndInsideBar(int64_t ticks) {
  int64_t time = 0;
  // A bar line or spacer right at the cut belongs to what goes before it: the bar closes the
  // system, the spacer is the room after its note.
  auto closesSystem = [](int kind) { return kind == kDrawBarLine || kind == kDrawSpacer; };
  for (int n = 0; n < GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = positions[static_cast<size_t>(n)];
    const int kind = pos.GetKind();
    const bool cutHere =
        n > 0 && time >= ticks && kind != kDrawGapEnd && !(time == ticks && closesSystem(kind));
    if (cutHere) {
      const TLayoutStart end{pos.GetItemIndex(),
                             kind == kDrawMultiBarRestContinuation ? pos.GetCounter() : 0};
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

void FitSystemToWidth(std::span<TStaffDrawInfo* const> staves, int width) {
  const int64_t line = std::max(width, 0);
  // Each staff's x at the start of each position and at its end.
  std::vector<std::vector<int64_t>> starts;
  std::vector<int64_t> edges;  // every x at which some staff starts or ends a position
  std::vector<std::pair<int64_t, int64_t>> kept;  // the accidentals' room before a head
  int64_t widest = 0;
  for (const TStaffDrawInfo* staff : staves) {
    std::vector<int64_t>& x = starts.emplace_back(1, 0);
    for (int n = 0; n < staff->GetDrawPosCount(); ++n) {
      const TStaffDrawPos& pos = *staff->PositionAt(n);
      if (const int lead = staff->GetLeadWidth(pos); lead > 0) {
        kept.emplace_back(x.back(), x.back() + lead);
        edges.push_back(x.back() + lead);
      }
      x.push_back(x.back() + std::max(pos.GetWidth(), 0));
    }
    edges.insert(edges.end(), x.begin(), x.end());
    widest = std::max(widest, x.back());
  }
  if (widest <= line) return;
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // The stretches between neighbouring edges, and which of them lie in a head's lead.
  const size_t count = edges.size() - 1;
  std::vector<char> fixed(count, 0);
  for (const auto& [from, to] : kept) {
    size_t k =
        static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), from) - edges.begin());
    for (; k < count && edges[k + 1] <= to; ++k) fixed[k] = 1;
  }
  int64_t fixedWidth = 0;
  for (size_t k = 0; k < count; ++k)
    if (fixed[k]) fixedWidth += edges[k + 1] - edges[k];
  if (fixedWidth >= line) {
    std::fill(fixed.begin(), fixed.end(), 0);
    fixedWidth = 0;
  }
  // The cap: the largest width up to which every free stretch keeps its own and the system
  // still fits. Taken narrowest first, the stretches past the cap share evenly what the
  // narrower ones leave of the line.
  std::vector<int64_t> free;
  for (size_t k = 0; k < count; ++k)
    if (!fixed[k]) free.push_back(edges[k + 1] - edges[k]);
  std::sort(free.begin(), free.end());
  const int64_t room = line - fixedWidth;
  int64_t below = 0;  // the widths of the narrower stretches
  int64_t cap = 0;
  for (size_t k = 0; k < free.size(); ++k) {
    const auto wider = static_cast<int64_t>(free.size() - k);
    if (below + free[k] * wider >= room) {
      cap = (room - below) / wider;
      break;
    }
    below += free[k];
  }
  // Where each edge goes.
  std::vector<int64_t> moved(edges.size(), 0);
  for (size_t k = 0; k < count; ++k) {
    const int64_t span = edges[k + 1] - edges[k];
    moved[k + 1] = moved[k] + (fixed[k] ? span : std::min(span, cap));
  }
  auto movedX = [&](int64_t x) {
    return moved[static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), x) -
                                     edges.begin())];
  };
  for (size_t s = 0; s < staves.size(); ++s) {
    TStaffDrawInfo& staff = *staves[s];
    const std::vector<int64_t>& x = starts[s];
    for (int n = 0; n < staff.GetDrawPosCount(); ++n) {
      const auto at = static_cast<size_t>(n);
      staff.GetDrawPosAt(n)->SetWidth(static_cast<int>(movedX(x[at + 1]) - movedX(x[at])));
    }
  }
}

}  // namespace kvt
