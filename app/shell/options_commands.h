#pragma once
// The frame's option commands: Options (36), Persistent Tools (216) and Alt+Z (19). Options runs
// the options dialog on the program's options (every page when a score window is active, else all
// but Color), stores them on OK and tells the score windows what changed: new colours repaint them,
// a new undo depth rebuilds their undo history, new editor margins or anchor sizes re-lay them out.
// The staff line thickness override (19, Alt+Z) asks the thickness in microns for every staff drawn
// in this run and lays every score window out anew.

#include "app/editor/midi_device_messages.h"

namespace kvt {

class TTarlowmedeFrame;

// The settings section of the colour table.
inline constexpr char kStaffColorsSection[] = "StaffColors";

// Once, when the frame registers its commands.
void RegisterOptionsCommands(TTarlowmedeFrame& frame);

// The Options command opened on a page: Yes to a question about the MIDI devices.
void ShowOptionsPage(TTarlowmedeFrame& frame, TOptionsPage page);

// The settings last written by version "2.51.0" (the settings' "Version"), whose update changed
// how the folders are kept: asks under "Folder Locations" whether to review them (Yes/No,
// question icon) and on Yes opens the Options on the Folders page. Part of the start.
void AskFolderReview(TTarlowmedeFrame& frame);

}  // namespace kvt
