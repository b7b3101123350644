#pragma once
// TUserObjectPlugins: the user-object types of one sandbox host. A type is a plug-in file
// "<type name>.kvtuser.lua" (suffix compared without regard to case) whose script returns the
// type's method table. The registry lives in the host's state (its ordered type list, method
// tables, suspended types and file times), so closing the state forgets every type.
//
// Plug-ins come from strangers: files load as text only, every call runs protected under its
// time limit, and a method that errs, runs too long, meets the memory cap or returns the wrong
// kind of result suspends its type (the message goes to the alert log) until the host's
// ClearBans. Calls of a suspended type, and every call while the host is unavailable, return
// at once without running anything.
//
// The object and the host must stay on the UI thread; the host must outlive this object.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "scripting/lua_run_context.h"

namespace kvt {

class TKVTLuaInterpreter;

// The one cap on the number of types: loading stops adding types there, and every lookup
// examines at most this many.
inline constexpr int kMaxPluginTypes = 1024;
// The most directory entries one folder load examines.
inline constexpr int kMaxPluginFolderFiles = 3073;
inline constexpr char kPluginSuffix[] = ".kvtuser.lua";
// The registry's table of the types' method tables, by type name (made with the host's state).
inline constexpr char kUserObjectMethodsKey[] = ":t:kvtUserObjMethods";

// The time limits of the method calls (milliseconds).
struct TPluginCallLimits {
  static constexpr int64_t kLoad = 500;
  static constexpr int64_t kCreate = 1500;
  static constexpr int64_t kMenu = 500;
  static constexpr int64_t kMenuClick = 1500;
  static constexpr int64_t kSpin = 1500;
  static constexpr int64_t kAudit = 100;
  static constexpr int64_t kWidth = 500;
  static constexpr int64_t kDraw = 1000;
  static constexpr int64_t kPlay = 50;
  static constexpr int64_t kTranspose = 100;
  static constexpr int64_t kSpec = 500;
};

// Makes the function through which every method call runs, bound to the registry's type
// tables; a step of the host's state set-up, after those tables and the property table exist.
void RegisterUserObjectCalls(lua_State* L);

class TUserObjectPlugins {
public:
  explicit TUserObjectPlugins(TKVTLuaInterpreter& host);

  TKVTLuaInterpreter& Host() const { return host; }

  // Remembers the folder and loads every "*.kvtuser.lua" file in it (not folders, not names
  // beginning with "."), each by LoadType's rules.
  void LoadPluginFolder(const std::string& folder);
  // Loads the remembered folder again: only files whose time differs from the one loaded are
  // read again.
  void ReloadPluginFolder();
  const std::string& GetPluginFolder() const { return folder; }

  // Loads the file of a type (skipped when its name is no plug-in name of a valid user type,
  // or when it is unreadable).
  void LoadType(const std::string& path);
  // Loads a type from its text, with the file time (any text; a differing one reloads).
  // When the type was loaded from another time, "Reloading object type '<name>'" is logged.
  // A type that fails to load stays listed, without methods.
  void LoadTypeText(std::string_view typeName, std::string_view text, std::string_view fileTime);
  // Forgets the type (names compared without regard to case).
  void RemoveType(std::string_view name);

  bool IsTypeLoaded(std::string_view name) const;
  bool IsSuspended(std::string_view name) const;
  // The first loaded type whose name matches without regard to case; empty when none.
  std::string FindLoadedType(std::string_view name) const;
  // The exact name is listed, else a case-insensitive match, whose spelling is copied into
  // name when fixSpelling is set.
  bool IsKnownType(std::string& name, bool fixSpelling) const;
  // The listed names in load order, at most max.
  std::vector<std::string> GetTypeNames(int max = kMaxPluginTypes) const;
  int GetTypeCount() const;

  // The type's file name from a path: the type name, or empty when the file is not a plug-in
  // of a valid user type.
  static std::string TypeNameOfFile(std::string_view fileName);

  // What a method's result is expected to be.
  enum class TExpect { kNothing, kNumber, kString };
  struct TCallResult {
    bool ran = false;                 // the method existed and returned without error
    std::optional<double> number;     // kNumber: clamped to +-99,999,999; NaN is no result
    std::optional<std::string> text;  // kString
  };
  // Calls method `method` of the type with the property table and the arguments that
  // pushArguments pushes (it returns their count), under the run context and the limit. A
  // missing method is not run; an error or a wrong result suspends the type.
  TCallResult CallMethod(std::string_view typeName, const char* method, TLuaRunContext& context,
                         int64_t milliseconds, TExpect expect = TExpect::kNothing,
                         const std::function<int(lua_State*)>& pushArguments = {});
  // Suspends the type: counted as an error, and "The '<name>' object plugin has been
  // suspended" in the alert log.
  void Suspend(std::string_view typeName);

  // Pushes the type's method table (or nil) for code that runs protected. Returns its Lua type.
  static int PushMethodTable(lua_State* L, std::string_view typeName);

private:
  TKVTLuaInterpreter& host;
  std::string folder;
};

}  // namespace kvt
