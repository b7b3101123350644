#pragma once
// The bar number the editor shows for a place in a staff: the status bar's "Bar %d", the Goto
// dialog's bar and the ruler's numbers all come from here, so they agree.
//
// Bars count as the notation indexes count them (a multi-bar rest holds its bars; a bar line
// that opens no bar of its own, NotABar, or that is left out of the numbering, XBarCnt, adds
// none), from the score's first bar number. One more bar is shown: the staff's last bar when
// it stands empty behind a bar line that the audit marked NotABar only because nothing but
// the closing bar line follows it (a new staff, a staff whose notes were deleted, the bar just
// opened with Tab). The caret there is in that bar, and the ruler numbers it.

#include <cstdint>

namespace kvt {

class TMusicStaff;

// Whether the bar line at `index` opens the staff's empty last bar (see above): a bar line
// before the last item, NotABar and not XBarCnt, with no other bar line between it and the
// staff's last item.
bool OpensEmptyLastBar(const TMusicStaff& staff, int index);

// The bar shown for the item at `index` (the caret stands before it): `countedBars` is the
// notation index's count of the bars passed before it (TRelNtnIdx::GetBarCount(false)); counted
// wide, so that a first bar number near the integer limit counts on past it.
int64_t ShownBarNumber(const TMusicStaff& staff, int index, int32_t countedBars, int startingBar);
// The same, counting the bars from the staff's start (a walk over the items before `index`).
int64_t ShownBarNumberAt(const TMusicStaff& staff, int index, int startingBar);

}  // namespace kvt
