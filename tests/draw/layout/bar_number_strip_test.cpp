// The editor's bar-number strip, with and without multi-bar-rest ranges.

#include "draw/layout/bar_number_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/audit/staff_audit.h"
#include "notation/services/services.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

class BarNumberStripTest : public ::testing::Test {
protected:
  void SetUp() override {
    fonts = std::make_unique<TMusicFonts>(data, colors, 20);
    Build(false);
  }
  // Four bars of quarters, a four-bar rest, a bar of a whole note and, when asked, a two-bar
  // rest after it.
  void Build(bool endWithRest) {
    layout.reset();
    score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder b(*score->GetStaff(0));
    b.TimeSig(4, 2);
    for (int bar = 0; bar < 4; ++bar) {
      for (int i = 0; i < 4; ++i) b.Note(0);
      b.Bar();
    }
    b.MultiRest(4);
    b.Bar();
    b.Note(0, kDurWhole);
    if (endWithRest) {
      b.Bar();
      b.MultiRest(2);
    }
    layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, kDrawModeEdit);
    layout->AddStaff(0);
    layout->LayoutStavesFromItems({}, 1 << 24);
  }
  std::vector<std::u16string> Strip(bool ranges) {
    TRecordingContext dc;
    fonts->BeginDrawing(&dc, &dc);
    DrawBarNumberStrip(*layout, 0, {0, 1 << 24, 100, 10, 4, ranges});
    fonts->EndDrawing();
    std::vector<std::u16string> texts;
    for (const TRecordedOp& op : dc.Ops())
      if (op.kind == TRecordedOp::TKind::kText) texts.push_back(op.text);
    return texts;
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  std::unique_ptr<TMusicScore> score;
  std::unique_ptr<TScoreDrawInfo> layout;
};

TEST_F(BarNumberStripTest, AFourBarRestFromBarFiveShowsOneRange) {
  const std::vector<std::u16string> expected{u"1", u"2", u"3", u"4", u"5 - 8", u"9"};
  EXPECT_EQ(Strip(true), expected);
}

TEST_F(BarNumberStripTest, WithoutRangesARestOfOnePositionHasRoomForItsFirstNumberOnly) {
  // The rest's later bars stand at one x: their numbers find no room.
  const std::vector<std::u16string> expected{u"1", u"2", u"3", u"4", u"5", u"9"};
  EXPECT_EQ(Strip(false), expected);
}

// The audit marks the staff's closing bar line as opening no bar: the last bar still gets its
// number there, after a bar line, after a multi-bar rest and from a later starting bar.
TEST_F(BarNumberStripTest, TheLastBarIsNumberedAtTheStaffsClosingBar) {
  struct Case {
    const char* name;
    bool endWithRest;
    bool ranges;
    int startingBar;
    bool fromLastBar;  // the layout starts at the last bar's note (a view scrolled there)
    std::u16string last;
  } cases[] = {
      {"after a bar line", false, true, 1, false, u"9"},
      {"from bar 10", false, true, 10, false, u"18"},
      {"after a rest, ranges", true, true, 1, false, u"10 - 11"},
      {"a layout of the last bar only", false, true, 1, true, u"9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.endWithRest);
    score->SetStartingBar(c.startingBar);
    AuditScore(*score, true, TServices());
    const TMusicStaff& staff = *score->GetStaff(0);
    std::vector<TLayoutStart> starts;
    if (c.fromLastBar) starts.push_back({staff.GetLastIndex() - 1, 0});
    layout->LayoutStavesFromItems(starts, 1 << 24);
    ASSERT_TRUE(layout->GetStaffDrawInfo(0)->ReachedStaffEnd());
    const std::vector<std::u16string> texts = Strip(c.ranges);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.last);
  }
}

// An empty last bar (a bar line just typed, a staff without notes) is a bar of its own: the
// bar line before it ends the bar before, and the closing bar line ends it, numbered as the
// status bar and Goto count it.
TEST_F(BarNumberStripTest, AnEmptyLastBarIsNumberedAfterTheBarBeforeIt) {
  struct Case {
    const char* name;
    int quarters;  // in the first bar; 0: none
    bool barAfter;
    std::vector<std::u16string> texts;
  } cases[] = {
      {"four quarters and a bar line", 4, true, {u"1", u"2"}},
      {"no notes", 0, false, {u"1"}},
      {"four quarters", 4, false, {u"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layout.reset();
    score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder b(*score->GetStaff(0));
    b.TimeSig(4, 2);
    for (int i = 0; i < c.quarters; ++i) b.Note(0);
    if (c.barAfter) b.Bar();
    AuditScore(*score, true, TServices());
    layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, kDrawModeEdit);
    layout->AddStaff(0);
    layout->LayoutStavesFromItems({}, 1 << 24);
    EXPECT_EQ(Strip(true), c.texts);
  }
}

TEST_F(BarNumberStripTest, NumbersFollowTheStartingBar) {
  score->SetStartingBar(10);
  const std::vector<std::u16string> texts = Strip(true);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), u"10");
  EXPECT_EQ(texts[4], u"14 - 17");
}

// The numbers count on past the integer limit instead of wrapping.
TEST_F(BarNumberStripTest, NumbersFromAStartingBarAtTheIntegerLimitCountOnPastIt) {
  score->SetStartingBar(2147483647);
  const std::vector<std::u16string> texts = Strip(true);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.front(), u"2147483647");
  EXPECT_EQ(texts[1], u"2147483648");
  // The bar after the four-bar rest (the range's wide text finds no room over the rest).
  EXPECT_EQ(texts.back(), u"2147483655");
}

}  // namespace
}  // namespace kvt
