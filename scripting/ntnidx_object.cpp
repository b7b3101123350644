/*
 * Gives Lua scripts a userdata that walks a staff's items (a TSimpleNtnIdx plus a serial, a
 * drawPos flag and a layout position) and reads the current item's fields, notes and flags. Every
 * method starts with Begin, which checks the userdata and resyncs its index to the running context
 * when the context's serial has changed, so a kept object starts over at each run's item. Offsets,
 * comparisons and tick sums are taken relative to the context's own index. Search moves a copy and
 * commits it only on success. FillNtnIdxMetatable builds the method table that both this type and
 * the drawpos type share.
 */
#include "scripting/ntnidx_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "notation/files/text/score_text_tokenizer.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/music_note.h"
#include "notation/items/name_lists.h"
#include "notation/items/notated_item.h"
#include "notation/items/song_note.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "draw/layout/staff_draw_info.h"
#include "scripting/kvt_module.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_numbers.h"

namespace kvt {

namespace {

// Accepts a userdata of either the ntnidx or the drawpos metatable.
TNtnIdxObject& CheckObject(lua_State* L, int arg) { return CheckNtnIdxObject(L, arg); }

const TLuaRunContext& ObjectContext(lua_State* L, TNtnIdxObject& object) {
  return NtnIdxObjectContext(L, object);
}

// The object at arg 1 ready for use, and its item (may be null for an empty staff).
struct TMethod {
  // The object is a reference into the Lua userdata, so a change made through a TMethod changes
  // the script's object.
  TNtnIdxObject& object;
  const TLuaRunContext& context;
  TNotatedItem* item() const { return object.index.GetItem(); }
  // Index of the context's item, the zero point that offsets are measured from.
  int base() const { return context.index->GetIndex(); }
};

// The check comes first, then the context lookup, which may reset the object's index. Every later
// read therefore sees the current run's position.
TMethod Begin(lua_State* L) {
  TNtnIdxObject& object = CheckObject(L, 1);
  const TLuaRunContext& context = ObjectContext(L, object);
  return {object, context};
}

// Returns 1 so that a method can end with `return PushNil(L)`.
int PushNil(lua_State* L) {
  lua_pushnil(L);
  return 1;
}

// Pushes by length, so the text needs no terminator and may hold zero bytes.
void PushStringView(lua_State* L, std::string_view text) {
  lua_pushlstring(L, text.data(), text.size());
}

// Objects can be made only while the init run is going; in any other run this raises an error.
int New(lua_State* L) {
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  if (context.kind != TLuaRunKind::kInit) return luaL_error(L, "not allowed here");
  PushNtnIdxObject(L);
  return 1;
}

int Reset(lua_State* L) {
  TMethod m = Begin(L);
  // Puts the object back on the context's item, which undoes every earlier find.
  m.object.index = *m.context.index;
  return 0;
}

// The type codes named by the arguments from `first` on.
std::vector<int> CheckTypeNames(lua_State* L, int first) {
  // No names gives an empty vector, which FindWhat treats as a plain step.
  std::vector<int> types;
  const int top = lua_gettop(L);
  if (top - first + 1 > kMaxFindTypeNames)
    luaL_error(L, "too many type names (at most %d)", kMaxFindTypeNames);
  for (int i = first; i <= top; ++i) {
    const char* name = luaL_checkstring(L, i);
    const int type = FindNameListEntry(kNameListItemKinds, name, false, -1);
    // A negative result means the name was not found; names past the item-type range are refused
    // as well.
    if (type < 0 || type >= kItemTypeCount) luaL_error(L, "Invalid type name '%s'", name);
    types.push_back(type);
  }
  return types;
}

// Searches from the index's item in direction dir; the index moves to the match.
bool FindWhat(lua_State* L, TSimpleNtnIdx& index, int dir, const char* what) {
  // Extra arguments start at 4, after the object, the action and this word.
  const std::string_view w = what;
  if (w == "user") {
    const char* type = luaL_optstring(L, 4, nullptr);
    const char* property = luaL_optstring(L, 5, nullptr);
    return index.FindUserObject(dir, type, property);
  }
  if (w == "duration") return index.FindNonGraceDurationItem(dir);
  if (w == "note") return index.FindItemWithNotes(dir);
  if (w == "noteOrRest") return index.FindSongNote(dir);
  if (w == "clef") return index.FindType(kItemClef, dir);
  if (w == "key") return index.FindType(kItemKey, dir);
  if (w == "timesig") return index.FindType(kItemTimeSig, dir);
  if (w == "dynamic") return index.FindType(kItemDynamic, dir);
  if (w == "bar") return index.FindType(kItemBarLine, dir);
  if (w == "noteAt") {
    // The script's positions count upward and the index's count downward, so the sign flips: 3
    // searches for -3.
    const int64_t position = CheckScriptIntegerIn(L, 4, -128, 127, "staff position out of range");
    return index.FindNoteWithMemberAt(static_cast<int>(-position), dir);
  }
  if (w == "objType") {
    const std::vector<int> types = CheckTypeNames(L, 4);
    // With types given, the search steps until an item of any listed type turns up. It fails at
    // the staff's end, on a failed step or on an empty slot. The moved copy is dropped by the
    // caller when it fails.
    if (types.empty()) return index.Step(dir);
    while (index.CanMove(dir)) {
      if (!index.Step(dir) || index.GetItem() == nullptr) return false;
      for (int type : types) {
        if (index.GetItem()->GetType() == type) return true;
      }
    }
    return false;
  }
  // luaL_error does not return. Its int only makes the bool return type hold.
  return luaL_error(L, "Invalid find type '%s'", what);
}

// The action picks the start and the direction. "first" starts at index 0 and searches forward,
// while "last" starts at the last item and searches backward.
int NtnIdxFind(lua_State* L) {
  TMethod m = Begin(L);
  const char* where = luaL_checkstring(L, 2);
  const std::string_view w = where;
  // The search runs on a copy, so a failed find leaves the object where it was.
  TSimpleNtnIdx search = m.object.index;
  int dir = 1;
  if (w == "next") {
    dir = 1;
  } else if (w == "prior") {
    dir = -1;
  } else if (w == "first") {
    search.SetIndex(0);
  } else if (w == "last") {
    search.GoLast();
    dir = -1;
  } else {
    return luaL_error(L, "Invalid action '%s'", where);
  }
  bool found = false;
  if (lua_isnoneornil(L, 3)) {
    // Without a what, "first" and "last" succeed when there is an item at that spot, while "next"
    // and "prior" take one step.
    found = (w == "first" || w == "last") ? search.GetItem() != nullptr : search.Step(dir);
  } else {
    found = FindWhat(L, search, dir, luaL_checkstring(L, 3));
  }
  if (found) m.object.index = search;
  lua_pushboolean(L, found);
  return 1;
}

// Item offset of a comparison operand: an object's offset, or a number.
int64_t Operand(lua_State* L, int arg, const TLuaRunContext*& context) {
  // A number is taken as an offset as it stands. An object gives its index minus its context's
  // index, so the two kinds compare on the same scale.
  if (lua_type(L, arg) == LUA_TNUMBER) return CheckScriptInteger(L, arg);
  TNtnIdxObject& object = CheckObject(L, arg);
  context = &ObjectContext(L, object);
  return object.index.GetIndex() - context->index->GetIndex();
}

template <typename Compare>
int CompareObjects(lua_State* L, Compare compare) {
  const TLuaRunContext* context = nullptr;
  const int64_t a = Operand(L, 1, context);
  const int64_t b = Operand(L, 2, context);
  lua_pushboolean(L, compare(a, b));
  return 1;
}

int Eq(lua_State* L) { return CompareObjects(L, [](int64_t a, int64_t b) { return a == b; }); }
int Lt(lua_State* L) { return CompareObjects(L, [](int64_t a, int64_t b) { return a < b; }); }
int Le(lua_State* L) { return CompareObjects(L, [](int64_t a, int64_t b) { return a <= b; }); }

int IndexOffset(lua_State* L) {
  TMethod m = Begin(L);
  // Example: with the object at index 15 and the base at 12, this pushes 3.
  lua_pushinteger(L, m.object.index.GetIndex() - m.base());
  return 1;
}

int ObjType(lua_State* L) {
  TMethod m = Begin(L);
  // An empty staff has no item, and the method gives nil.
  if (m.item() == nullptr) return PushNil(L);
  lua_pushstring(L, GetNameListEntry(kNameListItemKinds, m.item()->GetType()));
  return 1;
}

// The item's fields as the clip format writes them, whole: name and unquoted value.
std::vector<std::pair<std::string, std::string>> ItemFields(const TNotatedItem& item) {
  // The item is written as one score-text line and split back into fields. Each field is cut at
  // its first colon into a name and an unquoted value, and a field without a colon gets an empty
  // value.
  std::string line = FormatItemLine(item, kTextModeScore);
  TKVTTextImportTokenizer tokenizer;
  const int count = tokenizer.SplitFields(line.data(), line.size());
  std::vector<std::pair<std::string, std::string>> fields;
  // Field 0 is the record name; a user object's type name follows it.
  const int first = item.GetType() == kItemUserObject ? 2 : 1;
  for (int i = first; i < count; ++i) {
    char* field = tokenizer.GetField(i);
    char* colon = std::strchr(field, ':');
    if (colon == nullptr) {
      fields.emplace_back(field, std::string());
      continue;
    }
    *colon = '\0';
    fields.emplace_back(field, TKVTTextImportTokenizer::Unquote(colon + 1));
  }
  return fields;
}

// The item is formatted again on every call. The first field with the name wins, and nil comes
// back when there is none or no item.
int ObjProp(lua_State* L) {
  TMethod m = Begin(L);
  const char* name = luaL_checkstring(L, 2);
  if (m.item() != nullptr) {
    for (const auto& [field, value] : ItemFields(*m.item())) {
      if (field == name) {
        PushStringView(L, value);
        return 1;
      }
    }
  }
  lua_pushnil(L);
  return 1;
}

int PropTable(lua_State* L) {
  TMethod m = Begin(L);
  lua_newtable(L);
  if (m.item() != nullptr) {
    for (const auto& [field, value] : ItemFields(*m.item())) {
      PushStringView(L, value);
      // When a name repeats, the later field overwrites the earlier one in the table.
      lua_setfield(L, -2, field.c_str());
    }
  }
  return 1;
}

TKVTUserObject* UserObject(const TMethod& m) { return m.object.index.GetUserObject(); }

int UserType(lua_State* L) {
  TMethod m = Begin(L);
  if (TKVTUserObject* object = UserObject(m)) {
    PushStringView(L, object->GetTypeName());
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

int UserProp(lua_State* L) {
  TMethod m = Begin(L);
  const char* name = luaL_checkstring(L, 2);
  const TKVTUserObject* object = UserObject(m);
  // Both a missing user object and a missing parameter give nil.
  const std::string* value = object != nullptr ? object->FindParamValue(name) : nullptr;
  if (value == nullptr)
    lua_pushnil(L);
  else
    PushStringView(L, *value);
  return 1;
}

int StaffPos(lua_State* L) {
  TMethod m = Begin(L);
  // Upward positive; + 0.0 keeps a position of 0 from showing as -0.
  lua_pushnumber(L, -static_cast<lua_Number>(m.object.index.GetItemPos()) + 0.0);
  return 1;
}

// Sums the durations of the items in the half-open range between the base and the object. Example:
// base 4, object 7 sums items 4 to 6; object 2, base 4 sums items 2 and 3 and negates the total.
int SppOffset(lua_State* L) {
  TMethod m = Begin(L);
  const int from = m.base();
  const int to = m.object.index.GetIndex();
  const TMusicStaff* staff = m.object.index.GetStaff();
  int64_t ticks = 0;
  for (int i = std::min(from, to); i < std::max(from, to); ++i) {
    // Empty slots in the range add nothing.
    if (const TNotatedItem* item = staff->GetItem(i)) ticks += item->GetDuration();
  }
  lua_pushinteger(L, static_cast<lua_Integer>(to < from ? -ticks : ticks));
  return 1;
}

int NoteCount(lua_State* L) {
  TMethod m = Begin(L);
  // An empty staff counts as 0 notes.
  lua_pushinteger(L, m.item() != nullptr ? m.item()->GetMemberCount() : 0);
  return 1;
}

// Member n (1-based, at arg) of the item; null when there is none.
TMusicNote* CheckMember(lua_State* L, const TMethod& m, int arg) {
  // The argument is checked before the item, so a non-integer raises an error even when there is
  // no item. Member n=1 is GetMember(0).
  const int64_t n = CheckScriptInteger(L, arg);
  if (m.item() == nullptr || n < 1 || n > m.item()->GetMemberCount()) return nullptr;
  return m.item()->GetMember(static_cast<int>(n - 1));
}

int NotePos(lua_State* L) {
  TMethod m = Begin(L);
  const TMusicNote* note = CheckMember(L, m, 2);
  if (note == nullptr) return PushNil(L);
  // The note's place relative to the context item's position, upward positive. Example: a context
  // item at 0 and a note at -4 give 4.
  lua_pushnumber(L, static_cast<lua_Number>(m.context.index->GetItemPos()) -
                        static_cast<lua_Number>(note->GetStaffPos()));
  return 1;
}

int NotePitchPos(lua_State* L) {
  TMethod m = Begin(L);
  // Checked before the item, so a bad argument raises an error even when the item has no notes.
  const int64_t n = CheckScriptInteger(L, 2);
  if (m.item() == nullptr || !m.item()->HasNotes()) return PushNil(L);
  // The note positions as the score text writes them: Pos, then Pos2 of a split voice.
  std::vector<std::string> positions;
  // Pos values come before Pos2 values, in the order the fields are written.
  for (const auto& [field, value] : ItemFields(*m.item())) {
    if (field != "Pos" && field != "Pos2") continue;
    size_t start = 0;
    // Every comma-separated piece is kept, empty ones too. "3,-2" gives "3" and "-2", and an empty
    // value gives one empty string.
    while (start <= value.size()) {
      const size_t comma = value.find(',', start);
      positions.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // An n outside the pieces found gives nil.
  if (n < 1 || n > static_cast<int64_t>(positions.size())) return PushNil(L);
  PushStringView(L, positions[static_cast<size_t>(n - 1)]);
  return 1;
}

const TSongNote* SongNote(const TMethod& m) { return m.object.index.GetSongNote(); }

int DurationBase(lua_State* L) {
  TMethod m = Begin(L);
  const TSongNote* note = SongNote(m);
  if (note == nullptr) return PushNil(L);
  // The same duration code is looked up in the short-text name list here and in the long-text list
  // in NoteDurBase.
  lua_pushstring(L, GetNameListEntry(kNameListDurationsText, note->GetDurationCode()));
  return 1;
}

int NoteDurBase(lua_State* L) {
  TMethod m = Begin(L);
  const TSongNote* note = SongNote(m);
  if (note == nullptr) return PushNil(L);
  lua_pushstring(L, GetNameListEntry(kNameListDurationsLong, note->GetDurationCode()));
  return 1;
}

int StemDir(lua_State* L) {
  TMethod m = Begin(L);
  const TMusicNote* note = m.object.index.GetNoteOrChord();
  if (note == nullptr) return PushNil(L);
  lua_pushinteger(L, note->GetStemDir());
  return 1;
}

int ArticulationCount(lua_State* L) {
  TMethod m = Begin(L);
  const TSongNote* note = SongNote(m);
  lua_pushinteger(L, note != nullptr ? note->GetArticulationCount() : 0);
  return 1;
}

// The note a flag method asks about: note n when a number is given, else the item's own song
// note; null (the method gives nil) when the item has no notes.
const TSongNote* FlagNote(lua_State* L, const TMethod& m) {
  if (m.item() == nullptr || !m.item()->HasNotes()) return nullptr;
  if (!lua_isnoneornil(L, 2)) return CheckMember(L, m, 2);
  return SongNote(m);
}

// States 1 to 3 map to names, for example 2 to "Middle". Any other value, 0 included, pushes
// false.
void PushGroupState(lua_State* L, int state) {
  static const char* const kStates[] = {"First", "Middle", "End"};
  if (state >= 1 && state <= 3)
    lua_pushstring(L, kStates[state - 1]);
  else
    lua_pushboolean(L, 0);
}

// The flag callback must push exactly one value, because the method always returns 1.
template <typename Flag>
int NoteFlag(lua_State* L, Flag flag) {
  TMethod m = Begin(L);
  const TSongNote* note = FlagNote(L, m);
  if (note == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  flag(L, *note, m);
  return 1;
}

// Each expansion defines a method that pushes the expression as a boolean, with note and m in
// scope for it.
#define KVT_BOOL_FLAG(name, expression)                                                 \
  int name(lua_State* L) {                                                              \
    return NoteFlag(L, [](lua_State* L, const TSongNote& note, const TMethod& m) {      \
      (void)m;                                                                          \
      lua_pushboolean(L, (expression));                                                 \
    });                                                                                 \
  }

// isSplitVoice is true only for an item whose type is not kItemNote and whose song note has a
// split stem.
KVT_BOOL_FLAG(IsLyricPos, note.TakesLyric())
KVT_BOOL_FLAG(IsMelisma, note.IsMelisma())
KVT_BOOL_FLAG(IsGrace, note.IsGrace())
KVT_BOOL_FLAG(IsSlurIn, note.IsSlurIn())
KVT_BOOL_FLAG(IsSlurOut, note.IsSlurOut())
KVT_BOOL_FLAG(IsTieIn, note.IsTieIn())
KVT_BOOL_FLAG(IsTieOut, note.IsTieOut())
KVT_BOOL_FLAG(IsCresc, note.HasNoteFlag(kFlagCrescendo))
KVT_BOOL_FLAG(IsDecresc, note.HasNoteFlag(kFlagDiminuendo))
KVT_BOOL_FLAG(IsAccented, note.HasNoteFlag(kFlagAccent))
KVT_BOOL_FLAG(IsMarcato, note.HasNoteFlag(kFlagMarcato))
KVT_BOOL_FLAG(IsStaccatissimo, note.HasNoteFlag(kFlagStaccatissimo))
KVT_BOOL_FLAG(IsStaccato, note.HasNoteFlag(kFlagStaccato))
KVT_BOOL_FLAG(IsTenuto, note.HasNoteFlag(kFlagTenuto))
KVT_BOOL_FLAG(IsSplitVoice, m.item()->GetType() != kItemNote && SongNote(m) != nullptr &&
                                SongNote(m)->HasSplitStem())
#undef KVT_BOOL_FLAG

int IsMute(lua_State* L) {
  // Only a TMusicNote can be muted. Any other song note reports false.
  return NoteFlag(L, [](lua_State* L, const TSongNote& note, const TMethod&) {
    const auto* music = dynamic_cast<const TMusicNote*>(&note);
    lua_pushboolean(L, music != nullptr && music->IsMuted());
  });
}

int IsTriplet(lua_State* L) {
  return NoteFlag(L, [](lua_State* L, const TSongNote& note, const TMethod&) {
    PushGroupState(L, note.GetTripletState());
  });
}

int IsBeamed(lua_State* L) {
  return NoteFlag(L, [](lua_State* L, const TSongNote& note, const TMethod&) {
    PushGroupState(L, note.GetBeamState());
  });
}

int IsDotted(lua_State* L) {
  return NoteFlag(L, [](lua_State* L, const TSongNote& note, const TMethod&) {
    // Double dotting is checked first and gives 2, single dotting gives 1, and no dot gives false.
    if (note.IsDblDotted())
      lua_pushinteger(L, 2);
    else if (note.IsDotted())
      lua_pushinteger(L, 1);
    else
      lua_pushboolean(L, 0);
  });
}

// Host userdata may be collected more than once in a broken finalizer chain; the second run
// must find nothing to destroy.
int Collect(lua_State* L) {
  // A userdata of neither metatable is left alone. A matching one is destroyed and then rebuilt as
  // a default object, so the memory holds a valid object when the finalizer runs again.
  auto* object = static_cast<TNtnIdxObject*>(luaL_testudata(L, 1, kNtnIdxMetatable));
  if (object == nullptr)
    object = static_cast<TNtnIdxObject*>(luaL_testudata(L, 1, kDrawPosMetatable));
  if (object == nullptr) return 0;
  // A drawpos stays one: its methods rely on the flag to find their layout.
  const bool drawPos = object->drawPos;
  object->~TNtnIdxObject();
  new (object) TNtnIdxObject();
  object->drawPos = drawPos;
  return 0;
}

}  // namespace

// Gives other files access to this file's search by word.
bool FindNtnIdxWhat(lua_State* L, TSimpleNtnIdx& index, int dir, const char* what) {
  return FindWhat(L, index, dir, what);
}

TNtnIdxObject& CheckNtnIdxObject(lua_State* L, int arg) {
  void* block = luaL_testudata(L, arg, kNtnIdxMetatable);
  if (block == nullptr) block = luaL_testudata(L, arg, kDrawPosMetatable);
  // When neither metatable matches, this check raises the standard type error naming the ntnidx
  // type.
  if (block == nullptr) block = luaL_checkudata(L, arg, kNtnIdxMetatable);
  return *static_cast<TNtnIdxObject*>(block);
}

// A drawpos is valid only in predraw or draw runs that have a layout. Every object also needs a
// run kind of 1 to 6 and an index on a staff.
const TLuaRunContext& NtnIdxObjectContext(lua_State* L, TNtnIdxObject& object) {
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  const int kind = static_cast<int>(context.kind);
  // A drawpos walks the layout of a width or draw call.
  const TStaffDrawInfo* layout = context.drawing != nullptr ? context.drawing->layout : nullptr;
  const bool measuring =
      context.kind == TLuaRunKind::kPredraw || context.kind == TLuaRunKind::kDraw;
  if (object.drawPos && (!measuring || layout == nullptr))
    luaL_error(L, "Invalid kvtdraw context");
  if (kind < 1 || kind > 6 || context.index == nullptr || context.index->GetStaff() == nullptr)
    luaL_error(L, "Invalid user object context");
  // A new serial means a new run: the index jumps to the context's item, and a drawpos also looks
  // up its layout position.
  if (object.serial != context.serial) {
    object.index = *context.index;
    object.serial = context.serial;
    if (object.drawPos) object.position = layout->FindPosition(object.index.GetIndex());
  }
  return context;
}

// Expects the metatable on top of the stack and leaves it there. The shared methods are set after
// the type's own ones, so a shared name wins a clash.
void FillNtnIdxMetatable(lua_State* L, const char* name, const luaL_Reg* own) {
  const luaL_Reg shared[] = {{"indexOffset", IndexOffset},
                             {"objType", ObjType},
                             {"objProp", ObjProp},
                             {"propTable", PropTable},
                             {"userType", UserType},
                             {"userProp", UserProp},
                             {"staffPos", StaffPos},
                             {"sppOffset", SppOffset},
                             {"noteCount", NoteCount},
                             {"notePos", NotePos},
                             {"notePitchPos", NotePitchPos},
                             {"durationBase", DurationBase},
                             {"noteDurBase", NoteDurBase},
                             {"stemDir", StemDir},
                             {"articulationCount", ArticulationCount},
                             {"isLyricPos", IsLyricPos},
                             {"isMelisma", IsMelisma},
                             {"isGrace", IsGrace},
                             {"isMute", IsMute},
                             {"isTriplet", IsTriplet},
                             {"isBeamed", IsBeamed},
                             {"isSlurIn", IsSlurIn},
                             {"isSlurOut", IsSlurOut},
                             {"isDotted", IsDotted},
                             {"isTieIn", IsTieIn},
                             {"isTieOut", IsTieOut},
                             {"isCresc", IsCresc},
                             {"isDecresc", IsDecresc},
                             {"isAccented", IsAccented},
                             {"isMarcato", IsMarcato},
                             {"isStaccatissimo", IsStaccatissimo},
                             {"isStaccato", IsStaccato},
                             {"isTenuto", IsTenuto},
                             {"isSplitVoice", IsSplitVoice},
                             {nullptr, nullptr}};
  lua_newtable(L);
  luaL_setfuncs(L, own, 0);
  luaL_setfuncs(L, shared, 0);
  lua_setfield(L, -2, "__index");
  const luaL_Reg metamethods[] = {
      {"__eq", Eq}, {"__lt", Lt}, {"__le", Le}, {"__gc", Collect}, {nullptr, nullptr}};
  luaL_setfuncs(L, metamethods, 0);
  lua_pushstring(L, name);
  // A string __metatable makes getmetatable return the name, and Lua's setmetatable then refuses
  // to replace the table.
  lua_setfield(L, -2, "__metatable");
}

// The drawpos metatable is registered first. When the ntnidx metatable already exists it is left
// as it was; luaL_newmetatable pushes it either way, hence the pop.
void RegisterKvtMetatables(lua_State* L) {
  RegisterDrawPosMetatable(L);
  if (!luaL_newmetatable(L, kNtnIdxMetatable)) {
    lua_pop(L, 1);
    return;
  }
  const luaL_Reg own[] = {
      {"new", New}, {"reset", Reset}, {"find", NtnIdxFind}, {nullptr, nullptr}};
  FillNtnIdxMetatable(L, kNtnIdxMetatable, own);
  lua_pop(L, 1);
}

// Leaves the new userdata on the stack with the index still at its default. The first method call
// syncs it to the context through the serial.
void PushNtnIdxObject(lua_State* L) {
  void* block = lua_newuserdata(L, sizeof(TNtnIdxObject));
  new (block) TNtnIdxObject();
  luaL_setmetatable(L, kNtnIdxMetatable);
}

}  // namespace kvt
