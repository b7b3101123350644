#pragma once
// TStatusAlertAnnouncer: which alert of the log the status bar announces next in a balloon, and
// for how long. Alerts carry running numbers from 1; the log keeps only its newest lines, so an
// alert older than the oldest kept is never announced. Opening the log (every alert seen) or
// clearing it (the count starts again) counts as announced. No Qt; one per status bar.

#include <cstdint>
#include <optional>

namespace kvt {

inline constexpr int kAlertBalloonShortMs = 2'500;  // while at least two more wait
inline constexpr int kAlertBalloonLongMs = 15'000;

struct TAlertAnnouncement {
  uint32_t number = 0;     // the alert's running number
  uint32_t keptIndex = 0;  // its place among the kept lines, oldest first
  int timeoutMs = 0;
  bool operator==(const TAlertAnnouncement&) const = default;
};

class TStatusAlertAnnouncer {
public:
  // The log's state: `total` alerts logged since it was made or cleared, the newest `kept` of
  // them still kept, the first `seen` of them seen. With canShow (the program active, its frame
  // neither minimised nor disabled, no balloon showing) answers the next alert to announce and
  // counts it as announced; otherwise, or when every alert was announced, none.
  std::optional<TAlertAnnouncement> Next(uint32_t total, uint32_t kept, uint32_t seen,
                                         bool canShow);
  uint32_t LastAnnounced() const { return lastAnnounced; }

private:
  uint32_t lastAnnounced = 0;
};

}  // namespace kvt
