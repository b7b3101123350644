// kvt.drawpos walks the laid-out positions around the call's user object and answers for the
// item it stands on in the object's own coordinates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/lyric_text.h"
#include "notation/items/user_object.h"
#include "notation/staff/staff_lyrics.h"
#include "scripting/kvtdraw_module.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/layout/fake_layout_host.h"
#include "tests/scripting/sandbox_fixture.h"
#include "tests/scripting/staff_fixture.h"

namespace kvt::test {
namespace {

// Lua expressions are run against kvtdraw.user, both through a drawing state built over one
// staff's layout and through a plug-in type's width call, where the object is also checked inside
// a whole score layout. SetUp lays out the staff below, finds its only user object and fills the
// state with that object's layout position, staff position and lyric settings. XOfItem and
// WidthOfItem turn layout x and widths into the units the scripts answer in. Offsets count from
// the object at 0: the quarter note is -1, the chord 1 and the bar 3.
constexpr char kDrawPosStaff[] =
    "|Clef|Type:Treble\r\n"
    "|Note|Dur:4th|Pos:-4\r\n"
    "|User|Thing|Pos:2\r\n"
    "|Chord|Dur:8th|Pos:-2,0,2\r\n"
    "|Rest|Dur:4th\r\n"
    "|Bar\r\n"
    "|Note|Dur:Half|Pos:1\r\n";

// The score fonts kvtdraw measures with.
class DrawPosFonts : public TDrawFixture {
public:
  using TDrawFixture::Draw;
  using TDrawFixture::fonts;
  // Runs the fonts fixture's teardown by hand, since it lives as a member of another fixture and
  // not as a running test; DrawPosObjectTest::TearDown calls it.
  void End() { TearDown(); }
  // An empty body lets the fixture be made as an ordinary member object; it never runs as a test
  // of its own.
  void TestBody() override {}
};

class DrawPosObjectTest : public SandboxTest {
protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // The fonts are prepared first and the state only keeps a pointer to them, so drawing must
    // outlive every evaluation.
    drawing.Draw(20);
    state.fonts = drawing.fonts.get();
    score = ReadClipScore(kDrawPosStaff);
    ASSERT_TRUE(score);
    // One lyric line whose syllables fall on the note and the chord: the note gets "Hé", the chord
    // "llo", and "world" follows.
    auto line = std::make_unique<TLyricText>();
    line->ReadFromText("Hé-llo world", true, 65001);
    score->GetStaff(0)->MakeLyrics().Add(std::move(line));
    layoutHost.score = score.get();
    layout.SetStaffByPointer(score->GetStaff(0));
    layout.BuildPositions(0, kWide);
    objectIndex = TSimpleNtnIdx(score->GetStaff(0));
    // The first user object on the staff; its index is the base that every offset and layout
    // position in these tests counts from.
    ASSERT_TRUE(objectIndex.FindType(kItemUserObject, 1));
    // Layout x values reported to scripts are measured from this position's x, as XOfItem does.
    ownPosition = layout.FindPosition(objectIndex.GetIndex());
    ASSERT_GE(ownPosition, 0);
    state.unit = kUnit;
    // The object's staff position of 2 is the y origin, so the note at -4 is answered as -6 and
    // the object's own timeslot as 0,-2.
    state.objectPos = objectIndex.GetUserObject()->GetPos();
    state.layout = &layout;
    state.position = layout.PositionAt(ownPosition);
    // With the lyric at 12, xyLyric on the prior note answers -14, that is -12 less the object's
    // 2.
    state.hasLyrics = true;
    state.lyricPosition = 12;
  }
  std::string EvalAs(TLuaRunKind kind, const std::string& expression) {
    TLuaRunContext context;
    context.kind = kind;
    context.index = &objectIndex;
    // Only predraw and draw calls get the drawing state; the edit and init cases of the refusal
    // test rely on this null to be turned away.
    context.drawing =
        kind == TLuaRunKind::kPredraw || kind == TLuaRunKind::kDraw ? &state : nullptr;
    return Eval(expression, &context);
  }
  // x of the item's position relative to the object's, in x units.
  double XOfItem(int offset) const {
    const int n = layout.FindPosition(objectIndex.GetIndex() + offset);
    // Divides in floating point, so a gap that is not a whole number of units keeps the fraction
    // the script also reports.
    return (layout.XOfPosition(n) - layout.XOfPosition(ownPosition)) / static_cast<double>(kUnit);
  }
  // Width of the item at that offset, in the same units; offset 0 gives the object's own width,
  // which kvtdraw.width() with no argument answers.
  double WidthOfItem(int offset) const {
    return layout.PositionAt(layout.FindPosition(objectIndex.GetIndex() + offset))->GetWidth() /
           static_cast<double>(kUnit);
  }

  void TearDown() override { drawing.End(); }

  DrawPosFonts drawing;
  TFakeLayoutHost layoutHost;
  TStaffDrawInfo layout{layoutHost, 0};
  std::unique_ptr<TMusicScore> score;
  TSimpleNtnIdx objectIndex;
  int ownPosition = -1;
  TKvtDrawState state;
};

// Prints with "%.14g", the format Lua uses to turn a float into text, so expected strings built
// from C++ doubles match what the scripts concatenate.
std::string Num(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

TEST_F(DrawPosObjectTest, MethodsAnswerForThePositionStoodOn) {
  // Each expression resets kvtdraw.user before its find, so no case depends on where an earlier
  // one left it; the answer starts with find's success, then the queried values.
  const auto moved = [](const std::string& find, const std::string& query) {
    return "(function() local p = kvtdraw.user p:reset() local f = p:find(" + find +
           ") return tostring(f) .. ' ' .. " + query + " end)()";
  };
  // Expected texts are Lua concatenations: "Chord13" is the chord's type, offset 1 and 3 notes;
  // the stem case of the prior note means a shared x, head at -6 and tip at 1.
  struct TCase {
    std::string expression;
    std::string expected;
  } cases[] = {
      {"kvtdraw.user:indexOffset() .. kvtdraw.user:userType()", "0Thing"},
      {"kvtdraw.user:isHidden()", "false"},
      {"kvtdraw.user:xyAnchor()", "0"},
      {moved("'next'", "p:objType() .. p:indexOffset() .. p:noteCount()"), "true Chord13"},
      {moved("'prior'", "p:objType() .. p:staffPos()"), "true Note-4"},
      {moved("'next', 'bar'", "p:barCounter() .. p:indexOffset()"), "true 13"},
      {moved("'next', 'bar'", "p:syllableCounter()"), "true 0"},
      {moved("'last', 'note'", "p:objType() .. p:durationBase()"), "true NoteHalf"},
      // The first position is the staff start, inserted by the layout.
      {moved("'first'", "p:indexOffset() .. tostring(p:isAutoInsert())"), "true -3true"},
      // A failed search leaves the object where it was.
      {moved("'next', 'clef'", "p:indexOffset()"), "false 0"},
      {moved("'prior', 'note'",
             "(function() local x, y = p:xyAnchor() return x .. ',' .. y end)()"),
       "true " + Num(XOfItem(-1)) + ",-6"},
      {moved("'next'",
             "(function() local x, y = p:xyRight() return x .. ',' .. (y - p:staffPos()) end)()"),
       "true " + Num(XOfItem(1) + WidthOfItem(1)) + ",-2"},
      {moved("'prior', 'note'",
             "(function() local x, y = p:xyAlignAnchor() return x .. ',' .. y end)()"),
       "true " + Num(XOfItem(-1) + 0.5) + ",-6"},
      {moved("'prior', 'note'", "(function() local x, y = p:xyLyric() return x .. ',' .. y end)()"),
       "true " + Num(XOfItem(-1) + 0.5) + ",-14"},
      {"(function() local x, y = kvtdraw.user:xyTimeslot() return x .. ',' .. y end)()", "0,-2"},
      // The low note's stem rises from its head; the chord's ends beyond its far head.
      {moved("'prior', 'note'",
             "(function() local x, y = p:xyStemAnchor() local tx, ty = p:xyStemTip()"
             " return (x == tx) and y .. ',' .. ty end)()"),
       "true -6,1"},
      {moved("'next'",
             "(function() local x, y = p:xyStemAnchor() local tx, ty = p:xyStemTip()"
             " return tostring(x == tx and math.abs(ty - y) - 4 >= 5) end)()"),
       "true true"},
      {moved("'next', 'objType', 'Rest'", "tostring(p:xyStemAnchor()) .. tostring(p:xyStemTip())"),
       "true nilnil"},
      {"tostring(kvtdraw.user:xyStemTip()) .. '|' .. kvtdraw.user:lyricSyllable(1) .. '|'",
       "nil||"},
      {moved("'prior', 'note'",
             "p:syllableCounter() .. p:lyricSyllable(1) .. '|' .. p:lyricSyllable(1, 1)"
             " .. '|' .. p:lyricSyllable(1, 9) .. '|' .. p:lyricSyllable(1, -1)"),
       "true 1Hé|llo||"},
      {moved("'next'", "p:lyricSyllable(1) .. p:lyricSyllable(1, 1)"), "true lloworld"},
      {moved("'next', 'noteOrRest'", "p:width() .. ' ' .. kvtdraw.width(p)"),
       "true " + Num(WidthOfItem(1)) + " " + Num(WidthOfItem(1))},
      {moved("'next', 'bar'", "kvtdraw.width() .. ' ' .. tostring(p:width() == kvtdraw.width(p))"),
       "true " + Num(WidthOfItem(0)) + " true"},
  };
  // Every case runs under both kinds that get the drawing state, and each must answer the same
  // text.
  for (const TCase& c : cases)
    for (TLuaRunKind kind : {TLuaRunKind::kPredraw, TLuaRunKind::kDraw})
      EXPECT_EQ(EvalAs(kind, c.expression), c.expected) << c.expression;
}

TEST_F(DrawPosObjectTest, AKeptObjectReturnsToTheCallsObject) {
  // The type's script makes the object while it loads; each width call reports where the
  // object stood when the call began, then moves it on.
  TUserObjectPlugins plugins(*host);
  // The drawpos is made once at load time and each width call moves it two items on, so a 0 on
  // both calls shows it starts again at the call's object every time.
  plugins.LoadTypeText("Thing",
                       "local kept = kvtdraw.user:new() "
                       "return { width = function() local at = kept:indexOffset() "
                       "kept:find('next') kept:find('next') return at end }",
                       "");
  ASSERT_TRUE(plugins.IsTypeLoaded("Thing"));
  for (int call = 0; call < 2; ++call) {
    TLuaRunContext context;
    context.kind = TLuaRunKind::kPredraw;
    context.index = &objectIndex;
    context.drawing = &state;
    const auto result = plugins.CallMethod("Thing", "width", context, TPluginCallLimits::kWidth,
                                           TUserObjectPlugins::TExpect::kNumber);
    ASSERT_TRUE(result.number) << call;
    EXPECT_EQ(*result.number, 0) << call;
  }
  // getmetatable gives back the type name instead of the table.
  EXPECT_EQ(EvalAs(TLuaRunKind::kDraw, "getmetatable(kvtdraw.user)"), "kvt.drawpos");
}

TEST_F(DrawPosObjectTest, TheScoreLayoutHandsItsPositionsToTheWidthCall) {
  // The width comes out 3 units only when the drawpos walks the score's own layout.
  TUserObjectPlugins plugins(*host);
  plugins.LoadTypeText("Thing",
                       "return { width = function() local p = kvtdraw.user "
                       "if p:find('prior', 'note') and p:staffPos() == -4 and p:width() > 0 "
                       "then return 3 end return 1 end }",
                       "");
  TUserObjectScriptHost objects(plugins);
  // A whole score layout with the script host set, so the width call runs inside
  // LayoutStavesFromItems against that layout rather than the fixture's state.
  TScoreDrawInfo scoreLayout(*score, *drawing.fonts, kDrawModeView);
  scoreLayout.SetUserObjectHost(objects);
  ASSERT_TRUE(scoreLayout.AddStaff(0));
  scoreLayout.LayoutStavesFromItems({}, 1 << 20);
  const TStaffDrawInfo& laid = *scoreLayout.GetStaffDrawInfo(0);
  const TStaffDrawPos* own = laid.PositionAt(laid.FindPosition(objectIndex.GetIndex()));
  ASSERT_NE(own, nullptr);
  // Three script units become three times the metrics' unit width, taken as at least 1.
  EXPECT_EQ(own->GetWidth(), 3 * std::max(1, laid.Metrics().UnitWidth()));
}

TEST_F(DrawPosObjectTest, OutsideItsCallsTheObjectIsRefused) {
  // new is refused in draw and predraw calls, with a colon or without, though a script may make
  // one while loading; edit and init calls have no drawing state; lyric lines count from 1, so 0
  // and NaN are refused.
  struct TCase {
    TLuaRunKind kind;
    const char* expression;
    const char* message;
  } cases[] = {
      {TLuaRunKind::kDraw, "kvtdraw.user:new()", "not allowed here"},
      {TLuaRunKind::kPredraw, "kvtdraw.user.new()", "not allowed here"},
      {TLuaRunKind::kEdit, "kvtdraw.user:indexOffset()", "Invalid kvtdraw context"},
      {TLuaRunKind::kEdit, "kvtdraw.user:xyAnchor()", "Invalid kvtdraw context"},
      {TLuaRunKind::kInit, "kvtdraw.user:width()", "Invalid kvtdraw context"},
      {TLuaRunKind::kDraw, "kvtdraw.user:find('sideways')", "Invalid action 'sideways'"},
      {TLuaRunKind::kDraw, "kvtdraw.user:find('next', 'noteAt', 0/0)", "out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.user:find('next', 'noteAt', 1e300)", "out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.user:find({})", "bad argument"},
      {TLuaRunKind::kDraw, "kvtdraw.user:lyricSyllable(0)", "lyric line out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.user:lyricSyllable(0/0)", "lyric line out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.user:lyricSyllable(1, 1e300)", "syllable offset out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.width(kvt.ntnidx)", "kvt.drawpos expected"},
      {TLuaRunKind::kDraw, "kvtdraw.user.width(kvt.ntnidx)", "kvt.drawpos expected"},
  };
  // Eval hands back the error text, so each case only checks that its message appears in it.
  for (const TCase& c : cases) {
    const std::string result = EvalAs(c.kind, c.expression);
    EXPECT_NE(result.find(c.message), std::string::npos) << c.expression << ": " << result;
  }
}

}  // namespace
}  // namespace kvt::test
