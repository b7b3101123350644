// The item-order totals kept along a staff answer as the walks over the whole staff do (the
// tick time from the start, the last instrument change looked for backwards), for every item,
// in any order of questions, and after every kind of edit the keeper was told of.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "notation/items/item_cast.h"
#include "notation/items/patch_data.h"
#include "notation/staff/item_order_totals.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// The index of the last instrument change before item i, by the walk back from it.
int PatchWalkedBack(const TMusicStaff& staff, int i) {
  for (int at = std::min(i, staff.GetItemCount()) - 1; at >= 0; --at)
    if (ItemAs<TPatchData>(staff.GetItem(at))) return at;
  return -1;
}

std::unique_ptr<TPatchData> PatchOf(int patch) {
  TInstrumentDef instrument;
  instrument.SetPatch(patch);
  return std::make_unique<TPatchData>(&instrument);
}

// The index just after the nth bar line (n from 1); the closing bar line when there are fewer.
int AfterBar(const TMusicStaff& staff, int n) {
  for (int i = 1, bars = 0; i < staff.GetLastIndex(); ++i)
    if (staff.GetItem(i)->GetType() == kItemBarLine && ++bars == n) return i + 1;
  return staff.GetLastIndex();
}

class ItemOrderTotalsTest : public testing::Test {
protected:
  void SetUp() override {
    TStaffBuilder b(staff);
    b.TimeSig(3, 2);
    // Long enough for several kept points.
    for (int bar = 0; bar < 60; ++bar) {
      if (bar == 4 || bar == 30) b.Add(PatchOf(40 + bar));
      b.Note(bar % 5, bar % 3 == 0 ? kDurHalf : kDurQuarter);
      b.Rest(kDurEighth);
      if (bar == 7) b.Add(PatchOf(73));
      b.Note(-bar % 4);
      b.Bar();
    }
    b.MultiRest(3, 3, 2);
    b.Note(2, kDurWhole);
  }
  // Every item from `first` to `last` (either way round, one past the last index included),
  // against the whole walks.
  void ExpectAsTheWalks(int first, int last) {
    const int step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step) {
      EXPECT_EQ(totals.StartTicks(staff, i), staff.GetDurationBetween(i, 0, 0)) << "item " << i;
      EXPECT_EQ(totals.LastPatchBefore(staff, i), PatchWalkedBack(staff, i)) << "item " << i;
    }
  }
  int End() const { return staff.GetItemCount(); }

  TMusicStaff staff;
  TItemOrderTotals totals;
};

TEST_F(ItemOrderTotalsTest, AnswersAsTheWalksInAnyOrder) {
  ASSERT_GT(End(), 3 * TItemOrderTotals::kItemsPerPoint) << "too short to keep points";
  ExpectAsTheWalks(End(), 0);
  ExpectAsTheWalks(0, End());
  ExpectAsTheWalks(AfterBar(staff, 40), AfterBar(staff, 2));
}

// Each edit is told from its first changed item, after the totals were kept up to the end.
struct TToldEdit {
  const char* name;
  std::function<int(TMusicStaff&)> edit;  // answers the first changed item
};

const TToldEdit kToldEdits[] = {
    {"InstrumentChangeInserted",
     [](TMusicStaff& s) { return s.InsertItem(PatchOf(12), AfterBar(s, 20)); }},
    {"InstrumentChangeRemoved",
     [](TMusicStaff& s) {
       const int at = AfterBar(s, 30);
       s.DeleteItems(at, at);
       return at;
     }},
    {"NoteMadeLongerInPlace",
     [](TMusicStaff& s) {
       const int at = AfterBar(s, 35);
       ItemAs<TSongNote>(s.GetItem(at))->SetDuration(kDurWhole);
       return at;
     }},
    {"BarLineRemoved",
     [](TMusicStaff& s) {
       const int at = AfterBar(s, 5) - 1;
       s.DeleteItems(at, at);
       return at;
     }},
    {"NoteInsertedInTheFirstBar",
     [](TMusicStaff& s) {
       return s.InsertItem(std::make_unique<TMusicNote>(0, kDurHalf, 0, 0), 2);
     }},
};

class ItemOrderTotalsEditTest : public ItemOrderTotalsTest,
                                public testing::WithParamInterface<TToldEdit> {};

TEST_P(ItemOrderTotalsEditTest, AnswersAsTheWalksAfterAToldEdit) {
  ExpectAsTheWalks(0, End());
  totals.Forget(GetParam().edit(staff));
  ExpectAsTheWalks(End(), 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, ItemOrderTotalsEditTest, testing::ValuesIn(kToldEdits),
                         [](const testing::TestParamInfo<TToldEdit>& info) {
                           return std::string(info.param.name);
                         });

TEST(ItemOrderTotalsOtherStaffTest, AnotherStaffIsWalkedAfresh) {
  TMusicStaff quarters, halves;
  TStaffBuilder(quarters).QuarterBars(6);
  TStaffBuilder b(halves);
  for (int bar = 0; bar < 6; ++bar) {
    b.Note(0, kDurHalf);
    b.Note(1, kDurHalf);
    b.Bar();
  }
  TItemOrderTotals totals;
  totals.StartTicks(quarters, quarters.GetLastIndex());
  EXPECT_EQ(totals.StartTicks(halves, halves.GetLastIndex()),
            halves.GetDurationBetween(halves.GetLastIndex(), 0, 0));
}

}  // namespace
}  // namespace kvt
