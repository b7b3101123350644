// kvt.drawpos: a notation index that walks the draw positions of the staff layout a width or
// draw call measures, with the kvt.ntnidx query methods on the position's item.

#include <new>
#include <string_view>

#include "draw/layout/staff_draw_info.h"
#include "notation/index/staff_draw_pos.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/lua_interpreter.h"
#include "scripting/lua_run_context.h"
#include "scripting/ntnidx_object.h"

namespace kvt {

namespace {

struct TDrawPosMethod {
  TNtnIdxObject& object;
  const TKvtDrawState& state;
  const TStaffDrawPos* position() const { return state.layout->PositionAt(object.position); }
  // x of the position's left edge relative to the call's object, in x units.
  double x() const {
    const int own = state.layout->FindPosition(ownItem);
    return (state.layout->XOfPosition(object.position) - state.layout->XOfPosition(own)) /
           state.unit;
  }
  int ownItem = 0;  // the call's object's item index
};

TDrawPosMethod BeginDrawPos(lua_State* L) {
  TNtnIdxObject* object = static_cast<TNtnIdxObject*>(luaL_checkudata(L, 1, kDrawPosMetatable));
  const TLuaRunContext& context = NtnIdxObjectContext(L, *object);
  return {*object, *context.drawing, context.index->GetIndex()};
}

int NewDrawPos(lua_State* L) {
  if (TKVTLuaInterpreter::CurrentContext(L).kind != TLuaRunKind::kInit)
    return luaL_error(L, "not allowed here");
  PushDrawPosObject(L);
  return 1;
}

int ResetDrawPos(lua_State* L) {
  TDrawPosMethod m = BeginDrawPos(L);
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  m.object.index = *context.index;
  m.object.position = m.state.layout->FindPosition(m.object.index.GetIndex());
  return 0;
}

// Stands the copy on position n; false when the layout has no such position.
bool StandOn(TNtnIdxObject& copy, const TStaffDrawInfo& layout, int n) {
  const TStaffDrawPos* pos = layout.PositionAt(n);
  if (pos == nullptr) return false;
  copy.position = n;
  copy.index.SetIndex(pos->GetItemIndex());
  return true;
}

int FindDrawPos(lua_State* L) {
  TDrawPosMethod m = BeginDrawPos(L);
  const TStaffDrawInfo& layout = *m.state.layout;
  const std::string_view where = luaL_checkstring(L, 2);
  const int count = layout.GetDrawPosCount();
  TNtnIdxObject copy = m.object;
  int dir = 1;
  if (where == "prior" || where == "last") dir = -1;
  if (where != "next" && where != "prior" && where != "first" && where != "last")
    return luaL_error(L, "Invalid action '%s'", where.data());
  bool found = false;
  if (lua_isnoneornil(L, 3)) {
    int n = copy.position + dir;
    if (where == "first") n = 0;
    if (where == "last") n = count - 1;
    found = StandOn(copy, layout, n);
  } else {
    const char* what = luaL_checkstring(L, 3);
    if (where == "first") copy.index.SetIndex(0);
    if (where == "last") copy.index.GoLast();
    found = FindNtnIdxWhat(L, copy.index, dir, what);
    if (found) {
      copy.position = layout.FindPosition(copy.index.GetIndex());
      found = copy.position >= 0;
    }
  }
  if (found) m.object = copy;
  lua_pushboolean(L, found);
  return 1;
}

template <typename Answer>
int PositionAnswer(lua_State* L, Answer answer) {
  TDrawPosMethod m = BeginDrawPos(L);
  const TStaffDrawPos* pos = m.position();
  if (pos == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  return answer(m, *pos);
}

int IsAutoInsert(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod&, const TStaffDrawPos& pos) {
    lua_pushboolean(L, pos.IsAutoInsert());
    return 1;
  });
}

int IsHidden(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod&, const TStaffDrawPos& pos) {
    lua_pushboolean(L, pos.IsHidden());
    return 1;
  });
}

int SyllableCounter(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod&, const TStaffDrawPos& pos) {
    lua_pushinteger(L, pos.GetKind() == kDrawNote ? pos.GetCounter() : 0);
    return 1;
  });
}

int BarCounter(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod&, const TStaffDrawPos& pos) {
    lua_pushinteger(L, pos.GetBarCounter());
    return 1;
  });
}

int Width(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    lua_pushnumber(L, pos.GetWidth() / m.state.unit);
    return 1;
  });
}

// x, y of the item's left edge (right edge with `right`): y is the item's staff position
// relative to the object's, upward positive.
int PushXY(lua_State* L, const TDrawPosMethod& m, const TStaffDrawPos& pos, bool right) {
  const double x = m.x() + (right ? pos.GetWidth() / m.state.unit : 0.0);
  lua_pushnumber(L, x);
  lua_pushnumber(L, m.state.objectPos - m.object.index.GetItemPos() + 0.0);
  return 2;
}

int XYAnchor(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    return PushXY(L, m, pos, false);
  });
}

int XYRight(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    return PushXY(L, m, pos, true);
  });
}

}  // namespace

const TStaffDrawPos* CheckDrawPosArgument(lua_State* L, int arg) {
  auto* object = static_cast<TNtnIdxObject*>(luaL_checkudata(L, arg, kDrawPosMetatable));
  const TLuaRunContext& context = NtnIdxObjectContext(L, *object);
  return context.drawing->layout->PositionAt(object->position);
}

void RegisterDrawPosMetatable(lua_State* L) {
  if (!luaL_newmetatable(L, kDrawPosMetatable)) {
    lua_pop(L, 1);
    return;
  }
  const luaL_Reg own[] = {{"new", NewDrawPos},
                          {"reset", ResetDrawPos},
                          {"find", FindDrawPos},
                          {"isAutoInsert", IsAutoInsert},
                          {"isHidden", IsHidden},
                          {"syllableCounter", SyllableCounter},
                          {"barCounter", BarCounter},
                          {"width", Width},
                          {"xyAnchor", XYAnchor},
                          {"xyRight", XYRight},
                          {nullptr, nullptr}};
  FillNtnIdxMetatable(L, kDrawPosMetatable, own);
  lua_pop(L, 1);
}

void PushDrawPosObject(lua_State* L) {
  void* block = lua_newuserdata(L, sizeof(TNtnIdxObject));
  auto* object = new (block) TNtnIdxObject();
  object->drawPos = true;
  luaL_setmetatable(L, kDrawPosMetatable);
}

}  // namespace kvt
