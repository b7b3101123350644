#include "scripting/tool_error_message.h"

#include <string>
#include <string_view>

#include "scripting/lua_state_limits.h"
#include "utils/text_encoding.h"

namespace kvt {

int ToolErrorMessage(lua_State* L) {
  TLuaStateLimits* limits = TLuaStateLimits::FromState(L);
  if (limits == nullptr || lua_type(L, 1) != LUA_TSTRING) return 1;
  TLuaStateLimits::TCapScope unlimited(*limits, false);
  size_t length = 0;
  const char* message = lua_tolstring(L, 1, &length);
  std::string_view text(message, length);

  // The place a raised message starts with is that of the first function with a line above
  // this handler (level 0): the function itself for an error of the language, the caller of
  // error or of a library function otherwise.
  lua_Debug ar;
  int level = 1;
  bool found = false;
  for (; !found && lua_getstack(L, level, &ar); ++level)
    found = lua_getinfo(L, "Sl", &ar) != 0 && ar.currentline > 0;
  bool renamed = false;
  if (found && !limits->IsScriptSource(ar.source)) {
    const std::string place =
        std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ";
    if (text.substr(0, place.size()) == place) {
      text.remove_prefix(place.size());
      renamed = true;
    }
  }
  const size_t kept = Utf8PrefixLength(text, kMaxToolErrorBytes);
  if (!renamed && kept == text.size()) return 1;

  if (renamed)
    limits->PushScriptPlace(L, level - 1);
  else
    lua_pushliteral(L, "");
  lua_pushlstring(L, text.data(), kept);
  if (kept < text.size()) lua_pushliteral(L, "...");
  lua_concat(L, kept < text.size() ? 3 : 2);
  return 1;
}

}  // namespace kvt
