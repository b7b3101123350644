// Building the sixteen selector menus from the built-in selector scores: reading each score,
// laying out and measuring every entry's staff with the music font (the goal: under 50 ms for
// all sixteen), and, apart, showing one menu's popup (each entry drawn once).
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>
#include <vector>

#include "app/shell/selector_menu.h"
#include "app/shell/selector_popup.h"
#include "app/shell/selector_set.h"

namespace kvt {
namespace {

void BM_BuildSelectorMenus(benchmark::State& state) {
  const std::string folder = BuiltInSelectorFolder();
  int items = 0;
  for (auto _ : state) {
    TSelectorSet set;
    std::vector<std::string> problems;
    set.Load("", folder, problems);
    items = 0;
    for (int id = kCmdFirstSelector; id <= kCmdLastSelector; ++id)
      if (const TKVTMenuSelector* menu = set.GetSelectorMenu(id))
        items += static_cast<int>(menu->Items().size());
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = items;
}
BENCHMARK(BM_BuildSelectorMenus)->Unit(benchmark::kMillisecond);

// The largest built-in menu (key signatures) drawn whole, as when it pops up.
void BM_PaintSelectorPopup(benchmark::State& state) {
  TSelectorSet set;
  std::vector<std::string> problems;
  set.Load("", BuiltInSelectorFolder(), problems);
  TKVTMenuSelector* menu = set.GetSelectorMenu(257);
  if (menu == nullptr) {
    state.SkipWithError("no built-in selector scores");
    return;
  }
  TSelectorPopup popup(*menu, nullptr);
  for (auto _ : state) {
    QImage image = popup.grab().toImage();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintSelectorPopup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvt
