// Score Review (15), its jump to a staff's accidental warnings and its Staff Properties, after
// which the review opens again on the statistics it computed first.

#include "app/editor/review_command.h"

#include "app/editor/edit_dialogs.h"
#include "app/editor/find_commands.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_snapshot.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/audit/staff_audit.h"
#include "notation/files/older/older_score_writer.h"
#include "notation/find/find_expression.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

bool IsStaffShown(const TScoreEdit& view, int scoreStaff) {
  const TScoreDrawInfo& layout = view.Layout();
  for (int i = 0; i < layout.GetStaffCount(); ++i)
    if (layout.GetStaffDrawInfo(i)->GetStaffIndex() == scoreStaff) return true;
  return false;
}

// Staff Properties of a staff the view does not show: the view's command cannot reach it, so
// the dialog edits a copy and OK records one score entry that holds the staff's old properties.
void EditHiddenStaffProperties(TScoreEdit& view, int scoreStaff) {
  TMusicStaff* staff = view.Score().GetStaff(scoreStaff);
  if (!staff) return;
  TMusicStaff copy;
  if (!CopyStaffProperties(copy, *staff)) return;
  if (!view.Host().Dialogs().StaffProperties(&view, view.Score(), copy, scoreStaff)) return;
  if (!view.SaveUndoState(kUndoScore, kCmdStaffProperties, scoreStaff)) return;
  CopyStaffProperties(*staff, copy);
  view.EndUndoState();
  AuditStaffRange(*staff);
}

void RunScoreReviewCommand(TScoreEdit& view) {
  TEditDialogs& dialogs = view.Host().Dialogs();
  TScoreReviewRequest request;
  request.table = std::make_unique<TScoreReviewTable>(
      view.Score(), [&dialogs](int port) { return dialogs.PortDeviceName(port); });
  request.fields = dialogs.reviewFields;
  request.selectedStaff = view.ActiveScoreStaff();
  for (;;) {
    const int result = dialogs.ScoreReview(&view, request);
    dialogs.reviewFields = request.fields;
    const int staff = request.selectedStaff;
    if ((result != kReviewFindWarnings && result != kReviewStaffProperties) || staff < 0 ||
        staff >= request.table->RowCount() || staff >= view.Score().GetStaffCount())
      return;
    if (result == kReviewStaffProperties) {
      if (IsStaffShown(view, staff)) {
        view.ShowStaff(staff);
        view.ExecuteCommand(kCmdStaffProperties);
      } else {
        EditHiddenStaffProperties(view, staff);
      }
      continue;
    }
    view.ShowStaff(staff);
    view.SetCaretIndex(1, false);
    dialogs.lastFind.text = std::string(kOctaveAccidentalSearch);
    view.ExecuteCommand(kCmdFindNext);
    return;
  }
}

}  // namespace

void RegisterScoreReviewCommand(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdScoreReview, [&view](int32_t) { RunScoreReviewCommand(view); },
      [&view](TCommandEnabler& e) {
        e.Enable(view.ActiveStaff() != nullptr &&
                 view.Host().Dialogs().IsAvailable(TEditDialog::kScoreReview));
      });
}

}  // namespace kvt
