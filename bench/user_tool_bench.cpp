// A user tool's round trip on the generated 16-staff, 2,000-bar score (bench_score.h): the
// input file written, a `cat` tool run as a child process, its output read back as a whole
// score (file text, plain and gzip-compressed) or one staff's clip read into a staff. The goal
// is under one second for the whole score. The machine's core count is in the counters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "bench/bench_score.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_tools/user_tool_run.h"
#include "scripting/user_tools/user_tool_value.h"

namespace kvt {
namespace {

const TMusicScore& Score() {
  static const std::unique_ptr<TMusicScore> score = MakeBenchScore(16, 2000);
  return *score;
}

TToolRunSetup Setup() {
  TToolRunSetup setup;
  setup.tempFolder = std::filesystem::temp_directory_path().string();
  setup.workFolder = setup.tempFolder;
  return setup;
}

void BM_CatToolWholeScore(benchmark::State& state) {
  const int flags = kToolFileText | kToolReturnsFile | (state.range(0) ? kToolCompress : 0);
  const TMusicScore& score = Score();
  const TToolCommand command = FillToolPrompts("cat", {});
  size_t bytes = 0;
  for (auto _ : state) {
    const TToolRunResult result = RunUserTool(
        command, flags,
        [&](TKRVStream& s) { return WriteToolFileText(s, score, "", false, true); }, Setup(),
        nullptr);
    std::string reason;
    std::unique_ptr<TMusicScore> back = ReadToolScore(result, TServices(), reason);
    if (!back || back->GetStaffCount() != score.GetStaffCount()) state.SkipWithError("no score");
    bytes = result.output.size();
    benchmark::DoNotOptimize(back);
  }
  state.counters["text_MB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_CatToolWholeScore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatToolOneStaffClip(benchmark::State& state) {
  std::unique_ptr<TMusicScore> score = MakeBenchScore(16, 2000);
  TMusicStaff& staff = *score->GetStaff(0);
  const TToolCommand command = FillToolPrompts("cat", {});
  for (auto _ : state) {
    const TToolRunResult result = RunUserTool(
        command, 0,
        [&](TKRVStream& s) {
          return WriteToolClipText(s, staff, 1, staff.GetLastIndex() - 1);
        },
        Setup(), nullptr);
    std::string reason;
    std::unique_ptr<TMusicStaff> clip = ReadToolClip(result, score.get(), TServices(), reason);
    if (!clip) state.SkipWithError("no clip");
    benchmark::DoNotOptimize(clip);
  }
  state.counters["items"] = static_cast<double>(staff.GetItemCount());
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_CatToolOneStaffClip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kvt
