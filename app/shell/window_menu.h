#pragma once
// The frame's window commands and its Window menu: Cascade (24361), Tile (24363) and Close All
// (24365), each enabled while a score window is open, then one item per open score window
// ("&1 title", the active one checked) that activates it.
//
// UI thread only; the frame outlives what is registered here.

class QMenu;

namespace kvt {

class TTarlowmedeFrame;

inline constexpr int kCmdWindowCascade = 24361;
inline constexpr int kCmdWindowTile = 24363;
// kCmdCloseAll (24365) is in status_open_menu.h, whose menu offers it too.

// Registers the three window commands in the application's command table, and Ctrl+F6 (the
// next window) on the frame.
void RegisterWindowCommands(TTarlowmedeFrame& frame);
// Adds the Window menu to the frame's menu bar; its list of windows is made each time it opens.
QMenu* AddWindowMenu(TTarlowmedeFrame& frame);

}  // namespace kvt
