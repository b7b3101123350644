#pragma once
// The find command's settings: the history (section "Queue", value "Find": the entries, newest
// first, each followed by a line feed, at most kFindHistoryBytes bytes, kept as a binary value
// in the store's hex form) and the scope (section "Options", value "FindType", 0 to 2).
//
// Loading never trusts the store: a value that is not hex, an entry longer than an expression
// text or a scope out of range is dropped or limited, never passed on.

#include <string>
#include <vector>

namespace kvt {

class TSysInfo;

inline constexpr size_t kFindHistoryBytes = 5119;

struct TFindSettings {
  std::vector<std::string> history;
  int scope = 0;
  bool operator==(const TFindSettings&) const = default;

  void Load(TSysInfo& settings);
  // False when the store refused a write.
  bool Save(TSysInfo& settings) const;
};

}  // namespace kvt
