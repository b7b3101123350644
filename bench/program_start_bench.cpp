// The start of the command-line modes: "kvt2 -convert" of a 12-note score to a MIDI file and
// "kvt2 -kvtut" of a one-line tool on it, each run as a child process, beside /bin/true as
// the floor any process start costs. Reported are the wall time of one run, the child's peak
// memory and the machine's core count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_process.h"

namespace kvt {
namespace {

// One staff of three bars of quarter notes.
std::string MakeSmallScoreText() {
  std::string text =
      "!TarlowmedeRazadove(2.75)\r\n|SongInfo|Title:\"Start\"\r\n|AddStaff|Name:\"Staff\"\r\n"
      "|Clef|Type:Treble\r\n|TimeSig|Signature:4/4\r\n|Tempo|Tempo:120\r\n";
  const char* positions[] = {"-6", "-5", "-4", "-3"};
  for (int bar = 0; bar < 3; ++bar) {
    for (const char* position : positions)
      text += std::string("|Note|Dur:4th|Pos:") + position + "\r\n";
    text += "|Bar\r\n";
  }
  return text + "!TarlowmedeRazadove-End\r\n";
}

struct TStartFiles {
  std::string folder;
  std::string score;
  std::string midi;
  std::string tool;
  TStartFiles() {
    char pattern[] = "/tmp/program-start-bench-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    score = folder + "/small.kvttxt";
    midi = folder + "/small.mid";
    tool = folder + "/count.lua";
    std::ofstream(score, std::ios::binary) << MakeSmallScoreText();
    std::ofstream(tool, std::ios::binary) << "kvtut.writeline('started')\n";
  }
};

const TStartFiles& StartFiles() {
  static const TStartFiles files;
  return files;
}

void RunStartBench(benchmark::State& state, const std::vector<std::string>& arguments,
                   const std::string& input = std::string()) {
  long peakKb = 0;
  for (auto _ : state) {
    if (!bench::RunChild(arguments, input, peakKb)) state.SkipWithError("the program failed");
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_StartTrue(benchmark::State& state) { RunStartBench(state, {"/bin/true"}); }
BENCHMARK(BM_StartTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartConvertToMidi(benchmark::State& state) {
  RunStartBench(state, {KVT2_EXECUTABLE, "-convert", StartFiles().score, StartFiles().midi});
}
BENCHMARK(BM_StartConvertToMidi)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUserTool(benchmark::State& state) {
  RunStartBench(state, {KVT2_EXECUTABLE, "-kvtut", StartFiles().tool}, StartFiles().score);
}
BENCHMARK(BM_StartUserTool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kvt
