#pragma once
// The frame's commands of new scores, recent files and the web: New (2), History (16), Paste
// (34) and Paste as New File (54) when no score window takes them, Online User Guide (207),
// and the recent files at the end of the File menu (before Exit). Score windows add their
// files to the recent list through the host (AddRecentFile).

#include <string>

class QMenu;

namespace kvt {

class TTarlowmedeFrame;

// Registers the commands and hangs the recent files into the frame's File menu; once, after
// the frame built its menus.
void RegisterFileCommands(TTarlowmedeFrame& frame);

// New: the template dialog, the template (or a blank score), File Info, then a window "SONG<n>"
// in mode 0, bound to no file.
void CmFileNew(TTarlowmedeFrame& frame);
// Paste as New File: the clipboard's score in a window "CLIP<n>" in mode 13, bound to no file;
// a beep when the clipboard holds none.
void CmPasteAsNewFile(TTarlowmedeFrame& frame);
// History: the History dialog; a chosen file opens in mode 3.
void CmFileHistory(TTarlowmedeFrame& frame);
// Online User Guide: the guide's address to the desktop.
void CmOnlineGuide(TTarlowmedeFrame& frame);

// The File menu's text of the recent entry number `number` (from 1): "&<n> " and the file's
// name with its extension, cut to 80 characters with "..." after; '&' in the name doubled.
std::string RecentMenuText(int number, const std::string& path);
// The recent entries the File menu shows at most.
inline constexpr int kRecentMenuEntries = 9;
// Fills the menu's recent entries anew (before the item of command 13, Exit).
void UpdateRecentFilesMenu(TTarlowmedeFrame& frame, QMenu& fileMenu);

}  // namespace kvt
