// The status bar while a score plays: the refresh the idle step makes at 30 updates a second
// (tabs, play time and band, state image, staff information, alert check) and the repaint of the
// bar it causes, with a generated score of 16 staves x 2,000 bars playing in the active window of
// a 1920 x 1080 frame. The counter "core_pct_at_30_per_s" is the share of one core, in percent,
// that 30 such updates a second take (goal: under 2; the report prints it with an "s", being an
// inverted rate). Runs its own main: the shell needs its application
// object (offscreen, settings in a temporary folder).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QMdiArea>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/shell_playback.h"
#include "app/shell/status_bar.h"
#include "app/shell/tarlowmede_app.h"
#include "bench_score.h"
#include "shell_bench_main.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/staff/music_score.h"
#include "platform/music_font_loader.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

constexpr int kStaves = 16;
constexpr int kBars = 2000;
constexpr int kUpdatesPerSecond = 30;
constexpr int64_t kSongMs = 2000LL * 2'000;  // 2,000 bars of about two seconds

std::string& StatusBenchFolder() {
  static std::string folder;
  return folder;
}

// Playback of the song, moving on by one update's time at each refresh.
class StatusBenchPlay final : public TPlaybackState {
public:
  TPlayState State() const override { return TPlayState::kPlaying; }
  TScoreDocument* PlayingDocument() const override { return document; }
  int64_t PlayTimeMs() const override { return positionMs; }
  int64_t PlayLengthMs() const override { return kSongMs; }
  int CountdownSeconds() const override { return 0; }
  bool SeekToMs(int64_t ms) override {
    positionMs = ms;
    return true;
  }
  void Advance() { positionMs = (positionMs + 1000 / kUpdatesPerSecond) % kSongMs; }

  TScoreDocument* document = nullptr;
  int64_t positionMs = 0;
};

struct StatusBenchScene {
  TTarlowmedeFrame* frame = nullptr;
  TScoreWindow* window = nullptr;
  StatusBenchPlay play;
};

StatusBenchScene& Scene() {
  static StatusBenchScene scene = [] {
    StatusBenchScene made;
    const std::string file = StatusBenchFolder() + "/bench.kvt";
    std::unique_ptr<TMusicScore> score = MakeBenchScore(kStaves, kBars);
    if (!WriteScoreToFile(file.c_str(), true, *score)) std::abort();
    made.frame = TTarlowmedeApp::Running()->Frame();
    made.frame->resize(1920, 1080);
    made.frame->show();
    OpenFileByPath(*made.frame, file, kOpenDialog);
    made.window = made.frame->FindScoreWindow(file);
    if (made.window == nullptr) std::abort();
    made.frame->Client().setActiveSubWindow(made.window);
    return made;
  }();
  return scene;
}

void AddStatusCounters(benchmark::State& state) {
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
  // CPU seconds per update x 30 updates a second x 100.
  state.counters["core_pct_at_30_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / (kUpdatesPerSecond * 100.0),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The status bar's refresh and the repaint of the bar.
void BM_StatusBarRefreshWhilePlaying(benchmark::State& state) {
  StatusBenchScene& scene = Scene();
  scene.play.document = &scene.window->Document();
  TMusicStatusBar& bar = scene.frame->StatusBar();
  bar.SetPlayback(scene.play);
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    scene.play.Advance();
    bar.Refresh();
    bar.render(&image);
  }
  if (!bar.PlayTimeText().contains(QLatin1Char('/'))) state.SkipWithError("no play time");
  bar.SetPlayback(TTarlowmedeApp::Running()->Playback());
  AddStatusCounters(state);
}
BENCHMARK(BM_StatusBarRefreshWhilePlaying)->Unit(benchmark::kMicrosecond);

// The whole idle step (the playing window's editor status included) and the bar's repaint.
void BM_IdleStepWhilePlaying(benchmark::State& state) {
  StatusBenchScene& scene = Scene();
  scene.play.document = &scene.window->Document();
  TMusicStatusBar& bar = scene.frame->StatusBar();
  bar.SetPlayback(scene.play);
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    scene.play.Advance();
    TTarlowmedeApp::Running()->IdleAction();
    bar.render(&image);
  }
  bar.SetPlayback(TTarlowmedeApp::Running()->Playback());
  AddStatusCounters(state);
}
BENCHMARK(BM_IdleStepWhilePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvt

int main(int argc, char** argv) {
  return kvt::RunShellBenchmarks(argc, argv, "Status Bench", kvt::StatusBenchFolder());
}
