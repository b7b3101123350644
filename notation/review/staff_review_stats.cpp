// The score review's per-staff statistics.

#include "notation/review/staff_review_stats.h"

#include "notation/context/staff_context_state.h"
#include "notation/find/staff_parallel.h"
#include "notation/index/find_error_ntn_idx.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

TStaffReviewStats ComputeStaffReviewStats(const TMusicStaff& staff) {
  TStaffReviewStats stats;
  // The index only reads the staff.
  TFindErrorNtnIdx walk(const_cast<TMusicStaff*>(&staff));
  while (true) {
    if (walk.HasAccidentalMismatch()) ++stats.warnings;
    if (!walk.Next()) break;
  }
  stats.bars = walk.GetBarCount(false);
  stats.viewTicks = walk.GetRunningState().GetSongPosition();

  // A walk toward an index past the end never stops early: it runs until play leaves the
  // staff or the step budget is spent.
  TStaffContextState state;
  staff.GetPlayStateAt(staff.GetItemCount(), state);
  stats.playTicks = state.GetSongPosition();
  return stats;
}

std::vector<TStaffReviewStats> ComputeScoreReviewStats(const TMusicScore& score) {
  // Each staff's walks read only that staff: side by side.
  std::vector<TStaffReviewStats> all(static_cast<size_t>(score.GetStaffCount()));
  ParallelForStaves(score.GetStaffCount(), [&](int s, int) {
    all[size_t(s)] = ComputeStaffReviewStats(*score.GetStaff(s));
  });
  return all;
}

}  // namespace kvt
