#pragma once
// Edits of the selected items shared by the note tools and the keys: each runs under one undo
// entry that is written before anything changes, and an edit that cannot act beeps and leaves
// no entry, so the redo history is kept. A tool with a menu text records an item edit (kind 1)
// under its own command, so Undo names it ("Undo Beam"); keys and tools without one record
// "Change Selection" (kind 7, sub-code 4).
//
// SummarizeSelection: what the selected items offer and share, for the enablers.

#include <functional>

#include "app/editor/insertion_state.h"

namespace kvt {

class TScoreEdit;
class TStaffRange;

// The selected items of the view's active staff; an empty range without a selection.
TStaffRange SelectedRange(const TScoreEdit& view);

inline constexpr int kNoToolCommand = 0;

// Runs `edit` on the selection after an undo entry for `command` (kNoToolCommand for a key) and
// shows the result. When `edit` answers false (it must then have changed nothing) the entry is
// dropped and the view beeps. False without a selection, when the view may not edit, or when
// the edit refused.
bool EditSelection(TScoreEdit& view, int command, const std::function<bool(TStaffRange&)>& edit);

// The summary of the range's items; `valid` false for an empty range.
TSelectionSummary SummarizeSelection(const TStaffRange& range);

}  // namespace kvt
