// Any score that loads prints as Print prints it: laid out on A4 at 600 dots per inch, its
// pages counted, then every page drawn on the recording context, with the example plug-ins
// measuring and drawing the user objects, without undefined behaviour and in bounded time.
// The bytes are score text; the seeds are small realistic scores of the generator
// (make_bench_score STAVES BARS OUT --realistic SEED). Inputs are bounded in bytes, staves and
// items, so that one input prints within a fraction of a second.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "draw/print/print_data.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "utils/alert_log.h"
#include "utils/flat_ram_stream.h"
#include "utils/font_description.h"

namespace {

constexpr size_t kMaxBytes = size_t{48} << 10;
constexpr int kMaxStaves = 16;
constexpr int kMaxItems = 4000;
// Far more pages than a score of kMaxItems items fills.
constexpr int kMaxPages = 2000;
// The plug-ins' Lua state stays within this.
constexpr size_t kLuaCap = size_t{16} << 20;

// The example plug-ins, loaded once for every input.
struct TExamplePlugins {
  kvt::TNullAlertLog log;
  kvt::TNullScriptDialogs dialogs;
  kvt::TKVTLuaInterpreter host{log, dialogs, kvt::NullFontCatalog(), "", kLuaCap};
  kvt::TUserObjectPlugins plugins{host};
  kvt::TUserObjectScriptHost objects{plugins};
  TExamplePlugins() {
    host.CreateState();
    plugins.LoadPluginFolder(KVT_PLUGIN_DIR);
  }
};

bool WithinBounds(const kvt::TMusicScore& score) {
  if (score.GetStaffCount() > kMaxStaves) return false;
  int items = 0;
  for (int s = 0; s < score.GetStaffCount(); ++s) items += score.GetStaff(s)->GetItemCount();
  return items <= kMaxItems;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxBytes) return 0;
  static TExamplePlugins examples;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  kvt::TKRVFlatRamStream in(bytes.data(), static_cast<int>(bytes.size()),
                            static_cast<int>(bytes.size()));
  kvt::TServices services;
  services.userObjectHost = &examples.objects;
  std::unique_ptr<kvt::TMusicScore> score =
      kvt::ReadScoreText(in, services, kvt::kScoreTextModeFile).score;
  if (!score || !WithinBounds(*score)) return 0;

  constexpr int kDpi = 600;
  const kvt::TPaperMeasures a4{4960, 7016, 0, 0, kDpi, kDpi};
  kvt::TRecordingContext measure(kDpi, kDpi);
  kvt::TStaffColorHandles colors;
  kvt::TNullAlertLog alerts;
  kvt::TKVTNTNPrintData print(measure, a4, *score, colors, score->GetIncludeFlags(), alerts,
                              services);
  const int pages = print.CountPages();
  if (pages < 0 || pages > kMaxPages) __builtin_trap();
  print.SetPageRange(1, pages);
  print.ResetPagination();
  for (int n = 1; n <= pages; ++n) {
    kvt::TRecordingContext page(kDpi, kDpi);
    page.SetKeepOps(false);
    print.RenderPage(&page, n, true);
    print.AdvancePage();
  }
  return 0;
}
