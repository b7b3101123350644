/*
 * Writes the expert toolbar export. WriteToolbarExport makes the folder and walks the toolbar
 * catalogue once. For each entry it keeps, it writes that entry's file (a score for a selector, a
 * PNG otherwise) and appends the entry's row to the index text and its line to the resource-script
 * text. Both texts are written last, after every entry. The three formatting functions are the
 * per-entry steps, so an entry's file name is the same in its file, its row and its line.
 */
#include "app/shell/toolbar_export.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/atomic_file_write.h"
#include "utils/path_utils.h"
#include "utils/stream.h"

namespace kvt {

namespace {

bool IsSelectorEntry(int id) { return id >= kFirstSelectorCommand && id <= kLastSelectorCommand; }

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path, TSaveBackups(), [&text](TKRVStream& file) {
    file.Write(text.data(), static_cast<int>(text.size()));
    return !file.IsError();
  });
}

}  // namespace

std::string ToolbarExportFileName(int id) {
  char name[16];
  // The 16-byte buffer holds even a negative id, printed as eight hex digits plus ".kvt". A
  // non-selector id of 48 gives "030.png".
  std::snprintf(name, sizeof name, "%03x.%s", static_cast<unsigned>(id),
                IsSelectorEntry(id) ? "kvt" : "png");
  return name;
}

std::string ToolbarExportIndexLine(bool selector, const std::string& file,
                                   const std::string& text) {
  if (selector) {
    // A selector's score has no picture to show, so its header cell holds an empty anchor and the
    // text is marked "KVT".
    return "<tr><th><a href='" + file + "'></a></th><td>KVT " + text + " ( <a href=\"" + file +
           "\">link</a> )</td></tr>\n";
  }
  return "<tr><th><img src='" + file + "'></th><td>" + text + " ( <a href=\"" + file +
         "\">link</a> )</td></tr>\n";
}

std::string ToolbarExportRcLine(bool selector, const std::string& name, const std::string& file) {
  // Lines end in CR LF. A selector becomes a KVTSELECTOR resource whose name is "KVT" followed by
  // the entry's name.
  if (selector) return "\"KVT" + name + "\" KVTSELECTOR \"" + file + "\"\r\n";
  return "\"" + name + "\" BITMAP \"" + file + "\"\r\n";
}

TToolbarExportResult WriteToolbarExport(const std::string& parent,
                                        const std::function<const TMusicScore*(int)>& selectorScore,
                                        const std::function<QImage(int)>& picture) {
  std::string folder = parent;
  AppendPathComponent(folder, kExportFolderName);
  std::error_code error;
  // The error-code overloads keep filesystem failures from throwing. A folder that is already
  // there stops the export before anything is written into it.
  if (std::filesystem::exists(folder, error)) return TToolbarExportResult::kFolderExists;
  if (!std::filesystem::create_directory(folder, error)) return TToolbarExportResult::kFailed;
  std::string index = "<html>\n<body>\n<table>\n";
  std::string rc;
  bool written = true;
  for (const TToolbarCatalogEntry& entry : ToolbarCatalog()) {
    // Entries without text would give empty index rows and empty resource names, so they are
    // skipped along with the piano command.
    if (entry.id == kPianoControlCommand || entry.text == nullptr || entry.text[0] == '\0')
      continue;
    const bool selector = IsSelectorEntry(entry.id);
    const std::string file = ToolbarExportFileName(entry.id);
    std::string path = folder;
    AppendPathComponent(path, file);
    if (selector) {
      const TMusicScore* score = selectorScore(entry.id);
      // Owns the empty one-staff score made below and keeps it alive while score points at it
      // during the write.
      std::unique_ptr<TMusicScore> empty;
      if (score == nullptr) {
        empty = std::make_unique<TMusicScore>();
        empty->AddStaff(std::make_unique<TMusicStaff>());
        score = empty.get();
      }
      // The call comes before the && so that an earlier failure never short-circuits later writes.
      // Each file is tried, and written only remembers that one failed.
      written = WriteScoreToFile(path.c_str(), false, *score) && written;
    } else {
      const QImage image = picture(entry.id);
      // The continue comes before both text lines are added, so the entry is dropped from the
      // index and the resource script as well as from the folder.
      if (image.isNull()) continue;
      written = image.save(QString::fromStdString(path), "PNG") && written;
    }
    index += ToolbarExportIndexLine(selector, file, entry.text);
    rc += ToolbarExportRcLine(selector, ToolbarExportName(entry.text), file);
  }
  index += "</table></body></html>\n";
  std::string indexPath = folder, rcPath = folder;
  AppendPathComponent(indexPath, "index.html");
  AppendPathComponent(rcPath, "bitmaps.rc");
  // The index and resource texts are written even when an entry's file failed, so the folder still
  // lists whatever was written.
  written = WriteText(indexPath, index) && written;
  written = WriteText(rcPath, rc) && written;
  return written ? TToolbarExportResult::kDone : TToolbarExportResult::kFailed;
}

}  // namespace kvt
