#pragma once
// The expert export of the toolbar buttons' sources, for people who design their own buttons:
// a new folder "KVT-Commands" holding, for every catalogue entry but the piano, the selector's
// score ("%03x.kvt") or the button's built-in picture ("%03x.png", the name the Config folder's
// user pictures take), with "index.html" showing them all and "bitmaps.rc" listing them.
//
// UI thread only (pictures are Qt images).

#include <QImage>

#include <functional>
#include <string>

namespace kvt {

class TMusicScore;

inline constexpr char kExportFolderName[] = "KVT-Commands";

enum class TToolbarExportResult { kDone, kFolderExists, kFailed };

// The file name of an entry: "%03x.kvt" for a selector, "%03x.png" for others.
std::string ToolbarExportFileName(int id);
// The lines of one entry in index.html and in bitmaps.rc.
std::string ToolbarExportIndexLine(bool selector, const std::string& file, const std::string& text);
std::string ToolbarExportRcLine(bool selector, const std::string& name, const std::string& file);

// Makes "KVT-Commands" in `parent` and writes the export there. selectorScore(id): the
// selector's score, or null for an empty score with one staff; picture(id): the button's
// picture (an entry without one is left out). kFolderExists when the folder is there already
// (nothing is written); kFailed when a file could not be written.
TToolbarExportResult WriteToolbarExport(const std::string& parent,
                                        const std::function<const TMusicScore*(int)>& selectorScore,
                                        const std::function<QImage(int)>& picture);

}  // namespace kvt
