#pragma once
// TOnceAlertLog: passes each distinct line on to another log once and drops it when it comes
// again, so that printing or previewing a score again repeats nothing the user was already
// told about it (a system drawn smaller to fit its page, say). It remembers at most
// kMaxRemembered lines; past that it starts afresh.
//
// Contract: the target log is not owned and must outlive this one. Lines may come from any
// thread, as for any alert log.

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "utils/alert_log.h"

namespace kvt {

class TOnceAlertLog final : public TAlertLog {
public:
  static constexpr size_t kMaxRemembered = 256;

  explicit TOnceAlertLog(TAlertLog& target) : target(target) {}

  void AddLine(std::string_view line) override;

private:
  TAlertLog& target;
  std::mutex mutex;
  std::set<std::string, std::less<>> told;  // guarded by mutex
};

}  // namespace kvt
