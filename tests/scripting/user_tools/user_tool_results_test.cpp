/*
 * Checks how a finished tool run is presented. NeedsResultsDialog decides whether a TToolRunResult
 * must be shown to the user. MakeToolResultsForm picks the label, the stream to display and a
 * final flag from the exit status and the error output. A second test covers the repeat-menu text
 * built by TUserToolMemory.
 */
#include "scripting/user_tools/user_tool_results.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

// Status 0 needs a dialog only when there is error output, yet the form is the same WARNING on the
// error stream either way. Status 99 shows the output. Any other status is an ERROR that shows the
// errors only when they are longer than one byte. The last field is true only for status 0.
TEST(UserToolResultsTest, StatusDecidesLabelStreamAndButtons) {
  struct Case {
    int status;
    const char* errors;
    bool dialog;
    TToolResultsForm form;
  } cases[] = {
      {0, "", false, {"T", "WARNING", TToolStream::kErrors, true}},
      {0, "careful", true, {"T", "WARNING", TToolStream::kErrors, true}},
      {99, "", true, {"T", "Results are shown below", TToolStream::kOutput, false}},
      {99, "noise", true, {"T", "Results are shown below", TToolStream::kOutput, false}},
      {1, "broken", true, {"T", "ERROR", TToolStream::kErrors, false}},
      {2, "\n", true, {"T", "ERROR", TToolStream::kOutput, false}},  // one byte: the output
      {3, "", true, {"T", "ERROR", TToolStream::kOutput, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.errors);
    TToolRunResult result;
    result.status = c.status;
    result.errors = c.errors;
    EXPECT_EQ(NeedsResultsDialog(result), c.dialog);
    EXPECT_EQ(MakeToolResultsForm("T", result), c.form);
  }
}

// With no last tool the text is empty. A 60-character name is cut to 50 after the "R&epeat: "
// prefix.
TEST(UserToolResultsTest, RepeatTextCutsTheNameAtFifty) {
  TUserToolMemory memory;
  EXPECT_EQ(memory.RepeatText(), "");
  memory.last = TUserToolMemory::TLastTool{{"G", std::string(60, 'n'), {}}, {}};
  EXPECT_EQ(memory.RepeatText(), "R&epeat: " + std::string(50, 'n'));
}

}  // namespace
}  // namespace kvt
