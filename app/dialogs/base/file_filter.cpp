/*
 * Parses "description|patterns|" filter strings into types and derives extensions from them,
 * without Qt.
 */
#include "app/dialogs/base/file_filter.h"

namespace kvt {

std::vector<TFileFilterType> SplitFileFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Each '|' ends one part: "A|*.a|B|*.b|" gives A, *.a, B, *.b.
  for (size_t bar = filter.find('|'); bar != std::string_view::npos;
       start = bar + 1, bar = filter.find('|', start))
    parts.push_back(filter.substr(start, bar - start));
  // Text after the last bar counts only when it is not empty, so the closing "|" adds no empty
  // part.
  if (start < filter.size()) parts.push_back(filter.substr(start));
  std::vector<TFileFilterType> types;
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    types.push_back({std::string(parts[i]), std::string(parts[i + 1])});
  return types;
}

std::optional<std::string> DefaultExtensionOfPatterns(std::string_view patterns) {
  // "*.mid;*.rmi" becomes "mid;*.rmi", and the next step cuts it to "mid".
  if (patterns.substr(0, 2) == "*.") patterns.remove_prefix(2);
  patterns = patterns.substr(0, patterns.find(';'));
  if (patterns.empty() || patterns.find_first_of("*?") != std::string_view::npos)
    return std::nullopt;
  return std::string(patterns);
}

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  // A dot before the last slash lies in a folder name: "dir.v2/song" stays unchanged.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string(name);
  std::string result(name.substr(0, dot + 1));
  result += extension;
  return result;
}

}  // namespace kvt
