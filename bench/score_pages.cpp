// score_pages: lays out a score file and renders every page through the page renderer to a
// PDF (optionally one SVG or PNG per page), then prints its times and peak memory. A developer
// program, not part of kvt2. The PDF is laid out and written as the editor prints to its PDF
// printer (LayOutPrinterPages, TPrintOutput), with the program's user-object plug-ins
// and font catalogue, so that it shows the pages the editor prints.
//
// Usage: score_pages SCORE OUT.pdf [--svg FOLDER] [--png FOLDER] [--paper WxH]
// SCORE is a .kvt or .kvttxt file; the paper is A4 unless --paper gives its width and height
// in millimetres. Exit 0 on success; 1 with a message when the score cannot be loaded or an
// output cannot be written. Each page whose ink leaves the paper prints a line
// "page N: ink off the paper by L, T, R, B pt" (left, top, right, bottom); the last line
// printed is "pages N, load X ms, layout Y ms, render Z ms, peak M MB".

#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "draw/print/print_data.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/text/score_text_file.h"
#include "notation/staff/music_score.h"
#include "platform/music_font_loader.h"
#include "platform/page_contexts.h"
#include "platform/qpainter_context.h"
#include "platform/qt_text_measure.h"
#include "print/print_output.h"
#include "print/printer_device.h"
#include "print/printer_pages.h"
#include "tests/print/realistic/example_plugins.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

constexpr int kPdfDpi = 600;
constexpr int kPngDpi = 150;

class TStderrAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view line) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
};

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

bool EndsWith(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    if ((a | 0x20) != (tail[i] | 0x20)) return false;
  }
  return true;
}

std::unique_ptr<TMusicScore> Load(const std::string& path, const TServices& services) {
  if (EndsWith(path, ".kvttxt")) return LoadTextScoreFile(path, services).score;
  TScoreFileHeader header;
  return ReadScoreFromFileRepairing(path.c_str(), header, services).score;
}

// The paper in millimetres; A4 unless --paper says otherwise.
struct TPaperSize {
  double widthMm = 210;
  double heightMm = 297;
};

// The paper at the resolution, printable to its edges.
TPaperMeasures Paper(const TPaperSize& size, int dpi) {
  return {static_cast<int>(std::lround(size.widthMm / 25.4 * dpi)),
          static_cast<int>(std::lround(size.heightMm / 25.4 * dpi)),
          0,
          0,
          dpi,
          dpi};
}

// Draws every page on a recording context with the device's text faces and prints how far
// the ink of each page reaches past the paper's edges.
void ReportInkOffThePaper(TMusicScore& score, const TPaperSize& size,
                          const TStaffColorHandles& colors, TAlertLog& alerts,
                          const TServices& services) {
  TQtTextMeasure faces;
  TRecordingContext sizing(kPdfDpi, kPdfDpi, &faces);
  const TPaperMeasures paper = Paper(size, kPdfDpi);
  TKVTNTNPrintData print(sizing, paper, score, colors, score.GetIncludeFlags(), alerts, services);
  const int pages = print.CountPages();
  print.SetPageRange(1, std::max(pages, 1));
  print.ResetPagination();
  for (int n = 1; n <= pages; ++n) {
    TRecordingContext page(kPdfDpi, kPdfDpi, &faces);
    print.RenderPage(&page, n, true);
    print.AdvancePage();
    double past[4] = {0, 0, 0, 0};
    for (const TRecordedOp& op : page.Ops()) {
      past[0] = std::max(past[0], -op.bounds.left * 1.0);
      past[1] = std::max(past[1], -op.bounds.top * 1.0);
      past[2] = std::max(past[2], op.bounds.right * 1.0 - paper.physicalWidth);
      past[3] = std::max(past[3], op.bounds.bottom * 1.0 - paper.physicalHeight);
    }
    // Half a point of rounding is no ink off the paper.
    if (std::max({past[0], past[1], past[2], past[3]}) * 72 / kPdfDpi >= 0.5)
      std::printf("page %d: ink off the paper by %.0f, %.0f, %.0f, %.0f pt\n", n,
                  past[0] * 72 / kPdfDpi, past[1] * 72 / kPdfDpi, past[2] * 72 / kPdfDpi,
                  past[3] * 72 / kPdfDpi);
  }
}

// Renders every page of a fresh pagination into one picture per page made by `make`.
template <class TMake>
bool RenderPictures(TMusicScore& score, const TPaperSize& size, const TStaffColorHandles& colors,
                    TAlertLog& alerts, const TServices& services, int dpi, int pages, TMake make) {
  for (int n = 1; n <= pages; ++n) {
    if (!make(n, [&](TDeviceContext& dc) {
          TKVTNTNPrintData print(dc, Paper(size, dpi), score, colors, score.GetIncludeFlags(),
                                 alerts, services);
          print.SetPageRange(1, n);
          for (int k = 1; k < n; ++k) {
            print.RenderPage(nullptr, k, false);
            print.AdvancePage();
          }
          return print.RenderPage(&dc, n, true) != kPageFailed;
        }))
      return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: score_pages SCORE OUT.pdf [--svg FOLDER] [--png FOLDER] [--paper WxH]\n");
    return 1;
  }
  std::string svgFolder, pngFolder;
  TPaperSize size;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--svg")
      svgFolder = argv[i + 1];
    else if (option == "--png")
      pngFolder = argv[i + 1];
    else if (option == "--paper" &&
             (std::sscanf(argv[i + 1], "%lfx%lf", &size.widthMm, &size.heightMm) != 2 ||
              !(size.widthMm > 0 && size.heightMm > 0 && size.widthMm < 1e4 &&
                size.heightMm < 1e4))) {
      std::fprintf(stderr, "score_pages: --paper takes WIDTHxHEIGHT in millimetres\n");
      return 1;
    }
  }
  if (!LoadMusicFont()) std::fprintf(stderr, "score_pages: the music font could not be loaded\n");
  TStderrAlerts alerts;
  // The program's plug-ins and font catalogue, as the editor's window has them.
  const test::TExamplePlugins plugins(alerts);
  const TServices& services = plugins.Services();
  TStaffColorHandles colors;

  const auto loadStart = TClock::now();
  std::unique_ptr<TMusicScore> score = Load(argv[1], services);
  const double loadMs = MillisecondsSince(loadStart);
  if (!score) {
    std::fprintf(stderr, "score_pages: %s cannot be loaded as a score\n", argv[1]);
    return 1;
  }

  const QPageLayout paper(QPageSize(QSizeF(size.widthMm, size.heightMm), QPageSize::Millimeter),
                          QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
  TPrinterDevice device(QString(), QString::fromUtf8(argv[2]), &paper);
  const std::unique_ptr<TKVTNTNPrintData> laidOut =
      LayOutPrinterPages(device, *score, score->GetIncludeFlags(), colors, alerts, services);
  TKVTNTNPrintData& print = *laidOut;
  const auto layoutStart = TClock::now();
  const int pages = print.CountPages();
  const double layoutMs = MillisecondsSince(layoutStart);

  const auto renderStart = TClock::now();
  print.SetPageRange(1, std::max(pages, 1));
  print.ResetPagination();
  TPrintOutput pdf(device);
  bool ok = pdf.Begin(QString::fromUtf8(argv[1]));
  for (int n = 1; ok && n <= pages; ++n) {
    if (n > 1 && !pdf.NewPage()) ok = false;
    if (print.RenderPage(&pdf.Context(), n, true) == kPageFailed) ok = false;
    print.AdvancePage();
  }
  if (ok)
    ok = pdf.Finish();
  else
    pdf.Abort();
  const double renderMs = MillisecondsSince(renderStart);
  if (!ok) {
    std::fprintf(stderr, "score_pages: %s cannot be written\n", argv[2]);
    return 1;
  }

  if (!svgFolder.empty()) {
    const TPaperMeasures paper = Paper(size, kPdfDpi);
    ok = RenderPictures(
        *score, size, colors, alerts, services, kPdfDpi, pages, [&](int n, auto render) {
          const QString file = QString::fromUtf8(svgFolder) + QStringLiteral("/page-%1.svg").arg(n);
          TSvgPictureContext svg(file, paper.physicalWidth, paper.physicalHeight, kPdfDpi);
          const bool drawn = render(svg.Context());
          return svg.Finish() && drawn;
        });
    if (!ok) {
      std::fprintf(stderr, "score_pages: the pictures in %s cannot be written\n",
                   svgFolder.c_str());
      return 1;
    }
  }
  if (!pngFolder.empty()) {
    const TPaperMeasures paper = Paper(size, kPngDpi);
    ok = RenderPictures(
        *score, size, colors, alerts, services, kPngDpi, pages, [&](int n, auto render) {
          QImage image(paper.physicalWidth, paper.physicalHeight, QImage::Format_RGB32);
          image.fill(Qt::white);
          image.setDotsPerMeterX(static_cast<int>(std::lround(kPngDpi / 0.0254)));
          image.setDotsPerMeterY(static_cast<int>(std::lround(kPngDpi / 0.0254)));
          bool drawn = false;
          {
            TQPainterContext dc(image);
            drawn = render(dc);
            drawn = dc.Finish() && drawn;
          }
          const QString file = QString::fromUtf8(pngFolder) + QStringLiteral("/page-%1.png").arg(n);
          return drawn && image.save(file, "PNG");
        });
    if (!ok) {
      std::fprintf(stderr, "score_pages: the pictures in %s cannot be written\n",
                   pngFolder.c_str());
      return 1;
    }
  }
  ReportInkOffThePaper(*score, size, colors, alerts, services);
  std::printf("pages %d, load %.0f ms, layout %.0f ms, render %.0f ms, peak %ld MB\n", pages,
              loadMs, layoutMs, renderMs, PeakMegabytes());
  return 0;
}

}  // namespace
}  // namespace kvt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return kvt::Run(argc, argv);
}
