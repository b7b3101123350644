/*
 * Registers command 39, enabled while the view can edit, which selects the whole active staff
 * through two caret moves.
 */
#include "app/editor/select_all_command.h"

#include "app/editor/score_edit.h"
#include "notation/staff/music_staff.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

constexpr int kCmdSelectAll = 39;

void SelectAll(TScoreEdit& view) {
  const TMusicStaff* staff = view.ActiveStaff();
  if (staff == nullptr) return;
  // The caret is first placed at the last index; the second call, with true, extends from there
  // back to index 1. Without an active staff nothing happens.
  view.SetCaretIndex(staff->GetLastIndex(), false);
  view.SetCaretIndex(1, true);
}

}  // namespace

void RegisterSelectAllCommand(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdSelectAll, [&view](int32_t) { SelectAll(view); },
      [&view](TCommandEnabler& enabler) { enabler.Enable(view.CanEdit()); });
}

}  // namespace kvt
