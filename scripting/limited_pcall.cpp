#include "scripting/limited_pcall.h"

#include "scripting/lua_state_limits.h"

namespace kvt {

namespace {

constexpr char kMemoryEnd[] = "Memory usage limit exceeded.";

// The end of a script passes on; anything else becomes the false and the message of a caught
// error, as Lua's own functions give them.
int FinishLimitedCall(lua_State* L, int status) {
  if (status != LUA_OK) {
    if (TLuaStateLimits* limits = TLuaStateLimits::FromState(L)) {
      if (status == LUA_ERRMEM && !limits->IsEnded()) limits->MarkEnded(kMemoryEnd);
      if (limits->IsEnded()) {
        lua_pushstring(L, limits->GetEndMessage());
        return lua_error(L);
      }
    }
  }
  if (!lua_checkstack(L, 1)) {
    lua_settop(L, 0);
    lua_pushboolean(L, 0);
    lua_pushliteral(L, "stack overflow");
    return 2;
  }
  lua_pushboolean(L, status == LUA_OK);
  lua_replace(L, 1);
  return lua_gettop(L);
}

}  // namespace

int LimitedPcall(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushnil(L);
  lua_insert(L, 1);  // the place of the status
  const int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0);
  return FinishLimitedCall(L, status);
}

}  // namespace kvt
