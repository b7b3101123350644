// TStaffDrawInfo: a system ended inside a bar too wide for the line, and a system narrowed to
// its line.
#include "draw/layout/staff_inner_break.h"

#include <algorithm>
#include <cstdint>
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
      if (t > first && t <= latest) candidates.push_back(t);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (auto t = candidates.rbegin(); t != candidates.rend(); ++t) {
    bool shared = true;
    for (size_t i = 0; i < starts.size() && shared; ++i)
      shared = *t >= ends[i] || std::binary_search(starts[i].begin(), starts[i].end(), *t);
    if (shared) return *t;
  }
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

void TStaffDrawInfo::FitToWidth(int width) {
  const int64_t line = std::max(width, 0);
  std::vector<int64_t> widths;
  int64_t total = 0;
  for (const TStaffDrawPos& pos : positions) {
    widths.push_back(std::max(pos.GetWidth(), 0));
    total += widths.back();
  }
  if (total <= line) return;
  // The cap: the largest width up to which every position keeps its own and the staff still
  // fits. Taken narrowest first, the positions past the cap share evenly what the narrower
  // ones leave of the line.
  std::sort(widths.begin(), widths.end());
  int64_t below = 0;  // the widths of the narrower positions
  int64_t cap = 0;
  for (size_t k = 0; k < widths.size(); ++k) {
    const auto wider = static_cast<int64_t>(widths.size() - k);
    if (below + widths[k] * wider >= line) {
      cap = (line - below) / wider;
      break;
    }
    below += widths[k];
  }
  for (TStaffDrawPos& pos : positions)
    if (pos.GetWidth() > cap) pos.SetWidth(static_cast<int>(cap));
  MarkChanged();
}

}  // namespace kvt
