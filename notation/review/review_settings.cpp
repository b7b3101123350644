// The score review's setting.

#include "notation/review/review_settings.h"

#include "utils/sys_info.h"

namespace kvt {

namespace {

constexpr char kReviewSection[] = "Queue";
constexpr char kReviewFieldsKey[] = "ReviewFields";

}  // namespace

void TReviewSettings::Load(TSysInfo& settings) {
  // The stored text replaces fields, and the default is used when the section lacks the value.
  fields = settings.GetProfileString(kReviewSection, kReviewFieldsKey,
                                     std::string(kReviewFieldsDefault).c_str());
}

bool TReviewSettings::Save(TSysInfo& settings) const {
  // Reports the store's own result.
  return settings.WriteProfileString(kReviewSection, kReviewFieldsKey, fields.c_str());
}

}  // namespace kvt
