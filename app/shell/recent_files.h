#pragma once
// TRecentFiles: the files the user opened and saved, newest first, at most 256 paths. Paths
// are compared exactly (case matters here), so "/a/Song.kvt" and "/a/song.kvt" are two files.
//
// The list lives in a text file (FileMRU.dat in the Config folder): one path a line, each
// ended by LF; read lines may end in CR LF. A path holding a line feed cannot be kept in that
// file, and one ending in a carriage return would come back without it: neither is added.
// Lines are kept whole; a line too long to name a file (more than kMaxPathBytes) is skipped.
// Without the file, the list comes from the settings section "FileHistory" ("Name1" ...
// "Name256"), where older versions kept it.
//
// UI thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

class TSysInfo;

inline constexpr char kRecentFilesName[] = "FileMRU.dat";

class TRecentFiles {
public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr size_t kMaxPathBytes = 4096;

  const std::vector<std::string>& Entries() const { return entries; }
  bool IsChanged() const { return changed; }
  // The next Save writes the list even when it did not change (a new list file).
  void MarkChanged() { changed = true; }

  // Moves the path to the top, or puts it there (the oldest falls off a full list). An empty
  // path, or one the list file cannot hold, is left out.
  void Add(const std::string& path);
  // Removes the entry at index (nothing for another index).
  void Remove(size_t index);
  void Clear();

  // Reads the list file at listPath, else the old settings; the list is not marked changed.
  void Load(const std::string& listPath, TSysInfo& settings);
  // Writes the list file when the list changed (atomically: the old file stays on failure);
  // the changed flag is cleared either way, so a failed write is not retried at every
  // activation. False when the write failed.
  bool Save(const std::string& listPath);

  // The list file's text of entries, and the entries of a text (tables for the tests).
  static std::string Encode(const std::vector<std::string>& paths);
  static std::vector<std::string> Decode(std::string_view text);
  // Whether the list file can hold the path.
  static bool IsStorable(std::string_view path);

private:
  std::vector<std::string> entries;
  bool changed = false;
};

}  // namespace kvt
