/*
 * Reads and writes user-tool groups kept as ini sections through the private-profile store, and
 * builds the ".Automatic" group by scanning a folder of Lua scripts. Reading goes from
 * ListToolGroups to ListGroupTools to ReadSection or AutomaticTools, and each call reads the files
 * or the folder again; FindUserTool and CopyToolName go through the same listing. Writes go to the
 * user's file only: IsWritableGroup keeps program groups, empty groups and "Config" out, and
 * ReplaceUserTool is built from WriteUserTool and RemoveUserTool.
 */
#include "scripting/user_tools/user_tool_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "utils/path_utils.h"
#include "utils/private_profile.h"
#include "utils/text_case.h"

namespace kvt {

namespace {

bool IsConfigSection(const std::string& section) {
  return CompareTextIgnoreCase(section.c_str(), "Config") == 0;
}

// "\" separators of values written on another system read as "/", except a backslash that
// escapes a double quote for the command-line splitter.
std::string ReadSeparators(std::string value) {
  // Each run of backslashes is handled as a whole. Two backslashes between "a" and "b" become
  // "a//b", while a run that ends at a double quote is kept exactly as written.
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') continue;
    size_t run = i;
    while (run < value.size() && value[run] == '\\') ++run;
    if (run < value.size() && value[run] == '"') {
      // Setting i to the quote lets the loop's ++i step past it, so the quote is not looked at
      // again.
      i = run;
      continue;
    }
    std::fill(value.begin() + static_cast<std::ptrdiff_t>(i),
              value.begin() + static_cast<std::ptrdiff_t>(run), '/');
    // run - 1 because the loop's ++i then lands on the first character after the run; run is at
    // least i + 1 here, so this cannot wrap below zero.
    i = run - 1;
  }
  return value;
}

std::vector<TUserTool> ReadSection(const std::string& path, const std::string& section,
                                   const std::string& group) {
  std::vector<TUserTool> tools;
  // With no file configured the group is simply empty.
  if (path.empty()) return tools;
  for (const auto& [key, value] : GetPrivateProfileSection(section.c_str(), path.c_str())) {
    TUserTool tool;
    // The group passed in is kept as given, so tools of a program group carry the dotted name even
    // though the section that was read has no dot.
    tool.group = CutToolText(group, kToolGroupMax);
    tool.name = CutToolText(key, kToolNameMax);
    tool.value = ParseUserToolValue(ReadSeparators(value));
    tools.push_back(std::move(tool));
  }
  return tools;
}

std::vector<TUserTool> AutomaticTools(const std::string& folder) {
  std::vector<TUserTool> tools;
  if (folder.empty()) return tools;
  std::error_code error;
  std::vector<std::string> names;
  // The error_code overloads do not throw. A missing or unreadable folder, or a failure partway
  // through the scan, ends the loop with the names found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !HasExtension(name, ".lua")) continue;
    std::error_code typeError;
    // Entries that are not regular files, such as a folder named like a script, are skipped; a
    // failed type check counts as not regular.
    if (!it->is_regular_file(typeError)) continue;
    names.push_back(name);
  }
  // Sorting by byte value makes the group's order independent of the order the directory happens
  // to list.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    TUserTool tool;
    tool.group = kAutomaticToolGroup;
    tool.name = CutToolText(std::string_view(name).substr(0, GetExtensionOffset(name)), kToolNameMax);
    tool.value.flags = LuaScriptToolFlags(folder + "/" + name);
    // The command names the script under kAutoToolFolder rather than under `folder`, so it is a
    // relative path.
    tool.value.command = std::string(kAutoToolFolder) + "/" + name;
    tools.push_back(std::move(tool));
  }
  return tools;
}

bool SameName(const std::string& a, const std::string& b) {
  return CompareTextIgnoreCase(a.c_str(), b.c_str()) == 0;
}

bool IsWritableGroup(const std::string& group) {
  return !group.empty() && !IsProgramToolGroup(group) && !IsConfigSection(group);
}

}  // namespace

std::vector<std::string> ListToolGroups(const TUserToolFiles& files) {
  std::vector<std::string> groups;
  if (!files.userFile.empty()) {
    for (std::string& section : GetPrivateProfileSectionNames(files.userFile.c_str()))
      if (!IsConfigSection(section)) groups.push_back(CutToolText(section, kToolGroupMax));
  }
  // ".Automatic" is shown only when the scan finds at least one script; deciding this runs the
  // full scan, including reading each script's flags.
  if (!AutomaticTools(files.autoFolder).empty()) groups.push_back(kAutomaticToolGroup);
  if (!files.programFile.empty()) {
    for (std::string& section : GetPrivateProfileSectionNames(files.programFile.c_str()))
      if (!IsConfigSection(section)) groups.push_back(CutToolText("." + section, kToolGroupMax));
  }
  return groups;
}

std::vector<TUserTool> ListGroupTools(const TUserToolFiles& files, const std::string& group) {
  // This is checked before IsProgramToolGroup because ".Automatic" also starts with "."; otherwise
  // it would be read as the program file's "Automatic" section.
  if (SameName(group, kAutomaticToolGroup)) return AutomaticTools(files.autoFolder);
  // substr(1) drops the dot to find the section, while the tools keep the dotted group name.
  if (IsProgramToolGroup(group)) return ReadSection(files.programFile, group.substr(1), group);
  if (IsConfigSection(group)) return {};
  return ReadSection(files.userFile, group, group);
}

std::optional<TUserTool> FindUserTool(const TUserToolFiles& files, const std::string& group,
                                      const std::string& name) {
  // Each call lists the group again. The first name that matches without case wins, so of two
  // names that differ only in case, the one earlier in the file is found.
  for (TUserTool& tool : ListGroupTools(files, group))
    if (SameName(tool.name, name)) return std::move(tool);
  return std::nullopt;
}

std::string QuoteToolValue(const TUserToolValue& value) {
  return "'" + FormatUserToolValue(value) + "'";
}

bool WriteUserTool(const TUserToolFiles& files, const TUserTool& tool) {
  if (!IsWritableGroup(tool.group) || tool.name.empty() || files.userFile.empty()) return false;
  const std::string group = CutToolText(tool.group, kToolGroupMax);
  const std::string name = CutToolText(tool.name, kToolNameMax);
  // The first tool of a new user may come before the configuration folder exists.
  std::error_code ignored;
  // Errors are ignored here: if the folder still cannot be made, the write below fails and reports
  // false.
  std::filesystem::create_directories(std::filesystem::path(files.userFile).parent_path(), ignored);
  // A key already in the section, as the store compares it (without case), is replaced rather than
  // added.
  return WritePrivateProfileString(group.c_str(), name.c_str(), QuoteToolValue(tool.value).c_str(),
                                   files.userFile.c_str());
}

bool RemoveUserTool(const TUserToolFiles& files, const std::string& group,
                    const std::string& name) {
  if (!IsWritableGroup(group) || files.userFile.empty()) return false;
  // A null value deletes the key; if the delete fails, the section is not examined.
  if (!WritePrivateProfileString(group.c_str(), name.c_str(), nullptr, files.userFile.c_str()))
    return false;
  // A section that still holds keys stays; only a section left empty is deleted, using a null key.
  if (!GetPrivateProfileSection(group.c_str(), files.userFile.c_str()).empty()) return true;
  return WritePrivateProfileString(group.c_str(), nullptr, nullptr, files.userFile.c_str());
}

bool ReplaceUserTool(const TUserToolFiles& files, const TUserTool& old, const TUserTool& updated) {
  // Writing first means that a failed write leaves the old tool in place instead of losing both.
  if (!WriteUserTool(files, updated)) return false;
  // When group and name match without case, the write has already replaced `old`; removing it now
  // would delete the updated tool.
  if (SameName(old.group, updated.group) && SameName(old.name, updated.name)) return true;
  // An old tool from a program group or an empty group was never in the user's file, so there is
  // nothing to remove.
  if (!IsWritableGroup(old.group)) return true;
  return RemoveUserTool(files, old.group, old.name);
}

std::optional<std::string> CopyToolName(const TUserToolFiles& files, const TUserTool& tool) {
  if (IsProgramToolGroup(tool.group)) return tool.name;
  // Tries " 1" through " 99"; each try reads the group again through FindUserTool.
  for (int n = 1; n <= 99; ++n) {
    const std::string suffix = " " + std::to_string(n);
    // The name is cut to leave room for the suffix: a 79-byte name with " 12" keeps 76 bytes,
    // giving 79 bytes in all.
    std::string name = CutToolText(tool.name, kToolNameMax - suffix.size()) + suffix;
    if (!FindUserTool(files, tool.group, name)) return name;
  }
  return std::nullopt;
}

std::optional<TUserTool> MakeInstalledTool(const std::string& scriptPath) {
  // A double quote would end the quoted path early, and a backslash would read back as "/".
  if (scriptPath.find_first_of("\"\\") != std::string::npos) return std::nullopt;
  TUserTool tool;
  tool.group = kInstallToolGroup;
  const std::string_view file = GetFileNamePart(scriptPath);
  tool.name = CutToolText(file.substr(0, GetExtensionOffset(file)), kToolNameMax);
  tool.value.flags = LuaScriptToolFlags(scriptPath);
  tool.value.command = "\"" + scriptPath + "\"";
  // The 3 covers the Lua flags (16 or 21, two digits) and the comma that FormatUserToolValue puts
  // before the command, so the stored value never loses part of the path. A 1020-byte command
  // gives exactly 1023 bytes.
  if (tool.name.empty() || tool.value.command.size() + 3 > kToolValueMax) return std::nullopt;
  return tool;
}

}  // namespace kvt
