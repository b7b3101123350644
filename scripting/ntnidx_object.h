#pragma once
// The kvt.ntnidx object: a notation index that scripts move over the staff of the user object
// a call is about. Positions are item counts relative to that object (0 = the object itself);
// staff positions are given upward positive. An object used in a later call than the one that
// last used it first goes back to that call's object, so a kept object never points into a
// staff it no longer belongs to.
//
// Methods: new, reset, find, indexOffset, objType, objProp, propTable, userType, userProp,
// staffPos, sppOffset, noteCount, notePos, notePitchPos, durationBase, noteDurBase, stemDir,
// articulationCount, and the note flags isLyricPos ... isSplitVoice; comparisons (==, <, <=)
// by item index, with an object or an offset. Every method except new needs a user-object
// call ("Invalid user object context"); new is allowed only while a script loads ("not
// allowed here"). Arguments are checked: a wrong one is a Lua error, never a crash.
//
// The kvt.drawpos object shares these query methods but walks the draw positions of the
// layout a width or draw call measures ("Invalid kvtdraw context" in other calls): find moves
// over positions, and it adds isAutoInsert, isHidden, syllableCounter, barCounter,
// lyricSyllable, width and the anchor points xyAnchor ... xyRight, in the coordinates of
// kvtdraw. kvtdraw.user is one on the call's own object.

#include <cstdint>

#include <lua.hpp>

#include "notation/index/simple_ntn_idx.h"

namespace kvt {

struct TLuaRunContext;
class TStaffDrawPos;

inline constexpr char kNtnIdxMetatable[] = "kvt.ntnidx";
// The most item type names one objType search takes.
inline constexpr int kMaxFindTypeNames = 15;

// The userdata of kvt.ntnidx and kvt.drawpos. A drawpos also stands on a draw position of the
// call's staff layout; its index follows the position's item.
struct TNtnIdxObject {
  TSimpleNtnIdx index;
  uint64_t serial = 0;
  bool drawPos = false;
  int position = -1;
};

// The object at arg (either kind) ready for the current call: brought back to the call's
// object when last used in another call. A Lua error when arg is no such object or the call
// has no context for it.
TNtnIdxObject& CheckNtnIdxObject(lua_State* L, int arg);
const TLuaRunContext& NtnIdxObjectContext(lua_State* L, TNtnIdxObject& object);

// One find of kind `what` from the index in direction dir, its arguments from 4 on (as the
// find method takes them); the index moves to the match.
bool FindNtnIdxWhat(lua_State* L, TSimpleNtnIdx& index, int dir, const char* what);

// Fills the metatable on the stack: __index with `own` and the shared query methods, the
// comparisons, the collector and the protected name.
void FillNtnIdxMetatable(lua_State* L, const char* name, const luaL_Reg* own);

// kvt.drawpos (drawpos_object.cpp): the metatable, and a new object (on the call's own
// position once used in a width or draw call).
inline constexpr char kDrawPosMetatable[] = "kvt.drawpos";
void RegisterDrawPosMetatable(lua_State* L);
void PushDrawPosObject(lua_State* L);
// The draw position of the drawpos at arg in the current width or draw call; null when its
// item has none. A Lua error for another argument or outside such a call.
const TStaffDrawPos* CheckDrawPosArgument(lua_State* L, int arg);

}  // namespace kvt
