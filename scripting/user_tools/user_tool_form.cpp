/*
 * Checks the dialog's fields in a fixed order and gives the message of the first problem, keeps
 * the two return and input flags consistent with each other, and turns a browsed file path into a
 * command, a name and flags.
 */
#include "scripting/user_tools/user_tool_form.h"

#include "scripting/user_tools/user_tool_store.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

// Empty text counts as blank too, since find_first_not_of then returns npos; only spaces and tabs
// are blanks.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

TToolFormProblem CheckToolForm(const TUserTool& tool) {
  // The group is checked first, so a form with every field empty reports kGroup.
  if (IsBlank(tool.group) || IsProgramToolGroup(tool.group)) return TToolFormProblem::kGroup;
  if (IsBlank(tool.name)) return TToolFormProblem::kName;
  if (IsBlank(tool.value.command)) return TToolFormProblem::kCommand;
  return TToolFormProblem::kNone;
}

const char* ToolFormProblemText(TToolFormProblem problem) {
  switch (problem) {
    case TToolFormProblem::kGroup:
      return kToolGroupProblemText;
    case TToolFormProblem::kName:
      return kToolNameProblemText;
    case TToolFormProblem::kCommand:
      return kToolCommandProblemText;
    case TToolFormProblem::kNone:
      break;
  }
  // kNone has no message, so the caller gets an empty text.
  return "";
}

int ToolFlagsForReturn(int flags, bool returnsFile) {
  // Returning file text also sets kToolFileText; clearing it leaves kToolFileText as it was.
  return returnsFile ? flags | kToolReturnsFile | kToolFileText : flags & ~kToolReturnsFile;
}

int ToolFlagsForInput(int flags, bool fileText) {
  // Turning file text off also clears kToolReturnsFile, so returnsFile is never left on without
  // fileText.
  return fileText ? flags | kToolFileText : flags & ~(kToolFileText | kToolReturnsFile);
}

TBrowsedTool BrowsedTool(const std::string& path, const std::string& dataFolder,
                         const std::string& name, int flags) {
  TBrowsedTool tool;
  std::string command = path;
  if (!dataFolder.empty()) {
    if (std::optional<std::string_view> inside = GetPathUnderFolder(path, dataFolder))
      command = std::string(*inside);
  }
  // For example a command "my tool.py" becomes "\"my tool.py\"".
  if (command.find_first_of(" \t") != std::string::npos) command = "\"" + command + "\"";
  tool.command = command;
  const std::string_view file = GetFileNamePart(path);
  // For "/x/sort.py" the name is "sort"; a name of blanks only counts as empty.
  tool.name = IsBlank(name) ? std::string(file.substr(0, GetExtensionOffset(file))) : name;
  tool.flags = HasExtension(path, ".wxphp") ? flags | kToolPrompts : flags;
  return tool;
}

}  // namespace kvt
