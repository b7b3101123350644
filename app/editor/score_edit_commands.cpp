/*
 * Builds the score view's command table. RegisterScoreEditCommands first registers undo, redo,
 * zoom and viewer mode here, then hands the same view and table to each group's registration
 * function in turn. Every handler captures the view by reference, so the view must outlive the
 * table.
 */
#include "app/editor/score_edit_commands.h"

#include "app/editor/clipboard_commands.h"
#include "app/editor/edit_dialogs.h"
#include "app/editor/editor_zoom.h"
#include "app/editor/entry_commands.h"
#include "app/editor/find_commands.h"
#include "app/editor/lyrics_command.h"
#include "app/editor/midi_input_commands.h"
#include "app/editor/review_command.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_menu_text.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// Undo, redo, zoom and viewer mode: the frame names the undo entries in its menu; the view only
// runs them.
void RegisterViewStateCommands(TScoreEdit& view, TCommandTable& table) {
  // Adapts a bool-returning member of the view to the table's handler: both the int32_t argument
  // and the bool result are dropped.
  const auto registerRun = [&view, &table](int id, bool (TScoreEdit::*run)()) {
    table.Register(id, [&view, run](int32_t) { (view.*run)(); });
  };
  registerRun(kCmdUndo, &TScoreEdit::Undo);
  registerRun(kCmdRedo, &TScoreEdit::Redo);
  registerRun(kCmdZoomIn, &TScoreEdit::ZoomIn);
  registerRun(kCmdZoomOut, &TScoreEdit::ZoomOut);
  table.Register(
      kCmdZoomDialog, [&view](int32_t) { view.RunZoomDialog(); },
      [&view](TCommandEnabler& e) {
        // Greyed out when the host's dialogs do not offer zoom, as in a headless run.
        e.Enable(view.Host().Dialogs().IsAvailable(TEditDialog::kZoom));
      });
  table.Register(
      kCmdViewerMode, [&view](int32_t) { view.ToggleViewerMode(); },
      [&view](TCommandEnabler& e) {
        e.Enable(true);
        e.SetCheck(view.IsViewerMode() ? kChecked : kUnchecked);
      });
}

}  // namespace

void RegisterScoreEditCommands(TScoreEdit& view, TCommandTable& table) {
  RegisterViewStateCommands(view, table);
  RegisterEntryCommands(view, table);
  RegisterMidiInputCommands(view, table);
  RegisterStaffCommands(view, table);
  RegisterClipboardCommands(view, table);
  RegisterFindCommands(view, table);
  RegisterLyricsCommand(view, table);
  RegisterScoreReviewCommand(view, table);
}

}  // namespace kvt
