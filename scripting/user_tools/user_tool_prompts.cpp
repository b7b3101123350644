/*
 * Finds the prompt tags in a command line, turns each into a typed prompt whose starting value may
 * come from a remembered answer, and later puts the answers back where the shortened tags stood,
 * both in the display text and in the split arguments. TToolPromptMemory is a short
 * most-recent-first list of label and answer pairs: RememberToolAnswers fills it after a run, and
 * ScanToolPrompts reads it, so an answer given once becomes the next starting value.
 * FillToolPrompts takes the command that ScanToolPrompts made, with its answers in the same order
 * as the prompts.
 */
#include "scripting/user_tools/user_tool_prompts.h"

#include <algorithm>
#include <charconv>

#include "utils/process_arguments.h"

namespace kvt {

namespace {

constexpr std::string_view kTagStart = "<PROMPT:";
constexpr std::string_view kMark = kToolPromptMark;

// A whole number at the start of text (optional sign); false when there is none.
bool ReadInt(std::string_view& text, int& value) {
  // On success text is moved past the digits so the caller can read what follows; on failure,
  // including an out-of-range number, text is left as it was.
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr == text.data()) return false;
  text.remove_prefix(static_cast<size_t>(ptr - text.data()));
  return true;
}

// "[low,high]" at the start of data; false (bounds untouched) when it is not there.
bool ReadRange(std::string_view data, int& low, int& high) {
  // The bounds are sorted, so "[5,-3]" gives low -3 and high 5; nothing after "]" is checked.
  int a = 0, b = 0;
  if (data.empty() || data[0] != '[') return false;
  data.remove_prefix(1);
  if (!ReadInt(data, a) || data.empty() || data[0] != ',') return false;
  data.remove_prefix(1);
  if (!ReadInt(data, b) || data.empty() || data[0] != ']') return false;
  low = std::min(a, b);
  high = std::max(a, b);
  return true;
}

// A remembered number reads only its leading digits and is clamped, so with [0,10] the answer "25"
// gives 10; a remembered entry no longer in the list leaves the choice as it was.
void ApplyRemembered(TToolPrompt& prompt, const std::string& answer) {
  switch (prompt.type) {
    case TToolPromptType::kText:
      prompt.text = answer;
      break;
    case TToolPromptType::kNumber: {
      std::string_view text = answer;
      int value = 0;
      if (ReadInt(text, value)) prompt.number = std::clamp(value, prompt.low, prompt.high);
      break;
    }
    case TToolPromptType::kList: {
      auto found = std::find(prompt.entries.begin(), prompt.entries.end(), answer);
      if (found != prompt.entries.end())
        prompt.choice = static_cast<int>(found - prompt.entries.begin());
      break;
    }
  }
}

// The prompt of one tag body ("label=" type type-data); false for an unknown type.
bool ParseTag(std::string_view body, size_t equals, TToolPrompt& prompt) {
  prompt.label = std::string(body.substr(0, equals));
  // "label=" with nothing after it has no type, and the scan stops at it.
  if (equals + 1 >= body.size()) return false;
  const char type = body[equals + 1];
  const std::string_view data = body.substr(equals + 2);
  switch (type) {
    case '*':
      prompt.type = TToolPromptType::kText;
      prompt.text = std::string(data);
      return true;
    case '#':
      prompt.type = TToolPromptType::kNumber;
      // With "#[3,9]" the start is 3; without a valid range the bounds keep their defaults and the
      // start is 0.
      prompt.number = ReadRange(data, prompt.low, prompt.high) ? prompt.low : 0;
      return true;
    case '|': {
      prompt.type = TToolPromptType::kList;
      size_t start = 0;
      // The loop runs while start <= size, so the piece after the last bar is taken too; empty
      // pieces are skipped, so "a||b|" gives the entries a and b, and empty data gives none.
      while (start <= data.size()) {
        // min turns npos into the data's end.
        size_t bar = std::min(data.find('|', start), data.size());
        if (bar > start) prompt.entries.emplace_back(data.substr(start, bar - start));
        start = bar + 1;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string TToolPrompt::Answer() const {
  switch (type) {
    case TToolPromptType::kText:
      return text;
    case TToolPromptType::kNumber:
      return std::to_string(number);
    case TToolPromptType::kList:
      // A choice outside the entries, such as 0 for an empty list, answers "".
      if (choice >= 0 && choice < static_cast<int>(entries.size()))
        return entries[static_cast<size_t>(choice)];
      return std::string();
  }
  return std::string();
}

const std::string* TToolPromptMemory::Find(std::string_view label) const {
  for (const auto& [key, answer] : entries)
    if (key == label) return &answer;
  return nullptr;
}

// A known label keeps its place and only its answer changes; a new one goes in front, and the 65th
// label pushes out the one at the back.
void TToolPromptMemory::Remember(const std::string& label, const std::string& answer) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == label) {
      it->second = answer;
      return;
    }
  }
  entries.emplace_front(label, answer);
  if (entries.size() > kToolPromptMemorySize) entries.pop_back();
}

TToolPromptScan ScanToolPrompts(std::string_view command, const TToolPromptMemory& memory) {
  TToolPromptScan scan;
  size_t from = 0;
  // After the 16th tag the rest, further tags included, is copied unchanged.
  while (scan.prompts.size() < static_cast<size_t>(kMaxToolPrompts)) {
    const size_t tag = command.find(kTagStart, from);
    if (tag == std::string_view::npos) break;
    const size_t bodyStart = tag + kTagStart.size();
    const size_t close = command.find('>', bodyStart);
    if (close == std::string_view::npos) break;
    const std::string_view body = command.substr(bodyStart, close - bodyStart);
    const size_t equals = body.find('=');
    TToolPrompt prompt;
    // A malformed tag ends the scan: it and everything after it are copied unchanged after the
    // loop.
    if (equals == std::string_view::npos || !ParseTag(body, equals, prompt)) break;
    if (const std::string* remembered = memory.Find(prompt.label))
      ApplyRemembered(prompt, *remembered);
    // The text since the previous tag is copied, then the mark in place of the whole tag.
    scan.command.append(command.substr(from, tag - from)).append(kMark);
    scan.prompts.push_back(std::move(prompt));
    from = close + 1;
  }
  scan.command.append(command.substr(from));
  return scan;
}

TToolCommand FillToolPrompts(std::string_view scannedCommand,
                             const std::vector<std::string>& answers) {
  TToolCommand result;
  result.text = std::string(scannedCommand);
  // How many answers fit: the text decides, the arguments follow it.
  size_t filled = 0;
  size_t at = 0;
  while (filled < answers.size()) {
    const size_t mark = result.text.find(kMark, at);
    if (mark == std::string::npos) break;
    const std::string& answer = answers[filled];
    // The length after replacing is the current length minus the mark plus the answer: 1020 bytes
    // with a 5-byte answer gives 1016 and fits; the first answer that does not fit leaves it and
    // every later mark in place.
    if (result.text.size() - kMark.size() + answer.size() > kToolCommandMax) break;
    result.text.replace(mark, kMark.size(), answer);
    // Searching resumes past the inserted answer, so a mark typed inside an answer is never
    // replaced.
    at = mark + answer.size();
    ++filled;
  }
  // The arguments come from the scanned command, not the filled text, so the answers are never
  // split or unquoted.
  result.arguments = SplitCommandLine(scannedCommand);
  size_t next = 0;
  for (std::string& argument : result.arguments) {
    size_t pos = 0;
    // next runs across all arguments and stops at filled, so the arguments get the same answers,
    // in order, as the text.
    while (next < filled) {
      const size_t mark = argument.find(kMark, pos);
      if (mark == std::string::npos) break;
      argument.replace(mark, kMark.size(), answers[next]);
      pos = mark + answers[next].size();
      ++next;
    }
  }
  return result;
}

void RememberToolAnswers(const std::vector<TToolPrompt>& prompts, TToolPromptMemory& memory) {
  for (const TToolPrompt& prompt : prompts) memory.Remember(prompt.label, prompt.Answer());
}

}  // namespace kvt
