#pragma once
// The tool files: the user's tools (an ini file in the configuration folder), the program's
// own tools (kvt2UserTools.ini in the data folder) and the ".Automatic" group of the Lua
// scripts in the data folder's "AutoUserTools".
//
// Format: each section is a group ("Config" is none); each key a command name; each value the
// tool value in single quotes, so that one beginning or ending with a double quote survives the
// ini reader. Values written elsewhere with "\" as the path separator read with "/" (a
// backslash before a double quote stays: it escapes the quote on the command line). All
// reading and writing goes through the program's own ini store (utils/private_profile.h):
// names compare without case and every write replaces the file atomically.
//
// Program groups are shown with a leading "." and are never written. Writes answer false when
// the store refused them (the file could not be written, a field held a line break) or when
// the group is a program group or empty.

#include <optional>
#include <string>
#include <vector>

#include "scripting/user_tools/user_tool_value.h"

namespace kvt {

inline constexpr char kToolFileName[] = "kvt2UserTools.ini";
inline constexpr char kAutomaticToolGroup[] = ".Automatic";
inline constexpr char kAutoToolFolder[] = "AutoUserTools";
inline constexpr char kInstallToolGroup[] = "Default";

struct TUserToolFiles {
  std::string userFile;     // the user's tool file
  std::string programFile;  // the program's tool file; empty for none
  std::string autoFolder;   // the folder of the ".Automatic" scripts; empty for none
};

inline bool IsProgramToolGroup(const std::string& group) {
  return !group.empty() && group[0] == '.';
}

// The user's groups in file order, then ".Automatic" (when it has a tool), then the program's
// groups with a leading ".".
std::vector<std::string> ListToolGroups(const TUserToolFiles& files);

// The tools of a group in file order (".Automatic": the scripts sorted by name).
std::vector<TUserTool> ListGroupTools(const TUserToolFiles& files, const std::string& group);

std::optional<TUserTool> FindUserTool(const TUserToolFiles& files, const std::string& group,
                                      const std::string& name);

// Writes the tool into the user's file (replacing a tool of that group and name), making the
// file's folder when it is missing.
bool WriteUserTool(const TUserToolFiles& files, const TUserTool& tool);

// Deletes the tool, and its section when that held nothing else.
bool RemoveUserTool(const TUserToolFiles& files, const std::string& group,
                    const std::string& name);

// Edit: writes `updated`; when its group or name differs from `old`'s, removes `old`.
bool ReplaceUserTool(const TUserToolFiles& files, const TUserTool& old, const TUserTool& updated);

// The name of a copy: a tool from a program group keeps its name (its group is then left
// empty for the user to choose); otherwise the name with " 1" .. " 99" appended, the first that
// is free in the group; nothing when all are taken.
std::optional<std::string> CopyToolName(const TUserToolFiles& files, const TUserTool& tool);

// The record of a Lua script installed without a dialog: group "Default", the file name
// without extension, its flags (LuaScriptToolFlags) and the path in double quotes. Nothing for
// a path holding a double quote (no quoted argument can carry it) or a backslash (it would read
// back as "/").
std::optional<TUserTool> MakeInstalledTool(const std::string& scriptPath);

// The value as the tool file keeps it: in single quotes.
std::string QuoteToolValue(const TUserToolValue& value);

}  // namespace kvt
