// "Properties" of the selected items (Alt+Enter, Ctrl+E and the context menus): the notation
// property dialog over the selection, under one undo entry of the selection widened to whole
// bars. Cancel leaves no entry; OK re-audits the span and shows it. Without a selection
// command 51 is Staff Properties (219) of the active staff.
//
// "Filtered Properties" (160, Ctrl+F3) asks for a filter expression first (the find text the
// find commands share; empty means every item) and edits only the selected items it matches,
// under the same one undo entry.

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/selection_edit.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_snapshot.h"
#include "notation/audit/staff_audit.h"
#include "notation/find/find_search.h"
#include "notation/staff/staff_range.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

constexpr int kCmdProperties = 51;
constexpr int kCmdSelectionProperties = 224;
constexpr int kCmdFilteredProperties = 160;

// The dialog opens over the view: the user sees the staff and the first item it edits.
void ShowSelectionStart(TScoreEdit& view, int first) {
  view.ScrollCaretIntoView();
  view.EnsureItemVisible(first);
}

bool EditSelectionProperties(TScoreEdit& view) {
  TStaffRange range = SelectedRange(view);
  if (!range.IsValid() || !view.CanEdit()) return false;
  const int first = range.GetFirst();
  if (!view.SaveUndoState(kUndoEditorAction, kUndoChangeSelection)) return false;
  const int last = range.GetLast();
  TMusicStaff& staff = *view.ActiveStaff();
  ShowSelectionStart(view, first);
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

// The filter dialog over the selection; the expression to match, empty for Cancel.
std::string AskFilterExpression(TScoreEdit& view) {
  TEditDialogs& dialogs = view.Host().Dialogs();
  TFindRequest request = dialogs.lastFind;
  request.score = &view.Score();
  request.origin = {view.ActiveScoreStaff(), view.Caret().caret, view.Caret().anchor};
  request.filter = true;
  request.previousIsDefault = false;
  const TFindAnswer answer = dialogs.Find(&view, request);
  // Entries deleted from the history list stay deleted, even on Cancel.
  dialogs.lastFind.history = request.history;
  if (answer == TFindAnswer::kCancel) return {};
  dialogs.lastFind.text = request.text;
  RememberFindText(dialogs.lastFind.history, request.text);
  return request.text.empty() ? std::string("*") : request.text;
}

bool EditFilteredProperties(TScoreEdit& view) {
  const TStaffRange range = SelectedRange(view);
  if (!range.IsValid() || !view.CanEdit()) return false;
  const std::string expression = AskFilterExpression(view);
  if (expression.empty()) return false;
  TEditDialogs& dialogs = view.Host().Dialogs();
  if (const auto error = dialogs.findExpression.Compile(expression)) {
    view.Host().MessageBox(MB_OK | MB_ICONERROR, "Error", error->Text());
    return false;
  }
  TMusicStaff& staff = *view.ActiveStaff();
  const int first = range.GetFirst();
  const int last = range.GetLast();
  const std::vector<int> matches = MatchingItems(staff, first, last + 1, dialogs.findExpression);
  if (matches.empty()) {
    view.Host().MessageBox(MB_OK | MB_ICONINFORMATION, "Filtered Properties",
                           "No matching items could be found.");
    return false;
  }
  if (!view.SaveUndoState(kUndoEditorAction, kUndoChangeSelection)) return false;
  ShowSelectionStart(view, first);
  if (!dialogs.EditFilteredItems(&view, staff, matches, expression)) {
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
      kCmdFilteredProperties, [&view](int32_t) { EditFilteredProperties(view); },
      [&view](TCommandEnabler& e) {
        const TEditDialogs& dialogs = view.Host().Dialogs();
        e.Enable(view.CanEdit() && view.HasSelection() &&
                 dialogs.IsAvailable(TEditDialog::kItemProperties) &&
                 dialogs.IsAvailable(TEditDialog::kFind));
      });
  table.Register(
      kCmdProperties,
      [&view](int32_t) {
        if (view.HasSelection())
          EditSelectionProperties(view);
        else
          view.ExecuteCommand(kCmdStaffProperties);
      },
      [&view](TCommandEnabler& e) {
        const TEditDialog dialog =
            view.HasSelection() ? TEditDialog::kItemProperties : TEditDialog::kStaffProperties;
        e.Enable(view.CanEdit() && view.Host().Dialogs().IsAvailable(dialog));
      });
}

}  // namespace kvt
