// Printed systems keep their staves in step: small scores with one cause each of staves that
// once drew their bar lines or notes at different places (clef, key and meter changes, grace
// notes, multi-bar rests, repeats and endings, layered staves, spacers, unlike rhythms), each
// printed page by page on a recording context and read back through the music's invariants.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/system_breaks.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/clef_data.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/staff_spacer.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/draw/printed_music_check.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// What one bar of a staff holds: the notes of four beats in one rhythm.
enum TRhythm { kQuarters, kHalves, kEighths, kWhole };

// `middle` adds what stands halfway through the bar.
void FillBar(TStaffBuilder& b, TRhythm rhythm, int beats, const std::function<void()>& middle) {
  switch (rhythm) {
    case kQuarters:
      for (int i = 0; i < beats; ++i) {
        if (i == beats / 2 && middle) middle();
        b.Note(i % 3 - 1);
      }
      break;
    case kHalves:
      for (int i = 0; i < beats / 2; ++i) b.Note(2, kDurHalf);
      if (beats % 2) b.Note(2);
      break;
    case kEighths:
      for (int i = 0; i < 2 * beats; ++i) {
        if (i == beats && middle) middle();
        b.Note(i % 5 - 2, kDurEighth);
      }
      break;
    case kWhole:
      if (beats == 4)
        b.Note(0, kDurWhole);
      else
        FillBar(b, kHalves, beats, middle);
      break;
  }
}

using THook = std::function<void(int staff, int bar, TStaffBuilder&)>;

// Staves of `bars` bars in the given rhythms; `at` adds to staff s at the start of bar b
// (0-based, after the bar line), `middle` halfway through it, `before` before the bar line
// that closes it. A multi-bar rest of `rest.bars` bars stands for bars of staff `rest.staff`.
struct TStepCase {
  const char* name;
  std::vector<TRhythm> staves;
  int bars;
  THook at, middle, before;
  std::function<void(TMusicScore&)> score;
  std::function<int(int bar)> beats;  // 4 when not given
  struct {
    int staff = -1, bar = 0, bars = 0;
    bool barByBar = false;
  } rest;
};

void PrintTo(const TStepCase& c, std::ostream* os) { *os << c.name; }

// Notes of different staves that sound together but stand in different columns, for each
// system the score breaks into at `width` (staves layered into one are left to their own
// shifts).
std::vector<std::string> NotesOutOfColumn(TMusicScore& score, int width) {
  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts(data, colors, 20);
  TScoreDrawInfo layout(score, fonts, kDrawModePrint);
  for (int i = 0; i < score.GetStaffCount(); ++i) layout.AddStaff(i);
  TSystemBreaks breaks;
  const int systems = breaks.Build(layout, width);
  std::vector<std::string> faults;
  for (int system = 0; system < systems; ++system) {
    layout.LayoutStavesFromItems(breaks.GetStarts(system), width);
    layout.BreakAndJustify(width);
    std::map<int64_t, std::pair<int, int>> heads;  // time: staff, head x
    for (int i = 0; i < layout.GetStaffCount(); ++i) {
      const TStaffDrawInfo& staff = *layout.GetStaffDrawInfo(i);
      const bool layered = score.GetStaff(i)->GetLayerWithNext() ||
                           (i > 0 && score.GetStaff(i - 1)->GetLayerWithNext());
      int64_t time = 0;
      for (int n = 0; n < staff.GetDrawPosCount(); ++n) {
        const TStaffDrawPos& pos = *staff.PositionAt(n);
        if (pos.GetKind() == kDrawNote && !pos.IsHidden() && !layered) {
          const int x = staff.XOfPosition(n) + staff.GetLeadWidth(pos);
          const auto [at, first] = heads.try_emplace(time, i, x);
          if (!first && at->second.second != x)
            faults.push_back("system " + std::to_string(system + 1) + ": staves " +
                             std::to_string(at->second.first + 1) + " and " +
                             std::to_string(i + 1) + " put the notes at tick " +
                             std::to_string(time) + " at x " + std::to_string(at->second.second) +
                             " and " + std::to_string(x));
        }
        time += pos.GetTimeSlots();
      }
    }
  }
  return faults;
}

class StavesInStep : public ::testing::TestWithParam<TStepCase> {};

TEST_P(StavesInStep, EverySystemShowsItsStavesInStep) {
  const TStepCase& c = GetParam();
  TMusicScore score;
  for (size_t s = 0; s < c.staves.size(); ++s) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    TStaffBuilder b(*score.GetStaff(score.GetLastIndex()));
    for (int bar = 0; bar < c.bars; ++bar) {
      const int staff = static_cast<int>(s);
      if (c.at) c.at(staff, bar, b);
      if (c.rest.staff == staff && c.rest.bar == bar) {
        // Shown as one rest over its bars: the other staves' bar lines stand inside it. Hidden,
        // it shows its bars one by one, each with its rest and its bar line.
        b.MultiRest(c.rest.bars).SetVisibility(c.rest.barByBar ? kVisNever : kVisAlways);
        bar += c.rest.bars - 1;
      } else {
        const std::function<void()> middle = [&] {
          if (c.middle) c.middle(staff, bar, b);
        };
        FillBar(b, c.staves[s], c.beats ? c.beats(bar) : 4, middle);
      }
      if (c.before) c.before(staff, bar, b);
      // A hook may close the bar with a bar line of its own.
      const TNotatedItem* last = score.GetStaff(staff)->GetItem(b.Last());
      if (bar + 1 < c.bars && !(last && last->GetType() == kItemBarLine)) b.Bar();
    }
  }
  if (c.score) c.score(score);

  const TPrintedMusicCheck check = PrintAndCheckMusic(score);
  EXPECT_GE(check.systems, 2) << "the case should break into systems";
  EXPECT_GT(check.barLines, 0);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
  for (const std::string& fault : NotesOutOfColumn(score, 3000)) ADD_FAILURE() << fault;
}

TStepCase Case(const char* name, std::vector<TRhythm> staves) {
  TStepCase c;
  c.name = name;
  c.staves = std::move(staves);
  c.bars = 16;
  return c;
}

std::vector<TStepCase> StepCases() {
  std::vector<TStepCase> cases;
  cases.push_back(Case("UnlikeRhythms", {kQuarters, kWhole, kEighths}));
  {
    TStepCase c = Case("ClefChangeBeforeABarLine", {kQuarters, kHalves, kEighths});
    c.before = [](int s, int bar, TStaffBuilder& b) {
      if (s == 2 && bar % 3 == 2) b.Clef(bar % 2 ? kClefBass : kClefTreble);
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("ClefChangeAtABarsStart", {kQuarters, kHalves, kEighths});
    c.at = [](int s, int bar, TStaffBuilder& b) {
      if (s == 1 && bar % 3 == 1) b.Clef(bar % 2 ? kClefBass : kClefTreble);
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("ClefChangeInsideABar", {kQuarters, kEighths});
    c.middle = [](int s, int bar, TStaffBuilder& b) {
      if (s == 1 && bar % 2 == 1) b.Clef(bar % 4 == 1 ? kClefBass : kClefTreble);
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("KeyChangesInEveryStaff", {kQuarters, kHalves, kEighths});
    c.at = [](int, int bar, TStaffBuilder& b) {
      if (bar == 6) b.Key(3);
      if (bar == 11) b.Key(-5);
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("MeterChangesInEveryStaff", {kQuarters, kHalves, kEighths});
    c.at = [](int, int bar, TStaffBuilder& b) {
      if (bar == 5) b.TimeSig(3, 2);
      if (bar == 10) b.TimeSig(4, 2);
    };
    c.beats = [](int bar) { return bar >= 5 && bar < 10 ? 3 : 4; };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("ChangesAtForcedBreaks", {kQuarters, kHalves, kEighths});
    c.at = [](int s, int bar, TStaffBuilder& b) {
      if (bar == 4) b.Key(2);
      if (bar == 8 && s == 2) b.Clef(kClefBass);
      if (bar == 8) b.TimeSig(3, 2);
    };
    c.before = [](int, int bar, TStaffBuilder& b) {
      if (bar == 3 || bar == 7) b.Bar().SetSysBreak(true);
    };
    c.beats = [](int bar) { return bar >= 8 ? 3 : 4; };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("GraceNotesInOneStaff", {kQuarters, kHalves});
    c.at = [](int s, int bar, TStaffBuilder& b) {
      if (s == 1 && bar % 2 == 1) {
        b.Note(1, kDurEighth, kMaskGrace);
        b.Note(2, kDurEighth, kMaskGrace);
      }
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("MultiBarRestInOneStaff", {kQuarters, kHalves});
    c.rest = {1, 3, 3};
    cases.push_back(c);
  }
  {
    TStepCase c = Case("MultiBarRestOverABreak", {kQuarters, kHalves, kEighths});
    c.rest = {1, 4, 8};
    cases.push_back(c);
  }
  {
    TStepCase c = Case("MultiBarRestBarByBarOverABreak", {kQuarters, kHalves, kEighths});
    c.rest = {1, 2, 13, true};
    cases.push_back(c);
  }
  {
    TStepCase c = Case("RepeatsAndEndings", {kQuarters, kHalves, kEighths});
    c.at = [](int, int bar, TStaffBuilder& b) {
      if (bar == 6) b.Ending({1});
      if (bar == 7) b.Ending({2});
    };
    c.before = [](int, int bar, TStaffBuilder& b) {
      if (bar == 2) b.Bar(kBarMasterRepeatOpen);
      if (bar == 6) b.Bar(kBarMasterRepeatClose);
    };
    cases.push_back(c);
  }
  {
    // The strokes of a repeat's bar line on staves of one and three lines read as one bar line,
    // and a small staff of one line shows its beamed grace notes' two beams.
    TStepCase c = Case("RepeatsOnStavesOfOneAndThreeLines", {kQuarters, kHalves, kEighths});
    c.at = [](int s, int bar, TStaffBuilder& b) {
      if (s != 0 || bar % 2 == 0) return;
      b.Note(1, kDur16th, kMaskGrace).SetBeamState(kGroupFirst);
      b.Note(2, kDur16th, kMaskGrace).SetBeamState(kGroupEnd);
    };
    c.before = [](int, int bar, TStaffBuilder& b) {
      if (bar == 2) b.Bar(kBarMasterRepeatOpen);
      if (bar == 6) b.Bar(kBarMasterRepeatClose);
      if (bar == 9) b.Bar(kBarDouble);
    };
    c.score = [](TMusicScore& score) {
      score.GetStaff(0)->SetLines(1);
      score.GetStaff(2)->SetLines(3);
      score.GetFonts().SetBaseSize(10);
    };
    cases.push_back(c);
  }
  {
    // Bar lines of other kinds written in one staff only: the plain lines of the others stand
    // at their first line (past a closing repeat's dots), as one bar line through the system.
    TStepCase c = Case("BarLinesOfOtherKindsInOneStaffOnly", {kQuarters, kHalves, kEighths});
    c.before = [](int s, int bar, TStaffBuilder& b) {
      if (s != 1) return;
      if (bar == 1) b.Bar(kBarLocalRepeatOpen);
      if (bar == 2) b.Bar(kBarLocalRepeatClose);
      if (bar == 4) b.Bar(kBarMasterRepeatClose);
      if (bar == 5) b.Bar(kBarSectionClose);
      if (bar == 7) b.Bar(kBarMasterRepeatOpen);
      if (bar == 9) b.Bar(kBarDouble);
      if (bar == 12) b.Bar(kBarBrokenDouble);
      if (bar == 13) b.Bar(kBarSectionOpen);
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("LayeredStaves", {kQuarters, kEighths, kHalves});
    c.score = [](TMusicScore& score) {
      score.SetAllowLayering(true);
      score.GetStaff(0)->SetLayerWithNext(true);
    };
    cases.push_back(c);
  }
  {
    TStepCase c = Case("SpacerInOneStaff", {kQuarters, kHalves});
    c.at = [](int s, int bar, TStaffBuilder& b) {
      if (s == 0 && bar % 4 == 2) b.Add(std::make_unique<TStaffSpacer>(200));
    };
    cases.push_back(c);
  }
  {
    // Staves drawn so large that a note and its signatures are wider than the line, quarters
    // against eighths: the break inside the bar waits for a moment where both staves start an
    // item, and the system is narrowed to its line.
    TStepCase c = Case("NotesWiderThanTheLine", {kQuarters, kEighths});
    c.bars = 2;
    c.at = [](int s, int bar, TStaffBuilder& b) {
      if (s == 0 && bar == 0) b.Key(7);
    };
    c.score = [](TMusicScore& score) { score.GetFonts().SetBaseSize(400); };
    cases.push_back(c);
  }
  {
    // Spacers each wider than the line in one staff, halfway through a bar.
    TStepCase c = Case("SpacersWiderThanTheLine", {kQuarters, kEighths});
    c.middle = [](int s, int bar, TStaffBuilder& b) {
      if (s == 0 && bar % 5 == 3) b.Add(std::make_unique<TStaffSpacer>(kMaxSpacerWidth));
    };
    c.score = [](TMusicScore& score) { score.GetFonts().SetBaseSize(60); };
    cases.push_back(c);
  }
  {
    // A spacer wider than the line closes a bar of one staff, and the other staff changes clef
    // before the same bar line: the system breaks inside the bar at its end, where both
    // staves end on their bar line, the clef kept in front of it.
    TStepCase c = Case("UntimedItemAtABreakInsideABar", {kQuarters, kEighths});
    c.before = [](int s, int bar, TStaffBuilder& b) {
      if (bar % 5 != 3) return;
      if (s == 0) b.Add(std::make_unique<TStaffSpacer>(kMaxSpacerWidth));
      if (s == 1) b.Clef(bar % 2 ? kClefBass : kClefTreble);
    };
    c.score = [](TMusicScore& score) { score.GetFonts().SetBaseSize(60); };
    cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Causes, StavesInStep, ::testing::ValuesIn(StepCases()),
                         [](const ::testing::TestParamInfo<TStepCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
