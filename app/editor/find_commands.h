#pragma once
// The find commands of the editing view: "&Find..." (26, Ctrl+F), "Find &Next..." (27, F3) and
// "Find Pre&vious..." (28, Shift+F3). Find asks the dialog service for the find text and
// scope (prefilled with the record of a single selected item, so that it finds that item);
// Next and Previous search again with the remembered text, asking only when there is none.
// A hit becomes the active staff's one selected item; no hit is reported by a message.

namespace kvt {

class TCommandTable;
class TScoreEdit;

inline constexpr int kCmdFind = 26;
inline constexpr int kCmdFindNext = 27;
inline constexpr int kCmdFindPrevious = 28;

void RegisterFindCommands(TScoreEdit& view, TCommandTable& table);

}  // namespace kvt
