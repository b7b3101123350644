// User objects drawn by their plug-ins: the generated score of bench_score.h, 16 staves of 200
// bars, laid out into pages and every page drawn on the recording context at 600 dots per inch,
// without user objects (0) and with 2,000 of them (1): the example types Marker, TextBox and
// Trill in turn, spread evenly over the staves, each measured and drawn by its plug-in. The
// goal: the second within twice the first. The same objects without their plug-ins (2: no
// width, nothing drawn) tell the scripts' share from the layout's.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_score.h"
#include "draw/print/print_data.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/items/user_object.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "utils/alert_log.h"
#include "utils/bool_array.h"
#include "utils/font_description.h"

namespace kvt {
namespace {

constexpr int kDpi = 600;
constexpr int kStaves = 16;
constexpr int kBars = 200;
constexpr int kObjects = 2000;

void AddUserObjects(TMusicScore& score) {
  static const char* const kTypes[] = {"Marker", "TextBox", "Trill"};
  const int perStaff = kObjects / kStaves;
  int made = 0;
  for (int s = 0; s < kStaves; ++s) {
    TMusicStaff& staff = *score.GetStaff(s);
    const int stride = std::max(2, staff.GetItemCount() / (perStaff + 1));
    // From the end, so the earlier places stay where they were.
    for (int k = perStaff; k >= 1; --k) {
      auto object = std::make_unique<TKVTUserObject>(kTypes[made++ % 3]);
      object->SetPos(-8);
      staff.InsertItem(std::move(object), k * stride);
    }
  }
}

void BM_LayOutAndDrawPages(benchmark::State& state) {
  const bool withObjects = state.range(0) != 0;
  const bool withPlugins = state.range(0) == 1;
  std::unique_ptr<TMusicScore> score = MakeBenchScore(kStaves, kBars);
  TNullAlertLog log;
  TNullScriptDialogs dialogs;
  TKVTLuaInterpreter host(log, dialogs, NullFontCatalog(), "");
  host.CreateState();
  TUserObjectPlugins plugins(host);
  plugins.LoadPluginFolder(KVT_PLUGIN_DIR);
  TUserObjectScriptHost objects(plugins);
  TServices services;
  if (withObjects) {
    AddUserObjects(*score);
    if (withPlugins) services.userObjectHost = &objects;
  }
  TStaffColorHandles colors;
  TKVBoolArray selection(kStaves);
  selection.SetAll(true);
  TRecordingContext dc(kDpi, kDpi);
  dc.SetKeepOps(false);
  const TPaperMeasures paper{4960, 7016, 0, 0, kDpi, kDpi};
  int pages = 0;
  for (auto _ : state) {
    TKVTNTNPrintData print(dc, paper, *score, colors, selection, log, services);
    pages = print.CountPages();
    print.SetPageRange(1, pages);
    print.ResetPagination();
    for (int n = 1; n <= pages; ++n) {
      print.RenderPage(&dc, n, true);
      print.AdvancePage();
    }
    benchmark::DoNotOptimize(dc.Extents());
  }
  state.counters["pages"] = pages;
  state.counters["calls"] = static_cast<double>(host.GetCallCount());
}
BENCHMARK(BM_LayOutAndDrawPages)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvt
