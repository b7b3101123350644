#pragma once
// Texts about user-object types that the dialogs show or take: the type a typed name stands
// for, and the help text of a plug-in file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// The type a typed name stands for: the text without blanks around it; nullopt when that is
// no valid user type name; spelled as a loaded type when one matches without regard to case.
std::optional<std::string> ResolveUserTypeName(std::string_view text,
                                               const std::vector<std::string>& loaded);
// The help text of a plug-in: its leading block comment ("--[[ ... ]]", or "--[==[ ... ]==]")
// after any blank lines, without its brackets; empty when the file does not begin with one.
// A line of the comment beginning "@" starts a named section, named by the rest of the line
// without blanks around it ("@Count" for the parameter Count; names compared exactly): with
// a section name only that section's lines are taken, without one the lines before the first
// section. Blank lines around the text go, and a run of blank lines within it becomes one
// paragraph break. At most kMaxPluginHelpLines lines of the comment and kMaxPluginHelpChars
// characters of the result are kept. Plain text, never markup.
inline constexpr size_t kMaxPluginHelpChars = 16384;
inline constexpr int kMaxPluginHelpLines = 99;
std::string PluginHelpText(std::string_view fileText, std::string_view section = {});
// The help text (or its section) of the plug-in file of the type in the plug-in folder;
// empty when there is no such file or no such help.
std::string UserObjectHelpText(const std::string& pluginFolder, const std::string& typeName,
                               std::string_view section = {});
// A link a help text may open: http or https, nothing else (no files, no programs).
bool IsWebLink(std::string_view url);

}  // namespace kvt
