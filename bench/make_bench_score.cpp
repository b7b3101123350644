// make_bench_score: writes the benchmarks' generated score as a text score file, so that the
// page program can be timed on it. Usage: make_bench_score STAVES BARS OUT.kvttxt
// [--realistic SEED]; with --realistic the score is the realistic one of that seed
// (tests/notation/realistic_score.h), of at most 2000 bars.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench_score.h"
#include "notation/files/text/score_text_file.h"
#include "notation/staff/music_score.h"
#include "tests/notation/realistic_score.h"

int main(int argc, char** argv) {
  const bool realistic = argc == 6 && std::strcmp(argv[4], "--realistic") == 0;
  if (argc != 4 && !realistic) {
    std::fprintf(stderr, "usage: make_bench_score STAVES BARS OUT.kvttxt [--realistic SEED]\n");
    return 1;
  }
  const int staves = std::atoi(argv[1]);
  const int bars = std::atoi(argv[2]);
  const int maxBars = realistic ? 2000 : 100000;
  if (staves < 1 || staves > 64 || bars < 1 || bars > maxBars) {
    std::fprintf(stderr, "make_bench_score: 1 to 64 staves, 1 to %d bars\n", maxBars);
    return 1;
  }
  std::unique_ptr<kvt::TMusicScore> score =
      realistic ? kvt::MakeRealisticScore(staves, bars,
                                          static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10)))
                : kvt::MakeBenchScore(staves, bars);
  if (!kvt::SaveTextScoreFile(argv[3], *score)) {
    std::fprintf(stderr, "make_bench_score: %s cannot be written\n", argv[3]);
    return 1;
  }
  return 0;
}
