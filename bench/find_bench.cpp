// The find command and the score review over the generated 16-staff, 2,000-bar score: Find
// Next through the whole score without a hit (its worst case) and to a hit beside the caret
// (its common case), the find dialog's live count of a wildcard, and the review's statistics
// of every staff. Goals: under 20 ms, 200 ms and 300 ms; run with the machine's core count in
// mind (nproc).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_score.h"
#include "notation/find/find_expression.h"
#include "notation/files/score_load_result.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/find/find_search.h"
#include "notation/review/staff_review_stats.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/flat_ram_stream.h"

namespace {

const kvt::TMusicScore& FindBenchScore() {
  static const std::unique_ptr<kvt::TMusicScore> score = kvt::MakeBenchScore(16, 2000);
  return *score;
}

// Texts no item matches, so the search runs to the last staff: a record kind the score lacks,
// a field of notes, and a regular expression that every record has to be written for.
void BM_FindNextThroughTheScore(benchmark::State& state, const char* text) {
  const kvt::TMusicScore& score = FindBenchScore();
  kvt::TKVTFindExpression expr;
  expr.Compile(text);
  for (auto _ : state) {
    auto place = kvt::FindInScore(score, {0, 1, 1}, 1, kvt::kFindRightThenDown, expr);
    benchmark::DoNotOptimize(place);
  }
}
BENCHMARK_CAPTURE(BM_FindNextThroughTheScore, kind, "|Spacer|*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindNextThroughTheScore, noteField, "|Note|*Dur:64th")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindNextThroughTheScore, regex, "/Pos:-?99")->Unit(benchmark::kMillisecond);

// The common case: a hit a few items from the caret, found before any other staff is started.
void BM_FindNextNearTheCaret(benchmark::State& state) {
  const kvt::TMusicScore& score = FindBenchScore();
  kvt::TKVTFindExpression expr;
  expr.Compile("|Note|*");
  for (auto _ : state) {
    auto place = kvt::FindInScore(score, {0, 1, 1}, 1, kvt::kFindRightThenDown, expr);
    benchmark::DoNotOptimize(place);
  }
}
BENCHMARK(BM_FindNextNearTheCaret)->Unit(benchmark::kMicrosecond);

void BM_FindLiveCount(benchmark::State& state) {
  const kvt::TMusicScore& score = FindBenchScore();
  kvt::TKVTFindExpression expr;
  expr.Compile("|(Note*Chord*RestChord)");
  for (auto _ : state) {
    auto counts = kvt::CountMatches(score, {0, 1, 1}, kvt::kFindRightThenDown, false, expr);
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_FindLiveCount)->Unit(benchmark::kMillisecond);

// A staff in G major of `bars` bars, each with an F written natural and the other F left to
// the key: one accidental warning a bar.
std::unique_ptr<kvt::TMusicScore> MakeWarningScore(int bars) {
  std::string text = "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"Warned\"\r\n"
                     "|Key|Signature:F#\r\n";
  for (int bar = 0; bar < bars; ++bar)
    text += "|Note|Dur:4th|Pos:n4\r\n|Note|Dur:4th|Pos:-3\r\n|Note|Dur:4th|Pos:0\r\n"
            "|Note|Dur:4th|Pos:2\r\n|Bar\r\n";
  text += "!TarlowmedeRazadove-End\r\n";
  kvt::TKRVFlatRamStream in(text.data(), static_cast<int>(text.size()),
                            static_cast<int>(text.size()));
  return kvt::ReadScoreText(in, kvt::TServices{}).score;
}

// Filtered Properties on "::OctaveAccidentalUnassigned" over a whole staff: the warnings it
// gathers, one a bar. Sweeps the staff's length.
void BM_FilterAccidentalWarnings(benchmark::State& state) {
  const std::unique_ptr<kvt::TMusicScore> score = MakeWarningScore(int(state.range(0)));
  const kvt::TMusicStaff& staff = *score->GetStaff(0);
  kvt::TKVTFindExpression expr;
  expr.Compile(std::string(kvt::kOctaveAccidentalSearch));
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<int> items = kvt::MatchingItems(staff, 1, staff.GetLastIndex(), expr);
    found = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["warnings"] = static_cast<double>(found);
}
BENCHMARK(BM_FilterAccidentalWarnings)->Arg(250)->Arg(1000)->Arg(4000)
    ->Unit(benchmark::kMillisecond);

void BM_ReviewStatistics(benchmark::State& state) {
  const kvt::TMusicScore& score = FindBenchScore();
  for (auto _ : state) {
    auto stats = kvt::ComputeScoreReviewStats(score);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_ReviewStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
