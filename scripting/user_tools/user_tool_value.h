#pragma once
// A user tool's record and the parsing of its ini value.
//
// The value is "flags,command" when it begins with decimal digits and a comma, else the whole
// value is the command and the flags are 0. Fields are bounded as the tool files keep them:
// group 47, name 79 and value 1023 bytes, each cut on a character boundary.

#include <string>
#include <string_view>

namespace kvt {

// Flag bits of a tool.
inline constexpr int kToolFileText = 1;      // the whole score is sent ("&File Text")
inline constexpr int kToolCompress = 2;      // the input file is gzip-compressed
inline constexpr int kToolReturnsFile = 4;   // the output is a whole score
inline constexpr int kToolLongTask = 8;      // progress dialog with Cancel, no time limit
inline constexpr int kToolPrompts = 16;      // waits like kToolLongTask (the tool may ask)
inline constexpr int kToolFlagMask = 31;

inline constexpr size_t kToolGroupMax = 47;
inline constexpr size_t kToolNameMax = 79;
inline constexpr size_t kToolValueMax = 1023;

// Flags of a Lua script found or installed without a dialog.
inline constexpr int kLuaToolFlagsFileText = 21;
inline constexpr int kLuaToolFlagsPlain = 16;

struct TUserToolValue {
  int flags = 0;
  std::string command;
  bool operator==(const TUserToolValue&) const = default;
};

struct TUserTool {
  std::string group;
  std::string name;
  TUserToolValue value;
  bool operator==(const TUserTool&) const = default;
};

// The value split into flags (bits outside kToolFlagMask dropped) and command.
TUserToolValue ParseUserToolValue(std::string_view value);
// "flags,command", cut to kToolValueMax bytes.
std::string FormatUserToolValue(const TUserToolValue& value);

// Whether the tool waits without time limit under a progress dialog with Cancel.
inline bool IsLongTaskTool(int flags) { return (flags & (kToolLongTask | kToolPrompts)) != 0; }
// Whether the whole score is sent (file text in, or file text back).
inline bool SendsFileText(int flags) { return (flags & (kToolFileText | kToolReturnsFile)) != 0; }

// The flags of a Lua script: kLuaToolFlagsFileText when a line holds "$KVTUT$CONFIG:" followed
// later on that line by "FileText", else kLuaToolFlagsPlain (also for a file that cannot be
// read). Reads at most the script's first 1 MB.
int LuaScriptToolFlags(const std::string& path);

// The text cut to at most maxBytes bytes on a UTF-8 character boundary.
std::string CutToolText(std::string_view text, size_t maxBytes);

}  // namespace kvt
