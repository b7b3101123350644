#pragma once
// Small scores of two staves whose bar lines join, each with a mark standing across a bar
// line between the staves (a text, a hairpin, a dynamic text, a fermata), and the reading of
// a recorded system's joined bar lines: the draw tests print and show them through a score
// layout, the score window's tests through the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "draw/recording_context.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/song_note.h"
#include "tests/draw/layout/mark_fixtures.h"
#include "tests/draw/printed_music_check.h"

namespace kvt::test {

// Two staves whose bar lines join; `upper` and `lower` fill them, three bars each.
inline void JoinedStaves(TMusicScore& score, void (*upper)(TStaffBuilder&),
                         void (*lower)(TStaffBuilder&)) {
  TMusicStaff& top = NewStaff(score);
  top.SetConnectBarsWithNext(true);
  TStaffBuilder a(top);
  upper(a);
  TStaffBuilder b(NewStaff(score));
  lower(b);
}

inline void ThreeBars(TStaffBuilder& b) { b.QuarterBars(3); }

// "ritardando molto" under the upper staff, entered at the last beat of the first bar: its letters
// run on over the bar line.
inline void TextAcrossTheBar(TMusicScore& score) {
  JoinedStaves(
      score,
      [](TStaffBuilder& b) {
        for (int i = 0; i < 4; ++i) b.Note(0);
        PlaceMark(b, Text(u"ritardando molto"), 9.0);
        b.Bar();
        b.QuarterBars(2);
      },
      ThreeBars);
}

// A crescendo hairpin under the upper staff from the first bar's third beat to the second
// bar's second.
inline void HairpinAcrossTheBar(TMusicScore& score) {
  JoinedStaves(
      score,
      [](TStaffBuilder& b) {
        for (int bar = 0; bar < 3; ++bar) {
          for (int i = 0; i < 4; ++i) {
            const bool swelling = (bar == 0 && i >= 2) || (bar == 1 && i < 2);
            b.Note(0, kDurQuarter, swelling ? kMaskCrescendo : 0);
          }
          if (bar < 2) b.Bar();
        }
      },
      ThreeBars);
}

// A crescendo text high above the lower staff, at the first bar's last beat.
inline void DynamicTextOverTheLowerStaff(TMusicScore& score) {
  JoinedStaves(score, ThreeBars, [](TStaffBuilder& b) {
    for (int i = 0; i < 3; ++i) b.Note(0);
    auto cresc = std::make_unique<TDynamicVariance>(kDynVarCrescendo);
    PlaceMark(b, std::move(cresc), -9.0);
    b.Note(0);
    b.Bar();
    b.QuarterBars(2);
  });
}

// A fermata over the lower staff on the first bar line (entered just before it).
inline void FermataOverTheBar(TMusicScore& score) {
  JoinedStaves(score, ThreeBars, [](TStaffBuilder& b) {
    for (int i = 0; i < 4; ++i) b.Note(0);
    PlaceMark(b, std::make_unique<TTempoVariance>(kTempoVarFermata), -9.0);
    b.Bar();
    b.QuarterBars(2);
  });
}

struct TJoinCase {
  const char* name;
  void (*build)(TMusicScore& score);
};

inline void PrintTo(const TJoinCase& c, std::ostream* os) { *os << c.name; }

// What one system's recording shows of its bar lines, its two staves' lines and its marks.
struct TJoinedSystem {
  int linesTop[2] = {INT_MAX, INT_MAX};
  int linesBottom[2] = {INT_MIN, INT_MIN};
  // Each bar line (its lines and strokes as one) with the stretches its ink covers.
  struct TBar {
    int left = 0;
    int right = 0;
    std::vector<std::pair<int, int>> ink;
  };
  std::vector<TBar> bars;
  std::vector<TDcRect> marks;
};

inline TJoinedSystem ReadSystem(const TRecordingContext& dc) {
  TJoinedSystem system;
  for (const TRecordedOp& op : dc.Ops()) {
    const TDrawnSource& s = op.source;
    if (op.ink.IsEmpty() || s.staff < 0 || s.staff > 1) continue;
    if (s.part == TDrawnPart::kStaffLines) {
      system.linesTop[s.staff] = std::min(system.linesTop[s.staff], op.ink.top);
      system.linesBottom[s.staff] = std::max(system.linesBottom[s.staff], op.ink.bottom);
    } else if (s.part == TDrawnPart::kExpression || s.part == TDrawnPart::kHairpin) {
      system.marks.push_back(op.ink);
    } else if (s.part == TDrawnPart::kBarLine && op.kind == TRecordedOp::TKind::kPath) {
      auto at =
          std::find_if(system.bars.begin(), system.bars.end(), [&](const TJoinedSystem::TBar& b) {
            return op.ink.left < b.right && b.left < op.ink.right;
          });
      if (at == system.bars.end())
        at = system.bars.insert(system.bars.end(), {op.ink.left, op.ink.right, {}});
      at->left = std::min(at->left, op.ink.left);
      at->right = std::max(at->right, op.ink.right);
      at->ink.emplace_back(op.ink.top, op.ink.bottom);
    }
  }
  return system;
}

// The stretches between the bar's top and bottom that no ink of it covers.
inline std::vector<std::pair<int, int>> Holes(std::vector<std::pair<int, int>> ink) {
  std::sort(ink.begin(), ink.end());
  std::vector<std::pair<int, int>> holes;
  int reached = ink.empty() ? 0 : ink.front().first;
  for (const auto& [top, bottom] : ink) {
    if (top > reached) holes.emplace_back(reached, top);
    reached = std::max(reached, bottom);
  }
  return holes;
}

// Every bar line reaches from the upper staff's top line to the lower staff's bottom line;
// it is broken only between the staves and only where a mark stands across it; at least one
// bar line is broken (the case puts a mark across one).
inline void ExpectJoinedAroundMarks(const TRecordingContext& dc) {
  const TJoinedSystem system = ReadSystem(dc);
  ASSERT_FALSE(system.bars.empty());
  ASSERT_LT(system.linesBottom[0], system.linesTop[1]);
  int broken = 0;
  for (const TJoinedSystem::TBar& bar : system.bars) {
    SCOPED_TRACE("bar line at x " + std::to_string(bar.left));
    int top = INT_MAX, bottom = INT_MIN;
    for (const auto& [t, b] : bar.ink) top = std::min(top, t), bottom = std::max(bottom, b);
    EXPECT_LE(top, system.linesTop[0]);
    EXPECT_GE(bottom, system.linesBottom[1]);
    const bool marked =
        std::any_of(system.marks.begin(), system.marks.end(), [&](const TDcRect& m) {
          return m.left < bar.right && bar.left < m.right && m.bottom > system.linesBottom[0] &&
                 m.top < system.linesTop[1];
        });
    const auto holes = Holes(bar.ink);
    if (!marked) {
      EXPECT_TRUE(holes.empty()) << "a gap where no mark stands";
    }
    for (const auto& [from, to] : holes) {
      EXPECT_GE(from, system.linesBottom[0]);
      EXPECT_LE(to, system.linesTop[1]);
    }
    if (!holes.empty()) ++broken;
  }
  EXPECT_GE(broken, 1);
}

// One recorded system of the score, read by the printed-music check (drawn at `dpi`) and by
// ExpectJoinedAroundMarks: no mark on a bar line, every bar line joined around the marks.
inline void ExpectNoBarLineThroughAMark(const TRecordingContext& dc, const TMusicScore& score,
                                        int dpi, const std::string& where) {
  TPrintedMusicCheck check;
  CheckPrintedMusic(dc, score, dpi, where, check);
  EXPECT_EQ(check.systems, 1);
  EXPECT_EQ(check.collisions[static_cast<int>(TInkCollision::kMarkOnBarLine)], 0)
      << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
  ExpectJoinedAroundMarks(dc);
}

inline const std::vector<TJoinCase>& JoinCases() {
  static const std::vector<TJoinCase> cases{
      {"TextAcrossTheBar", TextAcrossTheBar},
      {"HairpinAcrossTheBar", HairpinAcrossTheBar},
      {"DynamicTextOverTheLowerStaff", DynamicTextOverTheLowerStaff},
      {"FermataOverTheBar", FermataOverTheBar},
  };
  return cases;
}

}  // namespace kvt::test
