/*
 * Keeps an editor caret inside a staff's ranges, and turns a caret index into a tick plus a count
 * of zero-duration items and back, so the caret can be put back after edits that keep durations.
 */
#include "app/editor/editor_caret.h"

#include "notation/staff/music_staff.h"

namespace kvt {

TEditorCaret ClampEditorCaret(TEditorCaret c, int lastIndex) {
  const int last = std::max(1, lastIndex);
  c.staff = std::max(0, c.staff);
  c.caret = std::clamp(c.caret, 1, last);
  c.anchor = std::clamp(c.anchor, 1, last);
  c.caretPos = std::clamp(c.caretPos, kMinCaretPos, kMaxCaretPos);
  return c;
}

TCaretTime CaretTimeOn(const TMusicStaff& staff, int index) {
  const int at = std::clamp(index, 1, std::max(1, staff.GetLastIndex()));
  const int32_t ticks = staff.GetDurationBetween(at, 0, 0);
  // How far the index lies past the index FindIndexAtTime reports for the same tick.
  return {ticks, at - staff.FindIndexAtTime(ticks, 0, 0)};
}

int IndexAtCaretTime(const TMusicStaff& staff, const TCaretTime& at) {
  const int last = std::max(1, staff.GetLastIndex());
  int index = staff.FindIndexAtTime(at.ticks, 0, 0);
  // Steps past up to sameTime items of no duration, stopping early at a timed item or at the last
  // index.
  for (int n = at.sameTime; n > 0 && index < last && staff.GetItem(index)->GetDuration() == 0; --n)
    ++index;
  return std::clamp(index, 1, last);
}

}  // namespace kvt
