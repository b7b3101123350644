#pragma once
// pcall for scripts under limits (lua_state_limits.h): it behaves as Lua's own, except that it
// never catches the end of a script. When the call it protects fails and the limits say the
// script has ended, or the failure is a memory error (which ends the script), the error goes on
// to its caller. It does not let a coroutine yield across it.

#include <lua.hpp>

namespace kvt {

int LimitedPcall(lua_State* L);

}  // namespace kvt
