#pragma once
// The user-tool commands of the editing view: "&User Tool..." (17) chooses a tool, asks its
// prompts and runs it; "R&epeat Last User Tool" (18) runs the last tool again with the answers
// given then (without a last tool it is 17). A clip-text result replaces the selection (the
// whole staff when nothing was selected) as one undo step and is selected; a whole-score
// result replaces the window's score. Error output and a non-zero status show in "User Tool
// Results"; a result that does not read leaves the score as it was and says why.

namespace kvt {

class TCommandTable;
class TScoreEdit;

inline constexpr int kCmdRepeatUserTool = 18;

void RegisterUserToolCommands(TScoreEdit& view, TCommandTable& table);

// Runs command 17 (repeat false) or 18; false when nothing was applied.
bool RunUserToolCommand(TScoreEdit& view, bool repeat);

}  // namespace kvt
