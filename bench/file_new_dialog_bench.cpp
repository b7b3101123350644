// File > New: the template dialog from its construction until it is shown with its first tab
// listed, over a Templates folder of 200 templates in 15 tabs (the General tab and 14
// sub-folders). Goal: under 100 ms. Run with the machine's core count noted (nproc).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/files/file_template_dialog.h"
#include "tools/message_box_service.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBenchTabs = 15;
constexpr int kBenchTemplates = 200;

// The folder of templates, made once per run in the temporary folder and removed at exit.
struct TBenchTemplates {
  fs::path root;
  ~TBenchTemplates() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

const std::string& BenchTemplatesFolder() {
  static TBenchTemplates made{fs::temp_directory_path() /
                              ("kvt_new_bench_" + std::to_string(::getpid()))};
  static const std::string folder = [] {
    const fs::path& root = made.root;
    fs::create_directories(root);
    for (int i = 0; i < kBenchTemplates; ++i) {
      const int tab = i % kBenchTabs;
      fs::path dir = root;
      if (tab > 0) dir /= "Tab " + std::to_string(tab);
      fs::create_directories(dir);
      std::ofstream(dir / ("Template " + std::to_string(i) + (i % 2 ? ".kvt" : ".kvttxt")))
          << "!TarlowmedeRazadove(2.75)\n!TarlowmedeRazadove-End\n";
    }
    return root.string();
  }();
  return folder;
}

void BM_FileNewDialogOpens(benchmark::State& state) {
  const std::string& folder = BenchTemplatesFolder();
  for (auto _ : state) {
    kvt::TFileTemplateDlg dialog(nullptr, folder);
    dialog.Create();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dialog.TabPage(0).List());
    if (dialog.TabCount() != kBenchTabs || dialog.TabPage(0).List()->count() < 2) {
      state.SkipWithError("the dialog did not list the templates");
      break;
    }
    dialog.CloseDialog(kvt::IDCANCEL);
  }
}
BENCHMARK(BM_FileNewDialogOpens)->Unit(benchmark::kMillisecond);

}  // namespace
