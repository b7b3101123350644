// The index of a staff's dynamics answers as a walk back from the item would, wherever it is
// asked first, and after changes it was told of or that took the dynamics away.

#include <gtest/gtest.h>

#include <memory>

#include "draw/layout/dynamics_index.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// The last dynamic before `before`, walking back.
int WalkedBack(const TMusicStaff& staff, int before) {
  for (int i = before - 1; i >= 0; --i) {
    const int type = staff.GetItem(i)->GetType();
    if (type == kItemDynamic || type == kItemDynamicVariance) return i;
  }
  return -1;
}

class DynamicsIndexTest : public testing::Test {
protected:
  void SetUp() override {
    TStaffBuilder b(staff);
    for (int bar = 0; bar < 6; ++bar) {
      if (bar == 1) b.Add(std::make_unique<TDynamicLevelData>(kDynP));
      if (bar == 4) b.Add(std::make_unique<TDynamicVariance>());
      b.QuarterBars(1);
    }
  }
  void ExpectAsWalkedBack(int from, int to) {
    const int step = from <= to ? 1 : -1;
    for (int i = from; i != to + step; i += step)
      EXPECT_EQ(index.LastBefore(staff, i), WalkedBack(staff, i)) << "before item " << i;
  }
  TMusicStaff staff;
  TDynamicsIndex index;
};

TEST_F(DynamicsIndexTest, AnswersAsTheWalkBackInEitherOrder) {
  ExpectAsWalkedBack(staff.GetItemCount(), 0);
  ExpectAsWalkedBack(0, staff.GetItemCount());
}

TEST_F(DynamicsIndexTest, ToldInsertionIsFound) {
  ExpectAsWalkedBack(0, staff.GetItemCount());
  const int at = staff.InsertItem(std::make_unique<TDynamicLevelData>(kDynFF), 10);
  index.Forget(at);
  ExpectAsWalkedBack(staff.GetItemCount(), 0);
}

TEST_F(DynamicsIndexTest, RemovedDynamicIsNotAnswered) {
  ExpectAsWalkedBack(0, staff.GetItemCount());
  const int first = WalkedBack(staff, staff.GetItemCount());
  staff.DeleteItems(first, first);
  index.Forget(first);
  ExpectAsWalkedBack(staff.GetItemCount(), 0);
}

}  // namespace
}  // namespace kvt
