// check_printed_music: prints realistic scores (or a score file) page by page on a recording
// context, as Print lays them out, and checks the music's invariants of every system
// (tests/draw/printed_music_check.h) and that every note, rest and bar line of the score was
// printed once (tests/draw/printed_music_completeness.h). A developer program, not part of
// kvt2.
//
// Usage: check_printed_music STAVES_FROM STAVES_TO SEED_FROM SEED_TO BARS [--all]
//        check_printed_music SCORE.kvttxt [--all]
// Two lines per score: its systems, bar lines, notes, faults and the largest distance between
// bar lines of one moment; then the items inside another staff's band (or, in closed-up
// systems, lines) and the collisions of ink by kind, with the first few of each listed; --all
// lists every one described. Exit 0 when no score has a fault of any kind.

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "draw/print/print_data.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/files/text/score_text_file.h"
#include "notation/staff/music_score.h"
#include "platform/music_font_loader.h"
#include "platform/qt_text_measure.h"
#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_completeness.h"
#include "tests/notation/realistic_score.h"
#include "tests/print/realistic/example_plugins.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

constexpr int kDpi = 600;

class TQuietAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view) override {}
};

TPaperMeasures A4() {
  return {static_cast<int>(std::lround(210 / 25.4 * kDpi)),
          static_cast<int>(std::lround(297 / 25.4 * kDpi)),
          0,
          0,
          kDpi,
          kDpi};
}

// Checks every page of the score; answers whether it holds no fault.
bool CheckScore(TMusicScore& score, const TServices& services, const std::string& name, bool all,
                TPrintedMusicCheck& total) {
  TQuietAlerts alerts;
  TStaffColorHandles colors;
  TQtTextMeasure faces;
  TRecordingContext sizing(kDpi, kDpi, &faces);
  TKVTNTNPrintData print(sizing, A4(), score, colors, score.GetIncludeFlags(), alerts, services);
  const int pages = print.CountPages();
  print.SetPageRange(1, std::max(pages, 1));
  print.ResetPagination();
  TPrintedMusicCheck check;
  for (int n = 1; n <= pages; ++n) {
    TRecordingContext page(kDpi, kDpi, &faces);
    print.RenderPage(&page, n, true);
    CheckPrintedMusic(page, score, kDpi, "page " + std::to_string(n), check,
                      print.ClosedUpSystems());
    print.AdvancePage();
  }
  const std::vector<std::string> missed =
      CheckEveryItemPrinted(check, score, score.GetIncludeFlags());
  check.faults.insert(check.faults.end(), missed.begin(), missed.end());
  std::printf(
      "%s: %d pages, %d systems (%d closed up), %d bar lines, %d notes, %zu faults, bar "
      "lines up to %.2f pt apart\n  %d items inside another staff's band, %d inside another "
      "staff's lines in closed-up systems; %s\n",
      name.c_str(), pages, check.systems, check.closedUpSystems, check.barLines, check.notes,
      check.faults.size(), check.largestBarOffset, check.bandIntrusions, check.closedUpIntrusions,
      check.CollisionSummary().c_str());
  const auto list = [&](const std::vector<std::string>& faults) {
    for (size_t i = 0; i < faults.size() && (all || i < 3); ++i)
      std::printf("  %s\n", faults[i].c_str());
  };
  list(check.faults);
  list(check.bandFaults);
  list(check.closedUpFaults);
  list(check.collisionFaults);
  total.Add(check);
  return check.faults.empty() && check.bandFaults.empty() && check.closedUpFaults.empty() &&
         check.CollisionCount() == 0;
}

int Run(int argc, char** argv) {
  bool all = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--all")
      all = true;
    else
      args.emplace_back(argv[i]);
  }
  if (args.size() != 1 && args.size() != 5) {
    std::fprintf(stderr,
                 "usage: check_printed_music STAVES_FROM STAVES_TO SEED_FROM SEED_TO BARS [--all]\n"
                 "       check_printed_music SCORE.kvttxt [--all]\n");
    return 2;
  }
  if (!LoadMusicFont()) {
    std::fprintf(stderr, "check_printed_music: the music font could not be loaded\n");
    return 2;
  }
  // The program's plug-ins draw the user objects, as they print.
  TQuietAlerts scriptAlerts;
  const test::TExamplePlugins plugins(scriptAlerts);
  const TServices& services = plugins.Services();
  TPrintedMusicCheck total;
  int scores = 0, faulty = 0;
  if (args.size() == 1) {
    std::unique_ptr<TMusicScore> score = LoadTextScoreFile(args[0], services).score;
    if (!score) {
      std::fprintf(stderr, "check_printed_music: %s cannot be loaded\n", args[0].c_str());
      return 2;
    }
    ++scores;
    faulty += CheckScore(*score, services, args[0], all, total) ? 0 : 1;
  } else {
    const int stavesFrom = std::atoi(args[0].c_str()), stavesTo = std::atoi(args[1].c_str());
    const long seedFrom = std::atol(args[2].c_str()), seedTo = std::atol(args[3].c_str());
    const int bars = std::atoi(args[4].c_str());
    for (int staves = stavesFrom; staves <= stavesTo; ++staves) {
      for (long seed = seedFrom; seed <= seedTo; ++seed) {
        std::unique_ptr<TMusicScore> score =
            MakeRealisticScore(staves, bars, static_cast<uint32_t>(seed));
        const std::string name = std::to_string(staves) + " staves, " + std::to_string(bars) +
                                 " bars, seed " + std::to_string(seed);
        ++scores;
        faulty += CheckScore(*score, services, name, all, total) ? 0 : 1;
      }
    }
  }
  std::printf(
      "%d scores, %d systems (%d closed up), %d bar lines, %d notes: %d scores with a fault; "
      "%zu faults, bar lines up to %.2f pt apart; %d items inside another staff's band, %d "
      "inside another staff's lines in closed-up systems; %s\n",
      scores, total.systems, total.closedUpSystems, total.barLines, total.notes, faulty,
      total.faults.size(), total.largestBarOffset, total.bandIntrusions, total.closedUpIntrusions,
      total.CollisionSummary().c_str());
  return faulty == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kvt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return kvt::Run(argc, argv);
}
