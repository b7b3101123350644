#pragma once
// The kvtdraw module: how the width and draw methods of a user object measure and draw it.
// Coordinates are the object's own: x in width units (one unit is the layout's note-head
// width) from the object's left edge, y in staff positions upward from the object's vertical
// position. Font sizes are in staff positions.
//
// Every number from a script is checked before it reaches the drawing code: NaN, infinities
// and magnitudes beyond kMaxDrawArgument raise an error; so do a curve of more than
// kMaxCurvePoints points and a text longer than kMaxDrawText bytes. Functions that measure
// work in width and draw calls; those that draw or change the pen, alignment or path need a
// draw call ("Invalid kvtdraw context" otherwise). isAutoInsert, isHidden and width answer for
// a kvt.drawpos argument, or for the call's own position without one; the field `user` is a
// kvt.drawpos on the call's object.

#include <string>

#include <lua.hpp>

#include "draw/device_context.h"
#include "utils/log_font.h"

namespace kvt {

class TMusicFonts;
class TMusicScore;
class TMusicStaff;
class TStaffDrawPos;
class TStaffDrawInfo;
class TKVTNTNPrintData;

inline constexpr double kMaxDrawArgument = 100'000;
inline constexpr int kMaxCurvePoints = 128;
inline constexpr size_t kMaxDrawText = 4096;

// The drawing state of one width or draw call; it lives on the caller's stack for the call.
struct TKvtDrawState {
  TMusicFonts* fonts = nullptr;
  bool drawing = false;         // a draw call (else a width call)
  int originX = 0;              // device x of the object's left edge
  double objectPos = 0;         // the object's staff position, downward positive
  double unit = 1;              // device units per x unit
  double stepHeight = 1;        // device units per staff position
  const char* target = "edit";  // edit, view, preview, print or selector
  bool guides = false;          // hint lines are drawn
  int align = 0;                // device alignment flags
  bool opaque = false;
  bool whiteout = false;
  // The current font (height in device units): the score font "StaffItalic" until the script
  // sets one; fetched only when the script first uses it, as most calls never do.
  TLogFont& Font();
  bool fontFetched = false;
  TLogFont font;
  const TStaffDrawPos* position = nullptr;  // the object's own draw position
  const TStaffDrawInfo* layout = nullptr;   // the staff layout the position belongs to
  bool hasLyrics = false;                   // the staff has lyric lines
  float lyricPosition = 0;                  // staff position of the first, downward positive
  const TMusicScore* score = nullptr;
  const TMusicStaff* staff = nullptr;  // the staff the object stands on
  int page = 1;                        // the page being printed or previewed, else 1
  const TKVTNTNPrintData* print = nullptr;  // told when a script reads the page counter
  int system = 1;                      // the system laid out or drawn on it, else 1
  bool hasPage = false;                // a page is drawn on: pageRect holds it
  TDcRect pageRect;                    // the printable page in the drawing's units
};

// Resets the state's font to the score font "StaffItalic", the pen to the default and the
// current point to the object's origin (draw calls).
void BeginKvtDrawCall(TKvtDrawState& state);

int OpenKvtDrawModule(lua_State* L);

}  // namespace kvt
