// Staff work across the cores.

#include "notation/find/staff_parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kvt {

int StaffWorkers(int count) {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(count, 1, cores);
}

void ParallelForStaves(int count, const std::function<void(int, int)>& work) {
  if (count <= 0) return;
  const int workers = StaffWorkers(count);
  std::atomic<int> next{0};
  const auto run = [&](int worker) {
    // The atomic post-increment hands each index to exactly one thread, and each thread keeps
    // taking indices until they run out.
    for (int item = next++; item < count; item = next++) work(item, worker);
  };
  std::vector<std::thread> threads;
  // The calling thread is worker 0, so it only needs workers - 1 new threads.
  threads.reserve(size_t(workers - 1));
  for (int w = 1; w < workers; ++w) threads.emplace_back(run, w);
  run(0);
  // Joining before returning keeps `next` and `work`, which the lambda holds by reference, alive
  // for every thread.
  for (std::thread& t : threads) t.join();
}

}  // namespace kvt
