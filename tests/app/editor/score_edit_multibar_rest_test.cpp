// Multi-bar rests as the score window shows them: a rest shown bar by bar beside a staff that
// plays reads as one rest (its count stands once) and starts with its first bar, no count
// stands at the bar line that ends the system after it, bar lines joining a resting staff to
// the staff above reach it, and the bar-number strip over the resting staff numbers its bars.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/bar_number_strip.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "utils/flat_ram_stream.h"

namespace kvt {
namespace {

std::unique_ptr<TMusicScore> ScoreOfText(std::string text) {
  TKRVFlatRamStream in(text.data(), static_cast<int>(text.size()), static_cast<int>(text.size()));
  return ReadScoreText(in, TServices{}).score;
}

class MultiBarRestWindowTest : public ::testing::Test {
protected:
  // Opens `text` in a score window view (in Viewer Mode when `viewer`: hidden items not shown)
  // and records what the view paints.
  void Show(const std::string& text, bool viewer = false) {
    score = ScoreOfText(text);
    ASSERT_TRUE(score);
    view = std::make_unique<TScoreEdit>(nullptr, *score, undo, host);
    view->resize(1400, 700);
    view->SetActive(true);
    if (viewer) view->ToggleViewerMode();
    view->SetPaintRecorder(&dc);
    view->grab();
    view->SetPaintRecorder(nullptr);
  }
  // The bar-number strip over the active staff as the window's bar-number pane draws it: its
  // numbers, and the x of each tall tick (a numbered bar's end).
  struct TStripDrawn {
    std::vector<std::u16string> numbers;
    std::vector<int> ticks;
  };
  TStripDrawn Strip() const {
    constexpr int kBaseline = 40, kTall = 20, kShort = 10;
    TRecordingContext strip;
    view->Fonts().BeginDrawing(&strip, &strip);
    DrawBarNumberStrip(view->Layout(), view->ActiveStaffIndex(),
                       {view->OriginX(), view->width(), kBaseline, kTall, kShort, false});
    view->Fonts().EndDrawing();
    TStripDrawn drawn;
    for (const TRecordedOp& op : strip.Ops()) {
      if (op.kind == TRecordedOp::TKind::kText)
        drawn.numbers.push_back(op.text);
      else if (op.kind == TRecordedOp::TKind::kPath && op.ink.bottom - op.ink.top > kShort)
        drawn.ticks.push_back((op.ink.left + op.ink.right) / 2);
    }
    return drawn;
  }
  // What the view drew of staff `staff`'s item `item` (any item for -1) as `part`.
  std::vector<const TRecordedOp*> Drawn(int staff, int item, TDrawnPart part) const {
    std::vector<const TRecordedOp*> ops;
    for (const TRecordedOp& op : dc.Ops())
      if (op.source.staff == staff && (item < 0 || op.source.item == item) &&
          op.source.part == part)
        ops.push_back(&op);
    return ops;
  }
  // The music font's digits the view drew for the item (a rest's count).
  int DigitsDrawn(int staff, int item) const {
    int digits = 0;
    for (const TRecordedOp* op : Drawn(staff, item, TDrawnPart::kMultiBarRest))
      if (op->kind == TRecordedOp::TKind::kGlyph && op->codePoint >= U'\uE080' &&
          op->codePoint <= U'\uE089')
        ++digits;
    return digits;
  }

  TNullScoreEditHost host;
  TUndoActionMgr undo{20, 1000};
  std::unique_ptr<TMusicScore> score;
  std::unique_ptr<TScoreEdit> view;
  TRecordingContext dc;
};

const char* const kRestScoreHeader =
    "!TarlowmedeRazadove(2.75)\r\n"
    "|PgSetup|StaffSize:16|Zoom:4|DurationPadding:Y\r\n";

std::string QuarterBarsText(int count) {
  std::string bars;
  for (int i = 0; i < count; ++i)
    bars +=
        "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n|Note|Dur:4th|Pos:2\r\n"
        "|Note|Dur:4th|Pos:3\r\n|Bar\r\n";
  return bars;
}

// The colour a path was painted in.
TColorRef InkColor(const TRecordedOp& op) {
  return op.paint == TPathPaint::kStroke ? op.pen.color : op.brush.color;
}

// Staff "A" (its bar lines joining the staff below when `joined`) holds `a`, staff "B" `b`.
std::string TwoStavesText(const std::string& a, const std::string& b, bool joined) {
  const std::string start = "|Clef|Type:Treble\r\n|TimeSig|Signature:4/4\r\n";
  return std::string(kRestScoreHeader) + "|AddStaff|Name:\"A\"\r\n" +
         (joined ? "|StaffProperties|WithNextStaff:Bracket,ConnectBars\r\n" : "") + start + a +
         "|AddStaff|Name:\"B\"\r\n" + start + b + "!TarlowmedeRazadove-End\r\n";
}

// The index of a rest standing after one bar of notes: clef, time signature, four notes, bar.
constexpr int kRestItem = 8;

// A four-bar rest beside a staff that plays is shown bar by bar; its count stands once, over
// its first bar, as on paper: a count over every bar reads as four rests of four bars.
TEST_F(MultiBarRestWindowTest, TheCountOfARestShownBarByBarStandsOnce) {
  const std::string rest = "|RestMultiBar|NumBars:4|WhenHidden:ShowBars,ShowRests\r\n|Bar\r\n";
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined ? "joined" : "apart");
    Show(TwoStavesText(QuarterBarsText(1) + rest + QuarterBarsText(1), QuarterBarsText(6), joined));
    EXPECT_EQ(DigitsDrawn(0, kRestItem), 1);
    // The rest bar still runs over the rest's bars.
    const std::vector<const TRecordedOp*> bars = Drawn(1, -1, TDrawnPart::kBarLine);
    ASSERT_GE(bars.size(), 6u);
    TDcRect restInk;
    for (const TRecordedOp* op : Drawn(0, kRestItem, TDrawnPart::kMultiBarRest))
      if (op->kind == TRecordedOp::TKind::kPath) restInk.Unite(op->ink);
    // B's bar lines end its bars 1 to 6; the rest holds bars 2 to 5.
    EXPECT_GT(restInk.left, bars[0]->ink.right);
    EXPECT_LT(restInk.left, bars[1]->ink.left) << "the rest bar starts after its first bar";
    EXPECT_GT(restInk.right, bars[3]->ink.right) << "the rest bar stops before its last bar";
    EXPECT_LT(restInk.right, bars[4]->ink.left);
    dc.Clear();
  }
}

// The rest ends where a system break stands (the top staff shows its mark after the bar
// line): no second count stands on that bar line, over the mark.
TEST_F(MultiBarRestWindowTest, NoCountStandsOnTheSystemBreakAfterARest) {
  Show(TwoStavesText(
      QuarterBarsText(1) + "|RestMultiBar|NumBars:2\r\n|Bar|SysBreak:Y\r\n" + QuarterBarsText(2),
      QuarterBarsText(5), false));
  EXPECT_EQ(DigitsDrawn(0, kRestItem), 1);
  const std::vector<const TRecordedOp*> marks = Drawn(0, kRestItem + 1, TDrawnPart::kBarLine);
  const auto mark = std::find_if(marks.begin(), marks.end(), [](const TRecordedOp* op) {
    return op->kind == TRecordedOp::TKind::kText;
  });
  ASSERT_NE(mark, marks.end()) << "no system-break mark shown";
  for (const TRecordedOp* op : Drawn(0, kRestItem, TDrawnPart::kMultiBarRest)) {
    const TDcRect& a = op->ink;
    const TDcRect& b = (*mark)->ink;
    EXPECT_FALSE(a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
        << "the rest draws over the system-break mark at " << b.left << "," << b.top;
  }
}

// The upper staff plays, its bar lines joining the lower staff, which rests for four bars:
// each joined bar line of the upper staff meets a bar line of the lower one that runs on to
// its bottom line, as its own bar lines do, and in their colour.
TEST_F(MultiBarRestWindowTest, JoinedBarLinesReachAStaffThatRests) {
  Show(TwoStavesText(QuarterBarsText(6),
                     QuarterBarsText(1) +
                         "|RestMultiBar|NumBars:4|WhenHidden:ShowBars,ShowRests\r\n|Bar\r\n" +
                         QuarterBarsText(1),
                     true));
  const std::vector<const TRecordedOp*> upper = Drawn(0, -1, TDrawnPart::kBarLine);
  const std::vector<const TRecordedOp*> lower = Drawn(1, -1, TDrawnPart::kBarLine);
  ASSERT_GE(upper.size(), 7u);
  // Where the lower staff's own bar lines end (the thinnest: a thick line's ink reaches
  // further).
  int bottom = INT_MAX;
  for (const TRecordedOp* op : lower) bottom = std::min(bottom, op->ink.bottom);
  for (const TRecordedOp* above : upper) {
    const int x = (above->ink.left + above->ink.right) / 2;
    const auto below = std::find_if(lower.begin(), lower.end(), [&](const TRecordedOp* op) {
      return op->ink.left - 2 <= x && x <= op->ink.right + 2;
    });
    ASSERT_NE(below, lower.end()) << "the bar line at x " << x << " stops above the lower staff";
    EXPECT_LE((*below)->ink.top, above->ink.bottom + 1) << "at x " << x;
    EXPECT_GE((*below)->ink.bottom, bottom) << "at x " << x;
    EXPECT_EQ(InkColor(**below), InkColor(*lower.back())) << "at x " << x;
  }
}

// With hidden items shown, a rest this staff does not print (by default a multi-bar rest
// prints only on a staff standing alone) still starts with its first bar, as the other staff's
// first note of that bar does, not just before that bar's end, where it would read as a rest
// from the next bar on.
TEST_F(MultiBarRestWindowTest, ARestShownWithHiddenItemsStartsWithItsFirstBar) {
  Show(TwoStavesText(QuarterBarsText(1) +
                         "|RestMultiBar|NumBars:4|WhenHidden:ShowBars,ShowRests\r\n|Bar\r\n" +
                         QuarterBarsText(1),
                     QuarterBarsText(6), false));
  TDcRect restInk;
  for (const TRecordedOp* op : Drawn(0, kRestItem, TDrawnPart::kMultiBarRest))
    if (op->kind == TRecordedOp::TKind::kPath) restInk.Unite(op->ink);
  ASSERT_FALSE(restInk.IsEmpty());
  const std::vector<const TRecordedOp*> bars = Drawn(1, -1, TDrawnPart::kBarLine);
  ASSERT_GE(bars.size(), 2u);
  // The lower staff's first note of its second bar, which stands as the rest does.
  const std::vector<const TRecordedOp*> heads = Drawn(1, kRestItem, TDrawnPart::kNote);
  ASSERT_FALSE(heads.empty());
  EXPECT_GT(restInk.left, bars[0]->ink.right);
  EXPECT_LE(restInk.left, heads.front()->ink.left) << "the rest starts late in its first bar";
}

// The strip over a staff that rests for four bars beside one that plays numbers each of its six
// bars once, in order, each number's tick at the bar line that ends the bar, in the editing
// view and in Viewer Mode: a bar of the rest is not counted with the next one.
TEST_F(MultiBarRestWindowTest, TheBarNumbersOverARestingStaffFollowItsBars) {
  const std::vector<std::u16string> numbers{u"1", u"2", u"3", u"4", u"5", u"6"};
  for (const bool viewer : {false, true}) {
    SCOPED_TRACE(viewer ? "Viewer Mode" : "editing");
    // The staff's closing bar line ends its last bar.
    const std::string lastBar = QuarterBarsText(1).substr(0, QuarterBarsText(1).rfind("|Bar"));
    Show(TwoStavesText(QuarterBarsText(1) +
                           "|RestMultiBar|NumBars:4|WhenHidden:ShowBars,ShowRests\r\n|Bar\r\n" +
                           lastBar,
                       QuarterBarsText(6), false),
         viewer);
    ASSERT_EQ(view->ActiveStaffIndex(), 0);
    const TStripDrawn strip = Strip();
    EXPECT_EQ(strip.numbers, numbers);
    // The middle of each bar line the staff drew (the strokes of a double bar make one), but
    // for its opening bar line, which ends no bar.
    std::vector<TDcRect> strokes;
    for (const TRecordedOp* op : Drawn(0, -1, TDrawnPart::kBarLine))
      if (op->source.item > 0) strokes.push_back(op->ink);
    std::sort(strokes.begin(), strokes.end(),
              [](const TDcRect& a, const TDcRect& b) { return a.left < b.left; });
    std::vector<TDcRect> lines;
    for (const TDcRect& stroke : strokes) {
      if (!lines.empty() && stroke.left - lines.back().right <= 8)
        lines.back().Unite(stroke);
      else
        lines.push_back(stroke);
    }
    std::vector<int> barLines;
    for (const TDcRect& line : lines) barLines.push_back((line.left + line.right) / 2);
    ASSERT_EQ(strip.ticks.size(), barLines.size());
    for (size_t i = 0; i < barLines.size(); ++i)
      EXPECT_NEAR(strip.ticks[i], barLines[i], 2) << "bar line " << i + 1;
    dc.Clear();
  }
}

// Scrolled into a long rest, the view lays the staff out from a bar inside the rest: the strip
// still numbers those bars after the bars before the rest, and counts on to the last bar.
TEST_F(MultiBarRestWindowTest, TheBarNumbersOverARestScrolledIntoCountTheBarsBeforeIt) {
  const std::string lastBar = QuarterBarsText(1).substr(0, QuarterBarsText(1).rfind("|Bar"));
  Show(TwoStavesText(QuarterBarsText(1) +
                         "|RestMultiBar|NumBars:8|WhenHidden:ShowBars,ShowRests\r\n|Bar\r\n" +
                         lastBar,
                     QuarterBarsText(10), false));
  // The scroll bar counts ticks: to the start of bar 8, the rest's seventh bar.
  view->horizontalScrollBar()->setValue(7 * 768);
  const TStaffDrawInfo& resting = *view->Layout().GetStaffDrawInfo(0);
  ASSERT_GT(resting.GetDrawPosCount(), 1);
  ASSERT_TRUE(resting.PositionAt(1)->IsMultiBarRest() && resting.PositionAt(1)->IsAutoInsert())
      << "the layout does not start inside the rest";
  const std::vector<std::u16string> numbers = Strip().numbers;
  ASSERT_GE(numbers.size(), 3u);
  EXPECT_EQ(numbers.back(), u"10");
  auto value = [](const std::u16string& text) {
    return std::stoi(std::string(text.begin(), text.end()));
  };
  for (size_t i = 1; i < numbers.size(); ++i)
    EXPECT_EQ(value(numbers[i]), value(numbers[i - 1]) + 1)
        << "after bar " << value(numbers[i - 1]);
}

// Alone, a staff shows its rest as one item: no bar lines inside it.
TEST_F(MultiBarRestWindowTest, ARestOnAStaffAloneShowsNoBarLinesInside) {
  const std::string text =
      std::string(kRestScoreHeader) +
      "|AddStaff|Name:\"A\"\r\n|Clef|Type:Treble\r\n|TimeSig|Signature:4/4\r\n" +
      QuarterBarsText(1) + "|RestMultiBar|NumBars:4\r\n|Bar\r\n" + QuarterBarsText(1) +
      "!TarlowmedeRazadove-End\r\n";
  Show(text);
  EXPECT_TRUE(Drawn(0, kRestItem, TDrawnPart::kBarLine).empty());
  EXPECT_EQ(DigitsDrawn(0, kRestItem), 1);
}

}  // namespace
}  // namespace kvt
