// The columns of a system: room shared among the stretches between them, widening or
// narrowing, alike on every staff.

#include "draw/layout/system_columns.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/staff_spacer.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// Each shown head and bar line by its time, kind and turn on its staff: its x on each staff.
using THeads = std::map<std::tuple<int64_t, int, int>, std::map<int, int>>;

TStaffBuilder NewStaff(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  return TStaffBuilder(*score.GetStaff(score.GetLastIndex()));
}

// Two staves with wide spacers in different bars and notes with accidentals.
void SpacersAndAccidentals(TMusicScore& score) {
  TStaffBuilder a = NewStaff(score), b = NewStaff(score);
  for (int bar = 0; bar < 4; ++bar) {
    for (int i = 0; i < 4; ++i) {
      if (i == 2 && bar % 2 == 0) a.Add(std::make_unique<TStaffSpacer>(400 + 300 * bar));
      a.Note(i - 2, kDurQuarter, 0, i == 1 ? kAccSharp : kAccNone);
    }
    for (int i = 0; i < 8; ++i) {
      if (i == 2 && bar % 2 == 1) b.Add(std::make_unique<TStaffSpacer>(1500));
      b.Note(i % 5, kDurEighth, 0, i == 5 ? kAccFlat : kAccNone);
    }
    a.Bar();
    b.Bar();
  }
}

// Layered staves: the upper head of each second stands a head's width right of its column.
void LayeredSeconds(TMusicScore& score) {
  TStaffBuilder a = NewStaff(score), b = NewStaff(score);
  score.GetStaff(0)->SetLayerWithNext(true);
  for (int i = 0; i < 12; ++i) {
    a.Note(1 + i % 3).SetStemDir(kStemUp);
    b.Note(2).SetStemDir(kStemDown);
    if (i % 4 == 3) {
      a.Bar();
      b.Bar();
    }
  }
}

// Half notes with dynamics after them against quarter notes with sharps.
void DynamicsAfterHalfNotes(TMusicScore& score) {
  TStaffBuilder a = NewStaff(score), b = NewStaff(score);
  for (int bar = 0; bar < 3; ++bar) {
    for (int i = 0; i < 4; ++i) a.Note(i, kDurQuarter, 0, i == 2 ? kAccSharp : kAccNone);
    for (int i = 0; i < 2; ++i) {
      b.Note(-2, kDurHalf);
      b.Add(std::make_unique<TDynamicLevelData>(kDynF));
    }
    a.Bar();
    b.Bar();
  }
}

class SystemColumnsTest : public ::testing::Test {
protected:
  void SetUp() override { fonts = std::make_unique<TMusicFonts>(data, colors, 20); }

  TStaffBuilder Staff() {
    if (!score) score = std::make_unique<TMusicScore>();
    return NewStaff(*score);
  }
  void Lay() {
    layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, kDrawModePrint);
    for (int i = 0; i < score->GetStaffCount(); ++i) layout->AddStaff(i);
    layout->LayoutStavesFromItems({}, 1 << 20);
    layout->AlignStaves();
  }
  std::vector<TStaffDrawInfo*> Staves() const {
    std::vector<TStaffDrawInfo*> all;
    for (int i = 0; i < layout->GetStaffCount(); ++i) all.push_back(layout->GetStaffDrawInfo(i));
    return all;
  }
  void Share(int64_t room) { TSystemColumns(Staves()).Share(room); }
  THeads Heads() const {
    THeads heads;
    for (int s = 0; s < layout->GetStaffCount(); ++s) {
      const TStaffDrawInfo& staff = *layout->GetStaffDrawInfo(s);
      int64_t time = 0;
      std::map<std::pair<int64_t, int>, int> seen;
      for (int n = 0; n < staff.GetDrawPosCount(); ++n) {
        const TStaffDrawPos& pos = *staff.PositionAt(n);
        if ((pos.GetKind() == kDrawNote || pos.GetKind() == kDrawBarLine) && !pos.IsHidden()) {
          const int nth = seen[{time, pos.GetKind()}]++;
          heads[{time, pos.GetKind(), nth}][s] = staff.XOfPosition(n) + staff.GetLeadWidth(pos);
        }
        time += pos.GetTimeSlots();
      }
    }
    return heads;
  }
  // Where each staff's heads of one moment stand beside the leftmost of them.
  static THeads Steps(const THeads& heads) {
    THeads steps;
    for (const auto& [at, xs] : heads) {
      int left = xs.begin()->second;
      for (const auto& [s, x] : xs) left = std::min(left, x);
      for (const auto& [s, x] : xs) steps[at][s] = x - left;
    }
    return steps;
  }
  int Widest() const { return layout->GetNaturalWidth(); }

  TMusicFontsData data;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  std::unique_ptr<TMusicScore> score;
  std::unique_ptr<TScoreDrawInfo> layout;
};

TEST_F(SystemColumnsTest, WhatStoodInLineStaysInLine) {
  struct Case {
    const char* name;
    void (*build)(TMusicScore&);
    int percent;  // of the natural width the system is shared to
  };
  const Case cases[] = {
      {"spacers and accidentals, widened", SpacersAndAccidentals, 160},
      {"spacers and accidentals, narrowed", SpacersAndAccidentals, 40},
      {"layered seconds, widened", LayeredSeconds, 200},
      {"layered seconds, narrowed", LayeredSeconds, 35},
      {"dynamics, widened", DynamicsAfterHalfNotes, 170},
      {"dynamics, narrowed", DynamicsAfterHalfNotes, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    score = std::make_unique<TMusicScore>();
    c.build(*score);
    Lay();
    const THeads before = Heads();
    const int natural = Widest();
    const int line = natural * c.percent / 100;
    Share(line - natural);
    if (c.percent > 100)
      EXPECT_EQ(Widest(), line);
    else
      EXPECT_LE(Widest(), line);
    const THeads after = Heads();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Steps(after), Steps(before));
    int shared = 0;
    for (const auto& [at, xs] : after) shared += xs.size() > 1 ? 1 : 0;
    EXPECT_GT(shared, 8);
  }
}

// Every note column takes the same share of the room, the earlier ones the remainder, and an
// expression stays beside the note it follows.
TEST_F(SystemColumnsTest, WideningGivesEveryNoteColumnAnEvenShare) {
  TStaffBuilder a = Staff(), b = Staff();
  for (int i = 0; i < 4; ++i) a.Note(0);
  b.Note(0, kDurHalf);
  b.Add(std::make_unique<TDynamicLevelData>(kDynP));
  const int dynamic = b.Last();
  b.Note(0, kDurHalf);
  Lay();
  const TStaffDrawInfo& lower = *layout->GetStaffDrawInfo(1);
  auto beside = [&] {
    const int n = lower.FindDrawPosOfItem(dynamic);
    return lower.XOfPosition(n) - lower.XOfPosition(n - 1);
  };
  const int besideBefore = beside();
  const THeads before = Heads();
  const int natural = Widest();
  Share(4 * 100 + 3);
  EXPECT_EQ(Widest(), natural + 403);
  EXPECT_EQ(beside(), besideBefore);
  const THeads after = Heads();
  std::vector<int> moved;
  for (const auto& [at, xs] : after)
    if (std::get<1>(at) == kDrawNote) moved.push_back(xs.at(0) - before.at(at).at(0));
  EXPECT_EQ(moved, (std::vector<int>{101, 202, 303, 403}));
}

// Narrowing takes from the widest stretches first, the narrower keep their width, and the room
// of the accidentals before a head gives only when nothing else can.
TEST_F(SystemColumnsTest, NarrowingTakesFromTheWidestFirst) {
  struct Case {
    const char* name;
    int line;  // below the accidentals' room: < 0, that much less
    bool othersKeepTheirWidth;
    bool accidentalsKeepTheirRoom;
  } cases[] = {
      {"by the spacer's excess", 0, true, true},
      {"to the accidentals' room", 1, false, true},
      {"below the accidentals' room", -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    score.reset();
    TStaffBuilder a = Staff();
    for (int i = 0; i < 8; ++i) {
      if (i == 4) a.Add(std::make_unique<TStaffSpacer>(2000));
      a.Note(i % 3, kDurQuarter, 0, i % 2 == 0 ? kAccSharp : kAccNone);
    }
    Lay();
    const TStaffDrawInfo& staff = *layout->GetStaffDrawInfo(0);
    // Every head's accidentals still stand after the position before it.
    auto accidentalsHaveRoom = [&] {
      for (int n = 0; n < staff.GetDrawPosCount(); ++n)
        if (staff.PositionAt(n)->GetWidth() < staff.GetLeadWidth(*staff.PositionAt(n)))
          return false;
      return true;
    };
    auto widths = [&] {  // but the spacer's
      std::vector<int> all;
      for (int n = 0; n < staff.GetDrawPosCount(); ++n)
        if (staff.PositionAt(n)->GetKind() != kDrawSpacer)
          all.push_back(staff.PositionAt(n)->GetWidth());
      return all;
    };
    const std::vector<int> widthsBefore = widths();
    int accidentalRoom = 0;
    for (int n = 0; n < staff.GetDrawPosCount(); ++n)
      accidentalRoom += staff.GetLeadWidth(*staff.PositionAt(n));
    const int natural = Widest();
    const int line = c.line == 0  ? natural - 200
                     : c.line > 0 ? accidentalRoom + 40
                                  : accidentalRoom - 40;
    Share(line - natural);
    EXPECT_LE(Widest(), line);
    EXPECT_EQ(widths() == widthsBefore, c.othersKeepTheirWidth);
    EXPECT_EQ(accidentalsHaveRoom(), c.accidentalsKeepTheirRoom);
  }
}

}  // namespace
}  // namespace kvt
