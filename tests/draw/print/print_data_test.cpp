// The page renderer: printable area, pagination, title page and page numbers.

#include "draw/print/print_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "draw/user_object_draw_host.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/flow_direction.h"
#include "notation/items/item_cast.h"
#include "notation/items/lyric_text.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_score.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/draw/ink_overlaps.h"
#include "tests/notation/staff_builder.h"
#include "utils/alert_log.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

class TRecordingAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A4 at 600 dots per inch, printable to the edges.
TPaperMeasures A4() { return {4960, 7016, 0, 0, 600, 600}; }

class PrintDataTest : public ::testing::Test {
protected:
  // Staves of `bars` bars of four quarter notes each.
  void AddStaves(int staves, int bars) { test::AddQuarterStaves(score, staves, bars); }
  // A forced system break at the first bar line of every staff.
  void ForceBreakAfterFirstBar() {
    for (int s = 0; s < score.GetStaffCount(); ++s)
      for (int i = 1; i < score.GetStaff(s)->GetLastIndex(); ++i)
        if (auto* bar = ItemAs<TBarLineData>(score.GetStaff(s)->GetItem(i))) {
          bar->SetSysBreak(true);
          break;
        }
  }
  // The height of the first page's first system as the score stands.
  int FirstSystemHeight() {
    TKVTNTNPrintData& p = Print();
    p.SetPageRange(1, 1);
    p.RenderPage(nullptr, 1, false);
    return p.Layout().GetTotalHeight();
  }
  // Margins that leave a printable height of `height` on A4, the top margin half an inch.
  void SetPageHeight(int height) {
    TPageMargins m = score.GetMargins();
    m.top = 0.5f;
    m.bottom = (7016 - 300 - height) / 600.0f;
    score.SetMargins(m);
  }
  TKVTNTNPrintData& Print(bool selectAll = true) {
    selection = TKVBoolArray(score.GetStaffCount());
    selection.SetAll(selectAll);
    print = std::make_unique<TKVTNTNPrintData>(dc, A4(), score, colors, selection, alerts);
    return *print;
  }
  std::vector<const TRecordedOp*> TextsOn(const TRecordingContext& page) const {
    std::vector<const TRecordedOp*> out;
    for (const TRecordedOp& op : page.Ops())
      if (op.kind == TRecordedOp::TKind::kText) out.push_back(&op);
    return out;
  }
  const TRecordedOp* FindText(const TRecordingContext& page, std::u16string_view text) const {
    for (const TRecordedOp* op : TextsOn(page))
      if (op->text == text) return op;
    return nullptr;
  }

  TMusicScore score;
  TStaffColorHandles colors;
  TRecordingAlerts alerts;
  TRecordingContext dc{600, 600};
  TKVBoolArray selection;
  std::unique_ptr<TKVTNTNPrintData> print;
};

TEST(PageRect, MarginsAreClampedToThePaper) {
  struct Case {
    TPageMargins margins;
    TPaperMeasures paper;
    TPageRect expected;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f, 0.5f, false}, A4(), {300, 300, 4960 - 600, 7016 - 600}},
      {{1.0f, 0.25f, 0.5f, 2.0f, false},
       {4960, 7016, 100, 50, 600, 600},
       {50, 550, 4960 - 450, 7016 - 1800}},
      {{0.5f, 5.0f, 5.0f, 0.5f, false}, A4(), {3000, 300, 0, 7016 - 600}},  // crossing margins
      {{0.5f, 1e9f, 1e9f, 0.5f, false}, A4(), {4960, 300, 0, 7016 - 600}},  // clamped, no overflow
      {{-3.0f, 0.0f, 0.0f, 0.0f, false}, A4(), {0, 0, 4960, 7016}},         // negative: none
  };
  for (const Case& c : cases) {
    const TPageRect r = ComputePageRect(c.paper, c.margins);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST_F(PrintDataTest, MarginsWithoutRoomUseTheDefaultsForThisLayoutOnly) {
  AddStaves(1, 4);
  TPageMargins wide = score.GetMargins();
  wide.left = 6;
  wide.right = 6;
  score.SetMargins(wide);
  TKVTNTNPrintData& p = Print();
  EXPECT_TRUE(p.HasPrintableArea());
  EXPECT_EQ(p.GetPageRect().left, 300);
  EXPECT_EQ(score.GetMargins().left, 6.0f);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(p.CountPages(), 1);
}

// Margins that leave a sliver of paper, less than one staff needs, fall back as margins past
// the paper do: a top margin of 29.7 cm printed 57 empty pages with the music off the paper.
TEST_F(PrintDataTest, MarginsWithoutRoomForAStaffUseTheDefaults) {
  AddStaves(1, 4);
  const struct {
    const char* name;
    float top, bottom, left, right;
  } cases[] = {
      {"a top margin of the paper's height", 29.7f / 2.54f, 0, 0.5f, 0.5f},
      {"a tenth of an inch between top and bottom", 5.8f, 5.8f, 0.5f, 0.5f},
      {"a sliver between left and right", 0.5f, 0.5f, 4.1f, 4.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.lines.clear();
    TPageMargins m = score.GetMargins();
    m.top = c.top;
    m.bottom = c.bottom;
    m.left = c.left;
    m.right = c.right;
    score.SetMargins(m);
    TKVTNTNPrintData& p = Print();
    EXPECT_EQ(p.GetPageRect().top, 300);
    EXPECT_EQ(p.GetPageRect().left, 300);
    EXPECT_EQ(score.GetMargins().top, c.top);  // the score keeps its own
    ASSERT_EQ(alerts.lines.size(), 1u);
    EXPECT_EQ(alerts.lines[0],
              "The score's margins leave no room for a staff: the default margins are used");
    EXPECT_EQ(p.CountPages(), 1);
  }
}

TEST_F(PrintDataTest, NothingSelectedGivesNoPages) {
  AddStaves(2, 4);
  TKVTNTNPrintData& p = Print(false);
  EXPECT_EQ(p.CountPages(), 0);
  EXPECT_EQ(p.RenderPage(nullptr, 1, false), kLastPage);
}

TEST_F(PrintDataTest, MoreThanSixtyFourStavesPrintTheFirstSixtyFour) {
  AddStaves(70, 1);
  TKVTNTNPrintData& p = Print();
  EXPECT_EQ(p.Layout().GetStaffCount(), 64);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_NE(alerts.lines[0].find("64"), std::string::npos);
  // Far taller than a page: the system is still placed, alone, and the score ends there.
  ASSERT_GT(p.Layout().GetTotalHeight(), 0);
  EXPECT_EQ(p.CountPages(), 1);
}

TEST_F(PrintDataTest, LongScoreRunsOverSeveralPagesAndEveryPageAdvances) {
  AddStaves(4, 300);
  TKVTNTNPrintData& p = Print();
  const int pages = p.CountPages();
  EXPECT_GT(pages, 1);
  // Rendering page by page reaches the end on the last page.
  p.SetPageRange(1, pages);
  p.ResetPagination();
  int64_t previousEnd = -1;
  for (int n = 1; n <= pages; ++n) {
    TRecordingContext page(600, 600);
    const int result = p.RenderPage(&page, n, true);
    EXPECT_EQ(result, n == pages ? kLastPage : kMorePages) << n;
    EXPECT_FALSE(page.Ops().empty());
    EXPECT_GT(p.GetPageEndTime(), previousEnd) << n;
    previousEnd = p.GetPageEndTime();
    p.AdvancePage();
  }
  // The last page ends with the staff: 300 bars of four quarter notes.
  EXPECT_EQ(previousEnd, 300 * 4 * 192);  // 192 ticks a quarter
}

// Printing last page first went back to the score's start for every page. A page once
// rendered is reached again where it was found to start, without rendering the pages before
// it; one not yet rendered is reached from the last page known.
TEST_F(PrintDataTest, GoingToAPageRendersOnlyThePagesNotYetFound) {
  AddStaves(4, 300);
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 1000);
  // The end time of every page, walked in order.
  std::vector<int64_t> ends;
  for (int n = 1;; ++n) {
    const int result = p.RenderPage(nullptr, n, false);
    ends.push_back(p.GetPageEndTime());
    if (result != kMorePages) break;
    p.AdvancePage();
  }
  const int pages = static_cast<int>(ends.size());
  ASSERT_GT(pages, 4);
  for (int n = pages; n >= 1; --n) {
    ASSERT_EQ(p.GoToPage(n), kMorePages) << n;
    EXPECT_EQ(p.GetCurrentPage(), n == pages ? pages : n + 1) << "nothing rendered on the way";
    p.RenderPage(nullptr, n, false);
    EXPECT_EQ(p.GetPageEndTime(), ends[n - 1]) << n;
  }
  EXPECT_EQ(p.GoToPage(pages + 1), kLastPage);
  EXPECT_EQ(p.GetCurrentPage(), pages);

  // A fresh pagination finds the pages it does not know by walking on from the last it knows.
  TKVTNTNPrintData fresh(dc, A4(), score, colors, selection, alerts);
  fresh.SetPageRange(1, 1000);
  ASSERT_EQ(fresh.GoToPage(3), kMorePages);
  EXPECT_EQ(fresh.GetCurrentPage(), 2);
  EXPECT_EQ(fresh.KnownPageStarts(), 3);
  fresh.RenderPage(nullptr, 3, false);
  EXPECT_EQ(fresh.GetPageEndTime(), ends[2]);
}

TEST_F(PrintDataTest, TitlePageInformationOnPageOneOnly) {
  AddStaves(2, 200);
  score.SetTitlePage(true);
  score.SetSongInfoText(kSongTitle, u"Evening Song");
  score.SetSongInfoText(kSongAuthor, u"A. Composer");
  score.SetSongInfoText(kSongLyricist, u"B. Poet");
  score.SetSongInfoText(kSongCopyright1, u"Copyright line one");
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 2);
  TRecordingContext first(600, 600);
  ASSERT_EQ(p.RenderPage(&first, 1, true), kMorePages);
  const TPageRect& r = p.GetPageRect();
  const TRecordedOp* title = FindText(first, u"Evening Song");
  const TRecordedOp* author = FindText(first, u"A. Composer");
  const TRecordedOp* lyricist = FindText(first, u"B. Poet");
  const TRecordedOp* copyright = FindText(first, u"Copyright line one");
  ASSERT_TRUE(title && author && lyricist && copyright);
  EXPECT_NEAR((title->bounds.left + title->bounds.right) / 2.0, r.left + r.width / 2.0, 2);
  EXPECT_NEAR(title->bounds.top, r.top, 40);
  EXPECT_NEAR(author->bounds.right, r.left + r.width, 2);
  EXPECT_NEAR(lyricist->bounds.left, r.left, 2);
  EXPECT_GT(author->bounds.top, title->bounds.top);
  EXPECT_NEAR(copyright->bounds.bottom, r.top + r.height, 60);
  p.AdvancePage();
  TRecordingContext second(600, 600);
  p.RenderPage(&second, 2, true);
  EXPECT_EQ(FindText(second, u"Evening Song"), nullptr);
  EXPECT_EQ(FindText(second, u"Copyright line one"), nullptr);
}

TEST_F(PrintDataTest, LongAuthorAndLyricistNamesDoNotRunIntoEachOther) {
  AddStaves(2, 8);
  score.SetTitlePage(true);
  score.SetSongInfoText(kSongTitle, u"Song");
  // As long as the names may be.
  score.SetSongInfoText(kSongAuthor, u"Music by Somebody With an Exceedingly Long Name");
  score.SetSongInfoText(kSongLyricist, u"Words by Another Person With a Rather Long Name");
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 1);
  TRecordingContext page(600, 600);
  p.RenderPage(&page, 1, true);
  const TPageRect& r = p.GetPageRect();
  const TRecordedOp* author = FindText(page, u"Music by Somebody With an Exceedingly Long Name");
  const TRecordedOp* lyricist = FindText(page, u"Words by Another Person With a Rather Long Name");
  ASSERT_TRUE(author && lyricist);
  // Ink that only touches (within a quarter point) is not over the other.
  EXPECT_FALSE(InkOverlaps(BoxInkShape(author->ink), BoxInkShape(lyricist->ink), 600.0 / 72 / 4))
      << "the author's name is printed over the lyricist's";
  EXPECT_NEAR(author->bounds.right, r.left + r.width, 2);
  EXPECT_NEAR(lyricist->bounds.left, r.left, 2);
  // Both names stand above the music.
  int staffTop = INT_MAX;
  for (const TRecordedOp& op : page.Ops())
    if (op.source.part == TDrawnPart::kStaffLines) staffTop = std::min(staffTop, op.ink.top);
  EXPECT_LT(std::max(author->ink.bottom, lyricist->ink.bottom), staffTop);
}

TEST_F(PrintDataTest, PageNumbersFromTheSecondPageAndOnTheOutsideWithMirrorMargins) {
  AddStaves(4, 300);
  score.SetPageNumbers(1);
  TPageMargins m = score.GetMargins();
  m.mirror = true;
  m.left = 1.0f;
  m.right = 0.5f;
  score.SetMargins(m);
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 3);
  TRecordingContext one(600, 600), two(600, 600), three(600, 600);
  p.RenderPage(&one, 1, true);
  p.AdvancePage();
  p.RenderPage(&two, 2, true);
  p.AdvancePage();
  p.RenderPage(&three, 3, true);
  EXPECT_EQ(FindText(one, u"1"), nullptr);
  const TRecordedOp* even = FindText(two, u"2");
  const TRecordedOp* odd = FindText(three, u"3");
  ASSERT_TRUE(even && odd);
  EXPECT_EQ(p.GetPageLeft(2), 300);  // the outside margin on the left of even pages
  EXPECT_EQ(p.GetPageLeft(3), 600);
  EXPECT_NEAR(even->bounds.left, 300, 2);
  EXPECT_NEAR(odd->bounds.right, 600 + p.GetPageRect().width, 2);
}

// A note drawer that fails, as a fault while a staff is drawn would.
class TFailingNotes final : public TSongNoteDrawer {
public:
  void DrawSongNote(TScoreDrawInfo&, TStaffDrawInfo&, int, int) override {
    throw std::runtime_error("no head");
  }
};

TEST_F(PrintDataTest, AFaultWhileDrawingFailsThePageAndReachesTheAlertLog) {
  AddStaves(1, 4);
  TKVTNTNPrintData& p = Print();
  TFailingNotes failing;
  p.Layout().SetSongNoteDrawer(failing);
  TRecordingContext page(600, 600);
  EXPECT_EQ(p.RenderPage(&page, 1, true), kPageFailed);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(alerts.lines[0], "PrintStaffs Fault: no head");
  // The fonts left their drawing phase: the next page renders.
  TStandardSongNoteDrawer standard;
  p.Layout().SetSongNoteDrawer(standard);
  EXPECT_EQ(p.RenderPage(&page, 1, true), kLastPage);
}

TEST_F(PrintDataTest, APageEndsAtTheTimeItsLastPlacedSystemReaches) {
  AddStaves(4, 300);
  TKVTNTNPrintData& p = Print();
  const int pages = p.CountPages();
  ASSERT_GT(pages, 1);
  p.SetPageRange(1, pages);
  p.ResetPagination();
  for (int n = 1; n <= pages; ++n) {
    ASSERT_NE(p.RenderPage(nullptr, n, false), kPageFailed);
    if (n < pages) {
      // The system measured last did not fit: the page ends where that system begins.
      const TStaffDrawInfo& rejected = *p.Layout().GetStaffDrawInfo(0);
      EXPECT_EQ(p.GetPageEndTime(), rejected.TimeSlotAt(1)) << n;
      EXPECT_EQ(p.GetPageEndTime() % 768, 0) << n;
    } else {
      EXPECT_EQ(p.GetPageEndTime(), 300 * 768);
    }
    p.AdvancePage();
  }
}

TEST_F(PrintDataTest, WithoutJustificationAMarkerAndARulerShowTheRoomLeft) {
  AddStaves(2, 40);
  const TColorRef red = MakeColorRef(255, 0, 0);
  const TColorRef ruler = colors.GetColor(6);
  for (bool noJustify : {false, true}) {
    TKVTNTNPrintData& p = Print();
    if (noJustify) p.Layout().ToggleNoJustify();
    TRecordingContext page(600, 600);
    ASSERT_NE(p.RenderPage(&page, 1, true), kPageFailed);
    const TPageRect& r = p.GetPageRect();
    const int step = p.Layout().GetStepHeight();
    int markers = 0, rulerStrokes = 0;
    double rulerLeft = 1e9, rulerRight = -1e9;
    for (const TRecordedOp& op : page.Ops()) {
      if (op.kind != TRecordedOp::TKind::kPath) continue;
      if (!op.brush.hollow && op.brush.color == red) {
        ++markers;
        EXPECT_NEAR(op.bounds.left, r.left + r.width, 1);
        EXPECT_NEAR(op.bounds.right, r.left + r.width + step, 1);
        EXPECT_NEAR(op.bounds.top, r.top, 1);
        EXPECT_NEAR(op.bounds.bottom, r.top + r.height, 1);
      } else if (op.pen.color == ruler && ruler != 0) {
        ++rulerStrokes;
        rulerLeft = std::min<double>(rulerLeft, op.bounds.left);
        rulerRight = std::max<double>(rulerRight, op.bounds.right);
      }
    }
    EXPECT_EQ(markers, noJustify ? 1 : 0);
    if (!noJustify) {
      EXPECT_EQ(rulerStrokes, 0);
      continue;
    }
    // One ruler per system, each from the end of its music to the page's right edge.
    ASSERT_GT(rulerStrokes, 0);
    EXPECT_LT(rulerLeft, r.left + r.width - step);
    EXPECT_NEAR(rulerRight, r.left + r.width, 2);
  }
}

TEST_F(PrintDataTest, PageNumbersStartingAtFiveShowFiveOnTheFirstPage) {
  AddStaves(4, 300);
  score.SetPageNumbers(5);
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 2);
  TRecordingContext one(600, 600), two(600, 600);
  p.RenderPage(&one, 1, true);
  p.AdvancePage();
  p.RenderPage(&two, 2, true);
  const TRecordedOp* five = FindText(one, u"5");
  const TRecordedOp* six = FindText(two, u"6");
  ASSERT_TRUE(five && six);
  // Without mirror margins every number stands at the right.
  EXPECT_NEAR(five->bounds.right, p.GetPageLeft(1) + p.GetPageRect().width, 2);
  EXPECT_NEAR(six->bounds.right, p.GetPageLeft(2) + p.GetPageRect().width, 2);
}

// A score may start its numbering at the largest int: the second page counts on past it, and
// its parity (mirror margins) follows the true number.
TEST_F(PrintDataTest, PageNumbersStartingAtTheLargestIntCountOnWithoutWrapping) {
  AddStaves(4, 300);
  score.SetPageNumbers(INT_MAX);
  TPageMargins margins = score.GetMargins();
  margins.mirror = true;
  score.SetMargins(margins);
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 2);
  TRecordingContext one(600, 600), two(600, 600);
  p.RenderPage(&one, 1, true);
  p.AdvancePage();
  p.RenderPage(&two, 2, true);
  const TRecordedOp* odd = FindText(one, u"2147483647");
  const TRecordedOp* even = FindText(two, u"2147483648");
  ASSERT_TRUE(odd && even);
  EXPECT_NEAR(odd->bounds.right, p.GetPageLeft(1) + p.GetPageRect().width, 2);
  EXPECT_NEAR(even->bounds.left, p.GetPageLeft(2), 2);
}

// A page rendered as a picture stands at the origin and carries no page number; the printed
// page keeps both.
TEST_F(PrintDataTest, PictureModePutsThePageAtTheOriginWithoutItsNumber) {
  AddStaves(4, 300);
  score.SetPageNumbers(1);
  TKVTNTNPrintData& p = Print();
  p.SetPageRange(1, 2);
  p.RenderPage(nullptr, 1, false);
  p.AdvancePage();
  ASSERT_GT(p.GetPageTop(), 0);
  const int left = p.GetPageLeft(2), top = p.GetPageTop();
  TRecordingContext printed(600, 600), picture(600, 600);
  p.RenderPage(&printed, 2, true);
  p.SetPictureMode(true);
  EXPECT_EQ(p.GetPageLeft(2), 0);
  EXPECT_EQ(p.GetPageTop(), 0);
  p.RenderPage(&picture, 2, true);
  p.SetPictureMode(false);
  EXPECT_TRUE(FindText(printed, u"2"));
  EXPECT_FALSE(FindText(picture, u"2"));
  const TDcRect a = printed.Extents(), b = picture.Extents();
  EXPECT_NEAR(b.left, a.left - left, 2);
  EXPECT_NEAR(b.bottom, a.bottom - top, 2);
  EXPECT_GT(b.top, a.top - top);  // the number stood above the music
}

// The y of every horizontal staff line drawn, each once, top first.
std::vector<double> StaffLineYs(const TRecordingContext& page) {
  std::vector<double> ys;
  for (const TRecordedOp& op : page.Ops()) {
    if (op.kind != TRecordedOp::TKind::kPath || op.path.Elements().size() != 2) continue;
    const auto& e = op.path.Elements();
    if (e[0].p[0].y == e[1].p[0].y && e[0].p[0].x != e[1].p[0].x) ys.push_back(e[0].p[0].y);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

TEST_F(PrintDataTest, VerticalJustificationSpreadsShortSystemsByAtMostHalfTheirHeight) {
  AddStaves(2, 2);
  ForceBreakAfterFirstBar();  // two short systems on a tall page
  std::vector<double> tops;
  int height = 0;
  for (bool justify : {false, true}) {
    score.SetJustifyVertically(justify);
    TKVTNTNPrintData& p = Print();
    TRecordingContext page(600, 600);
    ASSERT_EQ(p.RenderPage(&page, 1, true), kLastPage);
    const std::vector<double> ys = StaffLineYs(page);
    ASSERT_EQ(ys.size(), 20u);  // two systems of two five-line staves
    tops.push_back(ys[0] - p.GetPageRect().top);
    tops.push_back(ys[10] - ys[0]);
    height = p.Layout().GetTotalHeight();
  }
  ASSERT_GT(height, 0);
  // Plain: the systems follow each other. Spread: the same gap above each, capped at half
  // the average system height (far less than the free room of the page).
  EXPECT_NEAR(tops[1], height, 1);
  const double gap = tops[2] - tops[0];
  EXPECT_NEAR(gap, height / 2, 1);
  EXPECT_NEAR(tops[3], height + gap, 1);
}

TEST_F(PrintDataTest, TheSeparatorMarkMovesUpOverABarNumberWhenThereIsRoom) {
  AddStaves(2, 2);
  ForceBreakAfterFirstBar();
  // Five steps outside the lines on each side: five spaces between the systems' lines, so
  // halfway lies two spaces below the bar number's room.
  for (int s = 0; s < 2; ++s) score.GetStaff(s)->SetBoundaries(-9, 9);
  score.SetJustifyVertically(false);
  score.SetPrintSystemSepMark(true);
  for (int numbers : {0, 1}) {
    score.SetBarNumbers(numbers);
    TKVTNTNPrintData& p = Print();
    TRecordingContext page(600, 600);
    ASSERT_EQ(p.RenderPage(&page, 1, true), kLastPage);
    const std::vector<double> ys = StaffLineYs(page);
    ASSERT_EQ(ys.size(), 20u);
    const double previousBottom = ys[9], top = ys[10];
    // The mark: filled strokes between the two systems.
    double markTop = 1e9, markBottom = -1e9;
    for (const TRecordedOp& op : page.Ops()) {
      if (op.kind != TRecordedOp::TKind::kPath || op.brush.hollow) continue;
      if (op.bounds.top <= previousBottom || op.bounds.bottom >= top) continue;
      markTop = std::min<double>(markTop, op.bounds.top);
      markBottom = std::max<double>(markBottom, op.bounds.bottom);
    }
    ASSERT_LT(markTop, markBottom) << numbers;
    const double centre = (markTop + markBottom) / 2;
    const double space = p.Fonts().GetSpace();
    const double halfway = (previousBottom + top) / 2;
    const double overNumber = top - 4.5 * space;
    // Systems stacked close: halfway lies within the bar number's room above the system.
    ASSERT_GT(overNumber, previousBottom);
    ASSERT_LT(overNumber, halfway);
    EXPECT_NEAR(centre, numbers == 0 ? halfway : overNumber, space / 2) << numbers;
  }
}

TEST_F(PrintDataTest, ASystemTallerThanThePageStandsAloneOnEachPage) {
  AddStaves(64, 2);
  ForceBreakAfterFirstBar();
  TKVTNTNPrintData& p = Print();
  ASSERT_GT(p.Layout().GetTotalHeight(), p.GetPageRect().height);
  EXPECT_EQ(p.CountPages(), 2);
  p.SetPageRange(1, 2);
  ASSERT_EQ(p.RenderPage(nullptr, 1, false), kMorePages);
  EXPECT_EQ(p.GetPageEndTime(), 768);  // one bar per page
  p.AdvancePage();
  ASSERT_EQ(p.RenderPage(nullptr, 2, false), kLastPage);
  EXPECT_EQ(p.GetPageEndTime(), 2 * 768);
}

// The page box of page n, in the device units the ops are recorded in.
TDcRect PageBox(const TKVTNTNPrintData& p, int n) {
  const TPageRect& r = p.GetPageRect();
  return {p.GetPageLeft(n), p.GetPageTop(), p.GetPageLeft(n) + r.width, p.GetPageTop() + r.height};
}

// Ops whose bounds leave the box (a pen's half width is allowed).
std::vector<TDcRect> OpsOutside(const TRecordingContext& page, const TDcRect& box) {
  std::vector<TDcRect> out;
  for (const TRecordedOp& op : page.Ops()) {
    const double slack = op.penWidth / 2 + 1;
    if (op.bounds.left < box.left - slack || op.bounds.right > box.right + slack ||
        op.bounds.top < box.top - slack || op.bounds.bottom > box.bottom + slack)
      out.push_back(op.bounds);
  }
  return out;
}

struct TTallSystemCase {
  int staves;
  bool drawnSmaller;  // closing the gaps is not enough
};

class PrintDataTallSystemTest : public PrintDataTest,
                                public ::testing::WithParamInterface<TTallSystemCase> {};

TEST_P(PrintDataTallSystemTest, ASystemTallerThanItsPageIsDrawnInsideThePage) {
  const TTallSystemCase c = GetParam();
  {
    AddStaves(c.staves, 8);
    TKVTNTNPrintData& p = Print();
    const int pages = p.CountPages();
    ASSERT_GE(pages, 1);
    p.SetPageRange(1, pages);
    p.ResetPagination();
    for (int n = 1; n <= pages; ++n) {
      TRecordingContext page(600, 600);
      ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
      if (n == 1) {
        // The fixture is taller than the page as stacked.
        p.Layout().Restack();
        ASSERT_GT(p.Layout().GetTotalHeight(), p.GetPageRect().height) << c.staves;
      }
      const std::vector<TDcRect> outside = OpsOutside(page, PageBox(p, n));
      EXPECT_TRUE(outside.empty())
          << c.staves << " staves, page " << n << ": " << outside.size() << " ops, first at "
          << outside[0].left << ".." << outside[0].right << " y " << outside[0].top << ".."
          << outside[0].bottom;
      const std::vector<double> ys = StaffLineYs(page);
      ASSERT_EQ(ys.size(), 5u * c.staves);
      const double spacing = ys[1] - ys[0];
      if (c.drawnSmaller) {
        EXPECT_LT(spacing, p.Fonts().GetSpace() - 1) << c.staves;
      } else {
        EXPECT_NEAR(spacing, p.Fonts().GetSpace(), 1) << c.staves;
      }
      p.AdvancePage();
    }
    // Drawn smaller: said once for each page, however often the page is rendered.
    if (c.drawnSmaller) {
      ASSERT_EQ(alerts.lines.size(), static_cast<size_t>(pages));
      EXPECT_NE(alerts.lines[0].find("Page 1:"), std::string::npos) << alerts.lines[0];
    } else {
      EXPECT_TRUE(alerts.lines.empty()) << alerts.lines[0];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Staves, PrintDataTallSystemTest,
                         ::testing::Values(TTallSystemCase{18, false}, TTallSystemCase{40, true}));

TEST_F(PrintDataTest, ASystemDrawnSmallerStillSpansThePageWidth) {
  AddStaves(40, 40);
  TKVTNTNPrintData& p = Print();
  TRecordingContext page(600, 600);
  p.SetPageRange(1, 1);
  ASSERT_EQ(p.RenderPage(&page, 1, true), kMorePages);
  ASSERT_EQ(alerts.lines.size(), 1u);
  double right = 0;
  for (const TRecordedOp& op : page.Ops())
    if (op.kind == TRecordedOp::TKind::kPath) right = std::max<double>(right, op.bounds.right);
  const TDcRect box = PageBox(p, 1);
  EXPECT_LE(right, box.right + 1);
  EXPECT_GT(right, box.right - p.GetPageRect().width / 50);
}

// A page that shows only the title prints no music: the first system goes under the title,
// its staves closed up to the room left there.
TEST_F(PrintDataTest, ASystemThatFitsAPageButNotUnderTheTitleIsFittedUnderIt) {
  AddStaves(8, 2);
  ForceBreakAfterFirstBar();
  score.SetTitlePage(false);
  const int height = FirstSystemHeight();
  // A page a little taller than one system; the title takes more than the rest.
  SetPageHeight(height + 60);
  score.SetTitlePage(true);
  score.SetSongInfoText(kSongTitle, u"Evening Song");
  TKVTNTNPrintData& p = Print();
  ASSERT_GT(p.GetPageRect().height, height);
  EXPECT_EQ(p.CountPages(), 2);
  p.SetPageRange(1, 2);
  for (int n = 1; n <= 2; ++n) {
    TRecordingContext page(600, 600);
    ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
    EXPECT_TRUE(OpsOutside(page, PageBox(p, n)).empty()) << n;
    const std::vector<double> lines = StaffLineYs(page);
    EXPECT_EQ(lines.size(), 40u) << n;
    const TRecordedOp* title = FindText(page, u"Evening Song");
    EXPECT_EQ(title != nullptr, n == 1) << n;
    if (title && !lines.empty()) {
      EXPECT_GT(lines.front(), title->bounds.bottom);
    }
    p.AdvancePage();
  }
}

// Bar numbers over the systems take room at the top of every page. A system that fits the
// page but not under them was sent on to the next page, where it did not fit either: counting
// and printing the pages never ended. It is fitted to its page instead.
TEST_F(PrintDataTest, ASystemThatFitsAPageButNotUnderItsBarNumbersIsFittedToEachPage) {
  AddStaves(8, 2);
  // Little room over the staves, so that the bar numbers rise above the system.
  for (int s = 0; s < 8; ++s) score.GetStaff(s)->SetBoundaries(-8, 8);
  ForceBreakAfterFirstBar();
  score.SetTitlePage(false);
  score.SetBarNumbers(1);
  score.SetStartingBar(5);  // the first page shows a number too
  const int height = FirstSystemHeight();
  SetPageHeight(height + 10);
  TKVTNTNPrintData& p = Print();
  ASSERT_GT(p.GetPageRect().height, height);
  EXPECT_EQ(p.CountPages(), 2);
  p.SetPageRange(1, 2);
  for (int n = 1; n <= 2; ++n) {
    TRecordingContext page(600, 600);
    EXPECT_EQ(p.RenderPage(&page, n, true), n == 1 ? kMorePages : kLastPage);
    EXPECT_EQ(StaffLineYs(page).size(), 40u) << n;
    EXPECT_TRUE(OpsOutside(page, PageBox(p, n)).empty()) << n;
    p.AdvancePage();
  }
}

// One staff rests through four bars while the other plays four bars of sixteenths, more than
// a line holds. The resting staff's width ran up to the end of its rest, so the system broken
// inside the rest ran past the right edge of the paper.
TEST_F(PrintDataTest, ASystemBrokenInsideAMultiBarRestStaysOnItsPaper) {
  struct Case {
    const char* name;
    bool printOnce, showWhenHidden;
  } cases[] = {
      {"bar by bar", false, true},
      {"printed once", true, true},
      {"nothing shown where hidden", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (score.GetStaffCount() > 0) score.DetachStaff(0);
    score.AddStaff(std::make_unique<TMusicStaff>());
    TMultiMeasureRest& rest = TStaffBuilder(*score.GetStaff(0)).MultiRest(4);
    rest.SetPrintOnce(c.printOnce);
    rest.SetShowBarsWhenHidden(c.showWhenHidden);
    rest.SetShowRestsWhenHidden(c.showWhenHidden);
    score.AddStaff(std::make_unique<TMusicStaff>());
    TStaffBuilder b(*score.GetStaff(1));
    for (int bar = 0; bar < 4; ++bar) {
      for (int i = 0; i < 16; ++i)
        b.Note(i % 4, kDurEighth + 1)
            .SetBeamState(i % 4 == 0 ? kGroupFirst : (i % 4 == 3 ? kGroupEnd : kGroupMiddle));
      if (bar < 3) b.Bar();
    }
    TKVTNTNPrintData& p = Print();
    const int pages = p.CountPages();
    ASSERT_GE(pages, 1);
    p.SetPageRange(1, pages);
    for (int n = 1; n <= pages; ++n) {
      TRecordingContext page(600, 600);
      p.RenderPage(&page, n, true);
      EXPECT_TRUE(OpsOutside(page, PageBox(p, n)).empty()) << "page " << n;
      p.AdvancePage();
    }
  }
}

class PrintDataLastSystemTest : public PrintDataTest, public ::testing::WithParamInterface<int> {};

// Whatever the length of the last system, its closing bar ends inside the page.
TEST_P(PrintDataLastSystemTest, TheLastSystemEndsInsideThePage) {
  const int bars = GetParam();
  AddStaves(2, bars);
  TKVTNTNPrintData& p = Print();
  const int pages = p.CountPages();
  p.SetPageRange(1, pages);
  for (int n = 1; n <= pages; ++n) {
    TRecordingContext page(600, 600);
    ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
    EXPECT_TRUE(OpsOutside(page, PageBox(p, n)).empty()) << bars << " bars, page " << n;
    p.AdvancePage();
  }
}

INSTANTIATE_TEST_SUITE_P(Bars, PrintDataLastSystemTest, ::testing::Range(1, 17));

// Flow directions before every bar line, so that some stand at the end of a system: each
// stays inside the page, whether it widens its position or not and however it is justified.
TEST_F(PrintDataTest, FlowTextAtTheEndOfASystemStaysInsideThePage) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TStaffBuilder b(*score.GetStaff(0));
  for (int bar = 0; bar < 60; ++bar) {
    for (int i = 0; i < 4; ++i) b.Note(0);
    TFlowDirection& flow = b.Flow(bar % 2 != 0 ? kFlowDCalFine : kFlowToCoda);
    flow.SetWide(bar % 3 == 0);
    flow.SetJustify(bar % 5 == 0 ? kJustifyRight : kJustifyLeft);
    b.Bar();
  }
  TKVTNTNPrintData& p = Print();
  const int pages = p.CountPages();
  p.SetPageRange(1, pages);
  int flows = 0;
  for (int n = 1; n <= pages; ++n) {
    TRecordingContext page(600, 600);
    ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
    const TDcRect box = PageBox(p, n);
    for (const TRecordedOp* text : TextsOn(page)) {
      if (text->text != u"D.C. al Fine" && text->text != u"To Coda ") continue;
      ++flows;
      EXPECT_LE(text->bounds.right, box.right) << "page " << n;
      EXPECT_GE(text->bounds.left, box.left) << "page " << n;
    }
    p.AdvancePage();
  }
  EXPECT_EQ(flows, 60);
}

// Texts that are whole numbers other than `except`, top first.
std::vector<const TRecordedOp*> NumberTexts(const std::vector<const TRecordedOp*>& texts,
                                            std::u16string_view except) {
  std::vector<const TRecordedOp*> out;
  for (const TRecordedOp* op : texts) {
    std::u16string_view t = op->text;
    while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
    if (t.empty() || t == except) continue;
    if (std::all_of(t.begin(), t.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; }))
      out.push_back(op);
  }
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->bounds.top < b->bounds.top; });
  return out;
}

bool BoxesMeet(const TDcRect& a, const TDcRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct TNumberedPageCase {
  float margin;  // inches, every side
  int barNumbers;
};

class PrintDataNumbersTest : public PrintDataTest,
                             public ::testing::WithParamInterface<TNumberedPageCase> {};

// Page numbers on the outside of mirrored pages and bar numbers at each system's start: both
// inside the page, and the page number of an even page clear of the first bar number.
TEST_P(PrintDataNumbersTest, PageAndBarNumbersStayInsideThePageAndApart) {
  const TNumberedPageCase c = GetParam();
  AddStaves(2, 120);
  // Little room over the staves, so that a bar number rises above its system.
  for (int s = 0; s < 2; ++s) score.GetStaff(s)->SetBoundaries(-8, 8);
  score.SetPageNumbers(1);
  score.SetBarNumbers(c.barNumbers);
  score.SetTitlePage(false);
  score.SetJustifyVertically(false);
  TPageMargins m = score.GetMargins();
  m.mirror = true;
  m.left = m.right = m.top = m.bottom = c.margin;
  score.SetMargins(m);
  TKVTNTNPrintData& p = Print();
  ASSERT_GE(p.CountPages(), 2);
  p.SetPageRange(1, 2);
  for (int n = 1; n <= 2; ++n) {
    TRecordingContext page(600, 600);
    ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
    const TDcRect box = PageBox(p, n);
    const std::vector<const TRecordedOp*> texts = TextsOn(page);
    for (const TRecordedOp* text : texts) {
      EXPECT_GE(text->bounds.left, box.left) << "page " << n;
      EXPECT_LE(text->bounds.right, box.right) << "page " << n;
      EXPECT_GE(text->bounds.top, box.top) << "page " << n;
    }
    const std::vector<const TRecordedOp*> bars = NumberTexts(texts, n == 2 ? u"2" : u"");
    ASSERT_FALSE(bars.empty()) << "page " << n;
    if (n == 2) {
      const TRecordedOp* number = FindText(page, u"2");
      ASSERT_NE(number, nullptr);
      EXPECT_LT(number->bounds.left, box.left + (box.right - box.left) / 2);  // on the outside
      for (const TRecordedOp* bar : bars)
        EXPECT_FALSE(BoxesMeet(number->bounds, bar->bounds)) << "bar number " << bar->bounds.top;
    }
    p.AdvancePage();
  }
}

INSTANTIATE_TEST_SUITE_P(Margins, PrintDataNumbersTest,
                         ::testing::Values(TNumberedPageCase{0.0f, 1}, TNumberedPageCase{0.5f, 1},
                                           TNumberedPageCase{0.0f, 2}, TNumberedPageCase{0.5f, 3}));

// Two devices of different resolutions: the same systems on the same pages, drawn to scale.
TEST_F(PrintDataTest, DevicesOfDifferentResolutionsShowTheSamePages) {
  AddStaves(3, 240);
  selection = TKVBoolArray(score.GetStaffCount());
  selection.SetAll(true);
  struct Device {
    int dpi;
    std::vector<int64_t> pageEnds;
    double lineSpacing = 0;
  };
  std::vector<Device> devices{{300, {}}, {600, {}}, {1200, {}}};
  for (Device& d : devices) {
    const TPaperMeasures paper{static_cast<int>(std::lround(210 / 25.4 * d.dpi)),
                               static_cast<int>(std::lround(297 / 25.4 * d.dpi)),
                               0,
                               0,
                               d.dpi,
                               d.dpi};
    TRecordingContext measuring(d.dpi, d.dpi);
    TKVTNTNPrintData p(measuring, paper, score, colors, selection, alerts);
    const int pages = p.CountPages();
    p.SetPageRange(1, pages);
    for (int n = 1; n <= pages; ++n) {
      TRecordingContext page(d.dpi, d.dpi);
      ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
      if (n == 1) {
        const std::vector<double> ys = StaffLineYs(page);
        ASSERT_GE(ys.size(), 2u);
        d.lineSpacing = (ys[1] - ys[0]) * 600.0 / d.dpi;
      }
      d.pageEnds.push_back(p.GetPageEndTime());
      p.AdvancePage();
    }
  }
  for (const Device& d : devices) {
    EXPECT_EQ(d.pageEnds, devices[1].pageEnds) << d.dpi << " dpi";
    EXPECT_NEAR(d.lineSpacing, devices[1].lineSpacing, 1.0) << d.dpi << " dpi";
  }
}

// What a user object's drawing sees of the page being printed.
class TPageSeeingObjects final : public TUserObjectDrawHost {
public:
  struct TSeen {
    int page;
    int system;
    bool hasRect;
    TDcRect rect;
  };
  explicit TPageSeeingObjects(TKVTNTNPrintData& print) : print(print) {}
  int UserObjectWidth(TSimpleNtnIdx&, TStaffLayoutView&, TStaffDrawPos&) override {
    TDcRect ignored;
    measuredWithRect = measuredWithRect || print.GetDrawingPageRect(ignored);
    return 20;
  }
  void UserObjectDraw(TSimpleNtnIdx&, TStaffLayoutView&, TStaffDrawPos&, int) override {
    TSeen seen{print.GetCurrentPage(), print.GetCurrentSystem(), false, {}};
    seen.hasRect = print.GetDrawingPageRect(seen.rect);
    drawn.push_back(seen);
  }
  TKVTNTNPrintData& print;
  std::vector<TSeen> drawn;
  bool measuredWithRect = false;
};

TEST_F(PrintDataTest, AUserObjectDrawnOnAPageSeesItsPageItsSystemAndThePageRectangle) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TStaffBuilder b(*score.GetStaff(0));
  for (int bar = 0; bar < 200; ++bar) {
    b.Add(std::make_unique<TKVTUserObject>("Seen"));
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar();
  }
  TKVTNTNPrintData& p = Print();
  TPageSeeingObjects objects(p);
  p.Layout().SetUserObjectHost(objects);
  const int pages = p.CountPages();
  ASSERT_GT(pages, 1);
  // Twice over, so that a second pagination counts from the first system again.
  for (int run = 0; run < 2; ++run) {
    objects.drawn.clear();
    p.SetPageRange(1, pages);
    p.ResetPagination();
    for (int n = 1; n <= pages; ++n) {
      TRecordingContext page(600, 600);
      ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed);
      p.AdvancePage();
    }
    ASSERT_EQ(objects.drawn.size(), 200u);
    EXPECT_EQ(objects.drawn.front().page, 1);
    EXPECT_EQ(objects.drawn.front().system, 1);
    EXPECT_EQ(objects.drawn.back().page, pages);
    for (size_t i = 0; i < objects.drawn.size(); ++i) {
      const TPageSeeingObjects::TSeen& seen = objects.drawn[i];
      ASSERT_TRUE(seen.hasRect) << i;
      const TDcRect box = PageBox(p, seen.page);
      EXPECT_EQ(seen.rect.left, box.left) << i;
      EXPECT_EQ(seen.rect.top, box.top) << i;
      EXPECT_EQ(seen.rect.right, box.right) << i;
      EXPECT_EQ(seen.rect.bottom, box.bottom) << i;
      if (i == 0) continue;
      // Systems count on over the pages: one more at each new system, never back.
      const TPageSeeingObjects::TSeen& before = objects.drawn[i - 1];
      EXPECT_GE(seen.system - before.system, 0) << i;
      EXPECT_LE(seen.system - before.system, 1) << i;
      if (seen.page != before.page) {
        EXPECT_EQ(seen.system, before.system + 1) << i;
      }
    }
    EXPECT_GT(objects.drawn.back().system, pages);
  }
  EXPECT_FALSE(objects.measuredWithRect);
  TDcRect ignored;
  EXPECT_FALSE(p.GetDrawingPageRect(ignored));
}

// Objects measured and drawn on pages: 20 units wide, or 200 past the first page when they
// read the page counter, as a script may.
class TPageWideObjects final : public TUserObjectDrawHost {
public:
  TPageWideObjects(TKVTNTNPrintData& print, bool readsPage) : print(print), readsPage(readsPage) {}
  int UserObjectWidth(TSimpleNtnIdx&, TStaffLayoutView&, TStaffDrawPos&) override {
    ++measured;
    if (!readsPage) return 20;
    print.NotePageCounterRead();
    return print.GetCurrentPage() == 1 ? 20 : 200;
  }
  void UserObjectDraw(TSimpleNtnIdx& index, TStaffLayoutView&, TStaffDrawPos& pos, int) override {
    drawn[index.GetIndex()] = {print.GetCurrentPage(), pos.GetWidth()};
  }
  TKVTNTNPrintData& print;
  bool readsPage;
  int measured = 0;
  std::map<int, std::pair<int, int>> drawn;  // by item: the page and the position's width
};

TEST_F(PrintDataTest, SystemsLaidOutWhilePagesAreCountedAreDrawnWithoutBeingLaidOutAgain) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TStaffBuilder b(*score.GetStaff(0));
  for (int bar = 0; bar < 300; ++bar) {
    b.Add(std::make_unique<TKVTUserObject>("Wide"));
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar();
  }
  for (bool readsPage : {false, true}) {
    SCOPED_TRACE(readsPage ? "width by page" : "one width");
    auto paginate = [&](TKVTNTNPrintData& p, TPageWideObjects& objects, bool countFirst) {
      p.Layout().SetUserObjectHost(objects);
      const int pages = countFirst ? p.CountPages() : 10000;
      objects.measured = 0;
      p.SetPageRange(1, pages);
      p.ResetPagination();
      std::vector<int64_t> ends;
      for (int n = 1; n <= pages; ++n) {
        TRecordingContext page(600, 600);
        const int result = p.RenderPage(&page, n, true);
        EXPECT_NE(result, kPageFailed);
        ends.push_back(p.GetPageEndTime());
        if (result != kMorePages) break;
        p.AdvancePage();
      }
      return ends;
    };
    TKVTNTNPrintData& counted = Print();
    TPageWideObjects objects(counted, readsPage);
    const std::vector<int64_t> ends = paginate(counted, objects, true);
    ASSERT_GT(ends.size(), 2u);
    EXPECT_EQ(objects.drawn.size(), 300u);
    if (readsPage) {
      // Each object was drawn as laid out for its own page, never for the page before.
      for (const auto& [item, drawn] : objects.drawn)
        EXPECT_EQ(drawn.second >= 200, drawn.first > 1) << item << " on page " << drawn.first;
      EXPECT_LT(ends[2] - ends[1], ends[0]);
    } else {
      EXPECT_EQ(objects.measured, 0);
    }
    // Counting first changes no page.
    TKVTNTNPrintData direct(dc, A4(), score, colors, selection, alerts);
    TPageWideObjects directObjects(direct, readsPage);
    EXPECT_EQ(paginate(direct, directObjects, false), ends);
  }
}

TEST_F(PrintDataTest, SwitchingJustificationAfterCountingLaysTheSystemsOutAgain) {
  AddStaves(2, 200);
  TKVTNTNPrintData& p = Print();
  ASSERT_GT(p.CountPages(), 1);
  // The first page's last system is not the score's: justified, it is wider than unjustified.
  std::vector<int> widths;
  for (bool noJustify : {true, false, true, false}) {
    if (p.Layout().IsNoJustify() != noJustify) p.Layout().ToggleNoJustify();
    p.ResetPagination();
    TRecordingContext page(600, 600);
    ASSERT_EQ(p.RenderPage(&page, 1, true), kMorePages);
    widths.push_back(p.Layout().GetStaffDrawInfo(0)->GetTotalWidth());
  }
  EXPECT_LT(widths[0], widths[1]);
  EXPECT_EQ(widths[0], widths[2]);
  EXPECT_EQ(widths[1], widths[3]);
}

// 50 x 70 mm at 600 dots per inch, printable to the edges.
TPaperMeasures SmallPaper() { return {1181, 1654, 0, 0, 600, 600}; }

// Paper of the size in millimetres at 600 dots per inch, printable to the edges.
TPaperMeasures PaperMm(int width, int height) {
  return {static_cast<int>(std::lround(width / 25.4 * 600)),
          static_cast<int>(std::lround(height / 25.4 * 600)),
          0,
          0,
          600,
          600};
}

// Advances of whole pixels, as faces hinted to the pixel grid measure: a text drawn smaller is
// not exactly as much narrower.
class TPixelGridTextMeasure final : public TTextMeasure {
public:
  TTextMetrics Measure(const TDcFont& font, std::u16string_view text) override {
    TTextMetrics m = fixed.Measure(font, text);
    const double advance = std::ceil(std::clamp(font.pixelSize, 0.0, 1e6) / 2);
    m.width = static_cast<int>(std::min(advance * static_cast<double>(text.size()), 1e9));
    return m;
  }

private:
  TFixedTextMeasure fixed;
};

// A key of seven sharps, a whole note, a bar line, a key of seven flats, a whole note at the
// largest staff size.
void FillKeyChange(TMusicScore& score) {
  score.GetFonts().SetBaseSize(200);
  test::AddQuarterStaves(score, 1, 0);
  TStaffBuilder b(*score.GetStaff(0));
  b.Key(7);
  b.Note(0, kDurWhole);
  b.Bar();
  b.Key(-7);
  b.Note(0, kDurWhole);
}

// Eight texts of the largest size in a row over the first of two small staves (pos above the
// middle line) or under the last (pos below it): they stand stacked, together several pages tall.
void FillStackedTexts(TMusicScore& score, int pos) {
  score.GetFonts().SetBaseSize(4);
  score.GetFonts().GetTextFont(kFontUser1 + 5)->SetSize(2000);
  test::AddQuarterStaves(score, 2, 0);
  TStaffBuilder b(*score.GetStaff(pos > 0 ? 0 : 1));
  for (int i = 0; i < 8; ++i) {
    auto text = std::make_unique<TTextExpression>();
    text->SetText(u"dolce");
    text->SetFontIndex(kTextFontUser1 + 5);
    text->SetPos(pos);
    b.Add(std::move(text));
  }
  b.QuarterBars(2);
  TStaffBuilder(*score.GetStaff(pos > 0 ? 1 : 0)).QuarterBars(2);
}

// Scores, page setups and papers the reader accepts whose music is wider than a line, whose
// staff or texts are drawn far larger than usual, or whose title leaves the music no room:
// every note, rest, bar line, clef, signature, mark and text stays on the paper, and a bar
// wider than the line goes on in the next system.
TEST_F(PrintDataTest, MusicAndTextsStayOnThePaper) {
  struct Case {
    const char* name;
    void (*fill)(TMusicScore& score);
    bool breaksInsideABar;  // one bar spreads over more than one system
    TPaperMeasures paper = A4();
    const char* alert = nullptr;  // a line the alert log must hold
  } cases[] = {
      {"rests without a bar line",
       [](TMusicScore& score) {
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         for (int i = 0; i < 3000; ++i) b.Rest();
       },
       true},
      {"spacers each wider than the line",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(60);
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         for (int i = 0; i < 6; ++i) {
           b.Note(0);
           b.Add(std::make_unique<TStaffSpacer>(kMaxSpacerWidth));
         }
         b.Bar();
       },
       true},
      {"a multi-bar rest on a staff far larger than usual",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(2000);
         test::AddQuarterStaves(score, 1, 1);
         TStaffBuilder b(*score.GetStaff(0));
         b.Bar();
         b.MultiRest(30);
         b.Bar();
         b.QuarterBars(2);
       },
       false},
      {"a staff size far beyond the usual",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(2000);
         test::AddQuarterStaves(score, 2, 6);
       },
       true},
      {"a staff of the most lines, far larger than usual",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(16);
         test::AddQuarterStaves(score, 2, 3);
         score.GetStaff(0)->SetLines(255);
         score.GetStaff(1)->SetBoundaries(-100, 100);
       },
       true},
      {"one staff's bar without a line against another's bars",
       [](TMusicScore& score) {
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         for (int i = 0; i < 400; ++i) b.Note(i % 7, kDurEighth);
         test::AddQuarterStaves(score, 1, 50);
       },
       true},
      {"a title block taller than the room the margins leave",
       [](TMusicScore& score) {
         test::AddQuarterStaves(score, 2, 8);
         score.SetTitlePage(true);
         score.SetSongInfoText(kSongTitle, u"Evening Song");
         score.SetSongInfoText(kSongAuthor, u"A. Composer");
         TPageMargins m = score.GetMargins();
         m.top = m.bottom = 14 / 2.54f;
         score.SetMargins(m);
       },
       false, A4(), "The score's margins leave no room for a staff: the default margins are used"},
      {"a key signature past the rest of the line and a fermata on the closing bar",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(200);
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         b.Key(-7);
         b.Note(0);
         b.Note(2);
         b.Key(7);
         b.Note(4);
         b.Note(0);
         b.Bar();
         b.Note(0, kDurWhole);
         b.Add(std::make_unique<TTempoVariance>(kTempoVarFermata));
         b.Bar(kBarSectionClose);
       },
       true},
      {"marks over staves of one and two lines at the largest size",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(200);
         test::AddQuarterStaves(score, 2, 0);
         for (int s = 0; s < 2; ++s) {
           score.GetStaff(s)->SetLines(s + 1);
           TStaffBuilder b(*score.GetStaff(s));
           b.Note(6, kDurQuarter, kMaskAccent | kMaskStaccato);
           b.Note(8, kDurQuarter, kMaskMarcato);
           b.Add(std::make_unique<TTempoVariance>(kTempoVarFermata));
           b.Note(2, kDurHalf, kMaskTenuto);
         }
         // The page reaches the paper's edges.
         TPageMargins m = score.GetMargins();
         m.top = m.bottom = m.left = m.right = 0;
         score.SetMargins(m);
       },
       false},
      {"the largest staff size on 50 x 70 mm paper",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(200);
         test::AddQuarterStaves(score, 2, 4);
       },
       true, SmallPaper()},
      {"a title and a tempo text wider than 50 mm paper",
       [](TMusicScore& score) {
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         auto tempo = std::make_unique<TTempoData>(96);
         tempo->SetText(u"Allegro ma non troppo, con molta espressione e sempre cantabile");
         b.Add(std::move(tempo));
         b.QuarterBars(6);
         score.SetTitlePage(true);
         score.SetSongInfoText(kSongTitle, u"Variations on an Evening Song for a Small Page");
         score.SetSongInfoText(kSongAuthor, u"Composed by Someone With a Long Name");
         score.SetSongInfoText(kSongCopyright1,
                               u"Copyright by Someone With a Long Name, all rights");
       },
       false, SmallPaper()},
      {"a staff text in a font taller than the page",
       [](TMusicScore& score) {
         score.GetFonts().GetTextFont(kFontStaffItalic)->SetSize(999);
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         auto text = std::make_unique<TTextExpression>();
         text->SetText(u"dolce e cantabile");
         b.Add(std::move(text));
         b.QuarterBars(4);
       },
       false},
      {"a tempo text and its metronome mark in a bold font far larger than the page",
       [](TMusicScore& score) {
         score.GetFonts().GetTextFont(kFontStaffBold)->SetSize(400);
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         auto tempo = std::make_unique<TTempoData>(96);
         tempo->SetText(u"Andante");
         tempo->SetPos(10);
         b.Add(std::move(tempo));
         b.QuarterBars(4);
       },
       false},
      {"a key change at the largest staff size on 50 x 300 mm paper", FillKeyChange, true,
       PaperMm(50, 300)},
      {"a key change at the largest staff size on 50 x 70 mm paper", FillKeyChange, true,
       SmallPaper()},
      {"a key change at the largest staff size on 100 x 150 mm paper", FillKeyChange, true,
       PaperMm(100, 150)},
      {"lyrics in a font far larger than the staff on 100 x 150 mm paper",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(80);
         score.GetFonts().GetTextFont(kFontStaffLyric)->SetSize(400);
         test::AddQuarterStaves(score, 1, 0);
         TStaffBuilder b(*score.GetStaff(0));
         auto line = std::make_unique<TLyricText>();
         for (int i = 0; i < 8; ++i) {
           b.Note(0);
           line->AddSyllable(1, u"Supercalifragilistic", false);
         }
         score.GetStaff(0)->MakeLyrics().Add(std::move(line));
         // The page reaches the paper's edges: a syllable as wide as the page runs past them.
         TPageMargins m = score.GetMargins();
         m.top = m.bottom = m.left = m.right = 0;
         score.SetMargins(m);
       },
       true, PaperMm(100, 150)},
      {"a title page on paper too small for a staff under the title",
       [](TMusicScore& score) {
         test::AddQuarterStaves(score, 4, 2);
         score.SetTitlePage(true);
         score.SetSongInfoText(kSongTitle, u"Evening Song");
         score.SetSongInfoText(kSongAuthor, u"A. Composer");
         score.SetSongInfoText(kSongCopyright1, u"Copyright line");
       },
       false, PaperMm(30, 30), "Page 1: a system is "},
      {"staff texts in a font far taller than the page over small staves on B5 paper",
       [](TMusicScore& score) {
         score.GetFonts().SetBaseSize(4);
         score.GetFonts().GetTextFont(kFontUser1 + 5)->SetSize(2000);
         test::AddQuarterStaves(score, 8, 0);
         for (int s = 0; s < 8; ++s) {
           TStaffBuilder b(*score.GetStaff(s));
           auto text = std::make_unique<TTextExpression>();
           text->SetText(u"dolce");
           text->SetFontIndex(kFontUser1 + 5 + 2);
           text->SetPos(12);
           b.Add(std::move(text));
           b.QuarterBars(1);
         }
       },
       false, PaperMm(176, 250)},
      {"stacked staff texts far taller than the page over the first staff on A4 across",
       [](TMusicScore& score) { FillStackedTexts(score, 12); }, false, PaperMm(297, 210)},
      {"stacked staff texts far taller than the page under the last staff on A4 across",
       [](TMusicScore& score) { FillStackedTexts(score, -12); }, false, PaperMm(297, 210)},
  };
  const TPageMargins margins = score.GetMargins();
  TPixelGridTextMeasure faces;
  TRecordingContext measuring(600, 600, &faces);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (score.GetStaffCount() > 0) score.DetachStaff(0);
    score.GetFonts().SetDefaults(16);
    score.SetMargins(margins);
    score.SetTitlePage(false);
    alerts.lines.clear();
    c.fill(score);
    selection = TKVBoolArray(score.GetStaffCount());
    selection.SetAll(true);
    print =
        std::make_unique<TKVTNTNPrintData>(measuring, c.paper, score, colors, selection, alerts);
    TKVTNTNPrintData& p = *print;
    const TDcRect paper{0, 0, c.paper.physicalWidth, c.paper.physicalHeight};
    const int pages = p.CountPages();
    ASSERT_GE(pages, 1);
    ASSERT_LT(pages, 200);
    p.SetPageRange(1, pages);
    int systems = 0;
    for (int n = 1; n <= pages; ++n) {
      TRecordingContext page(600, 600, &faces);
      ASSERT_NE(p.RenderPage(&page, n, true), kPageFailed) << "page " << n;
      // The first piece of ink off the paper on each page.
      for (const TRecordedOp& op : page.Ops()) {
        const double slack = op.penWidth / 2 + 1;
        const bool onPaper =
            op.bounds.left >= paper.left - slack && op.bounds.right <= paper.right + slack &&
            op.bounds.top >= paper.top - slack && op.bounds.bottom <= paper.bottom + slack;
        EXPECT_TRUE(onPaper) << "page " << n << ": " << op.bounds.left << ", " << op.bounds.top
                             << " to " << op.bounds.right << ", " << op.bounds.bottom << " on "
                             << paper.right << " x " << paper.bottom;
        if (!onPaper) break;
      }
      systems += static_cast<int>(StaffLineYs(page).size()) / (5 * score.GetStaffCount());
      p.AdvancePage();
    }
    if (c.breaksInsideABar) {
      EXPECT_GT(systems, 1);
    }
    if (c.alert) {
      EXPECT_TRUE(std::any_of(alerts.lines.begin(), alerts.lines.end(),
                              [&](const std::string& line) { return line.rfind(c.alert, 0) == 0; }))
          << c.alert;
    }
    for (const std::string& line : alerts.lines) {
      // A system drawn smaller is drawn at a size above nothing.
      EXPECT_EQ(line.find("printed at -"), std::string::npos) << line;
      // How much taller than the page a system is says the size that brings it on the page:
      // at that size it fits.
      long long page = 0;
      int taller = 0, printedAt = 0;
      if (std::sscanf(line.c_str(),
                      "Page %lld: a system is %d %% taller than the page; it is printed at %d %%",
                      &page, &taller, &printedAt) == 3) {
        EXPECT_LE(int64_t{100 + taller} * printedAt, 10000 + printedAt) << line;
      }
    }
  }
}

}  // namespace
}  // namespace kvt
