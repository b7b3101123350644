#include "draw/layout/bar_line_gaps.h"

#include <algorithm>
#include <cstdint>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

bool LeavesBarLineGap(TDrawnPart part) {
  switch (part) {
    case TDrawnPart::kNone:
    case TDrawnPart::kStaff:
    case TDrawnPart::kStaffLines:
    case TDrawnPart::kBarLine:
    case TDrawnPart::kSlur:
    case TDrawnPart::kTie: return false;
    default: return true;
  }
}

TBarLineGapInk::TBarLineGapInk(int staves) : ink(static_cast<size_t>(std::max(staves, 0))) {}

void TBarLineGapInk::AddBar(const TDcRect& box) {
  if (!box.IsEmpty()) bars.push_back(box);
}

void TBarLineGapInk::SetLines(int k, int linesTop, int linesBottom) {
  if (k < 0 || static_cast<size_t>(k) >= ink.size()) return;
  TStaffInk& staff = ink[static_cast<size_t>(k)];
  staff.linesTop = linesTop;
  staff.linesBottom = linesBottom;
}

void TBarLineGapInk::Add(int k, const TDcRect& box, TDrawnPart part) {
  if (k < 0 || static_cast<size_t>(k) >= ink.size() || box.IsEmpty() || !LeavesBarLineGap(part))
    return;
  TStaffInk& staff = ink[static_cast<size_t>(k)];
  // Ink within the staff's lines meets no join: the lines are never broken.
  if (box.top >= staff.linesTop && box.bottom <= staff.linesBottom) return;
  staff.boxes.push_back(box);
}

std::vector<TDcRect> TBarLineGapInk::AtBars(int k, int pad) const {
  std::vector<TDcRect> out;
  if (k < 0 || static_cast<size_t>(k) >= ink.size()) return out;
  const auto byLeft = [](const TDcRect& a, const TDcRect& b) { return a.left < b.left; };
  if (bars.empty()) {
    // A group that draws no bar line (a staff without lines) is still reached by the joins of
    // its neighbours' bar lines, wherever those stand: all of its ink counts.
    out = ink[static_cast<size_t>(k)].boxes;
    std::sort(out.begin(), out.end(), byLeft);
    return out;
  }
  // Bar lines as x ranges, sorted and merged, so that each box asks one search.
  std::vector<std::pair<int, int>> ranges;
  ranges.reserve(bars.size());
  for (const TDcRect& bar : bars) ranges.emplace_back(bar.left, bar.right);
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  for (const TDcRect& box : ink[static_cast<size_t>(k)].boxes) {
    // The first range that ends right of the box's left edge (less the pad).
    const auto at =
        std::lower_bound(merged.begin(), merged.end(), static_cast<int>(int64_t{box.left} - pad),
                         [](const std::pair<int, int>& r, int x) { return r.second <= x; });
    if (at != merged.end() && at->first < int64_t{box.right} + pad) out.push_back(box);
  }
  std::sort(out.begin(), out.end(), byLeft);
  return out;
}

namespace {

int GroupFirst(const TScoreDrawInfo& score, int slot) {
  while (slot > 0 && !score.GetStack(slot).startsGroup) --slot;
  return slot;
}

int GroupLast(const TScoreDrawInfo& score, int slot) {
  while (slot + 1 < score.GetStaffCount() && !score.GetStack(slot + 1).startsGroup) ++slot;
  return slot;
}

// The first staff of the nearest shown group above (below) slot's group; -1 for none. Bar
// lines join over collapsed staves, which draw none.
int ShownGroupAbove(const TScoreDrawInfo& score, int slot) {
  for (int g = GroupFirst(score, slot); g > 0;) {
    g = GroupFirst(score, g - 1);
    if (!score.GetStack(g).collapsed) return g;
  }
  return -1;
}

int ShownGroupBelow(const TScoreDrawInfo& score, int slot) {
  for (int g = GroupLast(score, slot) + 1; g < score.GetStaffCount(); g = GroupLast(score, g) + 1)
    if (!score.GetStack(g).collapsed) return g;
  return -1;
}

// The top and bottom line positions of a staff's group, whose layers may draw different
// numbers of lines: the bar lines span them all. A group of one line or none spans -1 to 1.
std::pair<int, int> LinePositions(const TScoreDrawInfo& score, int slot) {
  int top = 0, bottom = 0;
  for (int k = GroupFirst(score, slot), last = GroupLast(score, slot); k <= last; ++k) {
    const TMusicStaff* staff = score.GetStaffDrawInfo(k)->GetStaff();
    if (!staff || (k != slot && score.GetStack(k).collapsed)) continue;
    top = std::min(top, staff->GetTopLinePosition());
    bottom = std::max(bottom, staff->GetBottomLinePosition());
  }
  if (top == 0 && bottom == 0) return {-1, 1};
  return {top, bottom};
}

// Where the bar lines of the group of `upper` and the shown group below it, `lower`, meet (y of
// the system): the end of the upper group's band, kept between the two staves' lines and half
// a space clear of them, so that neither bar line's ink (a thick line's too) ends on the other
// staff's lines; in the middle of a gap narrower than that.
int64_t JoinY(const TScoreDrawInfo& score, int upper, int lower) {
  const int64_t step = score.GetStepHeight();
  const TStackedStaff& a = score.GetStack(upper);
  const TStackedStaff& b = score.GetStack(lower);
  const int64_t aBottom = a.originY + LinePositions(score, upper).second * step;
  const int64_t bTop = std::max(aBottom, b.originY + LinePositions(score, lower).first * step);
  const int64_t clear = std::min(step, (bTop - aBottom) / 2);
  const int64_t band = a.originY + (int64_t{a.lower} + a.lowerMarks) * step;
  return std::clamp(band, aBottom + clear, bTop - clear);
}

}  // namespace

TBarLineSpan JoinedBarLineSpan(const TScoreDrawInfo& score, int slot, int left, int right,
                               int middleY, bool connect) {
  const int64_t step = score.GetStepHeight();
  const TStackedStaff& own = score.GetStack(slot);
  const auto [topLine, bottomLine] = LinePositions(score, slot);
  bool above = connect && (own.connectBits & kJoinedToPrevious) != 0;
  bool below = connect && (own.connectBits & kJoinedToNext) != 0;
  int upperSlot = above ? ShownGroupAbove(score, slot) : -1;
  int lowerSlot = below ? ShownGroupBelow(score, slot) : -1;
  // A staff whose music ended earlier in the system has no bar line here: a join to it would
  // hang from this staff's bar line into the blank.
  const auto endedBefore = [&](int k) {
    return k >= 0 && score.GetStaffDrawInfo(k)->GetMusicEndX() < left;
  };
  if (endedBefore(upperSlot)) {
    above = false;
    upperSlot = -1;
  }
  if (endedBefore(lowerSlot)) {
    below = false;
    lowerSlot = -1;
  }
  // Relative to the middle line.
  int64_t linesTop = topLine * step, linesBottom = bottomLine * step;
  if (!above && !below && topLine == -1 && bottomLine == 1) {
    // A one-line staff still gets a bar of a usual height.
    linesTop = -2 * step;
    linesBottom = 2 * step;
  }
  int64_t top = linesTop, bottom = linesBottom;
  if (above)
    top = upperSlot >= 0 ? JoinY(score, upperSlot, slot) - own.originY : -int64_t{own.upper} * step;
  if (below)
    bottom =
        lowerSlot >= 0 ? JoinY(score, slot, lowerSlot) - own.originY : int64_t{own.lower} * step;
  TBarLineSpan span{ClampToInt(middleY + top), ClampToInt(middleY + bottom), {}};
  if (!above && !below) return span;

  // The joins are blank where ink of this staff's group or of the groups they reach stands
  // across them, with a quarter space around it.
  const int64_t pad = std::max<int64_t>(1, step / 2);
  std::vector<std::pair<int64_t, int64_t>> gaps;
  const int first = GroupFirst(score, upperSlot >= 0 ? upperSlot : slot);
  const int last = GroupLast(score, lowerSlot >= 0 ? lowerSlot : slot);
  for (int k = first; k <= last; ++k) {
    const TStackedStaff& stack = score.GetStack(k);
    if (stack.collapsed) continue;
    const int64_t shift = int64_t{stack.originY} - own.originY;
    for (const TDcRect& box : score.GetStaffDrawInfo(k)->GetBarLineGapInk()) {
      if (box.left >= int64_t{right} + pad) break;
      if (box.right + pad <= left) continue;
      const int64_t from = box.top + shift - pad, to = box.bottom + shift + pad;
      if (above && from < linesTop && to > top)
        gaps.emplace_back(std::max(from, top), std::min(to, linesTop));
      if (below && to > linesBottom && from < bottom)
        gaps.emplace_back(std::max(from, linesBottom), std::min(to, bottom));
    }
  }
  std::sort(gaps.begin(), gaps.end());
  for (const auto& [from, to] : gaps) {
    if (!span.gaps.empty() && middleY + from <= span.gaps.back().bottom) {
      span.gaps.back().bottom = std::max(span.gaps.back().bottom, ClampToInt(middleY + to));
      continue;
    }
    span.gaps.push_back({ClampToInt(middleY + from), ClampToInt(middleY + to)});
  }
  return span;
}

}  // namespace kvt
