// The columns of a system and the sharing of room among the stretches between them.
#include "draw/layout/system_columns.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>
#include <utility>

#include "draw/layout/staff_draw_info.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

// A moment at which staves line up: the x of its leftmost head.
struct TColumn {
  int64_t x = 0;
  int64_t time = 0;
  TAlignClass alignClass = TAlignClass::kNone;
  int nth = 0;
  bool stop = false;
};

// The column after which a stop's share goes in: the space in front of the stop, after the
// nearest note, multi-bar rest, bar line or aligned signature before it (a bar line right after
// a note counts as part of the note); a multi-bar rest takes its share itself. -1: in front of
// the first column.
int ShareAfter(const std::vector<TColumn>& columns, int stop) {
  if (columns[static_cast<size_t>(stop)].alignClass == TAlignClass::kMultiBarRest) return stop;
  for (int j = stop - 1; j >= 0; --j) {
    switch (columns[static_cast<size_t>(j)].alignClass) {
      case TAlignClass::kClef:
      case TAlignClass::kKey:
      case TAlignClass::kTimeSig:
      case TAlignClass::kMultiBarRest:
      case TAlignClass::kNote: return j;
      case TAlignClass::kBarLine:
        return j > 0 && columns[static_cast<size_t>(j) - 1].alignClass == TAlignClass::kNote ? j - 1
                                                                                             : j;
      default: break;
    }
  }
  return -1;
}

}  // namespace

bool IsExpressionPosition(const TStaffDrawInfo& layout, const TStaffDrawPos& pos) {
  const TNotatedItem* item = layout.GetStaff()->GetItem(pos.GetItemIndex());
  return item && item->IsExpressionClass() && !pos.IsStaffStart();
}

TSystemColumns::TSystemColumns(std::span<TStaffDrawInfo* const> layouts) {
  std::vector<TMember> members;
  std::vector<std::pair<int64_t, int64_t>> kept;  // [from, to) that keeps its width
  size_t positions = 0;
  for (const TStaffDrawInfo* layout : layouts) positions += static_cast<size_t>(layout->GetDrawPosCount());
  staves.reserve(layouts.size());
  members.reserve(positions);
  edges.reserve(2 * positions + layouts.size());
  for (TStaffDrawInfo* layout : layouts) {
    TStaffPlaces& places = staves.emplace_back();
    places.layout = layout;
    const int count = layout->GetDrawPosCount();
    places.x.reserve(static_cast<size_t>(count) + 1);
    places.expressions.assign(static_cast<size_t>(count), 0);
    int64_t x = 0, time = 0, countedTime = -1;
    std::array<int, static_cast<size_t>(TAlignClass::kEnd) + 1> seen{};
    for (int n = 0; n < count; ++n) {
      const TStaffDrawPos& pos = *layout->PositionAt(n);
      places.x.push_back(x);
      const int lead = layout->GetLeadWidth(pos);
      if (lead > 0) {
        kept.emplace_back(x, x + lead);
        edges.push_back(x + lead);
      }
      places.expressions[static_cast<size_t>(n)] = IsExpressionPosition(*layout, pos) ? 1 : 0;
      if (const TAlignClass cls = GetAlignClass(pos, *layout); cls != TAlignClass::kNone) {
        if (time != countedTime) {
          seen.fill(0);
          countedTime = time;
        }
        const bool stop =
            (pos.GetKind() == kDrawNote && !pos.IsHidden()) || pos.GetKind() == kDrawMultiBarRest;
        members.push_back({time, static_cast<int>(cls), seen[static_cast<size_t>(cls)]++,
                           static_cast<int>(staves.size()) - 1, n, x + lead, stop});
      }
      x += std::max(pos.GetWidth(), 0);
      time += pos.GetTimeSlots();
    }
    places.x.push_back(x);
    edges.insert(edges.end(), places.x.begin(), places.x.end());
    width = std::max(width, x);
  }
  ReadColumns(members, kept);
}

void TSystemColumns::ReadColumns(std::vector<TMember>& members,
                                 std::vector<std::pair<int64_t, int64_t>>& kept) {
  // The positions of one time, class and turn on every staff make one column.
  struct TKey {
    int64_t time;
    int alignClass;
    int nth;
    size_t member;
    bool SameColumn(const TKey& o) const {
      return time == o.time && alignClass == o.alignClass && nth == o.nth;
    }
    bool operator<(const TKey& o) const {
      if (time != o.time) return time < o.time;
      if (alignClass != o.alignClass) return alignClass < o.alignClass;
      return nth < o.nth;
    }
  };
  std::vector<TKey> order;
  order.reserve(members.size());
  for (size_t k = 0; k < members.size(); ++k)
    order.push_back({members[k].time, members[k].alignClass, members[k].nth, k});
  std::sort(order.begin(), order.end());
  std::vector<TColumn> columns;
  std::vector<int> columnOf(members.size(), -1);
  for (size_t k = 0; k < order.size(); ++k) {
    const TMember& m = members[order[k].member];
    if (k == 0 || !order[k - 1].SameColumn(order[k]))
      columns.push_back({m.head, m.time, static_cast<TAlignClass>(m.alignClass), m.nth, false});
    TColumn& column = columns.back();
    column.x = std::min(column.x, m.head);
    column.stop = column.stop || m.stop;
    columnOf[order[k].member] = static_cast<int>(columns.size()) - 1;
  }
  // Columns from left to right; the members' column indices follow.
  std::vector<int> rank(columns.size());
  std::iota(rank.begin(), rank.end(), 0);
  std::sort(rank.begin(), rank.end(), [&](int a, int b) {
    const TColumn& p = columns[static_cast<size_t>(a)];
    const TColumn& q = columns[static_cast<size_t>(b)];
    return std::tie(p.x, p.time, p.alignClass, p.nth) < std::tie(q.x, q.time, q.alignClass, q.nth);
  });
  std::vector<int> place(columns.size());
  for (size_t r = 0; r < rank.size(); ++r)
    place[static_cast<size_t>(rank[r])] = static_cast<int>(r);
  std::vector<TColumn> sorted(columns.size());
  for (size_t c = 0; c < columns.size(); ++c) sorted[static_cast<size_t>(place[c])] = columns[c];
  for (int& c : columnOf) c = place[static_cast<size_t>(c)];
  // A head stepped right of its column (the upper of a second on layered staves) keeps its step.
  for (size_t k = 0; k < members.size(); ++k) {
    const TColumn& column = sorted[static_cast<size_t>(columnOf[k])];
    if (column.alignClass == TAlignClass::kNote && members[k].head > column.x)
      kept.emplace_back(column.x, members[k].head);
  }

  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  fixed.assign(edges.empty() ? 0 : edges.size() - 1, 0);
  for (const auto& [from, to] : kept)
    for (size_t k = EdgeOf(from); k < fixed.size() && edges[k + 1] <= to; ++k) fixed[k] = 1;

  // Where each stop's share comes in on each staff: after the staff's last member at or before
  // the column the share follows and that item's expressions, so that the items without a
  // column stay next to the item they lead into. Every member of a later column follows it on
  // its staff, every member of an earlier one stands before it: each column moves alike on every
  // staff. Members are in position order, and the columns the shares follow only grow.
  // The members stand staff by staff, each staff's in position order: next[i] walks staff i's.
  std::vector<size_t> next(staves.size(), 0);
  std::vector<size_t> end(staves.size(), 0);
  for (size_t k = members.size(); k-- > 0;) next[static_cast<size_t>(members[k].staff)] = k;
  for (size_t k = 0; k < members.size(); ++k) end[static_cast<size_t>(members[k].staff)] = k + 1;
  std::vector<int> last(staves.size(), 0);
  for (int s = 0; s < static_cast<int>(sorted.size()); ++s) {
    if (!sorted[static_cast<size_t>(s)].stop) continue;
    ++stops;
    const int after = ShareAfter(sorted, s);
    for (size_t i = 0; i < staves.size(); ++i) {
      TStaffPlaces& places = staves[i];
      for (; next[i] < end[i] && columnOf[next[i]] <= after; ++next[i]) last[i] = members[next[i]].n;
      const auto count = static_cast<int>(places.expressions.size());
      int m = std::min(last[i] + 1, count);
      while (m < count && places.expressions[static_cast<size_t>(m)]) ++m;
      places.stopEntries.push_back(m);
    }
  }
}

size_t TSystemColumns::EdgeOf(int64_t x) const {
  return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
}

TSystemColumns::TEntering TSystemColumns::Widened(int64_t room) const {
  TEntering entering;
  for (const TStaffPlaces& places : staves) {
    std::vector<int64_t>& in = entering.emplace_back(places.x.size(), 0);
    for (int s = 0; s < stops; ++s)
      in[static_cast<size_t>(places.stopEntries[static_cast<size_t>(s)])] +=
          room / stops + (s < room % stops ? 1 : 0);
  }
  return entering;
}

TSystemColumns::TEntering TSystemColumns::Narrowed(int64_t room) const {
  const int64_t line = std::max<int64_t>(width + room, 0);
  std::vector<char> holds = fixed;
  int64_t fixedWidth = 0;
  for (size_t k = 0; k < holds.size(); ++k)
    if (holds[k]) fixedWidth += edges[k + 1] - edges[k];
  if (fixedWidth >= line) {
    std::fill(holds.begin(), holds.end(), 0);
    fixedWidth = 0;
  }
  // The cap: the largest width up to which every free stretch keeps its own and the system
  // still fits. Taken narrowest first, the stretches past the cap share evenly what the
  // narrower ones leave of the line.
  std::vector<int64_t> free;
  for (size_t k = 0; k < holds.size(); ++k)
    if (!holds[k]) free.push_back(edges[k + 1] - edges[k]);
  std::sort(free.begin(), free.end());
  const int64_t left = line - fixedWidth;
  int64_t below = 0;  // the widths of the narrower stretches
  int64_t cap = 0;
  for (size_t k = 0; k < free.size(); ++k) {
    const auto wider = static_cast<int64_t>(free.size() - k);
    if (below + free[k] * wider >= left) {
      cap = (left - below) / wider;
      break;
    }
    below += free[k];
  }
  // Where each edge goes; every staff's boundary goes where its edge goes.
  std::vector<int64_t> moved(edges.size(), 0);
  if (!edges.empty()) moved[0] = edges[0];
  for (size_t k = 0; k < holds.size(); ++k) {
    const int64_t span = edges[k + 1] - edges[k];
    moved[k + 1] = moved[k] + (holds[k] ? span : std::min(span, cap));
  }
  TEntering entering;
  for (const TStaffPlaces& places : staves) {
    std::vector<int64_t>& in = entering.emplace_back(places.x.size(), 0);
    int64_t before = 0;
    for (size_t i = 0; i < places.x.size(); ++i) {
      const int64_t by = moved[EdgeOf(places.x[i])] - places.x[i];
      in[i] = by - before;
      before = by;
    }
  }
  return entering;
}

void TSystemColumns::Apply(const TEntering& entering) {
  // What comes in at a boundary widens the position that ends there; the staff's start stays.
  for (size_t s = 0; s < staves.size(); ++s) {
    const TStaffPlaces& places = staves[s];
    const std::vector<int64_t>& in = entering[s];
    for (size_t i = 1; i < places.x.size(); ++i)
      if (in[i] != 0)
        places.layout->GetDrawPosAt(static_cast<int>(i) - 1)
            ->SetWidth(ClampToInt(places.x[i] - places.x[i - 1] + in[i]));
  }
}

void TSystemColumns::Share(int64_t room) {
  if (room > 0 && stops > 0) {
    Apply(Widened(room));
  } else if (room < 0 && width > std::max<int64_t>(width + room, 0)) {
    Apply(Narrowed(room));
  }
}

}  // namespace kvt
