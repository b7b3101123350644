// The piano bar's paint (the goal: under 1 ms): the whole 88-key bar with keys lit by playback,
// keys held and keys at the caret, drawn as a paint event draws it; and the bar of the large
// style shipped in piano.ini.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "app/shell/app_folders.h"
#include "app/shell/piano_bar.h"
#include "app/shell/piano_link.h"
#include "app/shell/piano_setup.h"
#include "utils/ini_file_io.h"

namespace kvt {
namespace {

void PaintPianoBar(benchmark::State& state, const TPianoStyle& style) {
  TNullPianoLink link;
  TPianoBar bar(link);
  bar.ApplyStyle(style);
  TKeyBitSet chord;
  for (int key : {48, 52, 55, 60, 64}) chord.Set(key);
  bar.ShowCaretNotes(chord);
  for (int key : {36, 43, 60, 67, 72, 76, 79, 84})
    bar.PlayEvent(TMidiMsg::Channel(kMidiNoteOn, 0, 15, key, 90));
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    bar.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["keys"] = bar.Layout().KeyCount();
}

void BM_PaintPianoBar(benchmark::State& state) { PaintPianoBar(state, TPianoStyle()); }
BENCHMARK(BM_PaintPianoBar)->Unit(benchmark::kMicrosecond);

void BM_PaintLargePianoBar(benchmark::State& state) {
  PaintPianoBar(state, LoadPianoStyle(PianoConfigPath("", GetProgramDataFolder()), "Large",
                                      DefaultIniFileIo()));
}
BENCHMARK(BM_PaintLargePianoBar)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvt
