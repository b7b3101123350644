// The editing commands whose dialogs belong to later work (user-object editing):
// registered here so that menus and keys find them, and disabled until the dialog service offers
// their dialog. The work that builds a dialog registers the command's real handler in place of this
// one.

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/staff_commands.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

struct TPendingCommand {
  int command;
  TEditDialog dialog;
  bool needsSelection;
};

const TPendingCommand kPendingCommands[] = {
    {168, TEditDialog::kUserObjectEdit, true},  // "Ob&ject..." (edit)
};

}  // namespace

void RegisterPendingDialogCommands(TScoreEdit& view, TCommandTable& table) {
  for (const TPendingCommand& pending : kPendingCommands) {
    table.Register(
        pending.command, [&view](int32_t) { view.Host().Beep(); },
        [&view, pending](TCommandEnabler& e) {
          e.Enable(view.CanEdit() && (!pending.needsSelection || view.HasSelection()) &&
                   view.Host().Dialogs().IsAvailable(pending.dialog));
        });
  }
}

}  // namespace kvt
