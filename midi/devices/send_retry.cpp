#include "midi/devices/send_retry.h"

namespace kvt {

TMidiSendResult SendRetry(TMidiOutPort& port, uint32_t shortMsg, int64_t dueMs,
                          const TMidiClock& clock) {
  for (int attempt = 0; attempt < kMidiSendAttempts; ++attempt) {
    if (attempt > 0) clock.SleepMs(1);
    const TMidiSendResult result = port.Send(shortMsg, dueMs);
    // A dropped message is lost for good: trying again would not bring it back.
    if (result != TMidiSendResult::kNotReady) return result;
  }
  return TMidiSendResult::kNotReady;
}

}  // namespace kvt
