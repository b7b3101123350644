#pragma once
// What the "User Tool Results" dialog shows for a run, and what the editor keeps of user
// tools between runs.
//
//   status 0, error output   | "WARNING", standard error shown, OK applies, Cancel discards
//   status 99                | "Results are shown below", standard output, OK only, nothing applied
//   any other status         | "ERROR", standard error when it holds more than one byte (else
//                            | standard output), OK only, nothing applied
//
// The dialog opens only when the status is not 0 or the error output is not empty.

#include <optional>
#include <string>

#include "scripting/user_tools/user_tool_prompts.h"
#include "scripting/user_tools/user_tool_run.h"
#include "scripting/user_tools/user_tool_value.h"

namespace kvt {

inline constexpr int kToolReportStatus = 99;
inline constexpr char kToolResultsLabel[] = "Results are shown below";
inline constexpr char kToolWarningLabel[] = "WARNING";
inline constexpr char kToolErrorLabel[] = "ERROR";
inline constexpr size_t kRepeatNameMax = 50;

enum class TToolStream : int { kInput = 0, kOutput = 1, kErrors = 2 };

struct TToolResultsForm {
  std::string caption;  // the tool's name
  std::string label;
  TToolStream shown = TToolStream::kErrors;
  bool canCancel = false;  // Cancel offered (and OK then applies the result)
  bool operator==(const TToolResultsForm&) const = default;
};

bool NeedsResultsDialog(const TToolRunResult& result);
TToolResultsForm MakeToolResultsForm(const std::string& toolName, const TToolRunResult& result);

// The last tool run since the program started, and the prompts' answers.
struct TUserToolMemory {
  struct TLastTool {
    TUserTool tool;
    TToolCommand command;  // after the prompts
  };
  std::optional<TLastTool> last;
  TToolPromptMemory prompts;

  // "R&epeat: " and the last tool's name cut to kRepeatNameMax bytes (its "&" doubled for the
  // menu); empty without one.
  std::string RepeatText() const;
};

}  // namespace kvt
