#pragma once
// The main of a benchmark program that runs under the editor's application object and main
// frame (offscreen): settings, autosaves and the single-instance socket live in a temporary
// folder of its own, removed at the end. `folder` receives that folder's path for the
// benchmarks' files; `product` names the settings.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/shell/tarlowmede_app.h"
#include "platform/music_font_loader.h"
#include "utils/sys_info.h"

namespace kvt {

inline int RunShellBenchmarks(int argc, char** argv, const char* product, std::string& folder) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char pattern[] = "/tmp/kvt_shell_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  folder = pattern;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"}) {
    const std::string path = folder + "/" + name;
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    setenv(name, path.c_str(), 1);
  }
  {
    TSysInfo settings;
    settings.SetProfileLocation("Tarlowmede Software", product);
    TTarlowmedeApp app(argc, argv, settings);
    LoadMusicFont();
    app.InitMainWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return 0;
}

}  // namespace kvt
