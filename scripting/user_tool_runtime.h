#pragma once
// The headless user-tool runtime: "kvt2 -kvtut tool.lua args < in.kvttxt > out.kvttxt".
//
// The runtime makes a full Lua state of its own (every standard library, plus utf8string,
// kvtut and kvt as globals, the long-running functions checked against the deadline), reads
// standard input through zlib's gzip reader (gzip and plain alike), runs the four built-in
// chunks kvttxt.lua, kvtut.lua, kvtut_shim.lua and kvtut_sandbox.lua (a file of that name in
// the program folder replaces the built-in text; the current folder is never looked at), and
// ends with the tool's status. The tool's file is read once, by kvtut.run in the built-in
// chunks, and only when it is a regular file (user_tool_file.h); kvtut.run called again, from
// inside a tool, is refused.
//
// Limits: the state holds at most 1 GiB, and an input line at most what the state still has
// room for. Every 10 seconds of script time (reading the input included) the user is asked
// whether to cancel ("Script Execution"); without a display the answer is Yes. A limit that
// stops the tool ends it: pcall passes the end on (limited_pcall.h), and setmetatable
// refuses __gc, as in the editor's sandbox.
//
// Limits: the deadline is looked at by the count hook, by the long-running library functions
// and by the allocator (lua_state_limits.h), so no single operation outlasts it by more than
// one large copy. A message that ends a tool names the tool's own file and line, or no place:
// never the built-in chunks around the tool; it is cut to a few kilobytes
// (tool_error_message.h).
//
// Dialogs: shown only where the X display answers (asked by connecting, in the dialogs'
// module); a display that is named but does not answer is no display.
//
// Streams: the tool writes its result through kvtut.write and its messages through
// kvtut.stderr, which writes and flushes only; no file handle is in its reach.
//
// Status: kvtut.status when it is a whole number from 0 to 255 (a text that reads as one
// counts; nil is 0, as never set); any other value is refused with a message on standard error
// and ends with 1, as do a chunk error (its text and a line end on standard error), damaged
// compressed input or input that ends before its ending line, and output that could not be
// written.

#include <cstdio>
#include <string>
#include <vector>

namespace kvt {

class TScriptDialogs;

inline constexpr size_t kRuntimeMemoryCap = size_t{1} << 30;
inline constexpr int64_t kRuntimeQuestionMilliseconds = 10000;

struct TUserToolRun {
  std::string programFolder;            // where chunk overrides may lie; empty for none
  std::string scriptPath;               // arg[0]
  std::vector<std::string> arguments;   // arg[1], arg[2], ...
  int inputFd = 0;                      // the score text (read from its current position)
  std::FILE* errorOut = stderr;         // chunk errors
  TScriptDialogs* dialogs = nullptr;    // null: no display (every box cancels)
  size_t memoryCap = kRuntimeMemoryCap;
  int64_t questionMilliseconds = kRuntimeQuestionMilliseconds;
};

// Runs the tool; returns the process exit status (0..255).
int RunUserToolRuntime(const TUserToolRun& run);

}  // namespace kvt
