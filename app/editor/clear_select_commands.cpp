/*
 * Registers Clear and Select All for the editing view. Clear saves an undo entry sized by the
 * negated selection length, then deletes the selection. Select All puts the caret at the staff's
 * last index and extends the selection back to index 1.
 */
#include "app/editor/clear_select_commands.h"

#include "app/editor/clipboard_commands.h"
#include "app/editor/score_edit.h"
#include "notation/staff/music_staff.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

constexpr int kCmdSelectAll = 39;

void Clear(TScoreEdit& view) {
  // The selection bounds are inclusive: start 3 and end 5 give 3 items, which are passed as -3.
  const int count = view.Caret().SelectionEnd() - view.Caret().SelectionStart() + 1;
  // If the undo state cannot be saved, nothing is deleted.
  if (!view.SaveUndoState(kUndoItems, kCmdClear, -count)) return;
  const int at = view.DeleteSelectionForEdit();
  view.EndUndoState();
  view.StaffChanged(view.Caret().staff, at);
  view.SetCaretIndex(at, false);
}

void SelectAll(TScoreEdit& view) {
  const TMusicStaff* staff = view.ActiveStaff();
  if (staff == nullptr) return;
  view.SetCaretIndex(staff->GetLastIndex(), false);
  // The second call extends the selection from the last index back to index 1.
  view.SetCaretIndex(1, true);
}

}  // namespace

void RegisterClearSelectCommands(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdClear, [&view](int32_t) { Clear(view); },
      [&view](TCommandEnabler& enabler) { enabler.Enable(view.CanEdit() && view.HasSelection()); });
  table.Register(
      kCmdSelectAll, [&view](int32_t) { SelectAll(view); },
      [&view](TCommandEnabler& enabler) { enabler.Enable(view.CanEdit()); });
}

}  // namespace kvt
