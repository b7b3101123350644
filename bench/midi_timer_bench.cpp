// The sequencer's timer thread: how late it wakes against its 2 ms absolute schedule, over a
// run of range(0) seconds, and whether the system granted it real-time priority; range(1): 1
// keeps a busy thread on every core meanwhile. Counters are in microseconds; "cores" is the
// machine's hardware concurrency. Goal on an idle machine: p99 under 500 us, max under
// 2,000 us. How late the notes then sound against the score: synth_note_lateness_bench.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/busy_cores.h"
#include "midi/devices/kv_midi.h"
#include "platform/midi/posix_midi_timer.h"

namespace {

double PercentileUs(const std::vector<int64_t>& sortedNs, double p) {
  if (sortedNs.empty()) return 0;
  const size_t at =
      std::min(sortedNs.size() - 1, static_cast<size_t>(p * static_cast<double>(sortedNs.size())));
  return static_cast<double>(sortedNs[at]) / 1000.0;
}

void BM_TimerWakeLateness(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  const bool loaded = state.range(1) != 0;
  std::vector<int64_t> late;
  bool realTime = false;
  for (auto _ : state) {
    late.clear();
    late.reserve(static_cast<size_t>(seconds) * 1000 / kvt::kSeqTimerPeriodMs + 100);
    kvt::TBusyCores busy(loaded ? std::thread::hardware_concurrency() : 0);
    kvt::TPosixMidiTimer timer;
    // Only the timer thread appends; Stop joins it before the vector is read.
    timer.SetWakeProbe([&late](int64_t ns) {
      if (late.size() < late.capacity()) late.push_back(ns);
    });
    timer.Start(kvt::kSeqTimerPeriodMs, [] {});
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    timer.Stop();
    realTime = timer.IsRealTime();
  }
  std::sort(late.begin(), late.end());
  state.counters["wakes"] = static_cast<double>(late.size());
  state.counters["p50_us"] = PercentileUs(late, 0.50);
  state.counters["p99_us"] = PercentileUs(late, 0.99);
  state.counters["max_us"] = late.empty() ? 0 : static_cast<double>(late.back()) / 1000.0;
  state.counters["realtime"] = realTime ? 1 : 0;
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_TimerWakeLateness)
    ->ArgNames({"seconds", "load"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
