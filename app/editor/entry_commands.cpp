/*
 * Registers the note entry, note tool and select-all commands of the editing view in one table, in
 * that order.
 */
#include "app/editor/entry_commands.h"

#include "app/editor/select_all_command.h"
#include "app/editor/note_entry_commands.h"
#include "app/editor/note_tool_commands.h"

namespace kvt {

void RegisterEntryCommands(TScoreEdit& view, TCommandTable& table) {
  RegisterNoteEntryCommands(view, table);
  RegisterNoteToolCommands(view, table);
  RegisterSelectAllCommand(view, table);
}

}  // namespace kvt
