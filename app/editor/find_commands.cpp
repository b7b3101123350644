// Find, Find Next and Find Previous over the score, through the find dialog of the service.

#include "app/editor/find_commands.h"

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/find/find_search.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

constexpr const char* kNoMatchText = "No matching items could be found.";

TFindOrigin FindOriginOf(const TScoreEdit& view) {
  return {view.ActiveScoreStaff(), view.Caret().caret, view.Caret().anchor};
}

// Runs the dialog; the search direction it closed with, 0 for Cancel or an empty text.
int AskFindText(TScoreEdit& view, int command) {
  TEditDialogs& dialogs = view.Host().Dialogs();
  // Starts from the remembered request, so the dialog reopens with the last text, scope and
  // history.
  TFindRequest request = dialogs.lastFind;
  request.score = &view.Score();
  request.origin = FindOriginOf(view);
  request.filter = false;
  request.previousIsDefault = command == kCmdFindPrevious;
  const TEditorCaret& caret = view.Caret();
  // caret == anchor + 1 means exactly one item is selected, the one at the anchor; its quoted text
  // record prefills the dialog.
  if (command == kCmdFind && caret.caret == caret.anchor + 1) {
    if (const TNotatedItem* item = view.ActiveStaff()->GetItem(caret.anchor))
      request.text = QuoteRecordForFind(FormatItemLine(*item, kTextModeLone));
  }
  const TFindAnswer answer = dialogs.Find(&view, request);
  // Entries deleted from the history list stay deleted, even on Cancel.
  dialogs.lastFind.history = request.history;
  if (answer == TFindAnswer::kCancel) return 0;
  // Text and scope are remembered only after OK, and the text joins the history before the empty
  // check.
  dialogs.lastFind.text = request.text;
  dialogs.lastFind.scope = request.scope;
  RememberFindText(dialogs.lastFind.history, request.text);
  if (request.text.empty()) return 0;
  return answer == TFindAnswer::kPrevious ? -1 : 1;
}

void RunFind(TScoreEdit& view, int command) {
  if (!view.ActiveStaff()) return;
  TEditDialogs& dialogs = view.Host().Dialogs();
  // Next and Previous fix the direction; Find, or any command while no text is remembered, takes
  // the direction the dialog closed with.
  int dir = command == kCmdFindPrevious ? -1 : 1;
  if (command == kCmdFind || dialogs.lastFind.text.empty()) {
    dir = AskFindText(view, command);
    if (dir == 0) return;
  }
  // The remembered text is compiled on every run; on an error a message is shown and the caret
  // stays where it was.
  if (const auto error = dialogs.findExpression.Compile(dialogs.lastFind.text)) {
    view.Host().MessageBox(MB_OK | MB_ICONERROR, "Error", error->Text());
    return;
  }
  const auto place = FindInScore(view.Score(), FindOriginOf(view), dir, dialogs.lastFind.scope,
                                 dialogs.findExpression);
  if (!place) {
    view.Host().MessageBox(MB_OK | MB_ICONINFORMATION, "Find", kNoMatchText);
    return;
  }
  if (place->staff != view.ActiveScoreStaff()) view.ShowStaff(place->staff);
  // The anchor goes to the hit and the caret just after it, so the found item alone is selected.
  view.SetCaretIndex(place->index, false);
  view.SetCaretIndex(place->index + 1, true);
}

}  // namespace

void RegisterFindCommands(TScoreEdit& view, TCommandTable& table) {
  // Each handler captures its own command number; the view is captured by reference, so it must
  // outlive the table's entries.
  for (int command : {kCmdFind, kCmdFindNext, kCmdFindPrevious}) {
    table.Register(
        command, [&view, command](int32_t) { RunFind(view, command); },
        [&view](TCommandEnabler& e) {
          e.Enable(view.ActiveStaff() != nullptr &&
                   view.Host().Dialogs().IsAvailable(TEditDialog::kFind));
        });
  }
}

}  // namespace kvt
