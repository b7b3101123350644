#pragma once
// The logic of the "User Tool Description" dialog without its widgets: the form it edits, the
// checks of OK, and the command a browsed file gives.

#include <string>

#include "scripting/user_tools/user_tool_value.h"

namespace kvt {

// What OK refuses, in the order it is checked.
enum class TToolFormProblem { kNone, kGroup, kName, kCommand };

inline constexpr char kToolGroupProblemText[] =
    "Choose or type a group for the command. Groups beginning with \".\" belong to the program.";
inline constexpr char kToolNameProblemText[] = "Type a name for the command.";
inline constexpr char kToolCommandProblemText[] = "Type the command line to run.";
inline constexpr char kToolExistsText[] =
    "An existing command already uses this name.\n\nDo you want to replace it?";
inline constexpr char kToolExistsCaption[] = "Command Exists";

// A group that is not empty and does not begin with "."; a name; a command (blanks around
// them do not count).
TToolFormProblem CheckToolForm(const TUserTool& tool);
const char* ToolFormProblemText(TToolFormProblem problem);

// The option rules of the dialog: returning file text means sending it; sending clip text
// means not returning file text.
int ToolFlagsForReturn(int flags, bool returnsFile);
int ToolFlagsForInput(int flags, bool fileText);

// A browsed file as the dialog takes it: the command (relative to the program's data folder
// when it lies inside, in double quotes when it holds a blank), the name when the name field
// was empty (the file name without extension), and the flags (".wxphp" asks for prompts).
struct TBrowsedTool {
  std::string command;
  std::string name;
  int flags = 0;
};
TBrowsedTool BrowsedTool(const std::string& path, const std::string& dataFolder,
                         const std::string& name, int flags);

}  // namespace kvt
