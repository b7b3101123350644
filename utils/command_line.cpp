/*
 * Splits a command line into blank-separated arguments, stored in order in the inherited list
 * until it is full, and finds the first argument not starting with the option character.
 */
#include "utils/command_line.h"

#include <string>

#include "utils/char_class.h"

namespace kvt {

TCommandLine::TCommandLine(const char* commandLine, char optionChar)
    : TKVStringList(kMaxArguments, true), optionChar(optionChar) {
  const char* p = commandLine ? commandLine : "";
  std::string argument;
  while (*p && !IsFull()) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    argument.clear();
    // A quoted argument keeps its blanks; an unquoted one stops at a quote; empty ones such as ""
    // are dropped.
    if (*p == '"') {
      ++p;
      while (*p && *p != '"') argument.push_back(*p++);
      if (*p == '"') ++p;
    } else {
      while (*p && !IsBlank(*p) && *p != '"') argument.push_back(*p++);
    }
    if (!argument.empty()) Insert(GetCount(), argument.c_str());
  }
}

const char* TCommandLine::GetFirstNonOption() const {
  for (int i = 0; i < GetCount(); ++i) {
    const char* argument = GetItem(i);
    if (argument[0] != optionChar) return argument;
  }
  return nullptr;
}

}  // namespace kvt
