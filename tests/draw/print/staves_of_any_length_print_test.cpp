// Staves of different lengths print whole: a page follows while any printed staff has music
// left, whichever staff ends first, and a staff that is not printed neither adds pages nor ends
// them. Every note, rest and bar line of the printed staves must reach the paper once; a staff
// that has ended is left out of the systems after its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_completeness.h"
#include "tests/notation/staff_builder.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

struct TLengthCase {
  const char* name;
  std::vector<int> bars;      // each staff's bars of four quarter notes; 0: an empty staff
  std::vector<bool> printed;  // the staves chosen to print
};

const TLengthCase kLengthCases[] = {
    {"ShortFirst", {2, 40}, {true, true}},
    {"ShortLast", {40, 2}, {true, true}},
    {"EmptyFirst", {0, 40}, {true, true}},
    {"EmptyBetween", {12, 0, 40}, {true, true, true}},
    {"ShortFirstUnderAHiddenLongStaff", {40, 2, 40}, {false, true, true}},
    {"HiddenLongStaffUnderShortOnes", {2, 3, 40}, {true, true, false}},
};

class StavesOfAnyLength : public ::testing::TestWithParam<TLengthCase> {};

TEST_P(StavesOfAnyLength, EveryPrintedStaffPrintsToItsEnd) {
  const TLengthCase& c = GetParam();
  TMusicScore score;
  TKVBoolArray chosen(static_cast<int>(c.bars.size()));
  for (size_t s = 0; s < c.bars.size(); ++s) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder(*score.GetStaff(score.GetLastIndex())).QuarterBars(c.bars[s]);
    chosen.Set(static_cast<int>(s), c.printed[s]);
  }
  score.SetTitlePage(false);
  score.SetBarNumbers(1);

  TPrintedMusicCheck check;
  // The staves' lines over all pages: five strokes a system.
  std::map<int, int> lineStrokes;
  int barNumbers = 0;
  int pages = 0;
  PrintPagesOnA4(score, chosen, [&](std::unique_ptr<TRecordingContext> page, int n) {
    pages = n;
    CheckPrintedMusic(*page, score, 600, "page " + std::to_string(n), check);
    for (const TRecordedOp& op : page->Ops())
      if (op.source.part == TDrawnPart::kStaffLines)
        ++lineStrokes[op.source.staff];
      else if (op.kind == TRecordedOp::TKind::kText && !op.text.empty() &&
               std::all_of(op.text.begin(), op.text.end(),
                           [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        ++barNumbers;
    return n < 50;
  });
  ASSERT_LT(pages, 50) << "the score ends";
  for (const std::string& fault : CheckEveryItemPrinted(check, score, chosen))
    ADD_FAILURE() << fault;
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;

  // The longest staff stands on every system; a shorter one on the first, and no longer once
  // it has ended.
  size_t longest = 0;
  for (size_t s = 0; s < c.bars.size(); ++s)
    if (c.printed[s] && (!c.printed[longest] || c.bars[s] > c.bars[longest])) longest = s;
  EXPECT_GE(check.systems, c.bars[longest] / 10) << "no more than ten bars a system";
  // Every system but the first shows its first bar's number, however early the top staff ended.
  EXPECT_EQ(barNumbers, check.systems - 1);
  for (size_t s = 0; s < c.bars.size(); ++s) {
    const int staff = static_cast<int>(s);
    const int strokes = lineStrokes.count(staff) ? lineStrokes[staff] : 0;
    if (!c.printed[s]) {
      EXPECT_EQ(strokes, 0) << "staff " << s + 1 << " is not printed";
    } else if (s == longest) {
      EXPECT_EQ(strokes, 5 * check.systems) << "staff " << s + 1 << " stands on every system";
    } else if (c.bars[s] < c.bars[longest] && check.systems > 1) {
      EXPECT_TRUE(strokes >= 5 && strokes < 5 * check.systems)
          << "staff " << s + 1 << ": " << strokes;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scores, StavesOfAnyLength, ::testing::ValuesIn(kLengthCases),
                         [](const ::testing::TestParamInfo<TLengthCase>& info) {
                           return std::string(info.param.name);
                         });

// The shorter staff's last note starts a slur that no note ends: with no note to go on to, it
// stops at that staff's closing bar line instead of running on over the blank lines after it.
TEST(StavesOfAnyLengthSlurs, ASlurWithNoEndStopsAtItsStaffsClosingBarLine) {
  TMusicScore score;
  score.SetTitlePage(false);
  for (int bars : {3, 1}) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder b(*score.GetStaff(score.GetLastIndex()));
    b.QuarterBars(bars - 1);
    if (bars > 1) b.Bar();
    for (int i = 0; i < 4; ++i) b.Note(0, kDurQuarter, i == 3 ? kMaskSlur : 0);
  }
  TKVBoolArray chosen(2);
  chosen.SetAll(true);
  int pages = 0;
  PrintPagesOnA4(score, chosen, [&](std::unique_ptr<TRecordingContext> page, int n) {
    pages = n;
    int slurRight = INT_MIN, closingBarRight = INT_MIN, longStaffRight = INT_MIN;
    for (const TRecordedOp& op : page->Ops()) {
      if (op.ink.IsEmpty()) continue;
      if (op.source.staff == 1 && op.source.part == TDrawnPart::kSlur)
        slurRight = std::max(slurRight, op.ink.right);
      if (op.source.staff == 1 && op.source.part == TDrawnPart::kBarLine)
        closingBarRight = std::max(closingBarRight, op.ink.right);
      if (op.source.staff == 0 && op.source.part == TDrawnPart::kBarLine)
        longStaffRight = std::max(longStaffRight, op.ink.right);
    }
    EXPECT_NE(slurRight, INT_MIN) << "the slur is drawn";
    EXPECT_LT(closingBarRight, longStaffRight) << "the staff ends inside the system";
    EXPECT_LE(slurRight, closingBarRight);
    return true;
  });
  EXPECT_EQ(pages, 1);
}

// A brace or bracket joins the staves a system shows. Once a joined staff has ended, the join
// of the later systems reaches no farther than the lines left: its ends lie at staff lines, not
// out in the room the ended staff had. A brace on one staff alone is left out.
struct TJoinCase {
  const char* name;
  void (TMusicStaff::*join)(bool);
  std::vector<int> bars;
  bool joinLeftWithOneStaff;
};

class JoinedStavesOfAnyLength : public ::testing::TestWithParam<TJoinCase> {};

TEST_P(JoinedStavesOfAnyLength, TheJoinReachesOnlyTheStavesShown) {
  const TJoinCase& c = GetParam();
  TMusicScore score;
  score.SetTitlePage(false);
  for (int bars : c.bars) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder(*score.GetStaff(score.GetLastIndex())).QuarterBars(bars);
  }
  (score.GetStaff(0)->*c.join)(true);
  TKVBoolArray chosen(static_cast<int>(c.bars.size()));
  chosen.SetAll(true);
  int pages = 0, systemsWithOneStaff = 0, joinsWithOneStaff = 0;
  PrintPagesOnA4(score, chosen, [&](std::unique_ptr<TRecordingContext> page, int n) {
    pages = n;
    std::vector<int> lineYs;
    std::vector<std::pair<int, int>> lines;  // each line's height and staff
    std::vector<std::pair<int, int>> joins;  // the system's own ink, merged where it touches
    for (const TRecordedOp& op : page->Ops()) {
      if (op.ink.IsEmpty()) continue;
      if (op.source.part == TDrawnPart::kStaffLines)
        lines.emplace_back((op.ink.top + op.ink.bottom) / 2, op.source.staff);
      else if (op.source.staff < 0 && op.source.part == TDrawnPart::kNone &&
               op.kind != TRecordedOp::TKind::kText)
        joins.emplace_back(op.ink.top, op.ink.bottom);
    }
    std::sort(lines.begin(), lines.end());
    for (const auto& line : lines) lineYs.push_back(line.first);
    if (lineYs.size() < 5) {
      ADD_FAILURE() << "page " << n << " has no staff";
      return false;
    }
    const int space = lineYs[1] - lineYs[0];
    std::sort(joins.begin(), joins.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& j : joins)
      if (!merged.empty() && j.first <= merged.back().second + 1)
        merged.back().second = std::max(merged.back().second, j.second);
      else
        merged.push_back(j);
    auto nearALine = [&](int y) {
      return std::any_of(lineYs.begin(), lineYs.end(),
                         [&](int line) { return std::abs(line - y) <= 3 * space / 2; });
    };
    for (const auto& [top, bottom] : merged) {
      EXPECT_TRUE(nearALine(top)) << "page " << n << ": the join starts at " << top;
      EXPECT_TRUE(nearALine(bottom)) << "page " << n << ": the join ends at " << bottom;
    }
    // Systems of the long staff alone: in each system the staves follow in their order, so a
    // staff stands alone where neither the staff above nor the one below is of its system.
    for (size_t i = 0; i + 4 < lines.size(); i += 5) {
      const int staff = lines[i].second;
      const bool alone = (i == 0 || lines[i - 1].second >= staff) &&
                         (i + 5 == lines.size() || lines[i + 5].second <= staff);
      if (!alone) continue;
      ++systemsWithOneStaff;
      joinsWithOneStaff += static_cast<int>(
          std::count_if(merged.begin(), merged.end(), [&](const std::pair<int, int>& m) {
            return m.second >= lineYs[i] && m.first <= lineYs[i + 4];
          }));
    }
    return n < 20;
  });
  ASSERT_LT(pages, 20) << "the score ends";
  EXPECT_GT(systemsWithOneStaff, 0) << "the short staff ended before the last system";
  EXPECT_EQ(joinsWithOneStaff > 0, c.joinLeftWithOneStaff);
}

const TJoinCase kJoinCases[] = {
    {"BraceOverALowerStaffThatEnded", &TMusicStaff::SetBraceWithNext, {40, 2}, false},
    {"BraceUnderAnUpperStaffThatEnded", &TMusicStaff::SetBraceWithNext, {2, 40}, false},
    {"BracketOverALowerStaffThatEnded", &TMusicStaff::SetBracketWithNext, {40, 2}, true},
};

INSTANTIATE_TEST_SUITE_P(Joins, JoinedStavesOfAnyLength, ::testing::ValuesIn(kJoinCases),
                         [](const ::testing::TestParamInfo<TJoinCase>& info) {
                           return std::string(info.param.name);
                         });

// A layered staff whose first layer ended goes on with its other layer: the system's line
// still joins it to the staff above on every system.
TEST(StavesOfAnyLengthJoins, AStaffWhoseFirstLayerEndedStaysJoined) {
  TMusicScore score;
  score.SetTitlePage(false);
  for (int bars : {40, 2, 40}) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder(*score.GetStaff(score.GetLastIndex())).QuarterBars(bars);
  }
  score.GetStaff(1)->SetLayerWithNext(true);
  TKVBoolArray chosen(3);
  chosen.SetAll(true);
  int pages = 0, systems = 0, joined = 0;
  PrintPagesOnA4(score, chosen, [&](std::unique_ptr<TRecordingContext> page, int n) {
    pages = n;
    for (const TRecordedOp& op : page->Ops()) {
      if (op.ink.IsEmpty()) continue;
      if (op.source.staff == 0 && op.source.part == TDrawnPart::kStaffLines) ++systems;
      // The system's line reaches from the top staff's lines to the layered staff's.
      if (op.source.staff < 0 && op.source.part == TDrawnPart::kNone &&
          op.kind == TRecordedOp::TKind::kPath && op.ink.bottom - op.ink.top > 0 &&
          op.ink.right - op.ink.left < op.ink.bottom - op.ink.top)
        ++joined;
    }
    return n < 20;
  });
  ASSERT_LT(pages, 20) << "the score ends";
  systems /= 5;
  EXPECT_GT(systems, 1);
  EXPECT_EQ(joined, systems);
}

}  // namespace
}  // namespace kvt
