/*
 * Scans template folders with std::filesystem error codes, so an unreadable folder ends its scan
 * instead of throwing. ListTemplateTabs gathers sub-folders and ListTemplates gathers score files
 * that IsTemplateScoreName accepts. Both cap the entries scanned and sort with TemplateNameLess,
 * whose case-blind order with a byte tie-break does not depend on the folder's order.
 */
#include "app/dialogs/files/file_templates.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "utils/char_class.h"

namespace kvt {

namespace {

namespace fs = std::filesystem;

std::string TemplateLowerAscii(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// By name, letters without regard to case; names equal so are ordered by their bytes, so the
// order never depends on the folder's.
bool TemplateNameLess(const std::string& a, const std::string& b) {
  const std::string lowerA = TemplateLowerAscii(a);
  const std::string lowerB = TemplateLowerAscii(b);
  // Example: "apple" sorts before "Banana"; "Song" and "song" tie in lower case and fall back to
  // bytes, where "Song" comes first.
  return lowerA != lowerB ? lowerA < lowerB : a < b;
}

bool IsTemplateScoreName(const std::string& name, TTemplateKind& kind, size_t& stem) {
  // An empty name is rejected before front and back are read.
  if (name.empty() || name.front() == '.' || name.back() == '~') return false;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  // Only the text after the last dot counts, compared in lower case: "Song.KVT" gives ".kvt",
  // kBinary.
  const std::string extension = TemplateLowerAscii(name.substr(dot));
  if (extension == ".kvt") {
    kind = TTemplateKind::kBinary;
  } else if (extension == ".kvttxt") {
    kind = TTemplateKind::kText;
  } else {
    return false;
  }
  // stem is the dot's index, so substr(0, stem) is the shown name: 4 in "Song.KVT" gives "Song".
  stem = dot;
  return true;
}

std::string TemplateJoinPath(const std::string& folder, const std::string& name) {
  // No separator is added after an empty folder or one that already ends in '/'.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::vector<TTemplateTab> ListTemplateTabs(const std::string& templatesFolder) {
  // General is added before the scan, so an error leaves just that tab.
  std::vector<TTemplateTab> tabs{{kGeneralTemplateTab, templatesFolder}};
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(templatesFolder, error);
  // scanned counts every entry seen, files included, so the cap bounds the work rather than the
  // folders found.
  for (size_t scanned = 0;
       !error && it != fs::directory_iterator() && scanned < kMaxTemplateFolderScan;
       it.increment(error), ++scanned) {
    std::error_code kindError;
    // An entry whose kind cannot be read counts as not a folder and is skipped.
    if (!it->is_directory(kindError)) continue;
    const std::string name = it->path().filename().string();
    // The case-blind test keeps "general" or "GENERAL" from making a second General tab.
    if (name.empty() || name.front() == '.' || TemplateLowerAscii(name) == "general") continue;
    names.push_back(name);
  }
  // Sorting comes before the cut, so the 15 first by name among those scanned are kept.
  std::sort(names.begin(), names.end(), TemplateNameLess);
  if (names.size() > kMaxTemplateSubTabs) names.resize(kMaxTemplateSubTabs);
  for (const std::string& name : names)
    tabs.push_back({name, TemplateJoinPath(templatesFolder, name)});
  return tabs;
}

std::vector<TTemplateEntry> ListTemplates(const std::string& folder, bool first) {
  std::vector<TTemplateEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (size_t scanned = 0;
       !error && it != fs::directory_iterator() && scanned < kMaxTemplateFileScan;
       it.increment(error), ++scanned) {
    std::error_code kindError;
    // Here an entry whose kind cannot be read is not skipped and goes on to the name test.
    if (it->is_directory(kindError)) continue;
    const std::string name = it->path().filename().string();
    TTemplateKind kind;
    size_t stem = 0;
    if (!IsTemplateScoreName(name, kind, stem)) continue;
    entries.push_back({name.substr(0, stem), name, kind});
  }
  // Ties in shown name fall back to the file name: "Song.kvt" and "Song.kvttxt" both show "Song".
  std::sort(entries.begin(), entries.end(), [](const TTemplateEntry& a, const TTemplateEntry& b) {
    return a.shown != b.shown ? TemplateNameLess(a.shown, b.shown)
                              : TemplateNameLess(a.fileName, b.fileName);
  });
  // Inserted after sorting so that "<Blank Score>" stays on top; its empty fileName marks it as
  // the blank entry.
  if (first) entries.insert(entries.begin(), {kBlankScoreEntry, "", TTemplateKind::kBinary});
  return entries;
}

std::string TemplatePath(const std::string& folder, const TTemplateEntry& entry) {
  if (entry.IsBlank()) return std::string();
  return TemplateJoinPath(folder, entry.fileName);
}

std::string TemplateTabLabel(const std::string& name) {
  std::string label;
  for (char c : name) {
    label += c;
    // Example: "Rock & Roll" becomes "Rock && Roll".
    if (c == '&') label += '&';
  }
  return label;
}

}  // namespace kvt
