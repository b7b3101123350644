// A user-object plug-in of any bytes (seeds: the example plug-ins): loaded as a type, then its
// width, draw (into a recording context), spin, play and menu run on an object of the type,
// its spec read into the User page's table, and its spec applied. Whatever the plug-in does,
// every call returns, the state stays within its cap, and a type loaded beside it still works.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/context/staff_context_state.h"
#include "notation/items/user_object.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/staff/music_fonts_data.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_typed_properties.h"
#include "scripting/user_property_table.h"
#include "utils/alert_log.h"
#include "utils/font_description.h"

namespace {

constexpr size_t kCap = size_t{16} << 20;

struct TPluginSandbox {
  kvt::TNullAlertLog log;
  kvt::TNullScriptDialogs dialogs;
  kvt::TKVTLuaInterpreter host{log, dialogs, kvt::NullFontCatalog(), "", kCap};
  kvt::TUserObjectPlugins plugins{host};
  TPluginSandbox() {
    host.CreateState();
    plugins.LoadTypeText("Steady", "return { width = function(p) return 2 end }", "1");
  }
};

kvt::TLuaRunContext Context(kvt::TLuaRunKind kind, kvt::TKVTUserObject& object) {
  kvt::TLuaRunContext context;
  context.kind = kind;
  context.userObject = &object;
  return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TPluginSandbox sandbox;
  static int serial = 0;
  kvt::TUserObjectPlugins& plugins = sandbox.plugins;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A new file time each run: the type always loads again.
  plugins.LoadTypeText("Fuzzed", text, std::to_string(++serial));

  kvt::TMusicFontsData fontData;
  kvt::TStaffColorHandles colors;
  kvt::TMusicFonts fonts(fontData, colors, 12);
  kvt::TRecordingContext dc;
  dc.SetKeepOps(false);
  fonts.BeginDrawing(&dc, &dc);
  kvt::TKvtDrawState drawing;
  drawing.fonts = &fonts;
  drawing.stepHeight = fonts.GetStepHeight();
  drawing.unit = 10;
  kvt::TKVTUserObject object("Fuzzed");
  object.SetParam("Size", "3");

  using TExpect = kvt::TUserObjectPlugins::TExpect;
  kvt::TLuaRunContext width = Context(kvt::TLuaRunKind::kPredraw, object);
  width.drawing = &drawing;
  kvt::BeginKvtDrawCall(drawing);
  plugins.CallMethod("Fuzzed", "width", width, 50, TExpect::kNumber);
  drawing.drawing = true;
  kvt::BeginKvtDrawCall(drawing);
  kvt::TLuaRunContext draw = Context(kvt::TLuaRunKind::kDraw, object);
  draw.drawing = &drawing;
  plugins.CallMethod("Fuzzed", "draw", draw, 50);
  fonts.ResetDrawing();
  fonts.EndDrawing();

  kvt::TLuaRunContext edit = Context(kvt::TLuaRunKind::kEdit, object);
  plugins.CallMethod("Fuzzed", "spin", edit, 50, TExpect::kNothing, [](lua_State* L) {
    lua_pushinteger(L, 1);
    return 1;
  });
  kvt::TStaffContextState state;
  kvt::TMidiFileBuf events;
  kvt::TLuaRunContext play = Context(kvt::TLuaRunKind::kPlay, object);
  play.playState = &state;
  play.events = &events;
  plugins.CallMethod("Fuzzed", "play", play, 50);

  kvt::TUserObjectSpecs specs(plugins);
  kvt::TUserPropertyTable table;
  if (kvt::TUserPropertyTable::Build(specs, object, sandbox.log, table)) table.WriteTo(object);
  specs.ApplyObjectSpec(object, object);

  if (sandbox.host.GetBytesInUse() > kCap) std::abort();
  sandbox.host.ClearBans();
  kvt::TKVTUserObject steady("Steady");
  kvt::TLuaRunContext check = Context(kvt::TLuaRunKind::kPredraw, steady);
  if (plugins.CallMethod("Steady", "width", check, 500, TExpect::kNumber).number != 2.0)
    std::abort();
  return 0;
}
