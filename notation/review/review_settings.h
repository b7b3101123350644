#pragma once
// The score review's setting: the chosen fields (section "Queue", value "ReviewFields", the
// field names "|"-separated; kReviewFieldsDefault when missing).

#include <string>

#include "notation/review/score_review_table.h"

namespace kvt {

class TSysInfo;

struct TReviewSettings {
  std::string fields{kReviewFieldsDefault};
  bool operator==(const TReviewSettings&) const = default;

  void Load(TSysInfo& settings);
  // False when the store refused the write.
  bool Save(TSysInfo& settings) const;
};

}  // namespace kvt
