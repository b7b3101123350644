#pragma once
// Editing a selector: its score opens in a score window named ":%03x" (the selector's id in
// three hexadecimal digits; the title reads "<Selector n>") in open mode 15, so that Save
// writes the Config folder's selector file and the selector menus are built again. The score
// is the Config folder's file, else the program's own, else a new score with one staff.
// Editing as text (mode 2, "View source...") shows the score's text in the code dialog with
// the button "Open" first; the edited text, read back, is what the window opens (Cancel opens
// nothing, a text that is no sound score is refused with a message). A selector that is being edited already has its window
// brought to the front instead.
//
// UI thread only.

namespace kvt {

class TScoreWindow;
class TTarlowmedeFrame;

inline constexpr int kEditSelectorAsText = 2;
// The first command whose button picture the user may edit.
inline constexpr int kFirstPictureCommand = 272;

// The window that edits the selector; null for an id outside 256 to 271.
//
// A button of id 272 and above has its picture edited instead: the built-in picture is written
// to "%03x.png" in the Config folder when that file is missing (the user's pictures take that
// name), the folder is opened in the desktop's file manager, and the toolbars show the file
// again each time it changes. Nothing opens in the program (null); a button without a picture,
// or a file that cannot be written, is reported.
TScoreWindow* EditSelector(TTarlowmedeFrame& frame, int id, int mode);

}  // namespace kvt
