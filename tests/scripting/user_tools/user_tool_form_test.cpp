/*
 * Checks the user tool form's rules with table-driven cases. CheckToolForm reports which field of
 * a tool is unacceptable. ToolFlagsForReturn and ToolFlagsForInput recompute a flag set when the
 * return or input choice changes. BrowsedTool turns a picked file path into a command, a tool name
 * and flags, relative to a program folder.
 */
#include "scripting/user_tools/user_tool_form.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

// A blank group, a group of spaces and a dot group such as ".Automatic" are all refused as kGroup.
// A name of one space is kName, and an empty command is kCommand even with flags set.
TEST(UserToolFormTest, OkNeedsAUserGroupANameAndACommand) {
  struct Case {
    TUserTool tool;
    TToolFormProblem problem;
  } cases[] = {
      {{"Mine", "Up", {0, "cat"}}, TToolFormProblem::kNone},
      {{"", "Up", {0, "cat"}}, TToolFormProblem::kGroup},
      {{"  ", "Up", {0, "cat"}}, TToolFormProblem::kGroup},
      {{".Automatic", "Up", {0, "cat"}}, TToolFormProblem::kGroup},
      {{"Mine", " ", {0, "cat"}}, TToolFormProblem::kName},
      {{"Mine", "Up", {4, ""}}, TToolFormProblem::kCommand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool.group + "/" + c.tool.name + "/" + c.tool.value.command);
    EXPECT_EQ(CheckToolForm(c.tool), c.problem);
  }
}

TEST(UserToolFormTest, ReturningFileTextSendsItAndClipInputStopsIt) {
  // Returning the file adds both kToolReturnsFile and kToolFileText and keeps other bits such as
  // kToolLongTask. Turning it off clears only kToolReturnsFile.
  EXPECT_EQ(ToolFlagsForReturn(kToolLongTask, true), kToolLongTask | kToolReturnsFile | kToolFileText);
  EXPECT_EQ(ToolFlagsForReturn(kToolReturnsFile | kToolFileText, false), kToolFileText);
  // A false input choice clears both return bits and leaves kToolCompress. A true one adds
  // kToolFileText to an empty set.
  EXPECT_EQ(ToolFlagsForInput(kToolReturnsFile | kToolFileText | kToolCompress, false), kToolCompress);
  EXPECT_EQ(ToolFlagsForInput(0, true), kToolFileText);
}

TEST(UserToolFormTest, BrowsedFilesGiveCommandNameAndFlags) {
  struct Case {
    const char* path;
    const char* name;
    const char* command;
    const char* newName;
    int flags;
  } cases[] = {
      {"/opt/kvt2/Scripts/Up.lua", "", "Scripts/Up.lua", "Up", 0},
      {"/opt/kvt2/Scripts/Two Up.lua", "Kept", "\"Scripts/Two Up.lua\"", "Kept", 0},
      {"/home/me/tools/x.py", " ", "/home/me/tools/x.py", "x", 0},
      {"/opt/kvt2x/y.sh", "", "/opt/kvt2x/y.sh", "y", 0},
      {"/home/me/ask.wxphp", "", "/home/me/ask.wxphp", "ask", kToolPrompts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Paths under "/opt/kvt2" become relative and are quoted when they hold a space. "/opt/kvt2x"
    // does not count as under it, so that path stays absolute. A blank given name is replaced by
    // the file stem, and a ".wxphp" file gets kToolPrompts.
    const TBrowsedTool tool = BrowsedTool(c.path, "/opt/kvt2", c.name, 0);
    EXPECT_EQ(tool.command, c.command);
    EXPECT_EQ(tool.name, c.newName);
    EXPECT_EQ(tool.flags, c.flags);
  }
}

}  // namespace
}  // namespace kvt
