// TScoreDrawInfo: lining up simultaneous items, breaking a system and justifying it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/layered_seconds.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_inner_break.h"
#include "draw/layout/system_columns.h"
#include "draw/music_fonts.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/staff_sizer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

struct TAlignCursor {
  int n = 0;         // position index
  int64_t x = 0;     // x of the position's note head
  int64_t time = 0;  // ticks before the position
  int previous = 0;  // position of the previous event
  bool atEnd = false;
};

// A staff's positions as the lining up reads them, each asked once: the sweep visits a
// position several times, and its class and lead do not change while widths are added.
struct TAlignStaff {
  std::vector<TAlignClass> classes;
  std::vector<int> leads;

  explicit TAlignStaff(const TStaffDrawInfo& layout) {
    const int count = layout.GetDrawPosCount();
    classes.reserve(static_cast<size_t>(count));
    leads.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
      const TStaffDrawPos& pos = *layout.PositionAt(n);
      classes.push_back(GetAlignClass(pos, layout));
      leads.push_back(layout.GetLeadWidth(pos));
    }
  }
  int Count() const { return static_cast<int>(classes.size()); }
};

// Moves the cursor one position on, keeping its head x and time.
void Advance(const TStaffDrawInfo& layout, const TAlignStaff& read, TAlignCursor& c) {
  if (c.n < 0 || c.n + 1 >= read.Count()) {
    c.atEnd = true;
    return;
  }
  const TStaffDrawPos& pos = *layout.PositionAt(c.n);
  c.x += pos.GetWidth() - read.leads[static_cast<size_t>(c.n)] +
         read.leads[static_cast<size_t>(c.n) + 1];
  c.time += pos.GetTimeSlots();
  ++c.n;
}

TAlignClass ClassAt(const TAlignStaff& read, const TAlignCursor& c) {
  if (c.atEnd) return TAlignClass::kEnd;
  return read.classes[static_cast<size_t>(c.n)];
}

// Widens the staff so that its position n moves on by gap: after its previous event, past the
// expressions that belong to it, so items without a column stay next to the item they precede.
void WidenBefore(TStaffDrawInfo& layout, int previous, int n, int64_t gap) {
  int target = previous;
  for (int k = previous + 1; k < n; ++k) {
    if (!IsExpressionPosition(layout, *layout.PositionAt(k))) break;
    target = k;
  }
  layout.GetDrawPosAt(target)->AddWidth(static_cast<int>(std::min<int64_t>(gap, INT_MAX)));
}

bool OpensSection(int style) {
  return style == kBarSectionOpen || style == kBarLocalRepeatOpen || style == kBarMasterRepeatOpen;
}

// A system ends on its closing position at the item's own width, without the space after it.
// A bar that opens a section or a repeat would point into the next system: it stands in for
// the staff's closing bar instead, drawn as a plain bar. A staff with nothing to put the caret
// on takes no width.
void CloseWithBar(TStaffDrawInfo& layout) {
  const int last = layout.GetLastPosition();
  if (last <= 0) return;
  bool caretStop = false;
  for (int n = 1; n <= last && !caretStop; ++n)
    caretStop = layout.IsCaretStop(*layout.PositionAt(n));
  if (!caretStop) {
    for (int n = 0; n <= last; ++n) layout.GetDrawPosAt(n)->SetWidth(0);
    return;
  }
  TStaffDrawPos& end = *layout.GetDrawPosAt(last);
  const TMusicStaff& staff = *layout.GetStaff();
  if (end.GetKind() == kDrawMultiBarRestContinuation) {
    end.SetHidden(false);
  } else if (end.GetKind() == kDrawBarLine) {
    const auto* bar = ItemAs<TBarLineData>(staff.GetItem(end.GetItemIndex()));
    const int closing = staff.GetLastIndex();
    if (bar && OpensSection(bar->GetStyle()) && !end.IsAutoInsert() &&
        ItemAs<TBarLineData>(staff.GetItem(closing)) != nullptr) {
      end.SetItemIndex(closing);
      end.SetAutoInsert(true);
    }
  } else {
    return;
  }
  end.SetWidth(layout.GetFullWidth(last));
}

}  // namespace

void TScoreDrawInfo::AlignStaves() {
  const int unit = metrics.UnitWidth();
  std::vector<TAlignCursor> cursors(static_cast<size_t>(inUse));
  std::vector<TAlignStaff> reads;
  reads.reserve(static_cast<size_t>(inUse));
  for (int i = 0; i < inUse; ++i) {
    const TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
    const TAlignStaff& read = reads.emplace_back(layout);
    TAlignCursor& c = cursors[static_cast<size_t>(i)];
    c.atEnd = read.Count() == 0;
    if (!c.atEnd) c.x = read.leads[0];
  }
  int64_t common = 0;
  bool first = true;
  const bool layered = HasLayeredStaves(*this);
  std::vector<int> at, shifts;
  // Every pass moves at least one cursor on, so the sweep ends after at most all positions.
  for (;;) {
    for (int i = 0; i < inUse; ++i) {
      const TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
      const TAlignStaff& read = reads[static_cast<size_t>(i)];
      TAlignCursor& c = cursors[static_cast<size_t>(i)];
      if (c.atEnd) continue;
      if (!first && c.n == c.previous) Advance(layout, read, c);
      while (!c.atEnd && ClassAt(read, c) == TAlignClass::kNone) Advance(layout, read, c);
    }
    first = false;
    int64_t eventTime = std::numeric_limits<int64_t>::max();
    TAlignClass eventClass = TAlignClass::kEnd;
    for (int i = 0; i < inUse; ++i) {
      const TAlignCursor& c = cursors[static_cast<size_t>(i)];
      if (c.atEnd) continue;
      const TAlignClass cls = ClassAt(reads[static_cast<size_t>(i)], c);
      if (c.time < eventTime || (c.time == eventTime && cls < eventClass)) {
        eventTime = c.time;
        eventClass = cls;
      }
    }
    if (eventClass == TAlignClass::kEnd) break;
    auto atEvent = [&](int i) {
      const TAlignCursor& c = cursors[static_cast<size_t>(i)];
      return !c.atEnd && c.time == eventTime &&
             ClassAt(reads[static_cast<size_t>(i)], c) == eventClass;
    };
    shifts.clear();
    if (layered && eventClass == TAlignClass::kNote) {
      at.assign(static_cast<size_t>(inUse), -1);
      for (int i = 0; i < inUse; ++i)
        if (atEvent(i)) at[static_cast<size_t>(i)] = cursors[static_cast<size_t>(i)].n;
      LayeredSecondShifts(*this, at, shifts);
    }
    // The column stands where every staff's head fits, a head stepped right of it counted
    // without its step: so lining up staves already in line moves nothing.
    for (int i = 0; i < inUse; ++i)
      if (atEvent(i))
        common = std::max(common, cursors[static_cast<size_t>(i)].x -
                                      (shifts.empty() ? 0 : shifts[static_cast<size_t>(i)]));
    bool noteColumn = false;
    for (int i = 0; i < inUse; ++i) {
      if (!atEvent(i)) continue;
      TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
      TAlignCursor& c = cursors[static_cast<size_t>(i)];
      const int64_t gap = common + (shifts.empty() ? 0 : shifts[static_cast<size_t>(i)]) - c.x;
      if (gap > 0) {
        WidenBefore(layout, c.previous, c.n, gap);
        c.x += gap;
      }
      const TStaffDrawPos& pos = *layout.PositionAt(c.n);
      if (eventClass == TAlignClass::kNote && !pos.IsHidden()) noteColumn = true;
      c.previous = c.n;
    }
    if (noteColumn) common += unit;
  }
}

void TScoreDrawInfo::Break(int width, std::vector<int64_t>& endTimes,
                           std::vector<char>& insideBar) {
  endTimes.assign(static_cast<size_t>(inUse), 0);
  insideBar.assign(static_cast<size_t>(inUse), 0);
  int forcedTimed = -1, forcedTimeless = 0;
  for (int i = 0; i < inUse; ++i) {
    TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
    const TMusicStaff& staff = *layout.GetStaff();
    int64_t sum = 0, time = 0, timeAtBar = 0;
    bool barTooWide = false;  // the bar line that does not fit would not even close the system
    int timedBars = 0, timelessBars = 0;
    int end = -1;
    const int64_t startTime =
        layout.GetDrawPosCount() > 0 ? layout.PositionAt(0)->GetTimeSlots() : 0;
    bool barSinceStart = false;  // a bar line after the system's first timed item
    bool inside = false;
    for (int n = 0; n < layout.GetDrawPosCount() && end < 0; ++n) {
      const TStaffDrawPos& p = *layout.PositionAt(n);
      if (sum + p.GetWidth() > width) {
        // A bar wider than the line ends the system inside it, before the item that does not
        // fit, once the system holds a timed item of its own.
        if (!barSinceStart && time > startTime) {
          end = n;
          inside = true;
          break;
        }
        if (timedBars > 0) {
          end = n;
          // A system ends on its closing bar line at the line's own width: one too wide even
          // so ends the system at the bar line before it.
          barTooWide =
              (p.GetKind() == kDrawBarLine || p.GetKind() == kDrawMultiBarRestContinuation) &&
              sum + layout.GetFullWidth(n) > width;
          break;
        }
      }
      sum += p.GetWidth();
      time += p.GetTimeSlots();
      const TNotatedItem* item = staff.GetItem(p.GetItemIndex());
      // The bars of a multi-bar rest count as bars too, so that a break forced on the top staff
      // after its rest falls at the same bar on the other staves.
      if (p.GetKind() == kDrawBarLine || p.GetKind() == kDrawMultiBarRestContinuation) {
        if (n > 0 && time > startTime) barSinceStart = true;
        // The opening bar a system carries from the break before it closes no bar of its own.
        if (time > timeAtBar && time > startTime) {
          ++timedBars;
          timelessBars = 0;
        } else {
          ++timelessBars;
        }
        timeAtBar = time;
        const auto* bar = ItemAs<TBarLineData>(item);
        if (i == 0 && bar && bar->IsSysBreak() && forcedTimed < 0 && !p.IsAutoInsert() && n > 0) {
          forcedTimed = timedBars;
          forcedTimeless = timelessBars;
          end = n + 1;
        }
        if (i > 0 && forcedTimed >= 0 && timedBars == forcedTimed && timelessBars >= forcedTimeless)
          end = n + 1;
      }
      // A page hides every boundary but a sized gap, as marks for the editor; a new-system
      // boundary breaks there all the same, unless the user made it visible nowhere. One that
      // opens the system (after its signatures and a carried opening bar) has broken already.
      const auto* sizer = ItemAs<TStaffSizer>(item);
      if (i == 0 && sizer && sizer->GetStyle() == kSizerNewSystem && !p.IsAutoInsert() &&
          layout.IsItemVisible(*sizer) && forcedTimed < 0 && barSinceStart) {
        forcedTimed = timedBars;
        forcedTimeless = timelessBars;
        end = n;
      }
    }
    if (end < 0 || end >= layout.GetDrawPosCount()) continue;
    int64_t reached = 0, after = 0;
    for (int n = 0; n < layout.GetDrawPosCount(); ++n)
      (n < end ? reached : after) += layout.PositionAt(n)->GetTimeSlots();
    // What does not fit carries no time (the staff's closing bar): cutting there would cut
    // nothing, so the system ends at the bar line before.
    if (after == 0 && inside) continue;
    if (after == 0 || (barTooWide && timeAtBar > startTime)) reached = timeAtBar;
    endTimes[static_cast<size_t>(i)] = reached;
    insideBar[static_cast<size_t>(i)] = inside ? 1 : 0;
  }
}

void TScoreDrawInfo::Stretch(int width, bool spread) {
  std::vector<TStaffDrawInfo*> inUseStaves;
  for (int i = 0; i < inUse; ++i) inUseStaves.push_back(staves[static_cast<size_t>(i)].get());
  TSystemColumns columns(inUseStaves);
  const int64_t room = static_cast<int64_t>(width) - columns.Width();
  if (spread || room < 0) columns.Share(room);
  // Every staff ends at the width: the rest goes after its last position, past its columns.
  for (TStaffDrawInfo* layout : inUseStaves) {
    const int64_t missing = static_cast<int64_t>(width) - layout->GetTotalWidth();
    if (missing > 0 && layout->GetDrawPosCount() > 0)
      layout->GetDrawPosAt(layout->GetDrawPosCount() - 1)->AddWidth(ClampToInt(missing));
  }
}

int TScoreDrawInfo::BreakAndJustify(int width) {
  TFontsSizingScope sizing(*fonts);
  AlignStaves();
  std::vector<int64_t> endTimes;
  std::vector<char> insideBar;
  Break(width, endTimes, insideBar);
  int64_t breakTime = 0;
  bool inside = false;
  for (size_t i = 0; i < endTimes.size(); ++i) {
    const int64_t t = endTimes[i];
    if (t <= 0) continue;
    if (breakTime == 0 || t < breakTime) {
      breakTime = t;
      inside = insideBar[i] != 0;
    } else if (t == breakTime && insideBar[i] != 0) {
      inside = true;
    }
  }
  // Inside a bar every staff breaks at one moment where each starts an item, so that they
  // stay in step.
  std::vector<TStaffDrawInfo*> inUseStaves;
  for (int i = 0; i < inUse; ++i) inUseStaves.push_back(staves[static_cast<size_t>(i)].get());
  if (inside) breakTime = SharedItemStart(inUseStaves, breakTime);
  for (int i = 0; i < inUse; ++i) {
    TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
    // A staff without a bar line to end on before the break ends inside its bar too.
    const bool cutInside = breakTime > 0 && (inside || !HoldsBarLineBy(layout, breakTime)) &&
                           layout.EndInsideBar(breakTime);
    if (!cutInside) {
      if (breakTime > 0) layout.TruncateAt(breakTime);
      layout.CloseSystem();
    }
    CloseWithBar(layout);
  }
  int target = width;
  const int natural = GetNaturalWidth();
  // A spacer's room is the first a line too narrow takes; what the rest needs is the least
  // the system can be drawn in without its items running into each other.
  widthNeeded = 0;
  for (int i = 0; i < inUse; ++i) {
    const TStaffDrawInfo& layout = *staves[static_cast<size_t>(i)];
    int64_t needed = layout.GetTotalWidth();
    for (int n = 0; n < layout.GetDrawPosCount(); ++n)
      if (layout.PositionAt(n)->GetKind() == kDrawSpacer)
        needed -= layout.PositionAt(n)->GetWidth();
    widthNeeded = std::max(widthNeeded, ClampToInt(needed));
  }
  const bool lastSystem = inUse > 0 && ReachedScoreEnd();
  const bool extend = lastSystem && score->GetExtendLastSystem();
  // A system without music has no natural width: it fills the line, so its staves still show.
  const bool noMusic = std::all_of(staves.begin(), staves.begin() + inUse,
                                   [](const auto& layout) { return layout->HoldsNoMusic(); });
  if ((noJustify || (lastSystem && !extend)) && !noMusic) target = natural;
  // The staves end together at the width or at the widest of them; a narrower one's closing
  // bar keeps its column and its lines run on past it. An item wider than the whole line is
  // drawn within it, in the last system too.
  Stretch(std::min(width, std::max(target, natural)), !extend);
  Restack(true);
  MakeRoomForMarks();
  return inUse;
}

}  // namespace kvt
