// kvtdraw: the object's coordinates become device ones, and every bad argument from a script
// is refused with its message before it reaches the drawing code.
#include <gtest/gtest.h>

#include <cmath>

#include "notation/index/staff_draw_pos.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "sandbox_fixture.h"
#include "scripting/kvtdraw_module.h"
#include "tests/draw/draw_fixture.h"

namespace kvt::test {
namespace {

// KvtDrawDrawing makes TDrawFixture's protected members public so the module test can hold a
// drawing fixture as a member instead of deriving from it. TestBody is empty because this object
// is never run as a test itself, and End lets the owning test call the fixture's TearDown.
class KvtDrawDrawing : public TDrawFixture {
public:
  using TDrawFixture::dc;
  using TDrawFixture::Draw;
  using TDrawFixture::fonts;
  using TDrawFixture::LineOf;
  using TDrawFixture::Paths;
  using TDrawFixture::Texts;
  void End() { TearDown(); }
  void TestBody() override {}
};

class KvtDrawModuleTest : public SandboxTest {
protected:
  // Order matters here: the sandbox comes up first, then the drawing fixture, then the fonts'
  // staff origin is set before stepHeight is read from them. With originX 100, unit 10 and staff
  // origin 200, an object point (x, y) lands at device (100 + 10·x, 200 − y·stepHeight).
  // BeginKvtDrawCall runs before the device context is cleared, so the operations the tests
  // inspect come only from the script.
  void SetUp() override {
    SandboxTest::SetUp();
    drawing.Draw(20);
    drawing.fonts->SetStaffOrigin(200);
    state.fonts = drawing.fonts.get();
    state.drawing = true;
    state.originX = 100;
    state.objectPos = 0;
    state.unit = 10;
    state.stepHeight = drawing.fonts->GetStepHeight();
    BeginKvtDrawCall(state);
    drawing.dc.Clear();
  }
  void TearDown() override { drawing.End(); }
  // A fresh context is built for each run, and it points at the shared state, so any field a test
  // changes between runs is seen by the next one. The result is empty on success; otherwise it is
  // the error text, which the tests search for their message.
  std::string RunAs(TLuaRunKind kind, const std::string& chunk) {
    TLuaRunContext context;
    context.kind = kind;
    context.drawing = &state;
    return Run(chunk, &context);
  }
  KvtDrawDrawing drawing;
  TKvtDrawState state;
};

// Worked example: the line runs from the current point (0, 0) to (1, 2). That gives from = (100,
// 200) and to = (100 + 1·10, 200 − 2·stepHeight) = (110, 200 − 2·step).
TEST_F(KvtDrawModuleTest, CoordinatesAreTheObjectsOwn) {
  ASSERT_EQ(RunAs(TLuaRunKind::kDraw, "kvtdraw.line(1, 2)"), "");
  ASSERT_EQ(drawing.Paths().size(), 1u);
  const auto [from, to] = KvtDrawDrawing::LineOf(*drawing.Paths()[0]);
  const double step = state.stepHeight;
  EXPECT_EQ(from.x, 100);
  EXPECT_EQ(from.y, 200);
  EXPECT_EQ(to.x, 110);
  // The tolerance is one device unit because stepHeight is a double and need not be whole, while
  // the drawn y may be rounded.
  EXPECT_NEAR(to.y, 200 - 2 * step, 1);
}

// moveTo(2, 0) puts the current point at device x 100 + 2·10 = 120. A segment from step 4 to step
// −4 is 8 step heights tall. The 118..126 window allows for the width of the stroke around x 120.
TEST_F(KvtDrawModuleTest, BarSegmentStandsAtTheCurrentPoint) {
  ASSERT_EQ(RunAs(TLuaRunKind::kDraw, "kvtdraw.moveTo(2, 0) kvtdraw.barSegment('Single', 4, -4)"),
            "");
  ASSERT_FALSE(drawing.dc.Ops().empty());
  const TDcRect box = drawing.dc.Extents();
  EXPECT_GE(box.left, 118);
  EXPECT_LE(box.right, 126);
  EXPECT_NEAR(box.bottom - box.top, 8 * state.stepHeight, 2);
}

// isDrawing has three answers: true in a draw run, false in a predraw run and nil in an edit run.
// This is how a script tells a width pass from real drawing. The font getters return exactly what
// setFont set.
TEST_F(KvtDrawModuleTest, IsDrawingTellsWidthFromDrawCalls) {
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw, "assert(kvtdraw.isDrawing() == true)"), "");
  EXPECT_EQ(RunAs(TLuaRunKind::kPredraw, "assert(kvtdraw.isDrawing() == false)"), "");
  EXPECT_EQ(RunAs(TLuaRunKind::kEdit, "assert(kvtdraw.isDrawing() == nil)"), "");
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw,
                  "kvtdraw.setFont('Serif', 4, 'bi') assert(kvtdraw.getFontStyle() == 'bi') "
                  "assert(kvtdraw.getFontSize() == 4) assert(kvtdraw.getTypeface() == 'Serif')"),
            "");
}

// Classes named in turn, in any case, each give their own font; a refused name leaves the next
// look-up sound.
TEST_F(KvtDrawModuleTest, FontClassesNamedInTurnGiveTheirOwnFonts) {
  // Each class's style is recorded in turn and the two must differ. Naming them again in lower or
  // upper case must give back the same styles, so class names are matched without regard to case.
  const std::string turns =
      "kvtdraw.setFontClass('StaffBold') local bold = kvtdraw.getFontStyle() "
      "kvtdraw.setFontClass('StaffItalic') local italic = kvtdraw.getFontStyle() "
      "assert(bold ~= italic, bold .. ' ' .. italic) "
      "kvtdraw.setFontClass('staffbold') assert(kvtdraw.getFontStyle() == bold) "
      "kvtdraw.setFontClass('STAFFITALIC') assert(kvtdraw.getFontStyle() == italic) ";
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw, turns), "");
  // A refused name fails with "Invalid font style.". Running the same turns again afterwards
  // proves the failure left the class look-up intact.
  EXPECT_NE(RunAs(TLuaRunKind::kDraw, "kvtdraw.setFontClass('StaffBolder')")
                .find("Invalid font style."),
            std::string::npos);
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw, turns), "");
  // Here the refusal follows a valid class within one run, so any state left by the earlier call
  // is still live when the bad name arrives.
  EXPECT_NE(RunAs(TLuaRunKind::kDraw, "kvtdraw.setFontClass('StaffItalic') "
                                      "kvtdraw.setFontClass('StaffBolder')")
                .find("Invalid font style."),
            std::string::npos);
}

// The position's width of 35 reads back as 3.5, that is, divided by the unit of 10. The song-info
// key is matched without regard to case, an unknown key gives nil, and the margin comes from a
// default-built score.
TEST_F(KvtDrawModuleTest, OwnPositionAndScoreFieldsAreReadable) {
  TStaffDrawPos position;
  position.Reset();
  position.SetHidden(true);
  position.SetWidth(35);
  TMusicScore score;
  score.SetSongInfoText(kSongTitle, u"Étude");
  state.position = &position;
  state.score = &score;
  EXPECT_EQ(RunAs(TLuaRunKind::kPredraw,
                  "assert(kvtdraw.isHidden() == true) assert(kvtdraw.isAutoInsert() == false) "
                  "assert(kvtdraw.width() == 3.5) assert(kvtdraw.getSongInfo('title') == 'Étude') "
                  "assert(kvtdraw.getSongInfo('Nope') == nil) "
                  "assert(kvtdraw.getPageMargin('Left') == 0.5)"),
            "");
  // Passing a table where a position is expected fails with the type error "kvt.drawpos expected".
  EXPECT_NE(RunAs(TLuaRunKind::kDraw, "kvtdraw.width({})").find("kvt.drawpos expected"), std::string::npos);
}

// Page-setup keys are matched without regard to case ('startingbar'), and unknown keys of either
// table give nil.
TEST_F(KvtDrawModuleTest, PageSetupStaffPropertiesAndCountersAnswerTheScore) {
  TMusicScore score;
  score.SetTitlePage(true);
  score.SetStartingBar(7);
  TMusicStaff staff;
  staff.SetName(u"Flûte");
  staff.SetMuted(true);
  staff.SetLines(3);
  state.score = &score;
  state.staff = &staff;
  state.page = 4;
  state.system = 9;
  const char* checks[] = {
      "kvtdraw.getPageSetup('TitlePage') == true",
      "kvtdraw.getPageSetup('startingbar') == 7",
      "kvtdraw.getPageSetup('ExtendLastSystem') == false",
      "kvtdraw.getPageSetup('Nope') == nil",
      "kvtdraw.getStaffProp('Name') == 'Flûte'",
      "kvtdraw.getStaffProp('Muted') == true",
      "kvtdraw.getStaffProp('Lines') == 3",
      "kvtdraw.getStaffProp('Title') == nil",
      "kvtdraw.getPageCounter() == 4",
      "kvtdraw.getSystemCounter() == 9",
  };
  // Each check is wrapped in assert and run in both predraw and draw, so both kinds must answer
  // alike. The streamed check names the one that failed.
  for (TLuaRunKind kind : {TLuaRunKind::kPredraw, TLuaRunKind::kDraw})
    for (const char* check : checks)
      EXPECT_EQ(RunAs(kind, std::string("assert(") + check + ")"), "") << check;
  // Outside a print run the page is the first; without a staff or score nothing is read.
  state.page = 0;
  state.system = 0;
  state.staff = nullptr;
  state.score = nullptr;
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw,
                  "assert(kvtdraw.getPageCounter() == 1) assert(kvtdraw.getSystemCounter() == 1) "
                  "assert(kvtdraw.getStaffProp('Name') == "
                  "nil) assert(kvtdraw.getPageSetup('TitlePage') == nil)"),
            "");
  // Edit runs refuse staff properties outright, and a table key falls to Lua's own "bad argument"
  // check.
  EXPECT_NE(RunAs(TLuaRunKind::kEdit, "kvtdraw.getStaffProp('Name')").find("Invalid kvtdraw context"),
            std::string::npos);
  EXPECT_NE(RunAs(TLuaRunKind::kDraw, "kvtdraw.getPageSetup({})").find("bad argument"),
            std::string::npos);
}

// Worked example: left 50 gives (50 − 100) / 10 = −5, and right 300 gives 20. Top 200 − 6·step
// gives (200 − top) / stepHeight ≈ 6, and bottom gives ≈ −10, so y is flipped. The 0.01 tolerance
// covers the division by stepHeight.
TEST_F(KvtDrawModuleTest, ThePageRectangleIsInTheObjectsCoordinates) {
  const int step = state.stepHeight;
  state.hasPage = true;
  // The rectangle is given as left, top, right, bottom, the same order getPageRect returns.
  state.pageRect = {50, 200 - 6 * step, 300, 200 + 10 * step};
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw,
                  "local l, t, r, b = kvtdraw.getPageRect() "
                  "assert(l == -5 and r == 20, l .. ' ' .. r) "
                  "assert(math.abs(t - 6) < 0.01 and math.abs(b + 10) < 0.01, t .. ' ' .. b)"),
            "");
  EXPECT_NE(RunAs(TLuaRunKind::kPredraw, "kvtdraw.getPageRect()").find("Invalid kvtdraw context"),
            std::string::npos);
  // Without a page, getPageRect returns no values at all, not four nils; select('#') counts them
  // as 0.
  state.hasPage = false;
  EXPECT_EQ(RunAs(TLuaRunKind::kDraw, "assert(select('#', kvtdraw.getPageRect()) == 0)"), "");
}

// The chunk builds N points as x = i, y = i % 3 and unpacks them after the direction. Exactly 128
// points are drawn, and 129 fail with "too many points".
TEST_F(KvtDrawModuleTest, ACurveTakesUpTo128Points) {
  const std::string points =
      "local t = {} for i = 0, N - 1 do t[#t + 1] = i t[#t + 1] = i % 3 end "
      "kvtdraw.curve('Upward', table.unpack(t))";
  ASSERT_EQ(RunAs(TLuaRunKind::kDraw, "local N = 128 " + points), "");
  EXPECT_FALSE(drawing.Paths().empty());
  EXPECT_NE(RunAs(TLuaRunKind::kDraw, "local N = 129 " + points).find("too many points"),
            std::string::npos);
}

// Each case runs its chunk in the given kind, and the returned error must contain the message. NaN
// (0/0), 1e300 and −infinity (−1/0) all count as out of range, for coordinates and for font size
// alike.
TEST_F(KvtDrawModuleTest, BadArgumentsAreRefused) {
  struct TCase {
    TLuaRunKind kind;
    const char* chunk;
    const char* message;
  } cases[] = {
      {TLuaRunKind::kDraw, "kvtdraw.line(0/0, 1)", "number out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.moveTo(1e300, 1)", "number out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.rectangle(1, -1/0)", "number out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.curve('Default', 0, 0, 1, 1)", "Invalid curve direction"},
      {TLuaRunKind::kDraw, "kvtdraw.setPen('wavy')", "Invalid pen style"},
      {TLuaRunKind::kDraw, "kvtdraw.alignText('up')", "'up' is invalid"},
      {TLuaRunKind::kDraw, "kvtdraw.beginPath() kvtdraw.text('x')", "text not allowed in path"},
      {TLuaRunKind::kDraw, "kvtdraw.endPath()", "path not active"},
      {TLuaRunKind::kDraw, "kvtdraw.beginPath() kvtdraw.beginPath()", "path already in use"},
      {TLuaRunKind::kDraw, "kvtdraw.setFontSize(201)", "Font size out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.setFontSize(0/0)", "Font size out of range"},
      {TLuaRunKind::kDraw, "kvtdraw.setFontClass('Nope')", "Invalid font style."},
      {TLuaRunKind::kDraw, "kvtdraw.text(string.rep('x', 5000))", "text too long"},
      {TLuaRunKind::kDraw, "kvtdraw.barSegment('Wavy', 2, -2)", "'Wavy' is invalid"},
      {TLuaRunKind::kDraw, "kvtdraw.barSegment('Single', 0/0, -2)", "number out of range"},
      {TLuaRunKind::kPredraw, "kvtdraw.line(1, 1)", "Invalid kvtdraw context"},
      {TLuaRunKind::kEdit, "kvtdraw.calcTextSize('x')", "Invalid kvtdraw context"},
  };
  for (const TCase& c : cases) {
    const std::string error = RunAs(c.kind, c.chunk);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.chunk << ": " << error;
    // Several cases leave a path open in the shared fonts object. Without aborting it, the next
    // case's beginPath would fail with "path already in use" instead of its own error.
    drawing.fonts->AbortPath();
  }
}

}  // namespace
}  // namespace kvt::test
