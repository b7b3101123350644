#include "scripting/user_tool_runtime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "notation/files/text/score_text_format.h"
#include "scripting/builtin_lua_texts.h"
#include "scripting/checked_string_library.h"
#include "scripting/gz_line_reader.h"
#include "scripting/kvt_module.h"
#include "scripting/limited_pcall.h"
#include "scripting/lua_state_limits.h"
#include "scripting/sandbox_base_library.h"
#include "scripting/script_clock.h"
#include "scripting/script_dialog_calls.h"
#include "scripting/script_dialogs.h"
#include "scripting/script_files.h"
#include "scripting/script_name_lists.h"
#include "scripting/tool_error_message.h"
#include "scripting/user_tool_file.h"
#include "scripting/utf8string_library.h"

namespace kvt {

namespace {

constexpr int kToolHookInstructions = 50;
constexpr int kFailureStatus = 1;
// How much of a refused status the message shows.
constexpr size_t kShownStatusBytes = 40;
constexpr char kAborted[] = "Aborted by user request.";
constexpr char kTimeLimit[] = "Execution limits exceeded.\n";
constexpr char kMemoryLimit[] = "Memory usage limit exceeded.";
constexpr const char* kChunks[] = {"kvttxt.lua", "kvtut.lua", "kvtut_shim.lua",
                                   "kvtut_sandbox.lua"};

class TRuntimePanic : public std::runtime_error {
public:
  TRuntimePanic() : std::runtime_error("Lua panic error") {}
};

// The runtime's state: its limits, its dialogs and its input.
class TRuntime final : public TLuaStateLimits {
public:
  TRuntime(const TUserToolRun& run, TScriptDialogs& dialogs)
      : TLuaStateLimits(run.memoryCap),
        run(run),
        dialogs(dialogs),
        input(run.inputFd, run.memoryCap),
        startMs(ScriptClockNowMs()) {}

  const char* OnDeadlinePassed() override {
    TScriptMessage message;
    message.caption = "Script Execution";
    message.text = "This script has been runninig for a long time.\n\nDo you want to cancel the script?";
    message.buttons = TScriptButtons::kYesNo;
    message.icon = TScriptIcon::kQuestion;
    const TScriptAnswer answer = dialogs.ShowMessage(message);
    SetDeadline(run.questionMilliseconds);
    return answer == TScriptAnswer::kYes ? kTimeLimit : nullptr;
  }

  // An end names a line of the tool, never one of the built-in chunks around it.
  bool IsScriptSource(const char* source) const override {
    return source != nullptr && source[0] == '@' && run.scriptPath == source + 1;
  }

  // Every dialog gives the script a fresh period when it closes.
  void AfterDialog() { SetDeadline(run.questionMilliseconds); }

  const TUserToolRun& run;
  TScriptDialogs& dialogs;
  TGzLineReader input;
  int64_t startMs;
  bool toolStarted = false;
};

TRuntime& RuntimeOf(lua_State* L) {
  auto* runtime = dynamic_cast<TRuntime*>(TLuaStateLimits::FromState(L));
  if (runtime == nullptr) luaL_error(L, "Failed KVTLua Sanity.");
  return *runtime;
}

int GzReadLine(lua_State* L) {
  TRuntime& runtime = RuntimeOf(L);
  // The line becomes a Lua string: it may take only what the state may still hold, and
  // reading it is script time like any other.
  runtime.input.SetMaxLineBytes(runtime.GetCap() -
                                std::min(runtime.GetCap(), runtime.GetBytesInUse()));
  TScriptStepBudget budget(L);
  std::string line;
  // Waiting for input counts as reading: a writer that keeps standard input open and silent
  // meets the deadline too.
  switch (runtime.input.ReadLine(
      line, [&budget](size_t bytes) { budget.Steps(bytes); }, [L] { CheckScriptDeadline(L); })) {
    case TGzLineReader::TResult::kLine:
      lua_pushlstring(L, line.data(), line.size());
      return 1;
    case TGzLineReader::TResult::kEnd:
      lua_pushnil(L);
      return 1;
    case TGzLineReader::TResult::kDamaged:
      return luaL_error(L, "the input is damaged compressed data");
    case TGzLineReader::TResult::kTooLong:
      return luaL_error(L, "an input line is too long");
  }
  return 0;
}

// The text of the tool the runtime was given, once: kvtut.lua runs it, and a tool that reaches
// kvtut.run finds it spent, so no script can read or run any other file through it.
int ReadToolText(lua_State* L) {
  TRuntime& runtime = RuntimeOf(L);
  const char* asked = luaL_optstring(L, 1, nullptr);
  if (runtime.toolStarted)
    return luaL_error(L, "kvtut.run has started the tool already; it runs no other script");
  if (asked != nullptr && runtime.run.scriptPath != asked)
    return luaL_error(L, "kvtut.run runs only the tool the runtime was given");
  runtime.toolStarted = true;
  const size_t room = runtime.GetCap() - std::min(runtime.GetCap(), runtime.GetBytesInUse());
  std::string text;
  std::string error;
  if (!ReadUserToolFile(L, runtime.run.scriptPath, std::min(kMaxScriptFileBytes, room), text,
                        error)) {
    lua_pushlstring(L, error.data(), error.size());
    return lua_error(L);
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int KvtVersion(lua_State* L) {
  lua_pushliteral(L, "2.75");
  return 1;
}

int ToolMsgBox(lua_State* L) {
  TRuntime& runtime = RuntimeOf(L);
  const TScriptAnswer answer = ScriptMessageBox(L, runtime.dialogs, runtime, nullptr);
  runtime.AfterDialog();
  if (answer != TScriptAnswer::kOk) return luaL_error(L, kAborted);
  return 0;
}

int ToolAskBox(lua_State* L) {
  TRuntime& runtime = RuntimeOf(L);
  const TScriptAnswer answer = ScriptAskBox(L, runtime.dialogs, runtime, nullptr);
  runtime.AfterDialog();
  if (answer == TScriptAnswer::kCancel) return luaL_error(L, kAborted);
  lua_pushinteger(L, answer == TScriptAnswer::kYes ? 1 : 0);
  return 1;
}

int ToolPrompt(lua_State* L) {
  TRuntime& runtime = RuntimeOf(L);
  int pushed = 0;
  const bool entered = ScriptPrompt(L, runtime.dialogs, runtime, nullptr, pushed);
  runtime.AfterDialog();
  if (!entered) return luaL_error(L, kAborted);
  return pushed;
}

int Clock(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(ScriptClockNowMs() - RuntimeOf(L).startMs) / 1000.0);
  return 1;
}

int OpenKvtut(lua_State* L) {
  const luaL_Reg functions[] = {{"kvtversion", KvtVersion}, {"msgbox", ToolMsgBox},
                                {"askbox", ToolAskBox},     {"prompt", ToolPrompt},
                                {"clock", Clock},           {nullptr, nullptr}};
  luaL_newlib(L, functions);
  lua_pushinteger(L, 0);
  lua_setfield(L, -2, "status");
  return 1;
}

int OpenRuntimeKvt(lua_State* L) {
  lua_newtable(L);
  SetKvtVersionFields(L, -1);
  PushScriptNameLists(L, false);
  lua_setfield(L, -2, "txt");
  return 1;
}

void ToolCountHook(lua_State* L, lua_Debug*) { CheckScriptDeadline(L); }

// Opens the libraries and sets the globals, in protected mode.
int SetUp(lua_State* L) {
  const TUserToolRun& run = *static_cast<const TUserToolRun*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  luaL_openlibs(L);
  // What ends a tool ends it whatever the tool catches and whatever it runs: the protected
  // call passes the end on, and no finalizer (which runs outside every check) can be set.
  lua_pushcfunction(L, LimitedPcall);
  lua_setglobal(L, "pcall");
  lua_pushcfunction(L, SandboxSetMetatable);
  lua_setglobal(L, "setmetatable");
  // The file handles keep their finalizer: no tool reaches a handle (kvtut.stderr only writes
  // through one), and none ever reaches their metatable.
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_pushliteral(L, LUA_FILEHANDLE);
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 1);
  lua_getglobal(L, "string");
  InstallCheckedStringFunctions(L, -1);
  lua_getglobal(L, "table");
  InstallCheckedTableFunctions(L, -1);
  lua_settop(L, 0);
  luaL_requiref(L, "utf8string", OpenUtf8StringLibrary, 1);
  luaL_requiref(L, "kvtut", OpenKvtut, 1);
  luaL_requiref(L, "kvt", OpenRuntimeKvt, 1);
  lua_settop(L, 0);

  lua_createtable(L, static_cast<int>(run.arguments.size()), 1);
  lua_pushlstring(L, run.scriptPath.data(), run.scriptPath.size());
  lua_rawseti(L, -2, 0);
  for (size_t i = 0; i < run.arguments.size(); ++i) {
    lua_pushlstring(L, run.arguments[i].data(), run.arguments[i].size());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  lua_setglobal(L, "arg");
  lua_pushcfunction(L, GzReadLine);
  lua_setglobal(L, "gzreadline");
  return 0;
}

// A message of the runtime on the error stream, on a line of its own.
void ReportToolError(const TUserToolRun& run, const std::string& message) {
  if (run.errorOut == nullptr) return;
  std::fputs(message.c_str(), run.errorOut);
  std::fputc('\n', run.errorOut);
  std::fflush(run.errorOut);
}

// Runs one chunk: its override from the program folder, else the built-in text. Each chunk is
// called with the score text's two product words and the reader of the tool's text. False
// after an error, whose text has gone to the error stream.
bool RunChunk(lua_State* L, const TUserToolRun& run, const char* name) {
  std::string text;
  std::string chunkName = std::string("@") + name;
  if (!ReadProgramScript(run.programFolder, name, text)) {
    text = std::string(FindBuiltinLuaText(name));
    chunkName = std::string("=") + name;
  }
  // The handler names the tool's lines, not the chunks', and keeps the message short.
  lua_pushcfunction(L, ToolErrorMessage);
  const int handler = lua_gettop(L);
  int status = luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t");
  if (status == LUA_OK) {
    // The score text's two product words, so the scripts know the frame lines.
    lua_pushstring(L, kScoreTextProductWord);
    lua_pushstring(L, kScoreTextProductWordAlt);
    // The only way to the tool's file (kvtut.lua keeps it to itself).
    lua_pushcfunction(L, ReadToolText);
    status = lua_pcall(L, 3, 0, handler);
  }
  lua_remove(L, handler);
  if (status == LUA_OK) return true;
  const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  // The memory error also carries an end that the deadline made by refusing an allocation.
  if (status == LUA_ERRMEM) {
    const TLuaStateLimits* limits = TLuaStateLimits::FromState(L);
    message = limits != nullptr && limits->IsEnded() ? limits->GetEndMessage() : kMemoryLimit;
  }
  ReportToolError(run, message != nullptr ? message : "General script failure");
  lua_pop(L, 1);
  return false;
}

// kvtut.status as the exit status: a whole number from 0 to 255 (a text that reads as one
// counts as one); nil counts as never set, 0. Anything else cannot be told to the editor
// truly (256 would end as 0, a text or a fraction as something the tool did not say): the
// run fails with a message that names what the tool set.
int ToolStatus(lua_State* L, const TUserToolRun& run) {
  lua_getglobal(L, "kvtut");
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, "status");
  if (lua_isnil(L, -1)) return 0;
  int isNumber = 0;
  const lua_Number status = lua_tonumberx(L, -1, &isNumber);
  if (isNumber && status >= 0 && status <= 255 && status == std::floor(status))
    return static_cast<int>(status);
  std::string shown;
  const int type = lua_type(L, -1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    size_t length = 0;
    // This turns a number into a string in place.
    const char* text = lua_tolstring(L, -1, &length);
    shown.assign(text, std::min<size_t>(length, kShownStatusBytes));
    if (type == LUA_TSTRING) shown = "\"" + shown + "\"";
  } else {
    shown = luaL_typename(L, -1);
  }
  ReportToolError(run, "kvtut.status must be a whole number from 0 to 255, not " + shown + ".");
  return kFailureStatus;
}

int Panic(lua_State*) { throw TRuntimePanic(); }

}  // namespace

int RunUserToolRuntime(const TUserToolRun& run) {
  TNullScriptDialogs noDisplay;
  TRuntime runtime(run, run.dialogs != nullptr ? *run.dialogs : noDisplay);
  lua_State* L = runtime.NewState();
  if (L == nullptr) return kFailureStatus;
  lua_atpanic(L, Panic);
  int result = kFailureStatus;
  try {
    lua_pushcfunction(L, SetUp);
    lua_pushlightuserdata(L, const_cast<TUserToolRun*>(&run));
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      if (run.errorOut != nullptr) std::fputs("The tool runtime could not start.\n", run.errorOut);
      lua_close(L);
      return kFailureStatus;
    }
    lua_sethook(L, ToolCountHook, LUA_MASKCOUNT, kToolHookInstructions);
    bool ok = true;
    {
      TLuaStateLimits::TDeadlineScope deadline(runtime, run.questionMilliseconds);
      for (const char* name : kChunks) {
        if (!(ok = RunChunk(L, run, name))) break;
      }
    }
    {
      // Reading the status may make a string of a number: host work, outside the cap.
      TLuaStateLimits::TCapScope unlimited(runtime, false);
      result = ok ? ToolStatus(L, run) : kFailureStatus;
    }
    lua_close(L);
    // A result that did not reach standard output whole is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      // A tool that failed on its output has said so already.
      if (ok && run.errorOut != nullptr)
        std::fputs("The tool's output could not be written.\n", run.errorOut);
      result = kFailureStatus;
    }
  } catch (const TRuntimePanic&) {
    // The state may be half-way through an operation: it is abandoned, and the tool failed.
    result = kFailureStatus;
  }
  return result;
}

}  // namespace kvt
