#pragma once
// Page Setup (208) of a score window: the page setup dialog on the score's page settings, and
// on OK with a change one undo entry (score-wide, command 208) before the score takes them and
// the view lays the score out again. Cancel, or OK without a change, leaves score and history.

namespace kvt {

class TScoreEdit;

// False when nothing changed.
bool RunPageSetup(TScoreEdit& view);

}  // namespace kvt
