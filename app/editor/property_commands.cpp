// "Properties" of the selected items (Alt+Enter, Ctrl+E and the context menus): the notation
// property dialog over the selection, under one undo entry of the selection widened to whole
// bars. Cancel leaves no entry; OK re-audits the span and shows it. Without a selection
// command 51 belongs to the staff properties, which are not built yet.

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/selection_edit.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_snapshot.h"
#include "notation/audit/staff_audit.h"
#include "notation/staff/staff_range.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

constexpr int kCmdProperties = 51;
constexpr int kCmdSelectionProperties = 224;

bool EditSelectionProperties(TScoreEdit& view) {
  TStaffRange range = SelectedRange(view);
  if (!range.IsValid() || !view.CanEdit()) return false;
  const int first = range.GetFirst();
  if (!view.SaveUndoState(kUndoEditorAction, kUndoChangeSelection)) return false;
  const int last = range.GetLast();
  TMusicStaff& staff = *view.ActiveStaff();
  if (!view.Host().Dialogs().EditItems(&view, staff, first, last)) {
    view.CancelUndoState();
    return false;
  }
  AuditStaffRange(staff, first, last);
  view.EndUndoState();
  view.StaffChanged(view.Caret().staff, first);
  view.RefreshSelectionSummary();
  return true;
}

}  // namespace

void RegisterPropertyCommands(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdSelectionProperties, [&view](int32_t) { EditSelectionProperties(view); },
      [&view](TCommandEnabler& e) {
        e.Enable(view.CanEdit() && view.HasSelection() &&
                 view.Host().Dialogs().IsAvailable(TEditDialog::kItemProperties));
      });
  table.Register(
      kCmdProperties,
      [&view](int32_t) {
        if (view.HasSelection())
          EditSelectionProperties(view);
        else
          view.Host().Beep();
      },
      [&view](TCommandEnabler& e) {
        const TEditDialog dialog =
            view.HasSelection() ? TEditDialog::kItemProperties : TEditDialog::kStaffProperties;
        e.Enable(view.CanEdit() && view.Host().Dialogs().IsAvailable(dialog));
      });
}

}  // namespace kvt
