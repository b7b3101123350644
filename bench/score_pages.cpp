// score_pages: lays out a score file and renders every page through the page renderer to a
// PDF (optionally one SVG or PNG per page), then prints its times and peak memory. A developer
// program, not part of kvt2. The pages are laid out once, as the editor lays them out for its
// PDF printer (LayOutPrinterPages, with the program's user-object plug-ins and font
// catalogue), and the PDF (written through TPrintOutput), the pictures and the ink report all
// draw those pages: every output shows the pages the editor prints, in the same number.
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

// Renders pages 1 .. pages of the laid-out print data from the score's start, each through
// `output(n, render)`, which gives render the context page n draws on. False when a page
// fails or an output does.
template <class TOutput>
bool DrawPages(TKVTNTNPrintData& print, int pages, TOutput output) {
  print.SetPageRange(1, std::max(pages, 1));
  print.ResetPagination();
  for (int n = 1; n <= pages; ++n) {
    const auto render = [&](TDeviceContext& dc) {
      return print.RenderPage(&dc, n, true) != kPageFailed;
    };
    if (!output(n, render)) return false;
    print.AdvancePage();
  }
  return true;
}

// Draws every page on a recording context with the device's text faces and prints how far
// the ink of each page reaches past the paper's edges.
void ReportInkOffThePaper(TKVTNTNPrintData& print, int pages) {
  const TPaperMeasures& paper = print.GetPaper();
  TQtTextMeasure faces;
  DrawPages(print, pages, [&](int n, auto render) {
    TRecordingContext page(paper.dpiX, paper.dpiY, &faces);
    const bool drawn = render(page);
    // The page's origin is the printable area's, which lies offset on the paper.
    double past[4] = {0, 0, 0, 0};
    for (const TRecordedOp& op : page.Ops()) {
      past[0] = std::max(past[0], -paper.offsetX - op.bounds.left * 1.0);
      past[1] = std::max(past[1], -paper.offsetY - op.bounds.top * 1.0);
      past[2] = std::max(past[2], op.bounds.right + paper.offsetX * 1.0 - paper.physicalWidth);
      past[3] = std::max(past[3], op.bounds.bottom + paper.offsetY * 1.0 - paper.physicalHeight);
    }
    const double toPoints[4] = {72.0 / paper.dpiX, 72.0 / paper.dpiY, 72.0 / paper.dpiX,
                                72.0 / paper.dpiY};
    for (int side = 0; side < 4; ++side) past[side] *= toPoints[side];
    // Half a point of rounding is no ink off the paper.
    if (std::max({past[0], past[1], past[2], past[3]}) >= 0.5)
      std::printf("page %d: ink off the paper by %.0f, %.0f, %.0f, %.0f pt\n", n, past[0], past[1],
                  past[2], past[3]);
    return drawn;
  });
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
  // One layout, the printer's, for every output: the PDF, the pictures and the ink report
  // show the same pages.
  const auto layoutStart = TClock::now();
  const std::unique_ptr<TKVTNTNPrintData> laidOut =
      LayOutPrinterPages(device, *score, score->GetIncludeFlags(), colors, alerts, services);
  TKVTNTNPrintData& print = *laidOut;
  const int pages = print.CountPages();
  const double layoutMs = MillisecondsSince(layoutStart);

  const auto renderStart = TClock::now();
  TPrintOutput pdf(device);
  bool ok =
      pdf.Begin(QString::fromUtf8(argv[1])) && DrawPages(print, pages, [&](int n, auto render) {
        return (n == 1 || pdf.NewPage()) && render(pdf.Context());
      });
  if (ok)
    ok = pdf.Finish();
  else
    pdf.Abort();
  const double renderMs = MillisecondsSince(renderStart);
  if (!ok) {
    std::fprintf(stderr, "score_pages: %s cannot be written\n", argv[2]);
    return 1;
  }

  // Pictures of the whole paper. The PDF printer prints to the paper's edges, so the page's
  // origin is the paper's corner.
  const TPaperMeasures& measures = print.GetPaper();
  if (!svgFolder.empty()) {
    ok = DrawPages(print, pages, [&](int n, auto render) {
      const QString file = QString::fromUtf8(svgFolder) + QStringLiteral("/page-%1.svg").arg(n);
      TSvgPictureContext svg(file, measures.physicalWidth, measures.physicalHeight, measures.dpiX);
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
    const double scaleX = static_cast<double>(kPngDpi) / std::max(measures.dpiX, 1);
    const double scaleY = static_cast<double>(kPngDpi) / std::max(measures.dpiY, 1);
    ok = DrawPages(print, pages, [&](int n, auto render) {
      QImage image(static_cast<int>(std::lround(measures.physicalWidth * scaleX)),
                   static_cast<int>(std::lround(measures.physicalHeight * scaleY)),
                   QImage::Format_RGB32);
      image.fill(Qt::white);
      image.setDotsPerMeterX(static_cast<int>(std::lround(kPngDpi / 0.0254)));
      image.setDotsPerMeterY(static_cast<int>(std::lround(kPngDpi / 0.0254)));
      bool drawn = false;
      {
        TQPainterContext dc(image);
        // The printer's units to the picture's pixels.
        dc.SetTransform({0, 0, scaleX, scaleY});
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
  ReportInkOffThePaper(print, pages);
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
