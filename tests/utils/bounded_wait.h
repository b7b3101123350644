#pragma once
// Test helper: waits for what another thread or process brings about, for at most a time
// limit. A fault that keeps it from coming then fails the test that waited, with the caller's
// message, instead of stalling the whole run until the CI's limit.

#include <chrono>
#include <functional>
#include <thread>

namespace kvt::test {

// Looks at `done` every `step` until it holds (true) or `limit` has passed (false, after a
// last look). The limit is on the steady clock, so the wait ends however slow each look is.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace kvt::test
