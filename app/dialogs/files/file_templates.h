#pragma once
// The templates File > New offers: the Templates folder itself as the tab "General", then a
// tab for each of its sub-folders (not hidden, not named "General" in any case), at most 15,
// chosen and ordered by name. A tab lists its folder's scores (".kvt" binary, ".kvttxt" text;
// the extension in any case), not folders, not hidden or backup files ("~" at the end), by
// name, shown without the extension; the first tab begins with "<Blank Score>".
//
// Each entry keeps its file's real name: the path is never rebuilt from the shown text, so
// "Song.KVT" is found. Folder scans stop after 1000 entries, file scans after 10000; a folder
// that cannot be read gives no entries. Names are shown as they are: the tab control shows
// TemplateTabLabel, where '&' stands for itself.

#include <cstddef>
#include <string>
#include <vector>

namespace kvt {

inline constexpr char kBlankScoreEntry[] = "<Blank Score>";
inline constexpr char kGeneralTemplateTab[] = "General";
inline constexpr size_t kMaxTemplateSubTabs = 15;
inline constexpr size_t kMaxTemplateFolderScan = 1000;
inline constexpr size_t kMaxTemplateFileScan = 10000;

enum class TTemplateKind : int { kBinary = 0, kText = 1 };

struct TTemplateEntry {
  std::string shown;     // the name without its extension, or kBlankScoreEntry
  std::string fileName;  // the file's own name; empty for the blank score
  TTemplateKind kind = TTemplateKind::kBinary;
  bool IsBlank() const { return fileName.empty(); }
  bool operator==(const TTemplateEntry&) const = default;
};

struct TTemplateTab {
  std::string name;    // kGeneralTemplateTab or the sub-folder's name
  std::string folder;  // the folder it lists
  bool operator==(const TTemplateTab&) const = default;
};

// The tabs of a Templates folder (the first is always "General", even for a missing folder).
std::vector<TTemplateTab> ListTemplateTabs(const std::string& templatesFolder);
// The entries of one tab; `first` puts "<Blank Score>" at the top.
std::vector<TTemplateEntry> ListTemplates(const std::string& folder, bool first);
// The file an entry names in its tab's folder; empty for the blank score.
std::string TemplatePath(const std::string& folder, const TTemplateEntry& entry);
// The tab's label for the tab control, whose '&' marks a mnemonic: each '&' doubled.
std::string TemplateTabLabel(const std::string& name);

}  // namespace kvt
