#pragma once
// Edit > Select All (39: the whole active staff). Edit > Clear is the clipboard commands'
// (app/editor/clipboard_commands.h).

namespace kvt {

class TCommandTable;
class TScoreEdit;

void RegisterSelectAllCommand(TScoreEdit& view, TCommandTable& table);

}  // namespace kvt
