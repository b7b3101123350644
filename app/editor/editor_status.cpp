/*
 * Builds the status bar's caret text. BarOf scans for the last bar line before the item and
 * numbers the bar with the shared shown-bar counting. CaretPositionText then either names the bars
 * of a selection or measures the caret's ticks from the opening bar line in beats of the time
 * signature in force.
 */
#include "app/editor/editor_status.h"

#include <algorithm>
#include <cstdio>

#include "notation/index/shown_bar_number.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

int64_t BarOf(const TMusicScore& score, const TMusicStaff& staff, int index, int* opening) {
  const int last = std::clamp(index, 1, std::max(1, staff.GetLastIndex()));
  if (opening) {
    int open = 0;
    // Only bar lines before the clamped index count, so a caret standing just before a bar line
    // still belongs to the bar that line closes.
    for (int i = 1; i < last; ++i)
      if (ItemAs<TBarLineData>(staff.GetItem(i))) open = i;
    *opening = open;
  }
  // Counted as the ruler and Goto count.
  return ShownBarNumberAt(staff, last, score.GetStartingBar());
}

std::string CaretPositionText(const TMusicScore& score, const TMusicStaff& staff,
                              const TEditorCaret& caret) {
  char text[96];
  if (caret.HasSelection()) {
    const long long first = BarOf(score, staff, caret.SelectionStart());
    const long long last = BarOf(score, staff, caret.SelectionEnd());
    if (first == last)
      std::snprintf(text, sizeof text, "Bar %lld", first);
    else
      std::snprintf(text, sizeof text, "Bar %lld - %lld", first, last);
    return text;
  }
  int opening = 0;
  const long long bar = BarOf(score, staff, caret.caret, &opening);
  int beats = 4;
  int exponent = 2;
  staff.GetTimeSigAt(caret.caret, beats, exponent);
  // A beat is a whole note shifted right by the exponent; the clamp keeps the shift within 0..8,
  // and the max keeps the divisor at least 1.
  const int32_t beatTicks = std::max<int32_t>(1, kWholeNoteTicks >> std::clamp(exponent, 0, 8));
  const int32_t inBar = staff.GetDurationBetween(caret.caret, opening, 0);
  char prefix[32] = "";
  if (inBar > 0)
    std::snprintf(prefix, sizeof prefix, "%d%s of ", static_cast<int>(inBar / beatTicks + 1),
                  inBar % beatTicks != 0 ? "+" : "");
  std::snprintf(text, sizeof text, "%s%d/%d  Bar %lld", prefix, beats,
                1 << std::clamp(exponent, 0, 8), bar);
  return text;
}

}  // namespace kvt
