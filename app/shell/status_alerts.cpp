/*
 * Picks the next alert to announce: the announced mark is clamped to the log's total and raised to
 * the seen count. The next alert is the one after that mark, but never older than the oldest kept
 * line.
 */
#include "app/shell/status_alerts.h"

#include <algorithm>

namespace kvt {

std::optional<TAlertAnnouncement> TStatusAlertAnnouncer::Next(uint32_t total, uint32_t kept,
                                                              uint32_t seen, bool canShow) {
  kept = std::min(kept, total);
  // A cleared log counts from 0 again; what was seen needs no balloon.
  lastAnnounced = std::max(std::min(lastAnnounced, total), std::min(seen, total));
  if (!canShow || lastAnnounced == total || kept == 0) return std::nullopt;
  const uint32_t oldest = total - kept + 1;
  const uint32_t next = std::max(lastAnnounced + 1, oldest);
  lastAnnounced = next;
  const int timeout = total - next >= 2 ? kAlertBalloonShortMs : kAlertBalloonLongMs;
  return TAlertAnnouncement{next, next - oldest, timeout};
}

}  // namespace kvt
