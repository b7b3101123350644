#pragma once
// The message handler of the user-tool runtime's chunks: what the user reads of an error that
// ends a tool.
//
// - Place: an error that a built-in chunk raised on the tool's behalf (luaL_error and error
//   name the line that raised it) names the tool's own innermost line instead, or no place
//   when the tool is not on the stack (its syntax error, for one, names its own line already).
//   Messages that name another place, or none, keep it.
// - Length: a message longer than kMaxToolErrorBytes is cut there (on a character boundary)
//   and ends in "...": the editor shows the error stream to the user, and a tool's message of
//   hundreds of megabytes would take seconds to write and more to show.
//
// Messages that are no strings are left as they are. The handler works with the state's cap
// lifted, so that an error it meets is never one of its own making.

#include <cstddef>

#include <lua.hpp>

namespace kvt {

inline constexpr size_t kMaxToolErrorBytes = 4096;

// lua_pcall's message handler; the state must have limits (lua_state_limits.h).
int ToolErrorMessage(lua_State* L);

}  // namespace kvt
