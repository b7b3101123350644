#pragma once
// Info (11) of a score window: the File Info dialog on a copy of the score's song information;
// on OK with a change one undo entry (score-wide, command 11) before the score takes the copy.
// Cancel, or OK without a change, leaves score and history alone.

namespace kvt {

class TScoreEdit;
class TScoreWindowHost;

// False when nothing changed.
bool RunFileInfo(TScoreEdit& view, TScoreWindowHost& host);

}  // namespace kvt
