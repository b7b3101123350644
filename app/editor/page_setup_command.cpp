/*
 * Takes a snapshot of the score's page settings before the dialog opens, and compares the dialog's
 * result with it to decide whether anything needs writing.
 */
#include "app/editor/page_setup_command.h"

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_snapshot.h"
#include "notation/staff/music_score.h"

namespace kvt {

namespace {

constexpr int kCmdPageSetupDialog = 208;

}  // namespace

bool RunPageSetup(TScoreEdit& view) {
  TEditDialogs& dialogs = view.Host().Dialogs();
  TMusicScore& score = view.Score();
  const TPageSetupForm before = TPageSetupForm::From(score, dialogs.marginUnit);
  TPageSetupForm form = before;
  if (!dialogs.PageSetup(&view, form)) return false;
  // The margin unit chosen in the dialog is kept for the next Page Setup, even when nothing else
  // changed.
  dialogs.marginUnit = form.margins.unit;
  if (form == before) return false;
  // The score is written even when no undo entry could be pushed; EndUndoState follows only a push
  // that succeeded.
  const bool pushed = view.SaveUndoState(kUndoScore, kCmdPageSetupDialog);
  form.WriteTo(score, before);
  if (pushed) view.EndUndoState();
  // Only a change in which staves are shown rebuilds the view. Every other setting only reformats
  // it.
  if (form.visible != before.visible) view.RebuildView(nullptr);
  view.Reformat();
  return true;
}

}  // namespace kvt
