// Printing through the printer object's PDF printer: the generated score of bench_score.h
// counted into pages (whole, and cancelled at its first page) and walked to its last page on
// the printer's measuring context (16 staves x 2,000 bars), and printed whole to a PDF file
// through the print job (16 staves x 200 bars), with the process's peak memory. The walk to the
// last page renders every page before it. The realistic scores of 16 staves x 500 bars and 64
// staves x 2,000 bars (tests/notation/realistic_score.h, seed 1) are printed to a PDF first page
// first and last page first, with the wait before the job's first page is drawn and the
// machine's cores.
//
// Runs under the shared Qt main (qt_bench_main.cpp): the job's cancel dialog needs a
// QApplication.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench_score.h"
#include "draw/print/print_data.h"
#include "draw/staff_color_handles.h"
#include "notation/services/long_task_cancel.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "print/page_picture.h"
#include "print/print_job.h"
#include "print/printer_device.h"
#include "print/printer_pages.h"
#include "tests/notation/realistic_score.h"
#include "utils/alert_log.h"
#include "utils/bool_array.h"
#include "utils/sys_status_bar.h"

namespace kvt {
namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct TBenchJob {
  TBenchJob(int staves, int bars, const QString& file)
      : score(MakeBenchScore(staves, bars)), selection(staves), device(QString(), file) {
    selection.SetAll(true);
    device.Printer().setPageSize(QPageSize(QPageSize::A4));
  }
  std::unique_ptr<TKVTNTNPrintData> Data() {
    return LayOutPrinterPages(device, *score, selection, colors, alerts, TServices());
  }
  std::unique_ptr<TMusicScore> score;
  TStaffColorHandles colors;
  TNullAlertLog alerts;
  TKVBoolArray selection;
  TPrinterDevice device;
};

void BM_CountPagesOnThePrinter(benchmark::State& state) {
  TBenchJob job(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QString());
  int pages = 0;
  for (auto _ : state) {
    pages = job.Data()->CountPages();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_CountPagesOnThePrinter)->Args({16, 2000})->Unit(benchmark::kMillisecond);

// The user cancels the count while its first page is laid out: how long the count then runs on.
class TCancelAtOnce final : public TLongTaskCancel {
public:
  bool CheckCancel() override { return true; }
};

void BM_CountPagesCancelled(benchmark::State& state) {
  TBenchJob job(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QString());
  TCancelAtOnce cancel;
  TServices services;
  services.longTaskCancel = &cancel;
  int pages = 0;
  for (auto _ : state) {
    pages =
        LayOutPrinterPages(job.device, *job.score, job.selection, job.colors, job.alerts, services)
            ->CountPages();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_CountPagesCancelled)->Args({16, 2000})->Unit(benchmark::kMillisecond);

void BM_GoToLastPage(benchmark::State& state) {
  TBenchJob job(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QString());
  std::unique_ptr<TKVTNTNPrintData> data = job.Data();
  const int last = data->CountPages();
  data->SetPageRange(1, last);
  for (auto _ : state) {
    data->ResetPagination();
    for (int n = 1; n < last; ++n) {
      data->RenderPage(nullptr, n, false);
      data->AdvancePage();
    }
    const QByteArray picture = MakePagePicture(*data, kPdfPrinterDpi, kPdfPrinterDpi, last);
    benchmark::DoNotOptimize(picture.size());
  }
  state.counters["pages"] = last;
}
BENCHMARK(BM_GoToLastPage)->Args({16, 2000})->Unit(benchmark::kMillisecond);

void BM_PrintJobToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("bench.pdf"));
  TBenchJob job(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), file);
  int result = 0;
  for (auto _ : state) {
    std::unique_ptr<TKVTNTNPrintData> data = job.Data();
    result = PrintPages(*data, job.device, TPrintRange{}, "bench.kvt", TPrintServices{});
  }
  if (result != 1) state.SkipWithError("the job failed");
  state.counters["pdf_kb"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
  state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(BM_PrintJobToPdf)->Args({16, 200})->Unit(benchmark::kMillisecond);

// Remembers when the job first says which page it prints.
class TFirstPageStatus final : public TSysStatusBar {
public:
  void ShowStatusText(const std::string&, bool) override {
    if (!seen) first = std::chrono::steady_clock::now();
    seen = true;
  }
  bool seen = false;
  std::chrono::steady_clock::time_point first;
};

// arg 2: 1 for last page first.
void BM_PrintJobRealistic(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("realistic.pdf"));
  std::unique_ptr<TMusicScore> score = MakeRealisticScore(
      static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1);
  TPrinterDevice device(QString(), file);
  device.Printer().setPageSize(QPageSize(QPageSize::A4));
  if (state.range(2) != 0) device.Printer().setPageOrder(QPrinter::LastPageFirst);
  TStaffColorHandles colors;
  TNullAlertLog alerts;
  TFirstPageStatus status;
  TPrintServices services;
  services.core.status = &status;
  int result = 0;
  double firstPageMs = 0;
  for (auto _ : state) {
    const std::unique_ptr<TKVTNTNPrintData> data =
        LayOutPrinterPages(device, *score, score->GetIncludeFlags(), colors, alerts, services.core);
    status.seen = false;
    const auto start = std::chrono::steady_clock::now();
    result = PrintPages(*data, device, TPrintRange{}, "realistic.kvt", services);
    firstPageMs = std::chrono::duration<double, std::milli>(status.first - start).count();
  }
  if (result != 1) state.SkipWithError("the job failed");
  state.counters["pages"] =
      LayOutPrinterPages(device, *score, score->GetIncludeFlags(), colors, alerts, services.core)
          ->CountPages();
  state.counters["first_page_ms"] = firstPageMs;
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_PrintJobRealistic)
    ->Args({16, 500, 0})
    ->Args({16, 500, 1})
    ->Args({64, 2000, 0})
    ->Args({64, 2000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvt
