/*
 * Keeps the recent-files list in memory and moves it to and from its text file. Add, Remove and
 * Clear edit the vector and set the changed flag. Load fills the list from the file or, when the
 * file cannot be opened, from the old "FileHistory" keys, without setting the flag. Save writes
 * only when the flag is set. Encode and Decode share IsStorable, so only paths that come back
 * unchanged are kept.
 */
#include "app/shell/recent_files.h"

#include <algorithm>
#include <fstream>

#include "utils/atomic_file_write.h"
#include "utils/stream.h"
#include "utils/sys_info.h"

namespace kvt {

namespace {

constexpr char kOldHistorySection[] = "FileHistory";

}  // namespace

bool TRecentFiles::IsStorable(std::string_view path) {
  // For example, "/a/b.kvt\r" is refused, because Decode strips a trailing CR and would return
  // "/a/b.kvt".
  return !path.empty() && path.size() <= kMaxPathBytes && path.find('\n') == std::string::npos &&
         path.back() != '\r' && path.find('\0') == std::string::npos;
}

void TRecentFiles::Add(const std::string& path) {
  if (!IsStorable(path)) return;
  auto found = std::find(entries.begin(), entries.end(), path);
  // A path already in the list is moved to the top rather than listed twice.
  if (found != entries.end()) entries.erase(found);
  entries.insert(entries.begin(), path);
  // At 256 entries, a new path pushes the oldest one off the end.
  if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
  changed = true;
}

void TRecentFiles::Remove(size_t index) {
  if (index >= entries.size()) return;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
  changed = true;
}

void TRecentFiles::Clear() {
  entries.clear();
  changed = true;
}

std::string TRecentFiles::Encode(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) {
    // Paths the file cannot hold are skipped, so a caller's bad path never reaches the file.
    if (!IsStorable(path)) continue;
    text += path;
    text += '\n';
  }
  return text;
}

std::vector<std::string> TRecentFiles::Decode(std::string_view text) {
  std::vector<std::string> paths;
  // Reading stops after kMaxEntries paths; any later lines are ignored.
  while (!text.empty() && paths.size() < kMaxEntries) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed is still read, and the text then becomes empty.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The CR of a CR LF ending is removed before the path is checked.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!IsStorable(line)) continue;
    // A path read twice (an edited file) is kept once, at its first place.
    if (std::find(paths.begin(), paths.end(), line) != paths.end()) continue;
    paths.emplace_back(line);
  }
  return paths;
}

void TRecentFiles::Load(const std::string& listPath, TSysInfo& settings) {
  entries.clear();
  changed = false;
  std::ifstream file(listPath, std::ios::binary);
  if (file) {
    // At most 256 lines of the longest path each (and their line ends) can matter.
    constexpr size_t kMaxRead = kMaxEntries * (kMaxPathBytes + 2);
    // kMaxRead is 256 × (4096 + 2) = 1,049,088 bytes, read in one call; gcount then trims the
    // buffer to what was actually read.
    std::string text(kMaxRead, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    entries = Decode(text);
    return;
  }
  // The settings are used only when the file cannot be opened; an empty list file gives an empty
  // list.
  for (size_t i = 1; i <= kMaxEntries; ++i) {
    const std::string key = "Name" + std::to_string(i);
    const std::string path = settings.GetProfileString(kOldHistorySection, key.c_str(), "");
    // Empty or unstorable "NameN" values are skipped, and a repeated path keeps its first place.
    if (IsStorable(path) && std::find(entries.begin(), entries.end(), path) == entries.end())
      entries.push_back(path);
  }
}

bool TRecentFiles::Save(const std::string& listPath) {
  if (!changed) return true;
  // Cleared before writing, so a failed write still leaves the list unchanged.
  changed = false;
  const std::string text = Encode(entries);
  return WriteFileAtomically(
      listPath, TSaveBackups(),
      [&text](TKRVStream& file) {
        file.Write(text.data(), static_cast<int>(text.size()));
        // The writer reports success only if the stream shows no error after the write.
        return !file.IsError();
      },
      kPrivateFileMode);
}

}  // namespace kvt
