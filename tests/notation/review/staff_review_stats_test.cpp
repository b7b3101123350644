// The score review's per-staff statistics.

#include "notation/review/staff_review_stats.h"

#include <gtest/gtest.h>

#include <memory>

#include "notation/items/flow_direction.h"
#include "notation/staff/music_score.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// One sharp in the key: after the natural, the two unmarked notes at 3 are the misreads. The
// default duration is a quarter (192 ticks), a whole is 768, and muting clears the warnings.
TEST(StaffReviewStats, CountsWarningsBarsAndSpans) {
  TMusicStaff staff;
  TStaffBuilder b(staff);
  b.Key(1);
  b.Note(-4, kDurQuarter, 0, kAccNatural);
  b.Note(3);  // misread: natural in the bar, sharp by the key
  b.Note(3);  // misread again
  b.Bar();
  b.Note(3, kDurWhole);
  const TStaffReviewStats stats = ComputeStaffReviewStats(staff);
  EXPECT_EQ(stats.warnings, 2);
  EXPECT_EQ(stats.viewTicks, 3 * 192 + 768);
  EXPECT_EQ(stats.playTicks, stats.viewTicks);
  EXPECT_GE(stats.bars, 1);

  staff.SetMuted(true);
  EXPECT_EQ(ComputeStaffReviewStats(staff).warnings, 0);
}

// The repeated first bar plays twice and the second once, so 3 * 768 play ticks against 2 * 768
// written.
TEST(StaffReviewStats, RepeatsPlayLongerThanWritten) {
  TMusicStaff staff;
  TStaffBuilder b(staff);
  b.Bar(kBarMasterRepeatOpen);
  b.Note(0, kDurWhole);
  b.Bar(kBarMasterRepeatClose, 2);
  b.Note(0, kDurWhole);
  const TStaffReviewStats stats = ComputeStaffReviewStats(staff);
  EXPECT_EQ(stats.viewTicks, 2 * 768);
  EXPECT_EQ(stats.playTicks, 3 * 768);
}

// 20000 is above 16383, the largest 14-bit count; the rest plus one whole bar gives 20001 whole
// bars of ticks.
TEST(StaffReviewStats, BarCountsDoNotWrapAbove14Bits) {
  TMusicStaff staff;
  TStaffBuilder b(staff);
  b.MultiRest(20000);
  b.Bar();
  b.Note(0, kDurWhole);
  const TStaffReviewStats stats = ComputeStaffReviewStats(staff);
  EXPECT_GE(stats.bars, 20000);
  EXPECT_EQ(stats.viewTicks, int64_t{20001} * 768);
}

// Four D.C. marks loop without end, so the play length must stop at the step budget, at most one
// whole bar a step.
TEST(StaffReviewStats, JumpsThatLoopForeverEndAtTheStepBudget) {
  TMusicStaff staff;
  TStaffBuilder b(staff);
  for (int i = 0; i < 4; ++i) {
    b.Note(0, kDurWhole);
    b.Flow(kFlowDaCapo);
  }
  const TStaffReviewStats stats = ComputeStaffReviewStats(staff);
  EXPECT_GE(stats.playTicks, stats.viewTicks);
  EXPECT_LE(stats.playTicks, staff.GetPlayStepBudget() * 768);
}

// One entry per staff, in staff order: the one-bar staff first, then the three-bar staff.
TEST(StaffReviewStats, EveryStaffInOrder) {
  TMusicScore score;
  for (int bars : {1, 3}) {
    score.AddStaff(std::make_unique<TMusicStaff>());
    TStaffBuilder b(*score.GetStaff(score.GetLastIndex()));
    for (int i = 0; i < bars; ++i) b.Note(0, kDurWhole);
  }
  const auto all = ComputeScoreReviewStats(score);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].viewTicks, 768);
  EXPECT_EQ(all[1].viewTicks, 3 * 768);
}

}  // namespace
}  // namespace kvt
