#pragma once
// The prompt tags of a tool's command line and the answers that replace them.
//
//   <PROMPT:label=*initial text>      a text
//   <PROMPT:label=#[low,high]>        a whole number (without the range: -1024..1024, start 0;
//                                     with it: start at low)
//   <PROMPT:label=|one|two|three>     a choice from a list (start: the first)
//
// ScanToolPrompts reads at most kMaxToolPrompts tags from the start and stops at the first tag
// without "=" before its ">", with an unknown type character, or without ">". Every accepted
// tag is shortened to "<PROMPT:>" in the scanned command; what follows the stop stays as
// written. A remembered answer for the same label replaces the initial value.
//
// FillToolPrompts splits the scanned command into arguments (SplitCommandLine) and then puts
// each answer, in order, where its "<PROMPT:>" stood, so an answer is never split or quoted
// again: blanks, quotes and backslashes in it reach the tool as typed. It stops at the first
// answer that would take the command past kToolCommandMax bytes; the tags left stay
// "<PROMPT:>".

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

inline constexpr int kMaxToolPrompts = 16;
inline constexpr size_t kToolCommandMax = 1023;
inline constexpr size_t kToolPromptMemorySize = 64;
inline constexpr int kToolNumberDefaultLow = -1024;
inline constexpr int kToolNumberDefaultHigh = 1024;
inline constexpr char kToolPromptMark[] = "<PROMPT:>";

enum class TToolPromptType { kText, kNumber, kList };

struct TToolPrompt {
  std::string label;
  TToolPromptType type = TToolPromptType::kText;
  std::string text;                  // kText: the answer
  int low = kToolNumberDefaultLow;   // kNumber: bounds and the answer
  int high = kToolNumberDefaultHigh;
  int number = 0;
  std::vector<std::string> entries;  // kList: the entries and the chosen one
  int choice = 0;
  bool operator==(const TToolPrompt&) const = default;

  // The answer as text: the text, the number, or the chosen entry ("" for an empty list).
  std::string Answer() const;
};

// The last answers by label: a new label goes to the front, the oldest falls off after
// kToolPromptMemorySize; labels compare with case.
class TToolPromptMemory {
public:
  const std::string* Find(std::string_view label) const;
  void Remember(const std::string& label, const std::string& answer);
  size_t Size() const { return entries.size(); }

private:
  std::deque<std::pair<std::string, std::string>> entries;
};

struct TToolPromptScan {
  std::string command;  // with each accepted tag shortened to "<PROMPT:>"
  std::vector<TToolPrompt> prompts;
};

TToolPromptScan ScanToolPrompts(std::string_view command, const TToolPromptMemory& memory);

// The final command as arguments, and as one text for display and for the menu's repeat text.
struct TToolCommand {
  std::vector<std::string> arguments;
  std::string text;
  bool operator==(const TToolCommand&) const = default;
};

// The answers put into the scanned command (see the header comment); answers past the prompts'
// count are ignored.
TToolCommand FillToolPrompts(std::string_view scannedCommand,
                             const std::vector<std::string>& answers);

// Remembers every prompt's answer under its label.
void RememberToolAnswers(const std::vector<TToolPrompt>& prompts, TToolPromptMemory& memory);

}  // namespace kvt
