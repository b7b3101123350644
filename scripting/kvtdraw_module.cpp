/*
 * Implements the kvtdraw Lua library for scripts that measure or draw. Every call first fetches
 * the run's TKvtDrawState through State, which refuses calls outside a predraw or draw run and,
 * for calls that need a canvas, outside an actual drawing draw run. Script x is in units of s.unit
 * device pixels from originX, and script y is in staff steps upward from objectPos; DevX and PosOf
 * turn these into the device x and downward staff positions that the fonts object takes. Font,
 * pen, alignment, opaque and whiteout settings live in the shared state, which BeginKvtDrawCall
 * resets, and the font is fetched lazily from a default slot on first use.
 */
#include "scripting/kvtdraw_module.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "draw/draw_pen.h"
#include "draw/music_fonts.h"
#include "draw/print/print_data.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/name_lists.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/variant.h"
#include "scripting/lua_interpreter.h"
#include "scripting/ntnidx_object.h"
#include "utils/text_encoding.h"

namespace kvt {
// Named, so that no function here meets a file-local one of another module in a unity batch.
namespace kvtdraw_calls {

// Upper bound for CheckFontSize, in the step-height units that setFont and setFontSize take.
constexpr double kMaxFontSize = 200;
constexpr int kCentreVerticallyFlag = 0x1000;  // TMusicFonts' text flag for "middle"
constexpr int kStaffItalicSlot = 2;

// luaL_error does not return, so the dereference below is reached only in a valid context.
// needDraw also demands a draw run with drawing on; measuring calls pass false and work in predraw
// too.
TKvtDrawState& State(lua_State* L, bool needDraw) {
  TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  const bool measuring =
      context.kind == TLuaRunKind::kPredraw || context.kind == TLuaRunKind::kDraw;
  if (!measuring || context.drawing == nullptr || context.drawing->fonts == nullptr ||
      (needDraw && (context.kind != TLuaRunKind::kDraw || !context.drawing->drawing)))
    luaL_error(L, "Invalid kvtdraw context");
  return *context.drawing;
}

// A number from a script, refused when it is not finite or far beyond any drawing.
double Number(lua_State* L, int arg) {
  const double v = luaL_checknumber(L, arg);
  // NaN, infinity and values beyond kMaxDrawArgument are refused here, so no drawing call sees
  // them.
  if (!std::isfinite(v) || std::abs(v) > kMaxDrawArgument)
    luaL_argerror(L, arg, "number out of range");
  return v;
}
double OptNumber(lua_State* L, int arg, double fallback) {
  return lua_isnoneornil(L, arg) ? fallback : Number(L, arg);
}

std::string_view CheckText(lua_State* L, int arg) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, arg, &length);
  // The length comes from Lua, so embedded zero bytes are kept and counted against kMaxDrawText.
  if (length > kMaxDrawText) luaL_argerror(L, arg, "text too long");
  return {text, length};
}

// trunc rounds toward zero before the origin is added: x 1.5 with unit 10 gives originX + 15, and
// -0.25 gives originX - 2.
double DevX(const TKvtDrawState& s, double x) { return s.originX + std::trunc(x * s.unit); }
// Script y grows upward and staff positions grow downward; y 2 with objectPos 10 is position 8.
double PosOf(const TKvtDrawState& s, double y) { return s.objectPos - y; }

void ApplyFontHeight(TKvtDrawState& s, double size) {
  // The height is at least 1, so a tiny size never yields zero; e.g. size 1.5 at stepHeight 4
  // gives height 6.
  s.Font().height = std::max(1, static_cast<int>(std::lround(size * s.stepHeight)));
}

// --- measuring ---

int GetAspectRatio(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  // The ratio of one x unit to one y step, both in device pixels.
  lua_pushnumber(L, s.unit / s.stepHeight);
  return 1;
}

int GetMicrons(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  const double x = OptNumber(L, 1, 1), y = OptNumber(L, 2, 1);
  // Both arguments default to 1, so getMicrons() gives the size of one x unit and one y step in
  // microns.
  lua_pushnumber(L, s.fonts->PixelsToMicrons(static_cast<int>(std::lround(x * s.unit)), true));
  lua_pushnumber(L,
                 s.fonts->PixelsToMicrons(static_cast<int>(std::lround(y * s.stepHeight)), false));
  return 2;
}

int GetTarget(lua_State* L) {
  lua_pushstring(L, State(L, false).target);
  return 1;
}

int IsDrawing(lua_State* L) {
  TLuaRunContext& context = TKVTLuaInterpreter::CurrentContext(L);
  if (context.kind == TLuaRunKind::kDraw)
    lua_pushboolean(L, 1);
  else if (context.kind == TLuaRunKind::kPredraw)
    lua_pushboolean(L, 0);
  else
    lua_pushnil(L);
  return 1;
}

int GetPageCounter(lua_State* L) {
  const TKvtDrawState& s = State(L, false);
  // Reading the counter is reported to the print data before the value is pushed; values below 1
  // come out as 1.
  if (s.print != nullptr) s.print->NotePageCounterRead();
  lua_pushinteger(L, std::max(1, s.page));
  return 1;
}

int GetSystemCounter(lua_State* L) {
  lua_pushinteger(L, std::max(1, State(L, false).system));
  return 1;
}

// The page in the object's coordinates; nothing (nil) where no page is drawn on.
int GetPageRect(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  // Returning no results gives the script nil for every coordinate.
  if (!s.hasPage) return 0;
  // These invert DevX (without its truncation) and PosOf, so the four numbers are in the script's
  // own units.
  const auto x = [&](int device) { return (device - s.originX) / s.unit; };
  const auto y = [&](int device) { return s.objectPos - s.fonts->YToPositionFloat(device); };
  lua_pushnumber(L, x(s.pageRect.left));
  lua_pushnumber(L, y(s.pageRect.top));
  lua_pushnumber(L, x(s.pageRect.right));
  lua_pushnumber(L, y(s.pageRect.bottom));
  return 4;
}

// --- the object's position and the score ---

// The position of the drawpos given, else the call's own position.
const TStaffDrawPos& OwnPosition(lua_State* L, TKvtDrawState& s) {
  // A drawpos argument takes precedence; a drawpos standing on no position is an argument error,
  // with no fallback to the call's own position.
  if (!lua_isnoneornil(L, 1)) {
    const TStaffDrawPos* pos = CheckDrawPosArgument(L, 1);
    if (pos == nullptr) luaL_argerror(L, 1, "the drawpos stands on no draw position");
    return *pos;
  }
  // Without an argument the call needs a position in the state; a run without one gets the same
  // context error.
  if (s.position == nullptr) luaL_error(L, "Invalid kvtdraw context");
  return *s.position;
}

int IsHiddenPosition(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  lua_pushboolean(L, OwnPosition(L, s).IsHidden());
  return 1;
}

int IsAutoInsertPosition(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  lua_pushboolean(L, OwnPosition(L, s).IsAutoInsert());
  return 1;
}

int PositionWidth(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  lua_pushnumber(L, OwnPosition(L, s).GetWidth() / s.unit);
  return 1;
}

int GetSongInfo(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  const int field = FindNameListEntry(kNameListSongInfoFields, luaL_checkstring(L, 1), true, -1);
  // A negative field or a missing score pushes nil instead of raising an error.
  if (field < 0 || s.score == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  const std::string text = Utf16ToUtf8(s.score->GetSongInfoText(field));
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int GetPageMargin(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  const int field = FindNameListEntry(kNameListPageMargins, luaL_checkstring(L, 1), true, -1);
  if (field < 0 || s.score == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  const TPageMargins& m = s.score->GetMargins();
  // Field 4 is pushed as a boolean from mirror; 0 to 3 map to left, top, right and bottom, and any
  // other index falls to bottom.
  if (field == 4)
    lua_pushboolean(L, m.mirror);
  else
    lua_pushnumber(L, field == 0 ? m.left : field == 1 ? m.top : field == 2 ? m.right : m.bottom);
  return 1;
}

// A field by name from one of the score's property lists; nil for an unknown name or when
// nothing to read it from is known.
template <typename TSource>
int PushNamedProperty(lua_State* L, int list, const TSource* source,
                      bool (TSource::*get)(int, TKVVariant&) const) {
  const int field = FindNameListEntry(list, luaL_checkstring(L, 1), true, -1);
  TKVVariant value;
  // Through the member-function pointer one helper serves both the score's page options and the
  // staff's properties; a getter that returns false also gives nil.
  if (field < 0 || source == nullptr || !(source->*get)(field, value)) {
    lua_pushnil(L);
    return 1;
  }
  TKVTLuaInterpreter::PushVariant(L, value);
  return 1;
}

int GetPageSetup(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  return PushNamedProperty(L, kNameListPageOptions, s.score, &TMusicScore::GetPageOptionProperty);
}

int GetStaffProp(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  return PushNamedProperty(L, kNameListStaffProperties, s.staff, &TMusicStaff::GetProperty);
}

// --- fonts ---

int SetFontClass(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  const char* text = luaL_checkstring(L, 1);
  // Scripts name the same class call after call: the last name found is kept with its slot
  // (the list of classes never changes).
  thread_local std::string lastName;
  // The cache is per thread. A name not found leaves lastSlot negative, so the next call looks it
  // up again rather than reusing the failure.
  thread_local int lastSlot = -1;
  const std::string_view name(text, std::strlen(text));
  if (lastSlot < 0 || name != lastName) {
    lastSlot = FindNameListEntry(kNameListScoreFontsText, name, true, -1);
    lastName = name;
  }
  const int slot = lastSlot;
  if (slot < 0) return luaL_error(L, "Invalid font style.");
  // Loading the whole font from the slot and setting fontFetched keeps Font() from overwriting it
  // with the default slot.
  s.fonts->GetSlotLogFont(slot, s.font);
  s.fontFetched = true;
  return 0;
}

void SetFace(TKvtDrawState& s, std::string_view face) {
  // Zeroing the array first keeps the face terminated; at most kLogFontFaceSize - 1 bytes are
  // copied, so a longer name is cut.
  std::memset(s.Font().faceName, 0, sizeof s.Font().faceName);
  std::memcpy(s.Font().faceName, face.data(), std::min<size_t>(face.size(), kLogFontFaceSize - 1));
}

void SetStyle(TKvtDrawState& s, std::string_view style) {
  // A b or an i anywhere in the string counts, so "r", an empty string or unknown letters all give
  // a regular upright font.
  const bool bold = style.find_first_of("bB") != std::string_view::npos;
  const bool italic = style.find_first_of("iI") != std::string_view::npos;
  s.Font().weight = bold ? 700 : 400;
  s.Font().italic = italic ? 1 : 0;
}

double CheckFontSize(lua_State* L, int arg) {
  const double size = luaL_checknumber(L, arg);
  if (!std::isfinite(size) || size <= 0 || size > kMaxFontSize)
    luaL_error(L, "Font size out of range");
  return size;
}

int SetFont(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  const std::string_view face = CheckText(L, 1);
  // Face and size are both checked before either is applied.
  const double size = CheckFontSize(L, 2);
  SetFace(s, face);
  ApplyFontHeight(s, size);
  SetStyle(s, luaL_optstring(L, 3, "r"));
  s.Font().charSet = kDefaultCharSet;
  return 0;
}

int GetTypeface(lua_State* L) {
  lua_pushstring(L, State(L, false).Font().faceName);
  return 1;
}
int SetTypeface(lua_State* L) {
  SetFace(State(L, false), CheckText(L, 1));
  return 0;
}
int GetFontSize(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  // The magnitude of height divided by stepHeight gives back the size in setFontSize's units, up
  // to its rounding; e.g. height 6 at stepHeight 4 gives 1.5.
  lua_pushnumber(L, std::abs(s.Font().height) / s.stepHeight);
  return 1;
}
int SetFontSize(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  ApplyFontHeight(s, CheckFontSize(L, 1));
  return 0;
}
int GetFontStyle(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  // Weight 600 or more reads as bold, so a slot font of any heavy weight reports "b" even though
  // SetStyle writes only 700 or 400.
  const bool bold = s.Font().weight >= 600, italic = s.Font().italic != 0;
  lua_pushstring(L, bold && italic ? "bi" : bold ? "b" : italic ? "i" : "r");
  return 1;
}
int SetFontStyle(lua_State* L) {
  SetStyle(State(L, false), luaL_checkstring(L, 1));
  return 0;
}

int CalcTextSize(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  // Nil or no argument measures as zero width and height, and the user font is left untouched.
  const std::string_view text = lua_isnoneornil(L, 1) ? std::string_view() : CheckText(L, 1);
  int width = 0;
  float height = 0, descent = 0;
  if (!text.empty()) {
    s.fonts->SetUserFont(s.Font());
    s.fonts->CalcTextSize(text, width, height, descent);
  }
  // Only width is converted to x units; height and descent are pushed as the fonts object returns
  // them.
  lua_pushnumber(L, width / s.unit);
  lua_pushnumber(L, height);
  lua_pushnumber(L, descent);
  return 3;
}

// --- pen and alignment ---

void ApplyPen(TKvtDrawState& s, int style, int width) {
  // Starts from the current pen, so only style, width and colour change.
  TDrawPenSpec pen = s.fonts->GetPen();
  pen.SetStyle(style);
  pen.SetWidth(width);
  // In whiteout the pen takes the background colour; otherwise it takes colour index 0.
  if (s.whiteout)
    pen.SetColor(s.fonts->GetBackgroundColor());
  else
    s.fonts->SetPenColorIndex(pen, 0);
  s.fonts->ApplyPen(pen);
}

int SetPen(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const std::string_view style = luaL_checkstring(L, 1);
  int code = -1;
  if (style == "solid") code = 0;
  if (style == "dash") code = 1;
  if (style == "dot") code = 2;
  if (code < 0) return luaL_error(L, "Invalid pen style");
  const double width = OptNumber(L, 2, 0);
  // Width is in y steps with a 1-pixel minimum, and its sign is dropped; e.g. 0.5 at stepHeight 4
  // gives 2, and an omitted width gives 1.
  ApplyPen(s, code, std::max(1, static_cast<int>(std::lround(std::abs(width) * s.stepHeight))));
  return 0;
}

int SetWhiteout(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  // No argument turns whiteout on; the pen is reapplied at once with its current style and width,
  // so the colour change takes effect for the next stroke.
  s.whiteout = lua_isnoneornil(L, 1) ? true : lua_toboolean(L, 1) != 0;
  const TDrawPenSpec& pen = s.fonts->GetPen();
  ApplyPen(s, pen.Style(), pen.Width());
  return 0;
}

int OpaqueMode(lua_State* L) {
  TKvtDrawState& s = State(L, false);
  if (lua_isnoneornil(L, 1)) {
    lua_pushboolean(L, s.opaque);
    return 1;
  }
  // Setting pushes nothing; only text drawing reads the flag.
  s.opaque = lua_toboolean(L, 1) != 0;
  return 0;
}

int AlignText(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const std::string_view vertical = luaL_checkstring(L, 1);
  const std::string_view horizontal = luaL_optstring(L, 2, "left");
  int flags = 0;
  // The vertical name is required and the horizontal one defaults to left; the two flags are ORed
  // into one word for later text calls.
  if (vertical == "top")
    flags = kAlignTop;
  else if (vertical == "middle")
    flags = kCentreVerticallyFlag;
  else if (vertical == "baseline")
    flags = kAlignBaseline;
  else if (vertical == "bottom")
    flags = kAlignBottom;
  else
    return luaL_error(L, "'%s' is invalid", std::string(vertical).c_str());
  if (horizontal == "left")
    flags |= kAlignLeft;
  else if (horizontal == "center")
    flags |= kAlignCenter;
  else if (horizontal == "right")
    flags |= kAlignRight;
  else
    return luaL_error(L, "'%s' is invalid", std::string(horizontal).c_str());
  // align is set only after both names are accepted, so an error keeps the previous alignment.
  s.align = flags;
  return 0;
}

// --- lines and shapes ---

int MoveTo(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const double x = Number(L, 1), y = Number(L, 2);
  // The current point is where a one-point line starts and what barSegment reads back.
  s.fonts->MoveTo(DevX(s, x), PosOf(s, y));
  return 0;
}

int Line(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const double x = Number(L, 1), y = Number(L, 2);
  // With two numbers the line runs from the current point; with four it first moves, and in both
  // cases the current point ends at the last point.
  if (lua_isnoneornil(L, 3)) {
    s.fonts->LineTo(DevX(s, x), PosOf(s, y));
    return 0;
  }
  const double x2 = Number(L, 3), y2 = Number(L, 4);
  s.fonts->MoveTo(DevX(s, x), PosOf(s, y));
  s.fonts->LineTo(DevX(s, x2), PosOf(s, y2));
  return 0;
}

int HintLine(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const double x = Number(L, 1), y = Number(L, 2);
  const bool pair = !lua_isnoneornil(L, 3);
  // All numbers are checked even when guides are off, so a bad call fails whether or not hint
  // lines are shown.
  const double x2 = pair ? Number(L, 3) : 0, y2 = pair ? Number(L, 4) : 0;
  if (!s.guides) return 0;
  if (pair) {
    s.fonts->MoveTo(DevX(s, x), PosOf(s, y));
    s.fonts->HintLine(s.fonts->GetColorIndex(), DevX(s, x2), PosOf(s, y2));
  } else {
    s.fonts->HintLine(s.fonts->GetColorIndex(), DevX(s, x), PosOf(s, y));
  }
  return 0;
}

// The x, y pairs from argument `first` on, as device x and staff positions.
std::vector<double> Points(lua_State* L, const TKvtDrawState& s, int first) {
  const int top = lua_gettop(L);
  // An odd count of values is refused; e.g. first 2 with top 7 leaves 6 values, three points,
  // while top 6 would leave 5.
  if ((top - first + 1) % 2 != 0) luaL_error(L, "coordinates come in x, y pairs");
  if ((top - first + 1) / 2 > kMaxCurvePoints)
    luaL_error(L, "too many points (at most %d)", kMaxCurvePoints);
  std::vector<double> xy;
  xy.reserve(static_cast<size_t>(std::max(0, top - first + 1)));
  for (int i = first; i <= top; i += 2) {
    xy.push_back(DevX(s, Number(L, i)));
    xy.push_back(PosOf(s, Number(L, i + 1)));
  }
  return xy;
}

int Curve(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const std::string_view direction = luaL_checkstring(L, 1);
  double bow = 0;
  if (direction == "Upward")
    bow = -1;
  else if (direction == "Downward")
    bow = 1;
  else
    return luaL_error(L, "Invalid curve direction");
  const std::vector<double> xy = Points(L, s, 2);
  // Fewer than two points leave no span to draw.
  if (xy.size() < 4) return luaL_error(L, "a curve needs at least two points");
  s.fonts->MoveTo(xy[0], xy[1]);
  for (size_t i = 2; i + 1 < xy.size(); i += 2) {
    // Each span bows by a third of its length, in staff positions.
    const double dx = (xy[i] - xy[i - 2]) / s.stepHeight, dy = xy[i + 1] - xy[i - 1];
    const double depth = std::hypot(dx, dy) / 3;
    // The control point sits over the span's midpoint, shifted by bow times depth; Upward
    // subtracts, since positions grow downward.
    const double control[4] = {(xy[i - 2] + xy[i]) / 2, (xy[i - 1] + xy[i + 1]) / 2 + bow * depth,
                               xy[i], xy[i + 1]};
    s.fonts->Curve(control);
  }
  return 0;
}

int Bezier(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const std::vector<double> xy = Points(L, s, 1);
  // Two or three points are passed on as four or six converted values.
  if (xy.size() != 4 && xy.size() != 6) return luaL_error(L, "bezier takes two or three points");
  s.fonts->Bezier(xy);
  return 0;
}

int Rectangle(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const double w = Number(L, 1), h = Number(L, 2);
  // h is negated so that a positive script height extends upward.
  s.fonts->RectangleFromHere(w * s.unit, -h * s.stepHeight);
  return 0;
}

int Ellipse(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const double w = Number(L, 1), h = Number(L, 2);
  // Half of each script size is passed on.
  s.fonts->Ellipse(w * s.unit / 2, h * s.stepHeight / 2);
  return 0;
}

int RoundRect(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const double w = Number(L, 1), h = Number(L, 2), corner = OptNumber(L, 3, 0);
  // The corner is scaled by unit alone, so it is given in x units.
  s.fonts->RoundRect(w * s.unit / 2, h * s.stepHeight / 2, corner * s.unit);
  return 0;
}

int BarSegment(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const char* style = luaL_checkstring(L, 1);
  const double top = Number(L, 2), bottom = Number(L, 3);
  const int kind = FindNameListEntry(kNameListBarStylesText, style, true, -1);
  if (kind < 0) return luaL_error(L, "'%s' is invalid", style);
  int x = 0;
  float position = 0;
  // The bar stands at the current point's x and runs between top and bottom, given in script y
  // units.
  s.fonts->GetCurrentPoint(x, position);
  s.fonts->DrawBarLine(kind, x, static_cast<int>(std::lround(PosOf(s, top))),
                       static_cast<int>(std::lround(PosOf(s, bottom))));
  return 0;
}

// --- text and paths ---

void DrawText(TKvtDrawState& s, std::string_view text, double angle) {
  // A copy, so the rotation does not stay on the state's font.
  TLogFont font = s.Font();
  // The angle is in degrees and stored in tenths, with fmod keeping it within ±360; e.g. 370 gives
  // 100 and -45 gives -450.
  font.orientation = static_cast<int32_t>(std::lround(std::fmod(angle, 360.0) * 10));
  font.escapement = font.orientation;
  s.fonts->SetUserFont(font);
  s.fonts->DrawTextUtf8(text, s.align, s.opaque ? 2 : 1);
}

int Text(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const std::string_view text = CheckText(L, 1);
  const double angle = OptNumber(L, 2, 0);
  // Plain text is refused inside an open path; strokeText is the call that puts text into a path.
  if (s.fonts->IsPathOpen()) return luaL_error(L, "text not allowed in path");
  DrawText(s, text, angle);
  return 0;
}

int StrokeText(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  const std::string_view text = CheckText(L, 1);
  const double angle = OptNumber(L, 2, 0);
  // With a path already open the text joins it and the script's endPath decides how it is drawn;
  // otherwise the text gets its own path, ended as stroke.
  const bool own = !s.fonts->IsPathOpen();
  if (own) s.fonts->BeginPath();
  DrawText(s, text, angle);
  if (own) s.fonts->EndPath(false, false);
  return 0;
}

int BeginPath(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  // Paths do not nest; only one can be open at a time.
  if (s.fonts->IsPathOpen()) return luaL_error(L, "path already in use");
  s.fonts->BeginPath();
  return 0;
}

int CloseFigure(lua_State* L) {
  State(L, true).fonts->CloseFigure();
  return 0;
}

int EndPath(lua_State* L) {
  TKvtDrawState& s = State(L, true);
  // The mode defaults to stroke and fill, and the open-path check comes before the mode name is
  // judged.
  const std::string_view mode = luaL_optstring(L, 1, "strokeandfill");
  if (!s.fonts->IsPathOpen()) return luaL_error(L, "path not active");
  if (mode == "fill")
    s.fonts->EndPath(false, true);
  else if (mode == "stroke")
    s.fonts->EndPath(false, false);
  else if (mode == "strokeandfill")
    s.fonts->EndPath(true, true);
  else
    return luaL_error(L, "'%s' is invalid", std::string(mode).c_str());
  return 0;
}

}  // namespace kvtdraw_calls

TLogFont& TKvtDrawState::Font() {
  // Fetched on first use after BeginKvtDrawCall clears fontFetched; setFontClass sets the flag
  // itself, so the default slot is then skipped.
  if (!fontFetched) {
    fonts->GetSlotLogFont(kvtdraw_calls::kStaffItalicSlot, font);
    fontFetched = true;
  }
  return font;
}

void BeginKvtDrawCall(TKvtDrawState& state) {
  // Font, alignment, opaque and whiteout are reset in measuring runs too; the device reset below
  // happens only when drawing.
  state.fontFetched = false;
  state.align = 0;
  state.opaque = false;
  state.whiteout = false;
  if (!state.drawing) return;
  state.fonts->ResetDrawing();
  // A default pen at colour index 0, then the current point at the object's origin, so the first
  // line or text starts there.
  TDrawPenSpec pen;
  state.fonts->SetPenColorIndex(pen, 0);
  state.fonts->ApplyPen(pen);
  state.fonts->MoveTo(state.originX, state.objectPos);
}

int OpenKvtDrawModule(lua_State* L) {
  const luaL_Reg functions[] = {{"getAspectRatio", kvtdraw_calls::GetAspectRatio},
                                {"getMicrons", kvtdraw_calls::GetMicrons},
                                {"getTarget", kvtdraw_calls::GetTarget},
                                {"isDrawing", kvtdraw_calls::IsDrawing},
                                {"getPageCounter", kvtdraw_calls::GetPageCounter},
                                {"getSystemCounter", kvtdraw_calls::GetSystemCounter},
                                {"setWhiteout", kvtdraw_calls::SetWhiteout},
                                {"opaqueMode", kvtdraw_calls::OpaqueMode},
                                {"setFontClass", kvtdraw_calls::SetFontClass},
                                {"setFont", kvtdraw_calls::SetFont},
                                {"getTypeface", kvtdraw_calls::GetTypeface},
                                {"setTypeface", kvtdraw_calls::SetTypeface},
                                {"getFontSize", kvtdraw_calls::GetFontSize},
                                {"setFontSize", kvtdraw_calls::SetFontSize},
                                {"getFontStyle", kvtdraw_calls::GetFontStyle},
                                {"setFontStyle", kvtdraw_calls::SetFontStyle},
                                {"calcTextSize", kvtdraw_calls::CalcTextSize},
                                {"setPen", kvtdraw_calls::SetPen},
                                {"moveTo", kvtdraw_calls::MoveTo},
                                {"line", kvtdraw_calls::Line},
                                {"hintline", kvtdraw_calls::HintLine},
                                {"curve", kvtdraw_calls::Curve},
                                {"bezier", kvtdraw_calls::Bezier},
                                {"rectangle", kvtdraw_calls::Rectangle},
                                {"ellipse", kvtdraw_calls::Ellipse},
                                {"roundRect", kvtdraw_calls::RoundRect},
                                {"alignText", kvtdraw_calls::AlignText},
                                {"text", kvtdraw_calls::Text},
                                {"strokeText", kvtdraw_calls::StrokeText},
                                {"beginPath", kvtdraw_calls::BeginPath},
                                {"closeFigure", kvtdraw_calls::CloseFigure},
                                {"barSegment", kvtdraw_calls::BarSegment},
                                {"isHidden", kvtdraw_calls::IsHiddenPosition},
                                {"isAutoInsert", kvtdraw_calls::IsAutoInsertPosition},
                                {"width", kvtdraw_calls::PositionWidth},
                                {"getSongInfo", kvtdraw_calls::GetSongInfo},
                                {"getPageMargin", kvtdraw_calls::GetPageMargin},
                                {"getPageSetup", kvtdraw_calls::GetPageSetup},
                                {"getPageRect", kvtdraw_calls::GetPageRect},
                                {"getStaffProp", kvtdraw_calls::GetStaffProp},
                                {"endPath", kvtdraw_calls::EndPath},
                                {nullptr, nullptr}};
  luaL_newlib(L, functions);
  // The library's user field holds one drawpos created with the library, so scripts have a drawpos
  // without calling new, which only an init run allows.
  PushDrawPosObject(L);
  lua_setfield(L, -2, "user");
  return 1;
}

}  // namespace kvt
