// A system wider than its line narrowed to it, alike on every staff.
#include "draw/layout/system_fit.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "draw/layout/staff_draw_info.h"

namespace kvt {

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
