// Score Review (15) and its jump to a staff's accidental warnings.

#include "app/editor/review_command.h"

#include "app/editor/edit_dialogs.h"
#include "app/editor/find_commands.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "notation/find/find_expression.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

void RunScoreReviewCommand(TScoreEdit& view) {
  TEditDialogs& dialogs = view.Host().Dialogs();
  TScoreReviewRequest request;
  // The port's device names are not known to the view: the Device column shows them unavailable.
  request.table = std::make_unique<TScoreReviewTable>(view.Score(), nullptr);
  request.fields = dialogs.reviewFields;
  request.selectedStaff = view.ActiveScoreStaff();
  const int result = dialogs.ScoreReview(&view, request);
  dialogs.reviewFields = request.fields;
  if (result != kReviewFindWarnings || request.selectedStaff < 0 ||
      request.selectedStaff >= request.table->RowCount())
    return;
  view.ShowStaff(request.selectedStaff);
  view.SetCaretIndex(1, false);
  dialogs.lastFind.text = std::string(kOctaveAccidentalSearch);
  view.ExecuteCommand(kCmdFindNext);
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
