/*
 * Converts a tool's ini value to and from its flags and command, reads a Lua script's flags from a
 * marker line, and cuts texts to the byte bounds of the tool files.
 */
#include "scripting/user_tools/user_tool_value.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "utils/text_copy.h"

namespace kvt {

TUserToolValue ParseUserToolValue(std::string_view value) {
  size_t digits = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
  TUserToolValue result;
  // No digits, digits only, or digits not followed by a comma: the whole text is the command and
  // the flags are 0. So "12" is a command, while "5,x" gives flags 5.
  if (digits == 0 || digits >= value.size() || value[digits] != ',') {
    result.command = CutToolText(value, kToolValueMax);
    return result;
  }
  // Only the low bits mean anything: reading modulo 1024 keeps them and never overflows.
  int flags = 0;
  // 1024 is a multiple of 32, so the remainder keeps the five bits kToolFlagMask reads. "1047,x"
  // gives 1047 % 1024 = 23, and 23 & 31 = 23; "33,x" gives 1.
  for (size_t i = 0; i < digits; ++i) flags = (flags * 10 + (value[i] - '0')) % 1024;
  result.flags = flags & kToolFlagMask;
  result.command = CutToolText(value.substr(digits + 1), kToolValueMax);
  return result;
}

std::string FormatUserToolValue(const TUserToolValue& value) {
  return CutToolText(std::to_string(value.flags & kToolFlagMask) + "," + value.command,
                     kToolValueMax);
}

int LuaScriptToolFlags(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t budget = size_t{1} << 20;
  while (budget > 0 && std::getline(in, line)) {
    // Each line costs its length plus its newline, and the scan stops once 1 MB is used. A file
    // that cannot be opened fails the first getline and gets the plain flags.
    budget -= std::min(budget, line.size() + 1);
    const size_t tag = line.find("$KVTUT$CONFIG:");
    if (tag != std::string::npos && line.find("FileText", tag) != std::string::npos)
      return kLuaToolFlagsFileText;
  }
  return kLuaToolFlagsPlain;
}

std::string CutToolText(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::vector<char> buffer(maxBytes + 1);
  // CopyStringMax reads a null-terminated string, so at most maxBytes + 4 bytes are copied into
  // one. The buffer of maxBytes + 1 bytes leaves room for the terminator.
  const std::string whole(text.substr(0, maxBytes + 4));
  CopyStringMax(buffer.data(), whole.c_str(), static_cast<int>(maxBytes + 1));
  return std::string(buffer.data());
}

}  // namespace kvt
