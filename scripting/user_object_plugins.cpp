/*
 * Keeps the registry of plug-in object types inside the host's Lua state and runs their methods.
 * Registry work goes through RunProtected, which wraps a C++ body in a protected call of the host.
 * Loading and method calls instead pass a small struct as a light userdata to LoadTypeThunk, or to
 * the closure that RegisterUserObjectCalls stores, and read the results back from it. LoadTypeText
 * records a type's list entry and file time before its chunk runs, then stores the method table
 * the chunk returns. CallMethod suspends a type whose call fails, and later calls of that type
 * return without running it.
 */
#include "scripting/user_object_plugins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "notation/items/user_object.h"
#include "scripting/lua_interpreter.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

constexpr char kListKey[] = ":t:kvtUserObjList";
constexpr const char* kMethodsKey = kUserObjectMethodsKey;
constexpr char kBanKey[] = ":t:kvtUserBan";
constexpr char kTimeKey[] = ":t:kvtUserFTime";
constexpr char kPropTableKey[] = ":ud:kvtUserPropTable";
constexpr double kResultLimit = 99'999'999;
// Only this much of a file name is looked at.
constexpr size_t kMaxFileNameChars = 127;

// Compares byte by byte through tolower on unsigned char, so bytes above 127 are well defined.
// Lengths must match first, so "Drum" and "DRUM" are equal but "Drum" and "Drums" are not.
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

void PushName(lua_State* L, std::string_view name) { lua_pushlstring(L, name.data(), name.size()); }

// Runs body inside a protected call of the host (kind-0 context), so that no registry work
// can raise outside protection. False when the host is unavailable or the body failed.
bool RunProtected(TKVTLuaInterpreter& host, const std::function<void(lua_State*)>& body,
                  int64_t milliseconds = kSandboxCallMilliseconds) {
  if (host.IsUnavailable()) return false;
  lua_State* L = host.GetState();
  const int top = lua_gettop(L);
  // A capture-less lambda, so it converts to a lua_CFunction. Removing the pointer at index 1
  // leaves the body an empty stack, and any Lua error the body raises is caught by CallProtected
  // instead of escaping.
  lua_pushcfunction(L, [](lua_State* S) -> int {
    auto* f = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(S, 1));
    lua_remove(S, 1);
    (*f)(S);
    return 0;
  });
  lua_pushlightuserdata(L, const_cast<std::function<void(lua_State*)>*>(&body));
  const bool ok = host.CallProtected(1, 0, nullptr, milliseconds) == LUA_OK;
  // Restores the stack to what it was before, whatever the call left, on success or error.
  lua_settop(L, top);
  return ok;
}

// The ordered list's length, capped.
int ListLength(lua_State* L, int list) {
  return std::min(static_cast<int>(lua_rawlen(L, list)), kMaxPluginTypes);
}

// Removes every entry of the list equal to name without regard to case.
void RemoveFromList(lua_State* L, int list, std::string_view name) {
  int n = static_cast<int>(lua_rawlen(L, list));
  for (int i = 1; i <= n;) {
    lua_rawgeti(L, list, i);
    size_t length = 0;
    const char* entry = lua_tolstring(L, -1, &length);
    const bool match = entry != nullptr && SameNoCase({entry, length}, name);
    lua_pop(L, 1);
    if (!match) {
      ++i;
      continue;
    }
    // On a match the later entries shift down one, the last slot is cleared and i stays put, so
    // the entry moved into slot i is tested too. For example, removing "a" from {"A","b","a"}
    // leaves {"b"}.
    for (int j = i; j < n; ++j) {
      lua_rawgeti(L, list, j + 1);
      lua_rawseti(L, list, j);
    }
    lua_pushnil(L);
    lua_rawseti(L, list, n);
    --n;
  }
}

// Removes the keys of the table that match name without regard to case.
void RemoveKeys(lua_State* L, int table, std::string_view name) {
  std::vector<std::string> keys;
  lua_pushnil(L);
  // Keys are collected first and cleared only after the traversal. The type check matters because
  // lua_tolstring on a number key would turn it into a string in place and derail lua_next.
  while (lua_next(L, table) != 0) {
    lua_pop(L, 1);
    size_t length = 0;
    if (lua_type(L, -1) == LUA_TSTRING) {
      const char* key = lua_tolstring(L, -1, &length);
      if (SameNoCase({key, length}, name)) keys.emplace_back(key, length);
    }
  }
  for (const std::string& key : keys) {
    PushName(L, key);
    lua_pushnil(L);
    lua_rawset(L, table);
  }
}

std::string FileTimeText(const std::filesystem::path& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return {};
  // Sixteen hex digits plus the terminating zero; a count of 255 gives "00000000000000ff". The
  // text is only ever compared for equality, as a stamp of the file's time.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(time.time_since_epoch().count()));
  return text;
}

// Lives on CallMethod's frame and reaches CallMethodThunk as a light userdata. The thunk fills
// result and suspended, which CallMethod reads after the protected call returns.
struct TMethodCall {
  std::string_view typeName;
  const char* method;
  TUserObjectPlugins::TExpect expect;
  const std::function<int(lua_State*)>* pushArguments;
  TUserObjectPlugins::TCallResult result;
  bool suspended = false;
};

// Where the call function is kept in the registry (a light key: found without making a string).
const char kCallFunctionKey = 0;

// The call function: upvalues 1 the method tables, 2 the property table, 3 the ban table, which
// last as long as the state, so that a call need not look them up by name.
int CallMethodThunk(lua_State* L) {
  auto& call = *static_cast<TMethodCall*>(lua_touserdata(L, 1));
  PushName(L, call.typeName);
  const int name = lua_gettop(L);
  // A suspended type runs nothing; looked up here, in the call's one protected entry.
  lua_pushvalue(L, name);
  lua_rawget(L, lua_upvalueindex(3));
  call.suspended = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  if (call.suspended) return 0;
  lua_pushvalue(L, name);
  lua_rawget(L, lua_upvalueindex(1));
  // A type without methods, or without this method, returns with result.ran still false and no
  // error, so nothing is suspended.
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, call.method);
  if (!lua_isfunction(L, -1)) return 0;
  // The property table is always the first argument, counted by the 1 below; pushArguments adds
  // its own count.
  lua_pushvalue(L, lua_upvalueindex(2));
  int nargs = 1;
  if (call.pushArguments && *call.pushArguments) nargs += (*call.pushArguments)(L);
  const bool wantResult = call.expect != TUserObjectPlugins::TExpect::kNothing;
  // Unprotected here: an error unwinds to CallProtected in CallMethod, which then suspends the
  // type.
  lua_call(L, nargs, wantResult ? 1 : 0);
  // A nil result is accepted: the optional stays empty while ran still becomes true. lua_type is
  // exact, so a string such as "5" is refused rather than converted.
  if (call.expect == TUserObjectPlugins::TExpect::kNumber && !lua_isnil(L, -1)) {
    if (lua_type(L, -1) != LUA_TNUMBER)
      return luaL_error(L, "%s function for '%s' should return a number", call.method,
                        std::string(call.typeName).c_str());
    const double value = lua_tonumber(L, -1);
    // A NaN result leaves number empty; a result of 1e12 becomes 99999999.
    if (!std::isnan(value)) call.result.number = std::clamp(value, -kResultLimit, kResultLimit);
  } else if (call.expect == TUserObjectPlugins::TExpect::kString && !lua_isnil(L, -1)) {
    if (lua_type(L, -1) != LUA_TSTRING)
      return luaL_error(L, "%s function for '%s' should return a string", call.method,
                        std::string(call.typeName).c_str());
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    call.result.text = std::string(text, length);
  }
  call.result.ran = true;
  return 0;
}

// Passed to LoadTypeThunk as a light userdata, like TMethodCall, so both views must stay valid for
// the whole protected call.
struct TLoadCall {
  std::string_view typeName;
  std::string_view text;
};

// Loads the chunk (text only), calls it as chunk(type name) and stores its method table,
// checked, as the type's.
int LoadTypeThunk(lua_State* L) {
  auto& load = *static_cast<TLoadCall*>(lua_touserdata(L, 1));
  const std::string name(load.typeName);
  // The leading @ marks the chunk name as a file name in Lua messages, and mode "t" refuses
  // precompiled binary chunks.
  const std::string chunkName = "@" + name + kPluginSuffix;
  if (luaL_loadbufferx(L, load.text.data(), load.text.size(), chunkName.c_str(), "t") != LUA_OK)
    return lua_error(L);
  PushName(L, load.typeName);
  lua_call(L, 1, 1);
  if (!lua_istable(L, -1)) return luaL_error(L, "'%s' should return a method table", name.c_str());
  const int methods = lua_gettop(L);
  lua_getfield(L, methods, "spec");
  // Each spec value must be a table. A table under a string key that has no id gets the key as its
  // id, so spec = {tempo = {}} ends with spec.tempo.id == "tempo". The id is set on the value, not
  // on spec itself, so the traversal is not disturbed.
  if (lua_istable(L, -1)) {
    const int spec = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, spec) != 0) {
      if (!lua_istable(L, -1)) return luaL_error(L, "invalid 'spec' for '%s'", name.c_str());
      if (lua_type(L, -2) == LUA_TSTRING) {
        lua_getfield(L, -1, "id");
        const bool hasId = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!hasId) {
          lua_pushvalue(L, -2);
          lua_setfield(L, -2, "id");
        }
      }
      lua_pop(L, 1);
    }
  }
  lua_settop(L, methods);
  // Stored under the name exactly as given, replacing any earlier table under that spelling.
  lua_getfield(L, LUA_REGISTRYINDEX, kMethodsKey);
  PushName(L, load.typeName);
  lua_pushvalue(L, methods);
  lua_rawset(L, -3);
  return 0;
}

}  // namespace

void RegisterUserObjectCalls(lua_State* L) {
  // The three tables become upvalues 1, 2 and 3 in this order, matching the indices that
  // CallMethodThunk reads.
  for (const char* key : {kMethodsKey, kPropTableKey, kBanKey})
    lua_getfield(L, LUA_REGISTRYINDEX, key);
  lua_pushcclosure(L, CallMethodThunk, 3);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kCallFunctionKey);
}

TUserObjectPlugins::TUserObjectPlugins(TKVTLuaInterpreter& host) : host(host) {}

std::string TUserObjectPlugins::TypeNameOfFile(std::string_view fileName) {
  // The name is cut to the limit before the suffix test, so a name whose suffix lies past 127
  // characters yields empty. "Drum.KVTUSER.LUA" gives "Drum" when that name is valid, and a name
  // that is only the suffix gives empty.
  fileName = fileName.substr(0, kMaxFileNameChars);
  const std::string_view suffix = kPluginSuffix;
  if (fileName.size() <= suffix.size() ||
      !SameNoCase(fileName.substr(fileName.size() - suffix.size()), suffix))
    return {};
  std::string name(fileName.substr(0, fileName.size() - suffix.size()));
  return TKVTUserObject::IsValidUserTypeName(name) ? name : std::string();
}

void TUserObjectPlugins::LoadPluginFolder(const std::string& pluginFolder) {
  // Stored before the availability check, so ReloadPluginFolder reuses the folder even when this
  // load did nothing.
  folder = pluginFolder;
  if (host.IsUnavailable() || folder.empty()) return;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  int examined = 0;
  // Stops at the first iteration error or at the limit. Skipped entries count toward the limit,
  // because examined rises on every step.
  for (; !error && it != std::filesystem::directory_iterator() && examined < kMaxPluginFolderFiles;
       it.increment(error), ++examined) {
    const std::string fileName = it->path().filename().string();
    if (fileName.empty() || fileName[0] == '.') continue;
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    LoadType(it->path().string());
  }
  host.ResetAllocationCount();
}

void TUserObjectPlugins::ReloadPluginFolder() { LoadPluginFolder(folder); }

void TUserObjectPlugins::LoadType(const std::string& path) {
  if (host.IsUnavailable()) return;
  const std::filesystem::path file(path);
  const std::string name = TypeNameOfFile(file.filename().string());
  if (name.empty()) return;
  // A file whose time cannot be read is skipped, since that time is what later decides whether to
  // reload it.
  const std::string time = FileTimeText(file);
  if (time.empty()) return;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return;
  const std::string text((std::istreambuf_iterator<char>(stream)),
                         std::istreambuf_iterator<char>());
  LoadTypeText(name, text, time);
}

void TUserObjectPlugins::LoadTypeText(std::string_view typeName, std::string_view text,
                                      std::string_view fileTime) {
  bool proceed = false;
  // Decides whether to load and resets the type's entries. Returning early leaves proceed false,
  // which happens for an unchanged time or for a new type when the list is full.
  RunProtected(host, [&](lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kTimeKey);
    PushName(L, typeName);
    lua_rawget(L, -2);
    size_t length = 0;
    const char* stored = lua_tolstring(L, -1, &length);
    if (stored != nullptr) {
      // The time matches the stored one, so the type is current and its file is not read again.
      if (std::string_view(stored, length) == fileTime) return;
      host.GetAlertLog().AddLine("Reloading object type '" + std::string(typeName) + "'");
    } else {
      lua_getfield(L, LUA_REGISTRYINDEX, kListKey);
      const int list = lua_gettop(L);
      if (static_cast<int>(lua_rawlen(L, list)) >= kMaxPluginTypes) {
        host.GetAlertLog().AddLine("Too many object types: '" + std::string(typeName) +
                                   "' is not loaded");
        return;
      }
      PushName(L, typeName);
      lua_rawseti(L, list, static_cast<int>(lua_rawlen(L, list)) + 1);
    }
    // Old methods, suspension and time are cleared for every case variant of the name, so a
    // reloaded type runs again even if it was suspended.
    for (const char* key : {kMethodsKey, kBanKey, kTimeKey}) {
      lua_getfield(L, LUA_REGISTRYINDEX, key);
      RemoveKeys(L, lua_gettop(L), typeName);
      lua_pop(L, 1);
    }
    // The new time is written before the chunk runs, so a file that fails to load is not retried
    // until its time changes.
    lua_getfield(L, LUA_REGISTRYINDEX, kTimeKey);
    PushName(L, typeName);
    PushName(L, fileTime);
    lua_rawset(L, -3);
    proceed = true;
  });
  if (!proceed) return;

  lua_State* L = host.GetState();
  const int top = lua_gettop(L);
  TLoadCall load{typeName, text};
  lua_pushcfunction(L, LoadTypeThunk);
  lua_pushlightuserdata(L, &load);
  // A file that meets the memory cap fails to load like any other; the host goes on.
  const bool wasFailed = host.IsFailed();
  // A host that had already failed before this load stays failed; only a memory failure caused by
  // this load is cleared.
  if (host.CallProtected(1, 0, nullptr, TPluginCallLimits::kLoad) == LUA_ERRMEM && !wasFailed)
    host.ClearFailed();
  lua_settop(L, top);
}

void TUserObjectPlugins::RemoveType(std::string_view name) {
  RunProtected(host, [&](lua_State* L) {
    for (const char* key : {kMethodsKey, kBanKey, kTimeKey}) {
      lua_getfield(L, LUA_REGISTRYINDEX, key);
      RemoveKeys(L, lua_gettop(L), name);
      lua_pop(L, 1);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kListKey);
    RemoveFromList(L, lua_gettop(L), name);
  });
}

// Leaves exactly one value on the stack, the table or nil, because the methods table is removed
// below it. The lookup uses the exact spelling.
int TUserObjectPlugins::PushMethodTable(lua_State* L, std::string_view typeName) {
  lua_getfield(L, LUA_REGISTRYINDEX, kMethodsKey);
  PushName(L, typeName);
  lua_rawget(L, -2);
  lua_remove(L, -2);
  return lua_type(L, -1);
}

bool TUserObjectPlugins::IsTypeLoaded(std::string_view name) const {
  bool loaded = false;
  // Stays false when the host is unavailable, since RunProtected then runs nothing.
  RunProtected(host, [&](lua_State* L) { loaded = PushMethodTable(L, name) == LUA_TTABLE; });
  return loaded;
}

bool TUserObjectPlugins::IsSuspended(std::string_view name) const {
  bool banned = false;
  RunProtected(host, [&](lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kBanKey);
    PushName(L, name);
    lua_rawget(L, -2);
    // A missing entry is nil, which reads as false.
    banned = lua_toboolean(L, -1);
  });
  return banned;
}

std::vector<std::string> TUserObjectPlugins::GetTypeNames(int max) const {
  std::vector<std::string> names;
  RunProtected(host, [&](lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kListKey);
    const int list = lua_gettop(L);
    // Reads at most the smallest of the list's length, kMaxPluginTypes and max. Entries that are
    // not strings are skipped.
    const int n = std::min(ListLength(L, list), max);
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, list, i);
      size_t length = 0;
      if (const char* name = lua_tolstring(L, -1, &length)) names.emplace_back(name, length);
      lua_pop(L, 1);
    }
  });
  return names;
}

int TUserObjectPlugins::GetTypeCount() const { return static_cast<int>(GetTypeNames().size()); }

std::string TUserObjectPlugins::FindLoadedType(std::string_view name) const {
  for (const std::string& listed : GetTypeNames())
    if (SameNoCase(listed, name) && IsTypeLoaded(listed)) return listed;
  return {};
}

bool TUserObjectPlugins::IsKnownType(std::string& name, bool fixSpelling) const {
  const std::vector<std::string> names = GetTypeNames();
  // The exact spelling is tried over the whole list first, so it wins over an earlier entry that
  // only matches without regard to case.
  if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  for (const std::string& listed : names) {
    if (!SameNoCase(listed, name)) continue;
    if (fixSpelling) name = listed;
    return true;
  }
  return false;
}

TUserObjectPlugins::TCallResult TUserObjectPlugins::CallMethod(
    std::string_view typeName, const char* method, TLuaRunContext& context, int64_t milliseconds,
    TExpect expect, const std::function<int(lua_State*)>& pushArguments) {
  if (host.IsUnavailable()) return {};
  host.CountCall();
  TMethodCall call{typeName, method, expect, &pushArguments, {}, false};
  lua_State* L = host.GetState();
  const int top = lua_gettop(L);
  // The closure stored by RegisterUserObjectCalls is called with one argument, the address of
  // call.
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kCallFunctionKey);
  lua_pushlightuserdata(L, &call);
  const bool wasFailed = host.IsFailed();
  const int status = host.CallProtected(1, 0, &context, milliseconds);
  lua_settop(L, top);
  // As in LoadTypeText, a memory failure that this call caused is cleared, so the host goes on.
  if (status == LUA_ERRMEM && !wasFailed) host.ClearFailed();
  // A type already suspended is not suspended again (nor logged again).
  if (status != LUA_OK && !call.suspended) {
    Suspend(typeName);
    return {};
  }
  // A missing method also ends here, with status OK and ran false.
  return call.result;
}

void TUserObjectPlugins::Suspend(std::string_view typeName) {
  const bool marked = RunProtected(host, [&](lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kBanKey);
    PushName(L, typeName);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  });
  (void)marked;
  host.GetAlertLog().AddLine("The '" + std::string(typeName) +
                             "' object plugin has been suspended");
}

}  // namespace kvt
