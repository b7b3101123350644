/*
 * Keeps, for each system, every staff's layout start, and lays systems out one after another.
 * Build starts over from a single system; Relayout redoes systems from a given one and stops as
 * soon as a system's ends match the stored start of the next. ShiftItems keeps the stored item
 * indices in step with inserted or removed items, and FindSystem maps an item to a system.
 */
#include "draw/layout/system_breaks.h"

#include <algorithm>

namespace kvt {

int TSystemBreaks::Build(TScoreDrawInfo& layout, int width) {
  starts.assign(1, std::vector<TLayoutStart>(static_cast<size_t>(layout.GetStaffCount())));
  Relayout(layout, width, 0);
  return GetSystemCount();
}

int TSystemBreaks::Relayout(TScoreDrawInfo& layout, int width, int first) {
  if (starts.empty())
    starts.assign(1, std::vector<TLayoutStart>(static_cast<size_t>(layout.GetStaffCount())));
  size_t system = static_cast<size_t>(std::clamp(first, 0, GetSystemCount() - 1));
  int laidOut = 0;
  for (;;) {
    layout.LayoutStavesFromItems(starts[system], width);
    layout.BreakAndJustify(width);
    ++laidOut;
    std::vector<TLayoutStart> ends = layout.GetLayoutEnds();
    // Ends equal to the system's own starts mean no progress; treating that as the end keeps the
    // loop from laying out the same system forever.
    const bool atEnd = layout.ReachedScoreEnd() || ends == starts[system];
    if (atEnd) {
      // Drops any stored systems after the last one.
      starts.resize(system + 1);
      return laidOut;
    }
    // The next system starts exactly as before, so every later system would lay out the same;
    // stopping here saves that work.
    if (system + 1 < starts.size() && starts[system + 1] == ends) return laidOut;
    if (system + 1 < starts.size())
      starts[system + 1] = std::move(ends);
    else
      starts.push_back(std::move(ends));
    ++system;
  }
}

void TSystemBreaks::ShiftItems(int slot, int fromItem, int delta) {
  for (std::vector<TLayoutStart>& system : starts) {
    if (slot < 0 || static_cast<size_t>(slot) >= system.size()) continue;
    TLayoutStart& start = system[static_cast<size_t>(slot)];
    // Starts inside a removed range clamp to fromItem: fromItem 5, delta -3, start 7 gives max(5,
    // 4) = 5. Starts at or before fromItem stay.
    if (start.itemIndex > fromItem) start.itemIndex = std::max(fromItem, start.itemIndex + delta);
  }
}

int TSystemBreaks::FindSystem(int itemIndex) const {
  int found = -1;
  for (size_t s = 0; s < starts.size(); ++s) {
    // Keeps the last system whose first staff starts at or before the item, or -1 when none does.
    if (!starts[s].empty() && starts[s][0].itemIndex <= itemIndex) found = static_cast<int>(s);
  }
  return found;
}

}  // namespace kvt
