#pragma once
// The usage tips: the tips file read whole, and the tips picked from it by number. A line
// beginning with "!newtip" starts a tip (at most kMaxUsageTips); the lines after it, up to the
// next such line, are its text, joined with CR LF; "help=WORD" on the "!newtip" line names
// the tip's help topic. Qt-free.

#include <string>
#include <vector>

namespace kvt {

inline constexpr int kMaxUsageTips = 30000;
inline constexpr char kUsageTipsFile[] = "kvt2tips.tip";

struct TUsageTip {
  std::string text;
  std::string helpTopic;  // empty: none
  bool operator==(const TUsageTip&) const = default;
};

class TUsageTips {
public:
  // Reads the file; a missing file leaves no tips.
  void Load(const std::string& path);
  void LoadText(std::string_view text);
  int Count() const { return static_cast<int>(tips.size()); }
  // Tip n (1-based); an empty tip outside 1..Count.
  TUsageTip Tip(int n) const;
  // The tip `delta` steps from `current`: 0 or less wraps to the last, past the count to 1.
  int Step(int current, int delta) const;

private:
  std::vector<TUsageTip> tips;
};

}  // namespace kvt
