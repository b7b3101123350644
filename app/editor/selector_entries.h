#pragma once
// The entries of a selector score: what its menu shows and what its insert offers. Each staff
// outside the hidden group "_" is one row; rows come group by group (groups in the order they
// first appear, staves of a group in score order); a staff named "---" is a separator.

#include <string>
#include <string_view>
#include <vector>

namespace kvt {

class TMusicScore;

// Staves of this group are the selector's hidden material, not entries.
inline constexpr std::u16string_view kSelectorHiddenGroup = u"_";
// A staff of this name separates entries in the menu.
inline constexpr std::u16string_view kSelectorSeparatorName = u"---";

struct TSelectorRow {
  int staff = 0;        // index in the selector score (0-based)
  int group = 0;        // 0-based group number, in the order of the rows
  std::u16string text;  // the label, or the name without one
  bool separator = false;
  // The name or label ends with "...": the inserted items open the property dialog.
  bool opensDialog = false;
};

std::vector<TSelectorRow> SelectorRows(const TMusicScore& selector);

// The rows that are entries (no separators).
std::vector<TSelectorRow> SelectorEntries(const TMusicScore& selector);

}  // namespace kvt
