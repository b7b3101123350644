#pragma once
// The score review's statistics of one staff: its accidental warnings, its bars and its length
// as written and as played.
//
// Counts are plain integers: a staff of any length reports its true bar count. The play-order
// walk is bounded by the staff's play step budget, so a damaged repeat or jump structure ends
// it (the span then stands where the budget ran out).

#include <cstdint>
#include <vector>

namespace kvt {

class TMusicScore;
class TMusicStaff;

struct TStaffReviewStats {
  int32_t warnings = 0;   // notes whose accidental a reader may misread
  int32_t bars = 0;       // audited bars, without those left out of the numbering
  int64_t viewTicks = 0;  // written length
  int64_t playTicks = 0;  // length in play order
  bool operator==(const TStaffReviewStats&) const = default;
};

// One walk with an error-finding index for the warnings, the bars and the written length; a
// play-order walk from a fresh context for the played length.
TStaffReviewStats ComputeStaffReviewStats(const TMusicStaff& staff);

// The statistics of every staff, in staff order.
std::vector<TStaffReviewStats> ComputeScoreReviewStats(const TMusicScore& score);

}  // namespace kvt
