/*
 * Forwards each line to the target once, forgetting all remembered lines when the set fills.
 */
#include "app/editor/once_alert_log.h"

namespace kvt {

void TOnceAlertLog::AddLine(std::string_view line) {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (told.find(line) != told.end()) return;
    if (told.size() >= kMaxRemembered) told.clear();
    told.emplace(line);
  }
  // Called after the lock is released, so the target never runs under this mutex.
  target.AddLine(line);
}

}  // namespace kvt
