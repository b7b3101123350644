#include "draw/layout/staff_stacking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {
constexpr int kMaxExtent = 255;
// The room a closed gap keeps between a staff's lines and its neighbour's: one staff space.
constexpr int kGapClearSteps = 2;
// Ink of a staff keeps half a space from another staff's ink, band or lines.
constexpr int kInkClearSteps = 1;

int Extent(int steps) { return std::clamp(std::abs(steps), 0, kMaxExtent); }

// How far a staff's lines reach above and below its middle line (steps), as they are drawn:
// of an even number of lines, one more stands below the middle line than above it.
int LinesAbove(int lines) { return lines > 0 ? 2 * ((lines - 1) / 2) : 0; }
int LinesBelow(int lines) { return lines > 0 ? 2 * (lines / 2) : 0; }

// Groups as [first, last] staff ranges, with how far their shown lines reach above and below
// their middle line (steps) once stacked.
struct TGroup {
  size_t first;
  size_t last;
  int linesAbove = 0;
  int linesBelow = 0;
};

void Connect(TStackResult& result, std::span<const TStackInput> staves,
             const std::vector<TGroup>& groups) {
  unsigned bracket = 0, brace = 0, connect = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    const TGroup& group = groups[g];
    const TStackInput& end = staves[group.last];
    const bool lastStaff = group.last + 1 == staves.size();
    const bool empty = result.staves[group.last].empty;
    if (!lastStaff) {
      if (end.bracketWithNext) bracket |= 2;
      if (end.braceWithNext) brace |= 2;
      if (end.connectBarsWithNext && (!empty || (connect & 1) != 0)) connect |= 2;
    }
    for (size_t i = group.first; i <= group.last; ++i) {
      result.staves[i].bracketBits = static_cast<uint8_t>(bracket & 3);
      result.staves[i].braceBits = static_cast<uint8_t>(brace & 3);
      result.staves[i].connectBits = static_cast<uint8_t>(connect & 3);
    }
    bracket >>= 1;
    brace >>= 1;
    connect >>= 1;
  }
  // A connection that runs into empty groups and reaches no staff beyond them is dropped, so
  // no bar line hangs below the last shown staff.
  for (size_t g = 0; g < groups.size(); ++g) {
    const TStackedStaff& end = result.staves[groups[g].last];
    if (end.empty || (end.connectBits & kJoinedToNext) == 0) continue;
    size_t next = g + 1;
    while (next < groups.size() && result.staves[groups[next].last].empty) ++next;
    if (next == g + 1) continue;
    const bool reached = next < groups.size() &&
                         (result.staves[groups[next].first].connectBits & kJoinedToPrevious) != 0;
    if (reached) continue;
    for (size_t i = groups[g].first; i <= groups[g].last; ++i)
      result.staves[i].connectBits &= ~kJoinedToNext;
  }
}
// The system holds every staff's lines, whatever the boundaries say: a staff of many lines
// reaches past them, and pages are fitted by the system's height. What the lines need goes to
// the outer extents (the staves up to firstGroupEnd above, from lastGroupStart below); the gaps
// between the staves stay as they are.
void HoldEveryStaffsLines(TStackResult& stack, int stepHeight, size_t firstGroupEnd,
                          size_t lastGroupStart) {
  int64_t above = 0, below = 0;  // how far lines reach past the top and the bottom
  for (const TStackedStaff& staff : stack.staves) {
    if (staff.collapsed) continue;
    above = std::max(above, int64_t{LinesAbove(staff.lineCount)} * stepHeight - staff.originY);
    below = std::max(below, staff.originY + int64_t{LinesBelow(staff.lineCount)} * stepHeight -
                                stack.totalHeight);
  }
  const int64_t step = std::max(stepHeight, 1);
  const int64_t aboveSteps = (above + step - 1) / step;
  const int64_t belowSteps = (below + step - 1) / step;
  if (aboveSteps == 0 && belowSteps == 0) return;
  for (size_t i = 0; i < stack.staves.size(); ++i) {
    TStackedStaff& staff = stack.staves[i];
    staff.originY = ClampToInt(staff.originY + aboveSteps * stepHeight);
    if (i <= firstGroupEnd) staff.upper = ClampToInt(staff.upper + aboveSteps);
    if (i >= lastGroupStart) staff.lower = ClampToInt(staff.lower + belowSteps);
  }
  stack.totalHeight = ClampToInt(stack.totalHeight + (aboveSteps + belowSteps) * stepHeight);
}
// Each band between two groups reaches into the gap as far as its ink does (its marks
// figure), the two together no further than the gap beyond the extents: where the outlines
// pass each other the gap is shared in proportion. The first group's room above and the last
// group's below stay whole.
void ShareGaps(TStackResult& stack, const std::vector<TGroup>& groups, int stepHeight) {
  const int step = std::max(stepHeight, 1);
  for (size_t g = 1; g < groups.size(); ++g) {
    const TStackedStaff& above = stack.staves[groups[g - 1].first];
    const TStackedStaff& below = stack.staves[groups[g].first];
    const int spare =
        std::max(0, (below.originY - above.originY) / step - above.lower - below.upper);
    int down = above.lowerMarks, up = below.upperMarks;
    if (down + up > spare) {
      down = static_cast<int>(int64_t{spare} * down / std::max(down + up, 1));
      up = spare - down;
    }
    for (size_t i = groups[g - 1].first; i <= groups[g - 1].last; ++i)
      stack.staves[i].lowerMarks = down;
    for (size_t i = groups[g].first; i <= groups[g].last; ++i) stack.staves[i].upperMarks = up;
  }
}

// The groups of a stack; a collapsed staff shows no lines.
std::vector<TGroup> StackedGroups(const TStackResult& stack) {
  std::vector<TGroup> groups;
  for (size_t i = 0; i < stack.staves.size(); ++i) {
    const TStackedStaff& staff = stack.staves[i];
    if (staff.startsGroup || groups.empty()) groups.push_back({i, i});
    groups.back().last = i;
    if (!staff.collapsed) {
      groups.back().linesAbove = std::max(groups.back().linesAbove, LinesAbove(staff.lineCount));
      groups.back().linesBelow = std::max(groups.back().linesBelow, LinesBelow(staff.lineCount));
    }
  }
  return groups;
}

// The least room between two groups' facing lines (steps) at which ink reaching `ink` past
// its own lines stays out of the other's band, when the bands of `own` and `other` steps
// beyond the lines share a narrower gap in their proportion.
double BandClearance(int ink, int own, int other) {
  if (ink <= 0) return 0;
  if (ink < own) return double(ink) * (own + other) / own;
  return ink + other;
}

struct TGapFloors {
  int band = 0;
  int lines = 0;
};

// The floors of the gap between the middle lines of two groups (their first staves, the upper
// one's lines reaching `aboveLines` below its middle line, the lower one's `belowLines` above
// its own), in steps.
TGapFloors GapFloors(const TStackedStaff& above, int aboveLines, const TStackedStaff& below,
                     int belowLines) {
  const int lines = aboveLines + belowLines;
  // How far each group's ink reaches past its own lines towards the other, with its clearance.
  const int down = above.inkBelow > aboveLines ? above.inkBelow - aboveLines + kInkClearSteps : 0;
  const int up = below.inkAbove > belowLines ? below.inkAbove - belowLines + kInkClearSteps : 0;
  TGapFloors floors;
  floors.lines = std::max({std::min(above.lower, aboveLines + kGapClearSteps) +
                               std::min(below.upper, belowLines + kGapClearSteps),
                           below.leastInkGapAbove, lines + down, lines + up});
  const int aboveRoom = std::max(above.lower - aboveLines, 0);
  const int belowRoom = std::max(below.upper - belowLines, 0);
  const double band = lines + std::max(BandClearance(down, aboveRoom, belowRoom),
                                       BandClearance(up, belowRoom, aboveRoom));
  floors.band = std::max(floors.lines, static_cast<int>(std::ceil(band)));
  return floors;
}
}  // namespace

TStackInput StackInputOf(const TMusicStaff& staff) {
  TStackInput input;
  input.lines = staff.GetLines();
  input.upper = Extent(staff.GetBoundaryTop());
  input.lower = Extent(staff.GetBoundaryBottom());
  input.layerWithNext = staff.GetLayerWithNext();
  input.bracketWithNext = staff.GetBracketWithNext();
  input.braceWithNext = staff.GetBraceWithNext();
  input.connectBarsWithNext = staff.GetConnectBarsWithNext();
  return input;
}

TStackResult StackStaves(std::span<const TStackInput> staves, bool layering, int stepHeight) {
  TStackResult result;
  result.staves.resize(staves.size());
  result.firstLinedStaff = static_cast<int>(staves.size()) - 1;
  std::vector<TGroup> groups;
  int64_t total = 0;
  int64_t previousOrigin = 0;
  int maxUpper = 0, maxLower = 0, upperMarks = 0, lowerMarks = 0, inkAbove = 0, inkBelow = 0,
      leastInk = 0;
  int previousLower = 0, previousInkBelow = 0;
  for (size_t i = 0; i < staves.size(); ++i) {
    const TStackInput& in = staves[i];
    TStackedStaff& out = result.staves[i];
    const bool withPrevious = i > 0 && result.staves[i - 1].layeredWithNext;
    out.layeredWithNext = layering && in.layerWithNext && i + 1 < staves.size();
    out.layered = withPrevious || out.layeredWithNext;
    out.startsGroup = !withPrevious;
    out.collapsed = in.collapsed;
    if (out.startsGroup) {
      ++result.groups;
      if (in.lines > 0) ++result.linedGroups;
      groups.push_back({i, i});
      maxUpper = maxLower = upperMarks = lowerMarks = inkAbove = inkBelow = leastInk = 0;
    }
    groups.back().last = i;
    if (!in.collapsed) {
      maxUpper = std::max(maxUpper, Extent(in.upper));
      maxLower = std::max(maxLower, Extent(in.lower));
      upperMarks = std::max(upperMarks, Extent(in.upperMarks));
      lowerMarks = std::max(lowerMarks, Extent(in.lowerMarks));
      inkAbove = std::max(inkAbove, Extent(in.inkAbove));
      inkBelow = std::max(inkBelow, Extent(in.inkBelow));
      leastInk = std::max(leastInk, std::clamp(in.leastInkGapAbove, 0, 4 * kMaxExtent));
      if (in.lines > 0)
        result.firstLinedStaff = std::min(result.firstLinedStaff, static_cast<int>(i));
    }
    if (out.layeredWithNext) continue;
    // The group ends here: every member takes the group's origin and extents. Above the first
    // group its ink's room; below a group, the gap keeps the facing ink apart and each
    // group's ink out of the other's extents.
    const bool firstGroup = groups.size() == 1;
    int64_t origin =
        total + static_cast<int64_t>(maxUpper + (firstGroup ? upperMarks : 0)) * stepHeight;
    if (!firstGroup) {
      int leastGap = leastInk;
      if (previousInkBelow > 0)
        leastGap = std::max(leastGap, previousInkBelow + kInkClearSteps + maxUpper);
      if (inkAbove > 0) leastGap = std::max(leastGap, previousLower + inkAbove + kInkClearSteps);
      origin = std::max(origin, previousOrigin + int64_t{leastGap} * stepHeight);
    }
    previousOrigin = origin;
    previousLower = maxLower;
    previousInkBelow = inkBelow;
    total = origin + static_cast<int64_t>(maxLower) * stepHeight;
    const bool empty =
        maxUpper == 0 && maxLower == 0 &&
        std::all_of(staves.begin() + static_cast<std::ptrdiff_t>(groups.back().first),
                    staves.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    [](const TStackInput& s) { return s.collapsed; });
    for (size_t k = groups.back().first; k <= i; ++k) {
      TStackedStaff& member = result.staves[k];
      member.originY = static_cast<int>(origin);
      member.lineCount = std::clamp(staves[k].lines, 0, 255);
      member.upper = maxUpper;
      member.lower = maxLower;
      member.upperMarks = upperMarks;
      member.lowerMarks = lowerMarks;
      member.inkAbove = inkAbove;
      member.inkBelow = inkBelow;
      member.leastInkGapAbove = firstGroup ? 0 : leastInk;
      member.empty = empty;
    }
  }
  if (!groups.empty()) {
    const TStackedStaff& last = result.staves[groups.back().first];
    total += static_cast<int64_t>(last.lowerMarks) * stepHeight;
  }
  ShareGaps(result, groups, stepHeight);
  result.totalHeight = static_cast<int>(total);
  if (!groups.empty())
    HoldEveryStaffsLines(result, stepHeight, groups.front().last, groups.back().first);
  Connect(result, staves, groups);
  return result;
}

bool CloseStackGaps(TStackResult& stack, int heightLimit, int stepHeight) {
  if (stack.totalHeight <= heightLimit) return true;
  const std::vector<TGroup> groups = StackedGroups(stack);
  if (groups.size() < 2) return false;
  // Each gap's distance now and its floors, in steps; a floor never above what the gap has.
  struct TGap {
    double now, band, lines;
  };
  const double step = std::max(stepHeight, 1);
  std::vector<TGap> gaps;
  double bandSpare = 0, linesSpare = 0;
  for (size_t g = 1; g < groups.size(); ++g) {
    const TStackedStaff& above = stack.staves[groups[g - 1].first];
    const TStackedStaff& below = stack.staves[groups[g].first];
    const TGapFloors floors =
        GapFloors(above, groups[g - 1].linesBelow, below, groups[g].linesAbove);
    const double now = (below.originY - above.originY) / step;
    const double band = std::min<double>(floors.band, now);
    gaps.push_back({now, band, std::min<double>(floors.lines, band)});
    bandSpare += (now - band) * step;
    linesSpare += (band - gaps.back().lines) * step;
  }
  // Down to the band floors in the same share; when they are not enough, closed up: down to
  // the lines floors in the same share of what is left.
  const double excess = double(stack.totalHeight) - heightLimit;
  const bool closedUp = excess > bandSpare;
  const double keep = closedUp ? 0.0 : 1.0 - excess / std::max(bandSpare, 1.0);
  const double linesKeep =
      closedUp && linesSpare > 0 ? std::max(0.0, 1.0 - (excess - bandSpare) / linesSpare) : 0.0;
  stack.closedUp = closedUp;
  double y = stack.staves[groups[0].first].originY;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) {
      const TGap& gap = gaps[g - 1];
      y += (closedUp ? gap.lines + (gap.band - gap.lines) * linesKeep
                     : gap.band + (gap.now - gap.band) * keep) *
           step;
    }
    for (size_t i = groups[g].first; i <= groups[g].last; ++i)
      stack.staves[i].originY = static_cast<int>(std::lround(y));
  }
  const TStackedStaff& last = stack.staves[groups.back().first];
  stack.totalHeight =
      static_cast<int>(std::lround(y + double(last.lower + last.lowerMarks) * stepHeight));
  // The bands share what is left of each gap.
  ShareGaps(stack, groups, stepHeight);
  HoldEveryStaffsLines(stack, stepHeight, groups.front().last, groups.back().first);
  return stack.totalHeight <= heightLimit;
}

}  // namespace kvt
