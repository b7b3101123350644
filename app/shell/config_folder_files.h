#pragma once
// The files the program keeps in the Config folder follow the folder when the user moves it:
// the recent-file list, the toolbars, the user tools and the piano styles (by the names the
// program's ini file gives them), the selectors ("%03x.kvt") and the pictures of buttons and
// menus ("%03x.png", "%03x.svg"). Nothing else of the old folder is touched, and nothing there
// is removed: the user may still want it, or go back to it.

#include <string>
#include <vector>

namespace kvt {

// Whether `name` is one the program keeps in the Config folder; `namedFiles` are the names of
// the recent-file list, the toolbars, the user tools and the piano styles.
bool IsConfigFileName(const std::string& name, const std::vector<std::string>& namedFiles);

// Copies each file the program keeps in `from` into `to` (made when missing) unless `to` holds
// one of that name already: a file the new folder has is the user's and stays. Equal folders,
// or a missing `from`, copy nothing. The names that could not be copied.
std::vector<std::string> CarryConfigFiles(const std::string& from, const std::string& to,
                                          const std::vector<std::string>& namedFiles);

}  // namespace kvt
