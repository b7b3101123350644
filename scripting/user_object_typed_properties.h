#pragma once
// The `spec` of a user-object type (the typed properties its plug-in declares) and the
// property table (metatable "class.userPropTable") through which its methods read and write
// the object of the current call.
//
// Reading a spec runs plug-in code (its tables may be proxies with metamethods), so
// ReadTypeSpec and the property table's reads run only inside a protected call; the operations of
// TUserObjectSpecs make that call themselves, with the spec limit, and refuse (false, nothing
// changed) when the host is unavailable or the type is suspended.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

namespace kvt {

class TKVTUserObject;
class TUserObjectPlugins;

enum TUserPropType : int {
  kPropText = 0,
  kPropEnum = 1,
  kPropBool = 2,
  kPropInt = 3,
  kPropFloat = 4
};

struct TUserPropSpec {
  std::string id;
  std::string label;
  TUserPropType type = kPropText;
  bool hasDefault = false;
  std::string defaultText;  // booleans as "Y"/"N", numbers as Lua shows them
  std::optional<double> defaultNumber;  // the default when the script gives a number
  std::vector<std::string> list;
  double min = -1000;
  double max = 1000;
  double step = 1;
  std::string click;
};

// The entries of the method table's spec at index `methods`, in the table's order. Raises a
// Lua error for a malformed entry.
std::vector<TUserPropSpec> ReadTypeSpec(lua_State* L, int methods);
// The entry with this id (exact), or null.
const TUserPropSpec* FindPropSpec(const std::vector<TUserPropSpec>& spec, std::string_view id);
// The value of a stored text (null: none stored) as the spec converts it, as text: enum the text
// when listed, else the default; bool "Y"/"N"; int and float clamped (int truncated); text as
// stored; without a stored text the default (empty when none; bool "Y" or "N").
// The property table's reads give the same value as a Lua value (bool a boolean, int and float
// numbers; nil when nothing is stored and there is no default).
std::string ConvertedPropertyText(const TUserPropSpec& spec, const std::string* stored);

// Installs the property table's metamethods; a metatable hook of the host.
void RegisterUserPropTable(lua_State* L);

class TUserObjectSpecs {
public:
  explicit TUserObjectSpecs(TUserObjectPlugins& plugins) : plugins(plugins) {}

  // The spec of the object's type; false when it cannot be read.
  bool ReadSpec(std::string_view typeName, std::vector<TUserPropSpec>& spec);
  // Makes target a copy of source (when they differ), then stores its properties again: every
  // spec entry with a valid property name first, in spec order, with source's converted value,
  // then every other non-empty property of source.
  bool ApplyObjectSpec(TKVTUserObject& target, const TKVTUserObject& source);
  // The spec ids that are valid property names, then the object's own other property names.
  bool ListPropertyNames(const TKVTUserObject& object, std::vector<std::string>& names);

private:
  TUserObjectPlugins& plugins;
};

}  // namespace kvt
