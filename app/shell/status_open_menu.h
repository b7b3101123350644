#pragma once
// The status bar's open menu (command 203): "New...", "Open...", up to nine recent files
// ("&<n> name.ext", checked when open in a window, grayed when the file is gone; ids from
// kStatusRecentFirstId), "File History...", and "Close All" (grayed without a score window).
// It opens with its bottom edge at the bar's top-left corner; a recent entry opens its file in
// mode 3, any other choice is posted to the frame's command table. UI thread only.

#include <memory>

class QMenu;
class QWidget;

namespace kvt {

class TTarlowmedeFrame;

inline constexpr int kStatusRecentFirstId = 0x6000;
inline constexpr int kCmdCloseAll = 24365;

// The menu as it opens now; each action's data is its id.
std::unique_ptr<QMenu> BuildStatusOpenMenu(TTarlowmedeFrame& frame);
// What choosing the id does (0: nothing).
void RunStatusOpenChoice(TTarlowmedeFrame& frame, int id);
// Builds the menu, runs it above `bar` and acts on the choice.
void RunStatusOpenMenu(TTarlowmedeFrame& frame, QWidget& bar);

}  // namespace kvt
