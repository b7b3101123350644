// The play-order states kept at bar lines answer as the walk from the staff's start does, for
// every item, in any order of questions, on staves with repeats, endings and jumps, and after
// an edit the keeper was told of.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "notation/context/staff_context_state.h"
#include "notation/staff/bar_start_states.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

struct TBarStatesCase {
  const char* name;
  std::function<void(TStaffBuilder&)> build;
};

// A bar of four quarters, one with an accidental, so that the running accidentals change.
void AccidentalBar(TStaffBuilder& b, int pos) {
  b.Note(pos, kDurQuarter, 0, kAccSharp);
  b.Note(pos);
  b.Note(pos + 1, kDurQuarter, 0, kAccFlat);
  b.Note(pos + 1);
  b.Bar();
}

const TBarStatesCase kBarStatesCases[] = {
    {"KeysClefsAndAccidentals",
     [](TStaffBuilder& b) {
       b.Key(2);
       for (int bar = 0; bar < 6; ++bar) AccidentalBar(b, bar - 3);
       b.Key(-3);
       b.Clef(kClefBass);
       for (int bar = 0; bar < 6; ++bar) AccidentalBar(b, 2 - bar);
     }},
    {"LocalRepeatWithKeyChangeInside",
     [](TStaffBuilder& b) {
       AccidentalBar(b, 0);
       b.Bar(kBarLocalRepeatOpen);
       AccidentalBar(b, 1);
       b.Key(3);
       AccidentalBar(b, 2);
       b.Bar(kBarLocalRepeatClose, 2);
       AccidentalBar(b, 3);
     }},
    {"EndingsAndASegno",
     [](TStaffBuilder& b) {
       AccidentalBar(b, 0);
       b.Flow(kFlowSegno);
       AccidentalBar(b, 1);
       b.Ending({1});
       b.Key(-2);
       AccidentalBar(b, 2);
       b.Bar(kBarMasterRepeatClose);
       b.Ending({2});
       AccidentalBar(b, 3);
       b.Flow(kFlowDalSegno);
       AccidentalBar(b, 4);
     }},
};

class BarStartStatesTest : public testing::TestWithParam<TBarStatesCase> {
protected:
  void SetUp() override {
    TStaffBuilder build(staff);
    GetParam().build(build);
  }
  // Every item from `first` to `last` (either way round), against the whole walk.
  void ExpectAsTheWalk(int first, int last) {
    const int step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step) {
      TStaffContextState kept, walked;
      const bool keptReached = states.StateAt(staff, i, kept);
      const bool walkReached = staff.GetPlayStateAt(i, walked);
      EXPECT_EQ(keptReached, walkReached) << "item " << i;
      EXPECT_EQ(std::memcmp(kept.GetBytes(), walked.GetBytes(), kContextStateSize), 0)
          << "item " << i;
    }
  }
  TMusicStaff staff;
  TBarStartStates states;
};

TEST_P(BarStartStatesTest, AnswersAsTheWalkFromTheStart) {
  ExpectAsTheWalk(staff.GetLastIndex(), 0);
  ExpectAsTheWalk(0, staff.GetLastIndex());
}

TEST_P(BarStartStatesTest, AnswersAsTheWalkAfterAToldEdit) {
  ExpectAsTheWalk(0, staff.GetLastIndex());
  // The third bar's first item becomes a key change: every later bar line keeps its index, so
  // only the told change tells the states after it.
  int at = 0;
  for (int i = 0, bars = 0; i <= staff.GetLastIndex() && bars < 3; ++i)
    if (staff.GetItem(i)->GetType() == kItemBarLine && ++bars == 3) at = i + 1;
  int sharps = 0, flats = 0;
  TKeyData::MasksOfCount(4, sharps, flats);
  staff.DeleteItems(at, at);
  at = staff.InsertItem(std::make_unique<TKeyData>(sharps, flats, TKeyData::MajorTonic(4)), at);
  states.Forget(at);
  ExpectAsTheWalk(staff.GetLastIndex(), 0);
}

TEST(BarStartStatesOtherStaffTest, AnotherStaffIsWalkedAfresh) {
  TMusicStaff sharp, flat;
  TStaffBuilder(sharp).Key(3);
  TStaffBuilder(flat).Key(-3);
  for (TMusicStaff* staff : {&sharp, &flat}) {
    TStaffBuilder b(*staff);
    for (int bar = 0; bar < 3; ++bar) AccidentalBar(b, bar);
  }
  TBarStartStates states;
  TStaffContextState kept, walked;
  states.StateAt(sharp, sharp.GetLastIndex(), kept);
  states.StateAt(flat, flat.GetLastIndex(), kept);
  flat.GetPlayStateAt(flat.GetLastIndex(), walked);
  EXPECT_EQ(std::memcmp(kept.GetBytes(), walked.GetBytes(), kContextStateSize), 0);
}

INSTANTIATE_TEST_SUITE_P(Staves, BarStartStatesTest, testing::ValuesIn(kBarStatesCases),
                         [](const testing::TestParamInfo<TBarStatesCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
