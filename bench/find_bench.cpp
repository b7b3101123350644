// The find command and the score review over the generated 16-staff, 2,000-bar score: Find
// Next through the whole score without a hit (its worst case) and to a hit beside the caret
// (its common case), the find dialog's live count of a wildcard, and the review's statistics
// of every staff. Goals: under 20 ms, 200 ms and 300 ms; run with the machine's core count in
// mind (nproc).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_score.h"
#include "notation/find/find_expression.h"
#include "notation/find/find_search.h"
#include "notation/review/staff_review_stats.h"
#include "notation/staff/music_score.h"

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

void BM_ReviewStatistics(benchmark::State& state) {
  const kvt::TMusicScore& score = FindBenchScore();
  for (auto _ : state) {
    auto stats = kvt::ComputeScoreReviewStats(score);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_ReviewStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
