// kvtplay: what a user object reads and adds while the score is compiled for playback. The
// getters need a play walk (kinds 4 and 5): "Invalid kvtplay audit context"; note and midi
// add events (kind 5 only): "Invalid kvtplay context". Every number is range-checked before it
// is converted.

#include <string_view>

#include "notation/context/staff_context_state.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/music_note.h"
#include "notation/items/name_lists.h"
#include "notation/items/song_note.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/midi_events/midi_msg.h"
#include "notation/staff/staff_utils.h"
#include "scripting/kvt_module.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_name_lists.h"
#include "scripting/script_numbers.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// Published to scripts as kvtplay.PPQ; event offsets and durations are counted in these ticks.
constexpr int kPpq = 192;
// Limit on offsets and note durations: 6144 ticks is 32 quarter notes at 192 ticks each.
constexpr int kMaxScriptTicks = 6144;
// Midi mutes by comparing against these two numbers, whether the command came as a number or as
// its index in the name list.
constexpr int kCommandNoteOff = 0;
constexpr int kCommandNoteOn = 1;

// Accepts both play kinds and needs a staff state; luaL_error does not return, so the dereference
// is only reached when the check passes.
TStaffContextState& PlayState(lua_State* L) {
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  const bool playing = context.kind == TLuaRunKind::kVPlay || context.kind == TLuaRunKind::kPlay;
  if (!playing || context.playState == nullptr) luaL_error(L, "Invalid kvtplay audit context");
  return *context.playState;
}

// Stricter than PlayState: only the kPlay kind, and it also needs an event buffer to add to.
const TLuaRunContext& EventContext(lua_State* L) {
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  if (context.kind != TLuaRunKind::kPlay || context.playState == nullptr || context.events == nullptr)
    luaL_error(L, "Invalid kvtplay context");
  return context;
}

int GetClef(lua_State* L) {
  static const char* const kClefs[] = {"Treble", "Bass", "Alto", "Tenor", "Percussion"};
  const int clef = PlayState(L).GetClef();
  // A clef code outside 0..4 is reported as "Treble" instead of raising an error.
  lua_pushstring(L, clef >= 0 && clef <= 4 ? kClefs[clef] : kClefs[0]);
  return 1;
}

int GetPerfStyle(lua_State* L) {
  const int style = PlayState(L).GetPerfStyle();
  // Gives nil for no style and for any index the display list cannot hold; list entries are code
  // page 1252 text, turned into UTF-8 for Lua.
  if (style == kPerfStyleNone || style < 0 || style >= GetNameListSize(kNameListPerformanceStylesDisplay)) {
    lua_pushnil(L);
    return 1;
  }
  const std::string name = Utf16ToUtf8(
      MultiByteToUtf16(1252, GetNameListEntry(kNameListPerformanceStylesDisplay, style)));
  lua_pushlstring(L, name.data(), name.size());
  return 1;
}

// An accidental letter of a note position, or kAccNone.
int AccidentalOf(char c) {
  switch (c) {
    case '#': return kAccSharp;
    case 'b': return kAccFlat;
    case 'n': return kAccNatural;
    case 'x': return kAccDoubleSharp;
    case 'v': return kAccDoubleFlat;
  }
  return kAccNone;
}

// The argument is optional: nil or none means relative position 0; otherwise a number, or a text
// such as "b2" (flat, position 2). The result is the pitch of a quarter note at that position,
// worked out from the play state.
int GetNoteNumber(lua_State* L) {
  TStaffContextState& state = PlayState(L);
  const TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  int accidental = kAccNone;
  int64_t relative = 0;
  if (lua_type(L, 1) == LUA_TSTRING) {
    // A note-position text: optional accidental, then the signed position.
    std::string_view text = lua_tostring(L, 1);
    if (!text.empty() && AccidentalOf(text.front()) != kAccNone) {
      accidental = AccidentalOf(text.front());
      text.remove_prefix(1);
    }
    lua_pushlstring(L, text.data(), text.size());
    // lua_isnumber accepts numeric strings. When the whole rest is not one, it is cut to its run
    // of signs and digits, so "-3^" becomes "-3"; if even that is not a number, for example "+-",
    // it is an argument error.
    if (!lua_isnumber(L, -1)) {
      // Only the leading number counts ("-3^" is position -3).
      size_t n = 0;
      while (n < text.size() && (text[n] == '-' || text[n] == '+' || (text[n] >= '0' && text[n] <= '9'))) ++n;
      lua_pop(L, 1);
      lua_pushlstring(L, text.data(), n);
      if (!lua_isnumber(L, -1)) return luaL_argerror(L, 1, "note position expected");
    }
    // The range check reads the string copy pushed at -1, which is popped just after.
    relative = CheckScriptIntegerIn(L, -1, -128, 127, "note position out of range");
    lua_pop(L, 1);
  } else if (!lua_isnoneornil(L, 1)) {
    relative = CheckScriptIntegerIn(L, 1, -128, 127, "note position out of range");
  }
  // Without an index item the object counts as standing at position 0.
  const int objectPos = context.index != nullptr ? static_cast<int>(context.index->GetItemPos()) : 0;
  // The relative position is subtracted from the object's position. Example: object at 4 with "b2"
  // gives position 2.
  const int position = static_cast<int>(objectPos - relative);
  // Both inputs can be in range while their difference is not, e.g. 100 - (-100) = 200.
  if (position < -128 || position > 127) return luaL_error(L, "note position out of range");
  const TMusicNote note(position, kDurQuarter, 0, accidental);
  lua_pushinteger(L, note.GetPitch(state));
  return 1;
}

int GetTransposition(lua_State* L) {
  const TStaffContextState& state = PlayState(L);
  const int shift = state.GetClefOctaveShift();
  // A clef octave shift of 1 adds 12 semitones, 2 subtracts 12, and any other value adds nothing.
  lua_pushinteger(L, state.GetTransposition() + (shift == 1 ? 12 : shift == 2 ? -12 : 0));
  return 1;
}

int GetTimeSig(lua_State* L) {
  const TStaffContextState& state = PlayState(L);
  lua_pushinteger(L, state.GetTimeSigBeats());
  lua_pushinteger(L, state.GetBeatValue());
  return 2;
}

int GetBarLength(lua_State* L) {
  lua_pushinteger(L, PlayState(L).GetBarLength());
  return 1;
}

// Needs no play context: it looks the name up in the text duration list first, then in the long
// list, and gives nil when neither has it.
int CalcDurLength(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  int code = FindNameListEntry(kNameListDurationsText, name, false, -1);
  if (code < 0) code = FindNameListEntry(kNameListDurationsLong, name, false, -1);
  if (code < 0) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushinteger(L, GetDurationTicks(code));
  return 1;
}

int GetPort(lua_State* L) {
  lua_pushinteger(L, PlayState(L).GetPort());
  return 1;
}

int GetChannel(lua_State* L) {
  lua_pushinteger(L, PlayState(L).GetChannel());
  return 1;
}

int GetNoteVelocity(lua_State* L) {
  lua_pushinteger(L, PlayState(L).GetNoteVelocity());
  return 1;
}

// The absolute tick of an offset argument.
uint32_t CheckEventTime(lua_State* L, const TLuaRunContext& context, int arg) {
  const int64_t offset =
      CheckScriptIntegerIn(L, arg, -kMaxScriptTicks, kMaxScriptTicks, "song position out of range");
  const int64_t time = context.playState->GetSongPosition() + offset;
  if (time < 0) luaL_error(L, "song position out of range");
  return static_cast<uint32_t>(time);
}

// Port and channel come from the play state at the time of the call, not from the script.
void AddChannelEvent(const TLuaRunContext& context, uint32_t time, int command, int data1, int data2) {
  const TStaffContextState& state = *context.playState;
  context.events->AddEvent(time, TMidiMsg::Channel(command, state.GetPort(), state.GetChannel(), data1, data2));
}

// Arguments: offset, duration 1..6144, note 0..127 and an optional velocity (the play state's
// velocity by default). All of them are checked before the muted test, so a muted staff still
// raises errors for bad arguments.
int Note(lua_State* L) {
  const TLuaRunContext& context = EventContext(L);
  const uint32_t time = CheckEventTime(L, context, 1);
  const auto duration = static_cast<uint32_t>(
      CheckScriptIntegerIn(L, 2, 1, kMaxScriptTicks, "note duration out of range"));
  const int note = static_cast<int>(CheckScriptIntegerIn(L, 3, 0, 127, "note out of range"));
  const int velocity = lua_isnoneornil(L, 4)
                           ? context.playState->GetNoteVelocity()
                           : static_cast<int>(CheckScriptIntegerIn(L, 4, 0, 127, "velocity out of range"));
  if (context.muted) return 0;
  AddChannelEvent(context, time, kCommandNoteOn, note, velocity);
  // The note-off comes duration ticks after the note-on, with velocity 0.
  AddChannelEvent(context, time + duration, kCommandNoteOff, note, 0);
  return 0;
}

int Midi(lua_State* L) {
  const TLuaRunContext& context = EventContext(L);
  const uint32_t time = CheckEventTime(L, context, 1);
  int command = -1;
  // A name must match a list entry exactly. If it occurs twice, the later index wins, because the
  // loop does not stop at the first match.
  if (lua_type(L, 2) == LUA_TSTRING) {
    const std::string_view name = lua_tostring(L, 2);
    const char* const* names = GetPlayMidiCommandNames();
    for (int i = 0; names[i] != nullptr; ++i) {
      if (name == names[i]) command = i;
    }
    if (command < 0) return luaL_error(L, "MIDI command out of range");
  } else {
    // A numeric command is limited to 0..6; data2 defaults to 0.
    command = static_cast<int>(CheckScriptIntegerIn(L, 2, 0, 6, "MIDI command out of range"));
  }
  const int data1 = static_cast<int>(CheckScriptIntegerIn(L, 3, 0, 127, "MIDI data1 out of range"));
  int data2 = 0;
  if (!lua_isnoneornil(L, 4))
    data2 = static_cast<int>(CheckScriptIntegerIn(L, 4, 0, 127, "MIDI data2 out of range"));
  // Muting drops only note-on and note-off; other channel messages are still added.
  if (context.muted && (command == kCommandNoteOn || command == kCommandNoteOff)) return 0;
  AddChannelEvent(context, time, command, data1, data2);
  return 0;
}

}  // namespace

int OpenKvtPlayModule(lua_State* L) {
  const luaL_Reg functions[] = {{"getClef", GetClef},
                                {"getPerfStyle", GetPerfStyle},
                                {"getNoteNumber", GetNoteNumber},
                                {"getTransposition", GetTransposition},
                                {"getTimeSig", GetTimeSig},
                                {"getBarLength", GetBarLength},
                                {"calcDurLength", CalcDurLength},
                                {"getPort", GetPort},
                                {"getChannel", GetChannel},
                                {"getNoteVelocity", GetNoteVelocity},
                                {"note", Note},
                                {"midi", Midi},
                                {nullptr, nullptr}};
  // The returned table holds the functions and the PPQ constant.
  luaL_newlib(L, functions);
  lua_pushinteger(L, kPpq);
  lua_setfield(L, -2, "PPQ");
  return 1;
}

}  // namespace kvt
