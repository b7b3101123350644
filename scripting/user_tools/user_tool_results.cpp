/*
 * Decides whether a finished run needs the results dialog and what the dialog shows, and builds
 * the menu's repeat text from the last tool kept between runs.
 */
#include "scripting/user_tools/user_tool_results.h"

namespace kvt {

bool NeedsResultsDialog(const TToolRunResult& result) {
  return result.status != 0 || !result.errors.empty();
}

TToolResultsForm MakeToolResultsForm(const std::string& toolName, const TToolRunResult& result) {
  TToolResultsForm form;
  form.caption = toolName;
  // Status 0 is the warning case: errors are shown and Cancel is offered.
  if (result.status == 0) {
    form.label = kToolWarningLabel;
    form.shown = TToolStream::kErrors;
    form.canCancel = true;
  } else if (result.status == kToolReportStatus) {
    form.label = kToolResultsLabel;
    form.shown = TToolStream::kOutput;
  } else {
    form.label = kToolErrorLabel;
    // Errors of one byte, such as a lone line end, leave standard output shown.
    form.shown = result.errors.size() > 1 ? TToolStream::kErrors : TToolStream::kOutput;
  }
  return form;
}

std::string TUserToolMemory::RepeatText() const {
  // Without a last tool the menu text is empty.
  if (!last) return std::string();
  std::string text = "R&epeat: ";
  // A "&" of the name is shown, not taken for the mnemonic.
  for (char c : CutToolText(last->tool.name, kRepeatNameMax)) {
    text += c;
    if (c == '&') text += '&';
  }
  return text;
}

}  // namespace kvt
