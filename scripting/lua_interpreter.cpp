/*
 * Hosts the sandboxed Lua state that runs user-object scripts. CreateState builds the state once:
 * the modules and metatable hooks added before it go into a sandbox whose globals and libraries
 * are wrapped in protected proxies, and the toolbox script is loaded after that. RunText and
 * CallProtected run code under a memory cap and a deadline, with a run context chained for the
 * length of the call, and send each error to the alert log. A Lua panic is thrown as TLuaPanic;
 * every entry point catches it and disables the host for good. CloseState drops the state and
 * resets the counters, so the next CreateState starts afresh.
 */
#include "scripting/lua_interpreter.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "scripting/builtin_lua_texts.h"
#include "scripting/checked_string_library.h"
#include "scripting/kvt_module.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/protected_proxy.h"
#include "scripting/sandbox_base_library.h"
#include "scripting/script_files.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_typed_properties.h"
#include "scripting/utf8string_library.h"
#include "utils/alert_log.h"
#include "utils/debug_log.h"
#include "utils/exact_cast.h"
#include "utils/text_encoding.h"
#include "utils/variant.h"

namespace kvt {

namespace {

// The count hook runs every 50 VM instructions, so a script's deadline is checked even inside
// tight loops.
constexpr int kHookInstructions = 50;
constexpr char kGeneralFailure[] = "General script failure";
constexpr char kMemoryLimit[] = "Memory usage limit exceeded.";
constexpr char kTimeLimit[] = "Execution limit exceeded.";
// The toolbox is read from the program folder when present, otherwise taken from the built-in
// texts.
constexpr char kToolboxFile[] = "kvttoolbox.lua";

// Thrown by the panic handler so a panic unwinds into the host instead of ending the program.
class TLuaPanic : public std::runtime_error {
public:
  TLuaPanic() : std::runtime_error("Lua panic error") {}
};

void CountHook(lua_State* L, lua_Debug*) { CheckScriptDeadline(L); }

}  // namespace

// Chains a run context for the length of a call and unchains it however the call ends.
class TKVTLuaInterpreter::TContextScope {
public:
  // Contexts form a stack through previous, and each one gets the next serial number. The
  // destructor restores the outer context, also when a TLuaPanic unwinds through the call.
  TContextScope(TKVTLuaInterpreter& host, TLuaRunContext& context) : host(host), context(context) {
    context.previous = host.current;
    context.serial = host.nextSerial++;
    host.current = &context;
  }
  ~TContextScope() { host.current = context.previous; }
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;

private:
  TKVTLuaInterpreter& host;
  TLuaRunContext& context;
};

TKVTLuaInterpreter::TKVTLuaInterpreter(TAlertLog& alertLog, TScriptDialogs& dialogs,
                                       IFontCatalog& fonts, std::string programFolder,
                                       size_t memoryCap)
    : TLuaStateLimits(memoryCap),
      alertLog(alertLog),
      dialogs(dialogs),
      fonts(fonts),
      programFolder(std::move(programFolder)) {
  // Scripts get infinities and NaNs, never a trap: the platform's floating-point environment
  // has every exception masked, and nothing here unmasks one.
}

TKVTLuaInterpreter::~TKVTLuaInterpreter() { CloseState(); }

// Ignored once a state exists; a module added then appears only after CloseState and a new
// CreateState.
void TKVTLuaInterpreter::AddModule(const char* name, lua_CFunction open) {
  if (state == nullptr) modules.push_back({name, open});
}

void TKVTLuaInterpreter::AddMetatableHook(void (*hook)(lua_State*)) {
  if (state == nullptr) metatableHooks.push_back(hook);
}

// Runs inside lua_pcall with the host as light userdata in argument 1. Hooks run before the kvt
// metatables are registered.
int TKVTLuaInterpreter::BuildSandbox(lua_State* L) {
  auto* host = static_cast<TKVTLuaInterpreter*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  for (auto hook : host->metatableHooks) hook(L);
  RegisterKvtMetatables(L);

  // Lua's base library goes into the original globals, which the sandbox then leaves behind;
  // the sandbox's own _G takes only the allowed part of it.
  luaL_requiref(L, "_G", luaopen_base, 0);
  lua_pop(L, 1);
  OpenSandboxBaseLibrary(L);
  // OpenSandboxBaseLibrary leaves the sandbox's globals table on top; its index stays valid
  // because each module is popped again by lua_setfield.
  const int globals = lua_gettop(L);
  lua_pushcfunction(L, KvtDebug);
  lua_setfield(L, globals, "print");

  // Order: the standard and kvt libraries, then the host's added modules, then kvtplay, kvtdraw
  // and kvtui.
  std::vector<TModule> libraries = {{"table", OpenCheckedTableLibrary},
                                    {"string", OpenCheckedStringLibrary},
                                    {"bit32", luaopen_bit32},
                                    {"math", luaopen_math},
                                    {"utf8string", OpenUtf8StringLibrary},
                                    {"kvt", OpenKvtModule}};
  libraries.insert(libraries.end(), host->modules.begin(), host->modules.end());
  libraries.push_back({"kvtplay", OpenKvtPlayModule});
  libraries.push_back({"kvtdraw", OpenKvtDrawModule});
  libraries.push_back({"kvtui", OpenKvtUiModule});
  for (const TModule& library : libraries) {
    luaL_requiref(L, library.name.c_str(), library.open, 0);
    // dump is removed from the raw library table before it is wrapped.
    if (library.name == "string") {
      // Strings' methods are the checked functions, and no script reaches their metatable.
      lua_pushliteral(L, "dump");
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
    // What goes into the sandbox globals under each name is the wrapped value, not the library
    // table.
    WrapInProtectedProxy(L, "module.", library.name.c_str(), false);
    lua_setfield(L, globals, library.name.c_str());
  }

  // The wrapped _G is both the field _G and the registry's globals, so every chunk loaded later
  // resolves names in the sandbox.
  lua_pushvalue(L, globals);
  WrapInProtectedProxy(L, "module.", "_G", false);
  lua_pushvalue(L, -1);
  lua_setfield(L, globals, "_G");
  lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);

  // Empty registry tables for the plug-in code. The ban table is the one ClearBans empties in
  // place.
  for (const char* key : {":t:kvtUserObjList", kUserObjectMethodsKey, ":t:kvtUserBan",
                          ":t:kvtUserFTime"}) {
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
  }
  // A 4-byte userdata with the userPropTable metatable, kept in the registry.
  lua_newuserdata(L, 4);
  RegisterUserPropTable(L);
  luaL_getmetatable(L, "class.userPropTable");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, ":ud:kvtUserPropTable");
  RegisterUserObjectCalls(L);
  // Installed last, so building the sandbox runs without the deadline hook.
  lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInstructions);
  return 0;
}

// Logs the error text, if any, and throws; CreateState, ClearBans, CallProtected and RunText catch
// the throw and disable the host.
int TKVTLuaInterpreter::Panic(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  DebugPrintf("PANIC: unprotected error in call to Lua API (%s)\n", text ? text : "");
  throw TLuaPanic();
}

// Does nothing when a state exists or the host is disabled. The sandbox is built with the cap
// lifted; if building fails, the error is reported and the state closed. The toolbox is then
// loaded under the cap.
void TKVTLuaInterpreter::CreateState() {
  if (state != nullptr || disabled) return;
  state = NewState();
  if (state == nullptr) return;
  lua_atpanic(state, &TKVTLuaInterpreter::Panic);
  try {
    TCapScope unlimited(*this, false);
    lua_pushcfunction(state, BuildSandbox);
    lua_pushlightuserdata(state, this);
    if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
      ReportError(LUA_ERRRUN);
      CloseState();
      return;
    }
    LoadToolbox();
  } catch (const TLuaPanic&) {
    disabled = true;
  }
}

// Also resets failure, error and call counters and the context chain, whether or not a state
// existed.
void TKVTLuaInterpreter::CloseState() {
  if (state != nullptr) {
    TCapScope unlimited(*this, false);
    // A panic may have left the state half-way through an operation: it is abandoned, not
    // closed.
    if (!disabled) lua_close(state);
    state = nullptr;
  }
  current = nullptr;
  failed = false;
  errorCount = 0;
  callCount = 0;
  ResetAllocationCount();
}

// Only the first failure text is logged until failed is cleared by ClearBans or CloseState.
void TKVTLuaInterpreter::MarkFailed(const char* text) {
  if (!failed && text != nullptr) alertLog.AddLine(text);
  failed = true;
}

void TKVTLuaInterpreter::ClearBans() {
  if (state == nullptr || disabled) return;
  failed = false;
  try {
    TCapScope unlimited(*this, false);
    // Emptied in place: the plug-in calls hold the table itself.
    lua_getfield(state, LUA_REGISTRYINDEX, ":t:kvtUserBan");
    lua_pushnil(state);
    // lua_next leaves key and value; the value is popped, a copy of the key is set to nil in the
    // table at -4, and the original key drives the next step. Clearing existing fields during
    // traversal is allowed in Lua.
    while (lua_next(state, -2) != 0) {
      lua_pop(state, 1);
      lua_pushvalue(state, -1);
      lua_pushnil(state);
      lua_rawset(state, -4);
    }
    lua_pop(state, 1);
  } catch (const TLuaPanic&) {
    disabled = true;
  }
}

int TKVTLuaInterpreter::GetHeapKB() const {
  // Whole kilobytes, truncated: 2047 bytes give 1.
  return static_cast<int>(GetBytesInUse() / 1024);
}

double TKVTLuaInterpreter::GetChurnRate() const {
  // Allocations per call, reported as 0 until more than two calls have run.
  return callCount > 2 ? static_cast<double>(GetAllocationCount()) / static_cast<double>(callCount)
                       : 0.0;
}

// Expects the error value on top of the stack and pops it on every path.
void TKVTLuaInterpreter::ReportError(int status) {
  ++errorCount;
  // An allocation the deadline refused raises the memory error, but the time ended the call.
  if (status == LUA_ERRMEM && IsEnded() && std::strcmp(GetEndMessage(), kMemoryLimit) != 0) {
    lua_pop(state, 1);
    lastError = GetEndMessage();
    alertLog.AddLine(lastError);
    return;
  }
  if (status == LUA_ERRMEM) {
    lua_pop(state, 1);
    lastError = kMemoryLimit;
    alertLog.AddLine(kMemoryLimit);
    MarkFailed();
    // What the failed call left behind goes now, while the cap is lifted.
    lua_gc(state, LUA_GCCOLLECT, 0);
    return;
  }
  size_t length = 0;
  // Non-string error values and empty messages both become the general failure text.
  const char* text = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : nullptr;
  lastError = text != nullptr && length > 0 ? std::string(text, length) : kGeneralFailure;
  alertLog.AddLine(lastError);
  lua_pop(state, 1);
}

// Expects the function and nargs arguments on the stack. When the host is unavailable they are
// popped unless the state is gone or disabled. Without a context, an empty local one is chained.
// The cap covers only the pcall, so error reporting runs uncapped.
int TKVTLuaInterpreter::CallProtected(int nargs, int nresults, TLuaRunContext* context,
                                      int64_t milliseconds) {
  if (IsUnavailable()) {
    if (state != nullptr && !disabled) lua_pop(state, nargs + 1);
    return LUA_ERRRUN;
  }
  try {
    TLuaRunContext initContext;
    TContextScope chain(*this, context != nullptr ? *context : initContext);
    TDeadlineScope deadline(*this, milliseconds);
    int status = LUA_OK;
    {
      TCapScope capped(*this, true);
      status = lua_pcall(state, nargs, nresults, 0);
    }
    if (status != LUA_OK) ReportError(status);
    return status;
  } catch (const TLuaPanic&) {
    disabled = true;
    return LUA_ERRRUN;
  }
}

int TKVTLuaInterpreter::RunText(std::string_view text, const char* chunkName,
                                TLuaRunContext* context, int nresults, std::string* error) {
  if (IsUnavailable()) {
    if (error) *error = failed ? kMemoryLimit : "The script host is not available.";
    return LUA_ERRRUN;
  }
  try {
    int status = LUA_OK;
    {
      TCapScope capped(*this, true);
      // Mode "t" refuses precompiled binary chunks.
      status = luaL_loadbufferx(state, text.data(), text.size(), chunkName, "t");
    }
    if (status == LUA_OK) {
      status = CallProtected(0, nresults, context);
    } else {
      ReportError(status);
    }
    // The caller's error text is set only on failure and is the message ReportError just logged.
    if (status != LUA_OK && error != nullptr) *error = lastError;
    return status;
  } catch (const TLuaPanic&) {
    disabled = true;
    return LUA_ERRRUN;
  }
}

void TKVTLuaInterpreter::LoadToolbox() {
  std::string text;
  // The chunk name starts with "=" for the built-in text and with "@" for a file read from disk.
  std::string name = "=" + std::string(kToolboxFile);
  if (!ReadProgramScript(programFolder, kToolboxFile, text)) {
    text = std::string(FindBuiltinLuaText(kToolboxFile));
  } else {
    name = "@" + std::string(kToolboxFile);
  }
  const int top = lua_gettop(state);
  // One result is kept and the stack top restored afterwards, whether the run succeeded or not.
  if (RunText(text, name.c_str(), nullptr, 1) == LUA_OK) {
    TCapScope unlimited(*this, false);
    if (lua_istable(state, -1)) {
      WrapInProtectedProxy(state, "kvt.", "toolbox", false);
      // The wrapped toolbox is set as field toolbox on the kvt table registered in _LOADED.
      lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
      lua_getfield(state, -1, "kvt");
      lua_pushvalue(state, -3);
      lua_setfield(state, -2, "toolbox");
    } else {
      alertLog.AddLine("kvttoolbox failed to return a method table");
    }
  }
  lua_settop(state, top);
}

TKVTLuaInterpreter& TKVTLuaInterpreter::FromState(lua_State* L) {
  // Every kvt call asks this.
  auto* host = ExactCast<TKVTLuaInterpreter>(TLuaStateLimits::FromState(L));
  // The cast must find exactly this host type, and the state must be the host's current one.
  if (host == nullptr || host->state != L) luaL_error(L, "Failed KVTLua Sanity.");
  return *host;
}

TLuaRunContext& TKVTLuaInterpreter::CurrentContext(lua_State* L) {
  TKVTLuaInterpreter& host = FromState(L);
  // Gives the innermost chained context; outside any call it raises a script error.
  if (host.current == nullptr) luaL_error(L, "Invalid kvtplugin context");
  return *host.current;
}

const char* TKVTLuaInterpreter::OnDeadlinePassed() { return kTimeLimit; }

void TKVTLuaInterpreter::PushVariant(lua_State* L, const TKVVariant& value) {
  std::string text;
  switch (value.GetType()) {
    case TKVVariant::kEmpty: lua_pushnil(L); return;
    case TKVVariant::kInt: lua_pushinteger(L, value.GetIntValue()); return;
    case TKVVariant::kBool: lua_pushboolean(L, value.IsTrue()); return;
    case TKVVariant::kReal: lua_pushnumber(L, value.GetReal()); return;
    case TKVVariant::kWideString:
    case TKVVariant::kWideStringRef: {
      const char16_t* wide = value.GetWideString();
      // A null wide or narrow string is pushed as the empty string.
      text = Utf16ToUtf8(wide != nullptr ? std::u16string_view(wide) : std::u16string_view());
      break;
    }
    case TKVVariant::kString:
    case TKVVariant::kStringRef: {
      const char* narrow = value.GetString();
      // Narrow strings are converted from code page 0 through UTF-16 to UTF-8.
      text = Utf16ToUtf8(MultiByteToUtf16(0, narrow != nullptr ? narrow : ""));
      break;
    }
    default: {
      char buffer[64];
      // Any other type is pushed as its text form, built in a 64-byte buffer.
      text = value.GetText(buffer, sizeof buffer);
      break;
    }
  }
  lua_pushlstring(L, text.data(), text.size());
}

}  // namespace kvt
