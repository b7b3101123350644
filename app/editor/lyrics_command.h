#pragma once
// The lyrics command of the editing view: "&Lyrics..." (37, Ctrl+L) edits the active staff's
// lyrics through the dialog service; a changed form is written as one undo step (the staff's
// boundaries and lyrics) and the layout is rebuilt once. Cancel, or OK on an untouched editor,
// changes nothing.

namespace kvt {

class TCommandTable;
class TScoreEdit;

void RegisterLyricsCommand(TScoreEdit& view, TCommandTable& table);

}  // namespace kvt
