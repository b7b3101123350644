/*
 * Carries each user-object request from the notation editor, playback and staff drawing into the
 * Lua plug-in registry. Each public method finds the object at the index, fills a TLuaRunContext
 * with the kind of run, the objects the script may reach and a time limit, and calls one named
 * method of the object's type. Width and draw calls first build a TKvtDrawState from the staff and
 * score layouts and pass it to BeginKvtDrawCall. The popup menu is read by ReadMenuThunk in a
 * protected call, which records each command and choice entry's Lua menu number in menuNumbers.
 * RunUserObjectMenu interprets its entry index against that list, so it relies on the popup last
 * read by GetUserObjectPopup.
 */
#include "scripting/user_object_script_host.h"

#include <cmath>
#include <string>
#include <string_view>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/music_fonts.h"
#include "draw/print/print_data.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/lua_interpreter.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_typed_properties.h"
#include "utils/alert_log.h"
#include "utils/exact_cast.h"

namespace kvt {
namespace {

using TExpect = TUserObjectPlugins::TExpect;

// A selector picture wins over any draw mode, and any mode other than view, preview or print
// counts as edit.
const char* TargetName(const TScoreDrawInfo& layout) {
  if (layout.IsSelectorPicture()) return "selector";
  switch (layout.GetDrawMode()) {
    case kDrawModeView: return "view";
    case kDrawModePreview: return "preview";
    case kDrawModePrint: return "print";
    default: return "edit";
  }
}

// Keeps at most limit bytes and steps the cut back past continuation bytes (10xxxxxx). For
// example, with limit 3 and a two-byte character in bytes 2 and 3, text[3] is a continuation byte,
// so the cut moves to 2 and two bytes remain.
std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) {
    size_t end = limit;
    // Never in the middle of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  return text;
}

// Compares position, class and each parameter name and value pairwise in order, so the same
// parameters in another order count as a change.
bool SameObject(const TKVTUserObject& a, const TKVTUserObject& b) {
  if (a.GetPos() != b.GetPos() || a.GetClass() != b.GetClass() ||
      a.GetParamCount() != b.GetParamCount())
    return false;
  for (int i = 0; i < a.GetParamCount(); ++i)
    if (a.GetParamName(i) != b.GetParamName(i) || a.GetParamValue(i) != b.GetParamValue(i))
      return false;
  return true;
}

// Handed to ReadMenuThunk as light userdata: the type whose menu to read and the caller's vectors,
// which the thunk appends to.
struct TMenuRead {
  std::string_view typeName;
  std::vector<TUserObjectPopupEntry>* entries;
  std::vector<int>* numbers;
};

// Only a real string counts; a number or any other value gives an empty string. The stack is left
// as it was found.
std::string FieldText(lua_State* L, int table, const char* name) {
  lua_getfield(L, table, name);
  size_t length = 0;
  const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
  std::string result = text ? std::string(text, length) : std::string();
  lua_pop(L, 1);
  return result;
}
// Uses Lua truth, so any value but nil and false is true and a missing field is false.
bool FieldTrue(lua_State* L, int table, const char* name) {
  lua_getfield(L, table, name);
  const bool value = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return value;
}

// Reads the type's `menu` table and the spec's enum and bool entries (protected).
int ReadMenuThunk(lua_State* L) {
  // Stack slot 1 holds the TMenuRead that GetUserObjectPopup pushed.
  auto& read = *static_cast<TMenuRead*>(lua_touserdata(L, 1));
  // A type without a method table gives no entries and raises no error.
  if (TUserObjectPlugins::PushMethodTable(L, read.typeName) != LUA_TTABLE) return 0;
  const int methods = lua_gettop(L);
  lua_getfield(L, methods, "menu");
  // Userdata is accepted as well, since lua_gettable honours its __index.
  if (lua_istable(L, -1) || lua_isuserdata(L, -1)) {
    const int menu = lua_gettop(L);
    // Every slot from 1 to kMaxPluginMenuEntries is probed, so a hole in the menu array is skipped
    // rather than ending the menu.
    for (int n = 1; n <= kMaxPluginMenuEntries; ++n) {
      lua_pushinteger(L, n);
      lua_gettable(L, menu);
      if (lua_istable(L, -1)) {
        const int item = lua_gettop(L);
        TUserObjectPopupEntry entry;
        entry.text = Cut(FieldText(L, item, "name"), kMaxPluginMenuText);
        // An entry without a name is dropped and records no number, so later entries move up in
        // the popup but keep their Lua number n.
        if (!entry.text.empty()) {
          entry.kind = FieldText(L, item, "type") == "choice" ? TUserObjectPopupEntry::kChoice
                                                              : TUserObjectPopupEntry::kCommand;
          entry.checked = FieldTrue(L, item, "checkmark");
          entry.disabled = FieldTrue(L, item, "disable");
          entry.separatorBefore = FieldTrue(L, item, "separator");
          if (entry.kind == TUserObjectPopupEntry::kChoice) {
            const std::string checked = FieldText(L, item, "default");
            lua_getfield(L, item, "list");
            if (lua_istable(L, -1) || lua_isuserdata(L, -1)) {
              // Unlike the menu itself, a choice list ends at its first nil.
              for (int v = 1; v <= kMaxPluginMenuChoices; ++v) {
                lua_pushinteger(L, v);
                lua_gettable(L, -2);
                if (lua_isnil(L, -1)) {
                  lua_pop(L, 1);
                  break;
                }
                size_t length = 0;
                // luaL_tolstring converts any value and pushes the text; the pop of 2 then removes
                // both the text and the raw value.
                const char* text = luaL_tolstring(L, -1, &length);
                entry.choices.push_back(Cut(std::string(text, length), kMaxPluginMenuText));
                lua_pop(L, 2);
                // checkedChoice is 0-based. When several choices equal the default, the last one
                // wins.
                if (entry.choices.back() == checked) entry.checkedChoice = v - 1;
              }
            }
            lua_pop(L, 1);
          }
          read.entries->push_back(std::move(entry));
          read.numbers->push_back(n);
        }
      }
      lua_pop(L, 1);
    }
  }
  // Drops the menu table and anything above the method table, so that ReadTypeSpec finds the
  // method table at methods.
  lua_settop(L, methods);
  // Enum and bool properties of the spec come after the menu entries and push no number. As a
  // result, menuNumbers covers only the leading command and choice entries, and its size marks
  // where the property entries begin.
  for (const TUserPropSpec& spec : ReadTypeSpec(L, methods)) {
    if (spec.type != kPropEnum && spec.type != kPropBool) continue;
    if (!TKVTUserObject::IsValidParamName(spec.id)) continue;
    TUserObjectPopupEntry entry;
    entry.kind = spec.type == kPropEnum ? TUserObjectPopupEntry::kEnumProperty
                                        : TUserObjectPopupEntry::kBoolProperty;
    entry.text = Cut(spec.label.empty() ? spec.id : spec.label, kMaxPluginMenuText);
    entry.property = spec.id;
    entry.choices = spec.list;
    read.entries->push_back(std::move(entry));
  }
  return 0;
}

// The drawing state of a width or draw call for the layout; false when the layout has no
// music fonts to measure with (a test's fake layout).
bool PrepareDrawState(TKvtDrawState& state, TStaffLayoutView& layout, const TKVTUserObject& object,
                      bool drawing) {
  // Asked before every width and draw call.
  auto* staff = ExactCast<TStaffDrawInfo>(&layout);
  // Any layout that does not yield a TStaffDrawInfo, or whose host does not yield a
  // TScoreDrawInfo, gets no state.
  if (staff == nullptr) return false;
  auto* score = ExactCast<TScoreDrawInfo>(&staff->GetHost());
  if (score == nullptr) return false;
  state.fonts = &score->Fonts();
  state.drawing = drawing;
  state.objectPos = object.GetPos();
  // Both values are at least 1, so a script can divide by them and widths scale by a nonzero unit.
  state.unit = std::max(1, staff->Metrics().UnitWidth());
  state.stepHeight = std::max(1, staff->GetStepHeight());
  state.target = TargetName(*score);
  state.guides = score->ShowsHiddenItems();
  state.score = score->GetScore();
  state.staff = staff->GetStaff();
  state.layout = staff;
  const TStaffLyrics* lyrics = state.staff != nullptr ? state.staff->GetLyrics() : nullptr;
  if (lyrics != nullptr && lyrics->GetCount() > 0) {
    state.hasLyrics = true;
    // The script gets the position of the first lyric line of this staff's slot.
    state.lyricPosition = GetLyricLinePosition(*score, staff->GetSlot(), 0);
  }
  if (const TKVTNTNPrintData* print = score->GetPrintData()) {
    state.page = print->GetCurrentPage();
    state.print = print;
    state.system = print->GetCurrentSystem();
    // The page rectangle is fetched only for a draw call; for a width call, or when there is no
    // drawing page, hasPage stays false.
    state.hasPage = drawing && print->GetDrawingPageRect(state.pageRect);
  }
  return true;
}

}  // namespace

bool TUserObjectScriptHost::IsUserObjectTypeLoaded(const char* typeName) {
  return typeName != nullptr && plugins.IsTypeLoaded(typeName);
}

std::vector<std::string> TUserObjectScriptHost::ListLoadedUserObjectTypes(int capacity) {
  std::vector<std::string> names;
  for (std::string& name : plugins.GetTypeNames()) {
    // Stops before capacity names are collected. For example, capacity 10 gives at most 9 names,
    // and a capacity of 1 or less gives none. Types that are not loaded are skipped without
    // counting.
    if (static_cast<int>(names.size()) >= capacity - 1) break;
    if (plugins.IsTypeLoaded(name)) names.push_back(std::move(name));
  }
  return names;
}

void TUserObjectScriptHost::PlayUserObject(TSimpleNtnIdx& index, TStaffContextState& state,
                                           TMidiFileBuf* buffer) {
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return;
  TLuaRunContext context;
  context.kind = TLuaRunKind::kPlay;
  context.index = &index;
  context.playState = &state;
  context.events = buffer;
  // The script gets the staff walk state and the MIDI buffer; the call's result is not used.
  plugins.CallMethod(object->GetTypeName(), "play", context, TPluginCallLimits::kPlay);
}

void TUserObjectScriptHost::RunUserObjectAudit(TSimpleNtnIdx& index) {
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return;
  TLuaRunContext context;
  context.kind = TLuaRunKind::kEdit;
  context.index = &index;
  context.userObject = object;
  plugins.CallMethod(object->GetTypeName(), "audit", context, TPluginCallLimits::kAudit);
}

void TUserObjectScriptHost::SpinUserObject(TSimpleNtnIdx& index, int steps) {
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return;
  TLuaRunContext context;
  context.kind = TLuaRunKind::kEdit;
  context.index = &index;
  context.userObject = object;
  // steps is the script method's only argument.
  plugins.CallMethod(object->GetTypeName(), "spin", context, TPluginCallLimits::kSpin,
                     TExpect::kNothing, [steps](lua_State* L) {
                       lua_pushinteger(L, steps);
                       return 1;
                     });
}

void TUserObjectScriptHost::TransposeUserObject(TSimpleNtnIdx& index,
                                                const TStaffContextState& state, int semitones,
                                                int keyOffset, bool option) {
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return;
  TLuaRunContext context;
  // With kVPlay, the object at the index becomes writable through the property table during
  // transpose.
  context.kind = TLuaRunKind::kVPlay;
  context.index = &index;
  // The walk's state is only read in this kind of call.
  context.playState = const_cast<TStaffContextState*>(&state);
  plugins.CallMethod(object->GetTypeName(), "transpose", context, TPluginCallLimits::kTranspose,
                     TExpect::kNothing, [=](lua_State* L) {
                       lua_pushinteger(L, semitones);
                       lua_pushinteger(L, keyOffset);
                       lua_pushboolean(L, option);
                       return 3;
                     });
}

void TUserObjectScriptHost::ReloadUserObjectTypes() {
  plugins.Host().ClearBans();
  plugins.ReloadPluginFolder();
}

std::vector<TUserObjectPopupEntry> TUserObjectScriptHost::GetUserObjectPopup(TSimpleNtnIdx& index) {
  std::vector<TUserObjectPopupEntry> entries;
  // Cleared up front, so a popup for a missing object or an unusable type leaves RunUserObjectMenu
  // nothing to run.
  menuNumbers.clear();
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return entries;
  const std::string type = object->GetTypeName();
  TLuaRunContext context;
  context.kind = TLuaRunKind::kFetch;
  context.index = &index;
  // menuInit runs first so the script can build its menu table before it is read.
  plugins.CallMethod(type, "menuInit", context, TPluginCallLimits::kMenu);
  TKVTLuaInterpreter& host = plugins.Host();
  // Checked after menuInit, so a type found suspended at this point shows no menu.
  if (host.IsUnavailable() || plugins.IsSuspended(type)) return entries;
  TMenuRead read{type, &entries, &menuNumbers};
  lua_State* L = host.GetState();
  const int top = lua_gettop(L);
  lua_pushcfunction(L, ReadMenuThunk);
  lua_pushlightuserdata(L, &read);
  // Passes one argument (the TMenuRead) and expects no results, under the same context and menu
  // limit as menuInit.
  const int status = host.CallProtected(1, 0, &context, TPluginCallLimits::kMenu);
  // Restores the stack whether or not the read failed.
  lua_settop(L, top);
  if (status != LUA_OK) {
    // On failure, the partly read entries and numbers are discarded and the type is suspended, so
    // no half-built menu is shown.
    entries.clear();
    menuNumbers.clear();
    plugins.Suspend(type);
  }
  return entries;
}

bool TUserObjectScriptHost::RunUserObjectMenu(TSimpleNtnIdx& index, TKVTUserObject& edited,
                                              int entry, int choice, void* ownerWindow) {
  // entry indexes the last popup's command and choice entries; a property entry or any index out
  // of range returns false.
  if (entry < 0 || entry >= static_cast<int>(menuNumbers.size())) return false;
  const int number = menuNumbers[static_cast<size_t>(entry)];
  // Copied before the script runs, both to restore on failure or cancel and to compare against
  // afterwards.
  TKVTUserObject before;
  before = edited;
  TLuaRunContext context;
  context.kind = TLuaRunKind::kEdit;
  context.index = &index;
  context.userObject = &edited;
  context.ownerWindow = ownerWindow;
  const auto result =
      plugins.CallMethod(edited.GetTypeName(), "menuClick", context, TPluginCallLimits::kMenuClick,
                         TExpect::kNothing, [=](lua_State* L) {
                           lua_pushinteger(L, number);
                           // choice is 0-based here and 1-based for the script, so choice 2
                           // arrives as 3. A negative choice, meaning a command, passes nil.
                           if (choice >= 0)
                             lua_pushinteger(L, choice + 1);
                           else
                             lua_pushnil(L);
                           return 2;
                         });
  // A dialog of the plug-in that the user cancelled clears the owner: nothing changes then.
  if (!result.ran || (ownerWindow != nullptr && context.ownerWindow == nullptr)) {
    edited = before;
    return false;
  }
  // True only when the script really changed the position, the class or a parameter.
  return !SameObject(before, edited);
}

bool TUserObjectScriptHost::CreateUserObject(TKVTUserObject& object, void* ownerWindow) {
  TLuaRunContext context;
  context.kind = TLuaRunKind::kEdit;
  context.userObject = &object;
  context.ownerWindow = ownerWindow;
  plugins.CallMethod(object.GetTypeName(), "create", context, TPluginCallLimits::kCreate);
  // False only when an owner window was given and the plug-in cleared it; whether the create call
  // itself ran is not checked.
  return ownerWindow == nullptr || context.ownerWindow != nullptr;
}

int TUserObjectScriptHost::UserObjectWidth(TSimpleNtnIdx& index, TStaffLayoutView& layout,
                                           TStaffDrawPos& drawPos) {
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return 0;
  TKvtDrawState state;
  if (!PrepareDrawState(state, layout, *object, false)) return 0;
  state.position = &drawPos;
  BeginKvtDrawCall(state);
  TLuaRunContext context;
  context.kind = TLuaRunKind::kPredraw;
  context.index = &index;
  context.drawing = &state;
  const auto result = plugins.CallMethod(object->GetTypeName(), "width", context,
                                         TPluginCallLimits::kWidth, TExpect::kNumber);
  if (!result.number) return 0;
  // The script's width is in units. For example, 2.5 with a unit of 8 gives floor(20) = 20; a
  // negative width becomes 0, and the result is capped at kMaxDrawArgument.
  const double width = std::clamp(std::floor(*result.number * state.unit), 0.0, kMaxDrawArgument);
  // Wider than a page's line is the plug-in's fault: the object would push everything after it
  // off the page. Its type is named once, and it takes half the line, so that the staff's start
  // and the notes beside it still find room on the line. A selector's picture has no page: it
  // is as wide as its items.
  const int line = state.layout->GetLineWidth();
  if (std::string_view(state.target) != "selector" && line > 0 && width > line) {
    // insert(...).second is true only the first time, so each type is logged at most once for the
    // life of this host.
    if (tooWideReported.insert(object->GetTypeName()).second)
      plugins.Host().GetAlertLog().AddLine("The '" + std::string(object->GetTypeName()) +
                                           "' object plugin gave a width wider than the page");
    // For example, a line of 1200 and a width of 1500 measure 600.
    return line / 2;
  }
  return static_cast<int>(width);
}

void TUserObjectScriptHost::UserObjectDraw(TSimpleNtnIdx& index, TStaffLayoutView& layout,
                                           TStaffDrawPos& drawPos, int x) {
  TKVTUserObject* object = index.GetUserObject();
  if (object == nullptr) return;
  TKvtDrawState state;
  if (!PrepareDrawState(state, layout, *object, true) || !state.fonts->IsDrawingActive()) return;
  state.position = &drawPos;
  // Where the layout moved the object to keep its ink clear of the notes; the stored place
  // stays as the user set it.
  state.objectPos += state.layout->GetMarkShift(drawPos.GetItemIndex());
  // The drawing code gives the right edge of the object's position.
  state.originX = x - drawPos.GetWidth();
  BeginKvtDrawCall(state);
  TLuaRunContext context;
  context.kind = TLuaRunKind::kDraw;
  context.index = &index;
  context.drawing = &state;
  plugins.CallMethod(object->GetTypeName(), "draw", context, TPluginCallLimits::kDraw);
  // Runs after every draw call that got past the checks above, whatever the script did.
  state.fonts->ResetDrawing();
}

}  // namespace kvt
