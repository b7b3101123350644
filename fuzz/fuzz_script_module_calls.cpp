// Calls the script modules' functions with arguments made from the input, in a user-object
// call on a small staff: every wrong argument must end as a Lua error, never a crash.
//
// Input: a byte choosing the run kind, a byte choosing the function, then arguments, each a
// tag byte (nil, boolean, small integer, real from 8 bytes, text of a length byte) and data.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "notation/context/staff_context_state.h"
#include "notation/files/score_load_result.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "utils/alert_log.h"
#include "utils/flat_ram_stream.h"
#include "utils/font_description.h"

namespace {

// Each entry is a dotted global path that the call text names directly; the function byte picks
// one by its remainder, so with these 36 names a byte of 37 calls "kvt.ntnidx.objProp".
const char* const kFunctions[] = {
    "kvt.ntnidx.find",      "kvt.ntnidx.objProp",   "kvt.ntnidx.notePos",  "kvt.ntnidx.notePitchPos",
    "kvt.ntnidx.isDotted",  "kvt.ntnidx.propTable", "kvt.ntnidx.userProp", "kvt.ntnidx.sppOffset",
    "kvtplay.note",         "kvtplay.midi",         "kvtplay.getNoteNumber", "kvtplay.calcDurLength",
    "kvtui.prompt",         "kvtui.msgbox",         "kvtui.fontdlg",       "kvt.addPairs",
    "kvt.isset",            "kvt.rawget",           "kvt.debug",           "utf8string.sub",
    "utf8string.charpos",   "utf8string.next",      "utf8string.insert",   "utf8string.remove",
    "utf8string.escape",    "utf8string.width",     "utf8string.widthindex", "utf8string.char",
    "utf8string.byte",      "utf8string.gsub",      "utf8string.find",     "string.rep",
    "string.find",          "string.gsub",          "table.concat",        "string.gmatch",
};
// The count follows the array, so a name added above is reachable with no other change.
constexpr size_t kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

// Lua source for one argument read from the input; empty when the input is used up.
std::string Argument(const uint8_t*& p, const uint8_t* end) {
  // The empty string tells the caller to stop adding arguments; every other result is non-empty.
  if (p >= end) return std::string();
  // Tags 0 to 5 have their own cases; 6 and 7 both fall to the text case.
  const uint8_t tag = *p++ % 8;
  switch (tag) {
    case 0: return "nil";
    case 1: return "true";
    case 2: return "kvt.ntnidx";
    // The byte is read as signed, so 0xFF gives "-1"; with no byte left the argument is "0".
    case 3: return p < end ? std::to_string(static_cast<int8_t>(*p++)) : "0";
    case 4: {
      double value = 0;
      // With fewer than 8 bytes left the value stays 0 and nothing is consumed.
      if (end - p >= 8) {
        std::memcpy(&value, p, 8);
        p += 8;
      }
      // "%.17g" would print NaN and infinities as words that Lua reads as names, so they become
      // expressions; every finite value above 1e308 or below -1e308 also turns into an infinity
      // here.
      if (value != value) return "(0/0)";
      if (value > 1e308) return "(1/0)";
      if (value < -1e308) return "(-1/0)";
      char text[64];
      // Seventeen significant digits are enough for the literal to read back as the same double.
      std::snprintf(text, sizeof text, "%.17g", value);
      return std::string("(") + text + ")";
    }
    case 5: return "{1, 'a', {}}";
    default: {
      // A length byte of 70 gives 6, and with only 4 bytes left the text is cut to 4.
      size_t length = p < end ? *p++ % 64 : 0;
      if (length > static_cast<size_t>(end - p)) length = static_cast<size_t>(end - p);
      std::string text = "\"";
      for (size_t i = 0; i < length; ++i) {
        char escaped[8];
        // Each byte becomes a decimal escape, so quotes, backslashes and zero bytes stay inside
        // the literal; the next backslash or the closing quote ends each escape, so no following
        // digit can join it.
        std::snprintf(escaped, sizeof escaped, "\\%u", static_cast<unsigned>(p[i]));
        text += escaped;
      }
      p += length;
      return text + "\"";
    }
  }
}

// Built once and shared by every input: the interpreter with a 16 MiB state cap, a one-staff score
// and an index over that staff.
struct TWorld {
  kvt::TNullAlertLog log;
  kvt::TNullScriptDialogs dialogs;
  kvt::TKVTLuaInterpreter host{log, dialogs, kvt::NullFontCatalog(), "", size_t{16} << 20};
  std::unique_ptr<kvt::TMusicScore> score;
  kvt::TSimpleNtnIdx index;

  TWorld() {
    host.CreateState();
    // The staff holds a clef, a dotted note, a user object, a chord and a rest, so the index
    // functions have items of several kinds to find.
    std::string text =
        "!TarlowmedeRazadoveClip(2.75,Single)\r\n|Clef|Type:Bass\r\n|Note|Dur:4th,Dotted|Pos:#-3^\r\n"
        "|User|Thing|Pos:1|A:\"x\"\r\n|Chord|Dur:8th|Pos:-1,1\r\n|Rest|Dur:4th\r\n"
        "!TarlowmedeRazadoveClip-End\r\n";
    kvt::TKRVFlatRamStream stream(text.data(), static_cast<int>(text.size()), static_cast<int>(text.size()));
    score = std::move(kvt::ReadScoreText(stream, kvt::TServices{}).score);
    index = kvt::TSimpleNtnIdx(score->GetStaff(0));
    index.FindType(kvt::kItemUserObject, 1);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TWorld world;
  // The run-kind byte and the function byte must both be present.
  if (size < 2) return 0;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  kvt::TStaffContextState state;
  kvt::TMidiFileBuf events;
  kvt::TLuaRunContext context;
  int window = 0;
  // The byte's remainder by 7 picks the run kind.
  context.kind = static_cast<kvt::TLuaRunKind>(*p++ % 7);
  context.index = &world.index;
  context.ownerWindow = &window;
  context.playState = &state;
  context.events = &events;
  std::string call = std::string(kFunctions[*p++ % kFunctionCount]) + "(";
  // At most six arguments; the loop ends early once the input is used up.
  for (int n = 0; n < 6; ++n) {
    const std::string argument = Argument(p, end);
    if (argument.empty()) break;
    call += (n > 0 ? ", " : "") + argument;
  }
  call += ")";
  world.host.RunText(call, "=call", &context);
  // The world is shared, so a failed run must not leave its bans on the host for the next input.
  if (world.host.IsFailed()) world.host.ClearBans();
  return 0;
}
