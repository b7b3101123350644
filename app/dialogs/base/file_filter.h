#pragma once
// The file types of the program's file dialogs, without Qt: a filter is written
// "Description|*.ext;*.ext2|Description|*.ext|" (each pair one type, the last "|" closing), and
// choosing a type may change the default extension and the name typed so far.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

struct TFileFilterType {
  std::string description;
  std::string patterns;  // "*.ext;*.ext2"

  bool operator==(const TFileFilterType&) const = default;
};

// The types of a filter in order; a description without its patterns is dropped.
std::vector<TFileFilterType> SplitFileFilter(std::string_view filter);

// The default extension a type's patterns give: the first pattern without its leading "*."
// ("*.mid;*.rmi" gives "mid"); none when that is empty or still holds '*' or '?' ("*.*").
std::optional<std::string> DefaultExtensionOfPatterns(std::string_view patterns);

// The name with the text after its last '.' replaced by extension ("song.kvt" becomes
// "song.mid"); a name whose last path component holds no '.' comes back unchanged.
std::string ReplaceExtension(std::string_view name, std::string_view extension);

}  // namespace kvt
