#include "scripting/user_object_typed_properties.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "notation/index/simple_ntn_idx.h"
#include "notation/items/name_lists.h"
#include "notation/items/user_object.h"
#include "scripting/lua_interpreter.h"
#include "scripting/user_object_plugins.h"

namespace kvt {
namespace {

constexpr char kPropTableMeta[] = "class.userPropTable";
constexpr std::string_view kPropTypeNames[] = {"text", "enum", "bool", "int", "float"};
// A script's list is read only this far.
constexpr int kMaxSpecListValues = 250;

std::string ValueText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TBOOLEAN) return lua_toboolean(L, index) ? "Y" : "N";
  size_t length = 0;
  const char* text = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                         ? lua_tolstring(L, index, &length)
                         : nullptr;
  return text ? std::string(text, length) : std::string();
}

double NumberField(lua_State* L, int entry, const char* name, double fallback) {
  lua_getfield(L, entry, name);
  const double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : fallback;
  lua_pop(L, 1);
  return std::isfinite(value) ? value : fallback;
}

std::string TextField(lua_State* L, int entry, const char* name) {
  lua_getfield(L, entry, name);
  std::string text = ValueText(L, -1);
  lua_pop(L, 1);
  return text;
}

bool IsTrueText(std::string_view text) {
  for (const char* yes : {"1", "y", "yes", "true", "on"})
    if (text.size() == std::strlen(yes) && strncasecmp(text.data(), yes, text.size()) == 0)
      return true;
  return false;
}

double ClampedNumber(const TUserPropSpec& spec, double value) {
  if (!std::isfinite(value)) value = 0;
  value = std::clamp(value, std::min(spec.min, spec.max), std::max(spec.min, spec.max));
  return spec.type == kPropInt ? std::trunc(value) : value;
}

double ClampedNumber(const TUserPropSpec& spec, const std::string& text) {
  return ClampedNumber(spec, std::strtod(text.c_str(), nullptr));
}

std::string NumberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

// The object of the current call, for reading: the created or edited one, else the one at the
// index.
TKVTUserObject* ReadObject(lua_State* L) {
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  if (context.kind != TLuaRunKind::kInit) {
    if (context.userObject != nullptr) return context.userObject;
    if (context.index != nullptr)
      if (TKVTUserObject* object = context.index->GetUserObject()) return object;
  }
  luaL_error(L, "Invalid user object reference context");
  return nullptr;
}

TKVTUserObject* WriteObject(lua_State* L) {
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  if (context.kind == TLuaRunKind::kEdit && context.userObject != nullptr)
    return context.userObject;
  if (context.kind == TLuaRunKind::kVPlay && context.index != nullptr)
    if (TKVTUserObject* object = context.index->GetUserObject()) return object;
  luaL_error(L, "Invalid user object update context");
  return nullptr;
}

// The field names a property read looks up, kept as upvalues of the property table's __index
// so that a read does not make them again (key + 2 is the upvalue; 1 is the method tables, 2
// the property table's metatable).
constexpr int kMethodsUpvalue = 1;
constexpr int kMetatableUpvalue = 2;
enum TSpecKey { kKeySpec = 1, kKeyId, kKeyType, kKeyDefault, kKeyList, kKeyMin, kKeyMax, kKeyEnd };
constexpr const char* kSpecKeyNames[] = {"", "spec", "id", "type", "default", "list", "min", "max"};

// Pushes table[key] of the table at the absolute index, as lua_getfield; from the upvalues
// inside the __index call (cached), else by name.
void GetSpecField(lua_State* L, int table, TSpecKey key, bool cached) {
  if (cached)
    lua_pushvalue(L, lua_upvalueindex(key + 2));
  else
    lua_pushstring(L, kSpecKeyNames[key]);
  lua_gettable(L, table);
}

double SpecNumber(lua_State* L, int entry, TSpecKey key, double fallback, bool cached) {
  GetSpecField(L, entry, key, cached);
  const double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : fallback;
  lua_pop(L, 1);
  return std::isfinite(value) ? value : fallback;
}

// The type named by a spec entry (a table at the absolute index `entry`), compared in place;
// text when it names none. `cached`: called inside the __index call.
TUserPropType SpecType(lua_State* L, int entry, bool cached) {
  TUserPropType type = kPropText;
  GetSpecField(L, entry, kKeyType, cached);
  if (lua_type(L, -1) == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    for (int t = 0; t < 5; ++t)
      if (std::string_view(text, length) == kPropTypeNames[t]) {
        type = static_cast<TUserPropType>(t);
        break;
      }
  }
  lua_pop(L, 1);
  return type;
}

// What a value's conversion needs of a spec entry (a table at the absolute index `entry`): its
// type, its default, its list and its limits.
void ReadSpecValueFields(lua_State* L, int entry, TUserPropSpec& item) {
  item.type = SpecType(L, entry, false);
  GetSpecField(L, entry, kKeyDefault, false);
  item.hasDefault = !lua_isnil(L, -1);
  if (lua_type(L, -1) == LUA_TNUMBER) item.defaultNumber = lua_tonumber(L, -1);
  item.defaultText = ValueText(L, -1);
  lua_pop(L, 1);
  GetSpecField(L, entry, kKeyList, false);
  if (lua_istable(L, -1) || lua_isuserdata(L, -1)) {
    for (int v = 1; v <= kMaxSpecListValues; ++v) {
      lua_pushinteger(L, v);
      lua_gettable(L, -2);
      const bool present = !lua_isnil(L, -1);
      if (present) item.list.push_back(ValueText(L, -1));
      lua_pop(L, 1);
      if (!present) break;
    }
  }
  lua_pop(L, 1);
  item.min = SpecNumber(L, entry, kKeyMin, -1000, false);
  item.max = SpecNumber(L, entry, kKeyMax, 1000, false);
}

// One spec entry (a table at index `entry`), with the defaults of what it leaves out.
TUserPropSpec ReadSpecEntry(lua_State* L, int entry) {
  TUserPropSpec item;
  item.id = TextField(L, entry, "id");
  item.label = TextField(L, entry, "label");
  ReadSpecValueFields(L, lua_absindex(L, entry), item);
  item.step = NumberField(L, entry, "step", item.type == kPropFloat ? 0.5 : 1);
  if (item.type == kPropInt && item.step <= 0) item.step = 1;
  if (item.type == kPropFloat && item.step < 0.01) item.step = 0.01;
  item.click = TextField(L, entry, "click");
  return item;
}

// Whether the spec entry at the absolute index has this id (inside the __index call).
bool HasId(lua_State* L, int entry, std::string_view id) {
  GetSpecField(L, entry, kKeyId, true);
  size_t length = 0;
  const char* entryId = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
  const bool same = entryId != nullptr && std::string_view(entryId, length) == id;
  lua_pop(L, 1);
  return same;
}

// Pushes the spec entry of the object's type with this id and returns true; false (nothing
// pushed) when there is none. Property reads are the most frequent calls of drawing: mostly
// the entry is stored under its id, so that is tried first, the whole spec only after. Runs
// inside __index, with id at stack index 2.
bool PushSpecEntry(lua_State* L, const TKVTUserObject& object, std::string_view id) {
  const int top = lua_gettop(L);
  if (!lua_istable(L, lua_upvalueindex(kMethodsUpvalue))) return false;
  const std::string& type = object.GetTypeName();
  lua_pushlstring(L, type.data(), type.size());
  lua_rawget(L, lua_upvalueindex(kMethodsUpvalue));
  if (lua_istable(L, -1)) {
    GetSpecField(L, lua_gettop(L), kKeySpec, true);
    if (lua_istable(L, -1)) {
      const int spec = lua_gettop(L);
      lua_pushvalue(L, 2);  // the name read: the same string as id
      lua_rawget(L, spec);
      if (lua_istable(L, -1) && HasId(L, lua_gettop(L), id)) {
        lua_replace(L, top + 1);
        lua_settop(L, top + 1);
        return true;
      }
      lua_settop(L, spec);
      lua_pushnil(L);
      while (lua_next(L, spec) != 0) {
        if (lua_istable(L, -1) && HasId(L, lua_gettop(L), id)) {
          lua_replace(L, top + 1);
          lua_settop(L, top + 1);
          return true;
        }
        lua_pop(L, 1);
      }
    }
  }
  lua_settop(L, top);
  return false;
}

// The value at the index as ValueText reads it, without making the text: a number is turned
// to its text in place (the index must be the caller's own copy). Null-terminated.
std::string_view ValueTextView(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type == LUA_TBOOLEAN) return lua_toboolean(L, index) ? "Y" : "N";
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return "";
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return {text, length};
}

// Whether the list of the spec entry at the absolute index holds this text, read as
// ReadSpecValueFields reads the list (inside the __index call).
bool SpecListHas(lua_State* L, int entry, std::string_view text) {
  bool found = false;
  GetSpecField(L, entry, kKeyList, true);
  if (lua_istable(L, -1) || lua_isuserdata(L, -1)) {
    for (int v = 1; v <= kMaxSpecListValues && !found; ++v) {
      lua_pushinteger(L, v);
      lua_gettable(L, -2);
      const bool present = !lua_isnil(L, -1);
      found = present && ValueTextView(L, lua_gettop(L)) == text;
      lua_pop(L, 1);
      if (!present) break;
    }
  }
  lua_pop(L, 1);
  return found;
}

// Pushes the value of a property as the spec entry at the absolute index converts it (as
// ConvertedPropertyText does, as a Lua value), reading only the fields that the value needs and
// making no text: this runs for every property a drawing reads.
void PushSpecValue(lua_State* L, int entry, const std::string* stored) {
  TUserPropSpec limits;
  limits.type = SpecType(L, entry, true);
  const bool number = limits.type == kPropInt || limits.type == kPropFloat;
  if (number) {
    limits.min = SpecNumber(L, entry, kKeyMin, -1000, true);
    limits.max = SpecNumber(L, entry, kKeyMax, 1000, true);
  }
  if (stored != nullptr) {
    switch (limits.type) {
      case kPropBool: lua_pushboolean(L, IsTrueText(*stored)); return;
      case kPropInt:
      case kPropFloat: lua_pushnumber(L, ClampedNumber(limits, *stored)); return;
      case kPropEnum:
        if (SpecListHas(L, entry, *stored)) break;
        GetSpecField(L, entry, kKeyDefault, true);
        if (lua_type(L, -1) != LUA_TSTRING) {
          const std::string_view text = ValueTextView(L, lua_gettop(L));
          lua_pushlstring(L, text.data(), text.size());
        }
        return;
      case kPropText: break;
    }
    lua_pushlstring(L, stored->data(), stored->size());
    return;
  }
  // None stored: the default (nil when the entry has none), converted.
  GetSpecField(L, entry, kKeyDefault, true);
  const int fallback = lua_gettop(L);
  if (lua_isnil(L, fallback)) return;
  if (number && lua_type(L, fallback) == LUA_TNUMBER) {
    lua_pushnumber(L, ClampedNumber(limits, lua_tonumber(L, fallback)));
    return;
  }
  const std::string_view text = ValueTextView(L, fallback);
  if (limits.type == kPropBool)
    lua_pushboolean(L, IsTrueText(text));
  else if (number)
    lua_pushnumber(L, ClampedNumber(limits, std::strtod(text.data(), nullptr)));
  else if (lua_type(L, fallback) != LUA_TSTRING)  // a string (or a number made one) is the value
    lua_pushlstring(L, text.data(), text.size());
}

int PropIndex(lua_State* L) {
  // The property table, told by its metatable as luaL_checkudata tells it, without looking the
  // metatable up by name; anything else gets luaL_checkudata's own error.
  if (!lua_getmetatable(L, 1) || !lua_rawequal(L, -1, lua_upvalueindex(kMetatableUpvalue)) ||
      lua_type(L, 1) != LUA_TUSERDATA)
    luaL_checkudata(L, 1, kPropTableMeta);
  lua_settop(L, 2);
  size_t length = 0;
  const char* text = luaL_checklstring(L, 2, &length);
  const std::string_view name(text, length);
  TKVTUserObject* object = ReadObject(L);
  if (name == "Class") {
    lua_pushstring(L, object->GetClass() == kUserClassStaffSig ? "StaffSig" : "Standard");
  } else if (name == "Pos") {
    lua_pushnumber(L, -object->GetPos());
  } else if (name == "Visibility") {
    lua_pushstring(L, GetNameListEntry(kNameListVisibilityText, object->GetVisibility()));
  } else if (name == "Color") {
    lua_pushinteger(L, object->GetColor());
  } else {
    const std::string* stored = object->FindParamValue(name);
    if (PushSpecEntry(L, *object, name))
      PushSpecValue(L, lua_gettop(L), stored);
    else if (stored != nullptr)
      lua_pushlstring(L, stored->data(), stored->size());
    else
      lua_pushnil(L);
  }
  return 1;
}

int PropNewIndex(lua_State* L) {
  luaL_checkudata(L, 1, kPropTableMeta);
  const std::string name = luaL_checkstring(L, 2);
  TKVTUserObject* object = WriteObject(L);
  if (name == "Class") {
    const std::string value = ValueText(L, 3);
    object->SetClass(value == "StaffSig" ? kUserClassStaffSig : kUserClassStandard);
  } else if (name == "Pos") {
    const double pos = lua_isnil(L, 3) ? 0 : luaL_checknumber(L, 3);
    if (!std::isfinite(pos)) return luaL_error(L, "Pos must be a finite number");
    object->SetPos(-std::clamp(pos, -1000.0, 1000.0));
  } else if (name == "Visibility" || name == "Color") {
    return luaL_error(L, "Attempt to change a read-only property ('%s')", name.c_str());
  } else if (lua_isnil(L, 3)) {
    object->RemoveParam(name);
  } else {
    if (lua_type(L, 3) != LUA_TBOOLEAN && lua_type(L, 3) != LUA_TNUMBER &&
        lua_type(L, 3) != LUA_TSTRING)
      return luaL_error(L, "Could not create a '%s' property.", name.c_str());
    const int slot = object->AddParamName(name);
    if (slot < 0) return luaL_error(L, "Could not create a '%s' property.", name.c_str());
    object->SetParamValueAt(slot, ValueText(L, 3));
  }
  return 0;
}

int PropPairsNext(lua_State* L) {
  TKVTUserObject* object = ReadObject(L);
  const int i = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
  if (i >= object->GetParamCount()) return 0;
  lua_pushinteger(L, i + 1);
  lua_replace(L, lua_upvalueindex(1));
  const std::string_view name = object->GetParamName(i);
  const std::string_view value = object->GetParamValue(i);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushlstring(L, value.data(), value.size());
  return 2;
}

int PropPairs(lua_State* L) {
  luaL_checkudata(L, 1, kPropTableMeta);
  ReadObject(L);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, PropPairsNext, 1);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

}  // namespace

std::vector<TUserPropSpec> ReadTypeSpec(lua_State* L, int methods) {
  methods = lua_absindex(L, methods);
  std::vector<TUserPropSpec> result;
  lua_getfield(L, methods, "spec");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return result;
  }
  const int spec = lua_gettop(L);
  // Array entries first, in order, then the keyed ones as the table gives them.
  const int count = static_cast<int>(lua_rawlen(L, spec));
  std::vector<int> order;
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, spec, i);
    if (lua_istable(L, -1)) result.push_back(ReadSpecEntry(L, lua_gettop(L)));
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  while (lua_next(L, spec) != 0) {
    const bool arrayKey =
        lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) >= 1 && lua_tonumber(L, -2) <= count;
    if (!arrayKey && lua_istable(L, -1)) result.push_back(ReadSpecEntry(L, lua_gettop(L)));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return result;
}

const TUserPropSpec* FindPropSpec(const std::vector<TUserPropSpec>& spec, std::string_view id) {
  for (const TUserPropSpec& entry : spec)
    if (entry.id == id) return &entry;
  return nullptr;
}

std::string ConvertedPropertyText(const TUserPropSpec& spec, const std::string* stored) {
  if (stored == nullptr)
    return spec.type == kPropBool ? (IsTrueText(spec.defaultText) ? "Y" : "N") : spec.defaultText;
  switch (spec.type) {
    case kPropEnum:
      return std::find(spec.list.begin(), spec.list.end(), *stored) != spec.list.end()
                 ? *stored
                 : spec.defaultText;
    case kPropBool: return IsTrueText(*stored) ? "Y" : "N";
    case kPropInt:
    case kPropFloat: return NumberText(ClampedNumber(spec, *stored));
    case kPropText: break;
  }
  return *stored;
}

void RegisterUserPropTable(lua_State* L) {
  luaL_newmetatable(L, kPropTableMeta);
  lua_pushstring(L, kPropTableMeta);
  lua_setfield(L, -2, "__metatable");
  // __index: the method tables, this metatable and the field names of a spec as upvalues.
  lua_getfield(L, LUA_REGISTRYINDEX, kUserObjectMethodsKey);
  lua_pushvalue(L, -2);
  for (int key = kKeySpec; key < kKeyEnd; ++key) lua_pushstring(L, kSpecKeyNames[key]);
  lua_pushcclosure(L, PropIndex, kKeyEnd + 1);
  lua_setfield(L, -2, "__index");
  const luaL_Reg methods[] = {{"__newindex", PropNewIndex},
                              {"__pairs", PropPairs},
                              {nullptr, nullptr}};
  luaL_setfuncs(L, methods, 0);
  lua_pop(L, 1);
}

bool TUserObjectSpecs::ReadSpec(std::string_view typeName, std::vector<TUserPropSpec>& spec) {
  TKVTLuaInterpreter& host = plugins.Host();
  if (host.IsUnavailable() || plugins.IsSuspended(typeName)) return false;
  struct TRead {
    std::string_view typeName;
    std::vector<TUserPropSpec>* spec;
  } read{typeName, &spec};
  lua_State* L = host.GetState();
  const int top = lua_gettop(L);
  lua_pushcfunction(L, [](lua_State* S) -> int {
    auto& r = *static_cast<TRead*>(lua_touserdata(S, 1));
    if (TUserObjectPlugins::PushMethodTable(S, r.typeName) == LUA_TTABLE)
      *r.spec = ReadTypeSpec(S, lua_gettop(S));
    return 0;
  });
  lua_pushlightuserdata(L, &read);
  const bool ok = host.CallProtected(1, 0, nullptr, TPluginCallLimits::kSpec) == LUA_OK;
  lua_settop(L, top);
  if (!ok) {
    spec.clear();
    plugins.Suspend(typeName);
  }
  return ok;
}

bool TUserObjectSpecs::ApplyObjectSpec(TKVTUserObject& target, const TKVTUserObject& source) {
  std::vector<TUserPropSpec> spec;
  if (!ReadSpec(source.GetTypeName(), spec)) return false;
  TKVTUserObject original;  // source may be target
  original = source;
  if (&target != &source) target = source;
  target.ClearParams();
  for (const TUserPropSpec& entry : spec) {
    if (!TKVTUserObject::IsValidParamName(entry.id)) continue;
    target.SetParam(entry.id, ConvertedPropertyText(entry, original.FindParamValue(entry.id)));
  }
  for (int i = 0; i < original.GetParamCount(); ++i) {
    const std::string_view name = original.GetParamName(i);
    if (target.FindParamIndex(name) >= 0 || original.GetParamValue(i).empty()) continue;
    target.SetParam(name, original.GetParamValue(i));
  }
  return true;
}

bool TUserObjectSpecs::ListPropertyNames(const TKVTUserObject& object,
                                         std::vector<std::string>& names) {
  std::vector<TUserPropSpec> spec;
  if (!ReadSpec(object.GetTypeName(), spec)) return false;
  names.clear();
  for (const TUserPropSpec& entry : spec)
    if (TKVTUserObject::IsValidParamName(entry.id) &&
        std::find(names.begin(), names.end(), entry.id) == names.end())
      names.push_back(entry.id);
  for (int i = 0; i < object.GetParamCount(); ++i) {
    const std::string name(object.GetParamName(i));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return true;
}

}  // namespace kvt
