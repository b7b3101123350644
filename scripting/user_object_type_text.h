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
// after any blank lines, without its brackets and surrounding blank lines; empty when the
// file does not begin with one. At most kMaxPluginHelpChars characters are kept.
inline constexpr size_t kMaxPluginHelpChars = 16384;
std::string PluginHelpText(std::string_view fileText);
// A link a help text may open: http or https, nothing else (no files, no programs).
bool IsWebLink(std::string_view url);

}  // namespace kvt
