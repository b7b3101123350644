/*
 * Splits a tips text into numbered tips and answers lookups and wrap-around steps over them. Load
 * reads the whole file as bytes and hands it to LoadText, which cuts the text at LF, drops one
 * trailing CR per line, opens a tip at each line beginning with the mark and appends the lines
 * after it. Tip and Step count tips from 1 and answer an empty tip or 0 when nothing is loaded.
 */
#include "app/dialogs/user_objects/usage_tips.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace kvt {
namespace {

constexpr std::string_view kTipMark = "!newtip";
constexpr std::string_view kHelpKey = "help=";

// Takes the word right after the first "help=", up to a blank, tab or CR: "!newtip help=Slurs x"
// gives "Slurs"; without the key the topic is empty.
std::string HelpTopicOf(std::string_view line) {
  const size_t at = line.find(kHelpKey);
  if (at == std::string_view::npos) return {};
  std::string_view word = line.substr(at + kHelpKey.size());
  size_t end = 0;
  while (end < word.size() && word[end] != ' ' && word[end] != '\t' && word[end] != '\r') ++end;
  return std::string(word.substr(0, end));
}

}  // namespace

void TUsageTips::Load(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  const std::string text =
      stream ? std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>())
             : std::string();
  LoadText(text);
}

void TUsageTips::LoadText(std::string_view text) {
  tips.clear();
  TUsageTip* tip = nullptr;
  bool firstLine = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF is taken whole, and the empty rest ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kTipMark.size()) == kTipMark) {
      // The mark past the limit ends the parse, so the last kept tip gets only its own lines.
      if (static_cast<int>(tips.size()) >= kMaxUsageTips) break;
      tips.push_back({std::string(), HelpTopicOf(line)});
      tip = &tips.back();
      firstLine = true;
      continue;
    }
    // Lines before the first mark belong to no tip and are dropped.
    if (tip == nullptr) continue;
    // The separator goes between lines only, so a blank inner line still adds one CR LF.
    if (!firstLine) tip->text += "\r\n";
    tip->text.append(line);
    firstLine = false;
  }
  // Blank lines at the end of a tip are not part of it.
  for (TUsageTip& t : tips)
    while (t.text.size() >= 2 && t.text.compare(t.text.size() - 2, 2, "\r\n") == 0)
      t.text.resize(t.text.size() - 2);
}

TUsageTip TUsageTips::Tip(int n) const {
  if (n < 1 || n > Count()) return {};
  return tips[static_cast<size_t>(n - 1)];
}

int TUsageTips::Step(int current, int delta) const {
  if (Count() == 0) return 0;
  // Summed in long long so current plus delta cannot overflow int; with 5 tips, 1 - 1 = 0 gives 5
  // and 5 + 1 = 6 gives 1.
  const long long next = static_cast<long long>(current) + delta;
  if (next <= 0) return Count();
  if (next > Count()) return 1;
  return static_cast<int>(next);
}

}  // namespace kvt
