// kvt.drawpos: a notation index that walks the draw positions of the staff layout a width or
// draw call measures, with the kvt.ntnidx query methods on the position's item.

#include <new>
#include <string>
#include <string_view>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/lyric_text.h"
#include "notation/items/music_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/lua_interpreter.h"
#include "scripting/lua_run_context.h"
#include "scripting/ntnidx_object.h"
#include "scripting/script_numbers.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

struct TDrawPosMethod {
  TNtnIdxObject& object;
  const TKvtDrawState& state;
  const TStaffDrawPos* position() const { return state.layout->PositionAt(object.position); }
  // x of the position's left edge in device units from the call's object's left edge.
  double left() const {
    const int own = state.layout->FindPosition(ownItem);
    return static_cast<double>(state.layout->XOfPosition(object.position)) -
           state.layout->XOfPosition(own);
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
    const bool note = pos.GetKind() == kDrawNote || pos.GetKind() == kDrawGraceNote;
    lua_pushinteger(L, note ? pos.GetCounter() : 0);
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

// Pushes x (device units from the object's left edge) in x units and y (a staff position,
// downward positive) upward from the object's position.
int PushPoint(lua_State* L, const TDrawPosMethod& m, double x, double position) {
  lua_pushnumber(L, x / m.state.unit);
  lua_pushnumber(L, m.state.objectPos - position + 0.0);
  return 2;
}

// The notes (or chord) whose heads and stem the item draws; null for rests and other items.
const TMusicNote* HeadsOf(const TDrawPosMethod& m) {
  const TSongNote* note = m.object.index.GetSongNote();
  return note != nullptr ? NotesOf(*note) : nullptr;
}

// Where the item's heads begin: past the accidental columns; the left edge for other items.
double HeadX(const TDrawPosMethod& m, const TStaffDrawPos& pos) {
  const TSongNote* note = m.object.index.GetSongNote();
  if (note == nullptr || HeadsOf(m) == nullptr) return m.left();
  return m.left() + SongNoteHeadX(*note, pos.GetAccidentalColumns(), m.state.layout->Metrics());
}

// The point that expressions and lyrics centre on: the middle of a head, else of the position.
double CentreX(const TDrawPosMethod& m, const TStaffDrawPos& pos) {
  if (HeadsOf(m) == nullptr) return m.left() + pos.GetWidth() / 2.0;
  return HeadX(m, pos) + m.state.layout->Metrics().UnitWidth() / 2.0;
}

double ItemPosition(const TDrawPosMethod& m) { return m.object.index.GetItemPos(); }

int XYAnchor(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    return PushPoint(L, m, HeadX(m, pos), ItemPosition(m));
  });
}

// The start of the position's time slot, on the staff's middle line.
int XYTimeslot(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos&) {
    return PushPoint(L, m, m.left(), 0);
  });
}

int XYAlignAnchor(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    return PushPoint(L, m, CentreX(m, pos), ItemPosition(m));
  });
}

// The stem's foot (tip with `tip`): at the head farthest from the tip, the tip one stem length
// beyond the nearest head. Nothing for items without a shown stem.
int StemPoint(lua_State* L, bool tip) {
  return PositionAnswer(L, [L, tip](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    const TSongNote* note = m.object.index.GetSongNote();
    const TMusicNote* heads = HeadsOf(m);
    if (heads == nullptr || !heads->IsStemShown() || CalcStemLength(*heads) <= 0) {
      lua_pushnil(L);
      return 1;
    }
    const bool up = note->GetStemDir() >= 0;
    const double x =
        m.left() + SongNoteStemX(*note, pos.GetAccidentalColumns(), 0, m.state.layout->Metrics());
    const int length = CalcStemLength(*heads);
    double position = up ? heads->GetBottomPos() : heads->GetTopPos();
    if (tip) position = up ? heads->GetTopPos() - length : heads->GetBottomPos() + length;
    return PushPoint(L, m, x, position);
  });
}

int XYStemAnchor(lua_State* L) { return StemPoint(L, false); }
int XYStemTip(lua_State* L) { return StemPoint(L, true); }

// Under the head's middle, on the first lyric line; nothing for a staff without lyrics.
int XYLyric(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    if (!m.state.hasLyrics) {
      lua_pushnil(L);
      return 1;
    }
    return PushPoint(L, m, CentreX(m, pos), m.state.lyricPosition);
  });
}

int XYRight(lua_State* L) {
  return PositionAnswer(L, [L](const TDrawPosMethod& m, const TStaffDrawPos& pos) {
    return PushPoint(L, m, m.left() + pos.GetWidth(), ItemPosition(m));
  });
}

// The syllable of lyric line n (from 1) that stands offset syllables from this note's own;
// an empty text when there is none.
int LyricSyllable(lua_State* L) {
  TDrawPosMethod m = BeginDrawPos(L);
  const int64_t line = CheckScriptIntegerIn(L, 2, 1, 64, "lyric line out of range");
  const int64_t offset =
      lua_isnoneornil(L, 3)
          ? 0
          : CheckScriptIntegerIn(L, 3, -65536, 65536, "syllable offset out of range");
  const TStaffDrawPos* pos = m.position();
  const TMusicStaff* staff = m.object.index.GetStaff();
  const TStaffLyrics* lyrics = staff != nullptr ? staff->GetLyrics() : nullptr;
  const TLyricText* text =
      lyrics != nullptr ? lyrics->GetLine(static_cast<int>(line - 1)) : nullptr;
  const bool noteKind =
      pos != nullptr && (pos->GetKind() == kDrawNote || pos->GetKind() == kDrawGraceNote);
  const int64_t index = noteKind ? pos->GetCounter() - 1 + offset : -1;
  if (text == nullptr || pos == nullptr || !noteKind || pos->GetCounter() <= 0 || index < 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  TLyricSyllableIter iter(*text, static_cast<int>(index));
  if (!iter.IsValid() || iter.GetIndex() != index) {
    lua_pushliteral(L, "");
    return 1;
  }
  const std::string syllable = Utf16ToUtf8(iter.GetSyllable());
  lua_pushlstring(L, syllable.data(), syllable.size());
  return 1;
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
                          {"lyricSyllable", LyricSyllable},
                          {"xyAnchor", XYAnchor},
                          {"xyTimeslot", XYTimeslot},
                          {"xyAlignAnchor", XYAlignAnchor},
                          {"xyStemAnchor", XYStemAnchor},
                          {"xyStemTip", XYStemTip},
                          {"xyLyric", XYLyric},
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
