#pragma once
// TBusyCores: the load for the "under load" runs of the timing benchmarks: one thread per
// core spinning at normal priority while the object lives (none for count 0).

#include <atomic>
#include <thread>
#include <vector>

namespace kvt {

class TBusyCores {
public:
  explicit TBusyCores(unsigned count) {
    for (unsigned i = 0; i < count; ++i)
      threads.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~TBusyCores() {
    stop = true;
    for (std::thread& thread : threads) thread.join();
  }
  TBusyCores(const TBusyCores&) = delete;
  TBusyCores& operator=(const TBusyCores&) = delete;

private:
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
};

}  // namespace kvt
