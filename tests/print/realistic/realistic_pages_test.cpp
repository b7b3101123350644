// Realistic scores (tests/notation/realistic_score.h) from one staff to thirty-two and from
// eight bars to four hundred, each printed as Print prints it: laid out and every page drawn
// to a PDF through the page renderer, with the example plug-ins drawing the user objects, and
// once more on the screen's context (a QImage). Each page is also drawn on a recording
// context, where every glyph, text and line must lie on the paper, the music must read as
// one (tests/draw/printed_music_check.h), and every note, rest and bar line of the score must
// stand on the pages once (tests/draw/printed_music_completeness.h). A score that does not
// finish by its deadline fails with its name, and the program ends there rather than hang
// (its worker cannot be stopped).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "draw/print/print_data.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "platform/music_font_loader.h"
#include "platform/page_contexts.h"
#include "platform/qpainter_context.h"
#include "platform/qt_text_measure.h"
#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_completeness.h"
#include "tests/notation/realistic_score.h"
#include "tests/print/realistic/example_plugins.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

using namespace std::chrono_literals;

// Each score's work, generation included, must end by then. The largest takes about ten
// seconds alone (every page is checked for ink over ink and fitted to the paper); a loaded
// machine may take several times that, and the deadline is there to catch a hang, not to time
// the work: it stays under the test's own limit of 120 s, so the hang is named here.
constexpr auto kScoreDeadline = 90s;
constexpr int kPrintDpi = 600;

struct TRealisticCase {
  int staves;
  int bars;
  uint32_t seed;
};

// Many small scores and a few large ones.
const TRealisticCase kRealisticCases[] = {
    {1, 8, 1},     {1, 24, 2},   {1, 60, 25},   {1, 200, 26}, {1, 400, 3},   {2, 8, 28},
    {2, 16, 4},    {2, 64, 5},   {2, 400, 27},  {3, 32, 6},   {3, 64, 29},   {3, 120, 7},
    {4, 12, 8},    {4, 48, 9},   {4, 100, 30},  {4, 200, 10}, {5, 16, 31},   {5, 40, 11},
    {6, 24, 12},   {6, 96, 13},  {6, 200, 32},  {7, 40, 33},  {8, 8, 14},    {8, 60, 15},
    {8, 400, 34},  {9, 24, 35},  {10, 30, 16},  {12, 48, 17}, {12, 120, 36}, {14, 32, 37},
    {16, 16, 18},  {16, 64, 38}, {16, 200, 19}, {18, 24, 39}, {20, 40, 20},  {24, 24, 21},
    {24, 100, 40}, {28, 16, 41}, {32, 8, 22},   {32, 32, 42}, {32, 64, 23},  {32, 400, 24},
    // Scores that showed a fault: a slur over a justified line to a note with an accidental
    // arced off the top of the page; a break inside a multi-bar rest ran past the right edge;
    // a tuplet's number climbed the side of the other layer's slur, far from its group; a
    // triplet's bracket, marked down among the words, ran its sloped line through a syllable.
    {3, 40, 126},  {2, 40, 115},  {23, 40, 6247}, {10, 40, 9082},
};

std::string CaseName(const TRealisticCase& c) {
  return std::to_string(c.staves) + "_staves_" + std::to_string(c.bars) + "_bars_seed_" +
         std::to_string(c.seed);
}

// A4 at the resolution, printable to its edges.
TPaperMeasures A4(int dpi) {
  return {static_cast<int>(std::lround(210 / 25.4 * dpi)),
          static_cast<int>(std::lround(297 / 25.4 * dpi)),
          0,
          0,
          dpi,
          dpi};
}

class TCollectedAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// What a worker found; read by the test once the worker has ended.
struct TPrintOutcome {
  int pages = 0;
  int screenPages = 0;
  std::vector<std::string> faults;
  TPrintedMusicCheck music;  // the music's invariants on the recorded pages
};

// The first operation of a page drawn off the paper, described; empty when all lie on it.
std::string OffPaper(const TRecordingContext& page, const TPaperMeasures& paper) {
  for (const TRecordedOp& op : page.Ops()) {
    const TDcRect& b = op.ink;
    if (b.IsEmpty() || (b.left >= 0 && b.top >= 0 && b.right <= paper.physicalWidth &&
                        b.bottom <= paper.physicalHeight))
      continue;
    char text[160];
    const char* kind = op.kind == TRecordedOp::TKind::kGlyph  ? "glyph"
                       : op.kind == TRecordedOp::TKind::kText ? "text"
                                                              : "path";
    std::snprintf(text, sizeof text, "%s U+%04X at (%d, %d)-(%d, %d)", kind,
                  static_cast<unsigned>(op.codePoint), b.left, b.top, b.right, b.bottom);
    return text;
  }
  return {};
}

// Prints the score as Print does, every page also on a recording context, then on the
// screen's context.
TPrintOutcome PrintScore(const TRealisticCase& c, const QString& pdfFile) {
  TPrintOutcome outcome;
  std::unique_ptr<TMusicScore> score = MakeRealisticScore(c.staves, c.bars, c.seed);
  // The plug-ins report nothing for the objects they are given; the page renderer reports
  // faults and also systems it draws smaller, which is no fault.
  TCollectedAlerts scriptAlerts, alerts;
  const test::TExamplePlugins plugins(scriptAlerts);
  const TServices& services = plugins.Services();
  TStaffColorHandles colors;

  const TPaperMeasures paper = A4(kPrintDpi);
  TQtTextMeasure faces;
  TPdfPageContext pdf(pdfFile, kPrintDpi);
  TKVTNTNPrintData print(pdf.Context(), paper, *score, colors, score->GetIncludeFlags(), alerts,
                         services);
  outcome.pages = print.CountPages();
  print.SetPageRange(1, std::max(outcome.pages, 1));
  print.ResetPagination();
  for (int n = 1; n <= outcome.pages; ++n) {
    // The same page twice: the systems are laid out once and kept for both. The recording
    // measures text with the faces the PDF draws in, as the page's context does on this
    // thread.
    TRecordingContext page(kPrintDpi, kPrintDpi, &faces);
    if (print.RenderPage(&page, n, true) == kPageFailed)
      outcome.faults.push_back("page " + std::to_string(n) + " failed on the recording context");
    if (const std::string off = OffPaper(page, paper); !off.empty())
      outcome.faults.push_back("page " + std::to_string(n) + ": " + off + " off the paper");
    CheckPrintedMusic(page, *score, kPrintDpi, "page " + std::to_string(n), outcome.music,
                      print.ClosedUpSystems());
    if (n > 1 && !pdf.NewPage()) outcome.faults.push_back("no PDF page " + std::to_string(n));
    if (print.RenderPage(&pdf.Context(), n, true) == kPageFailed)
      outcome.faults.push_back("page " + std::to_string(n) + " failed on the PDF");
    print.AdvancePage();
  }
  if (!pdf.Finish()) outcome.faults.push_back("the PDF was not written");
  // Nothing the staves hold is left off the pages, nor printed twice.
  for (const std::string& missed :
       CheckEveryItemPrinted(outcome.music, *score, score->GetIncludeFlags()))
    outcome.faults.push_back(missed);

  const TPaperMeasures screenPaper = A4(kScreenDpi);
  QImage image(screenPaper.physicalWidth, screenPaper.physicalHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TQPainterContext screen(image);
    TKVTNTNPrintData shown(screen, screenPaper, *score, colors, score->GetIncludeFlags(), alerts,
                           services);
    outcome.screenPages = shown.CountPages();
    shown.SetPageRange(1, std::max(outcome.screenPages, 1));
    shown.ResetPagination();
    for (int n = 1; n <= outcome.screenPages; ++n) {
      if (shown.RenderPage(&screen, n, true) == kPageFailed)
        outcome.faults.push_back("page " + std::to_string(n) + " failed on the screen");
      shown.AdvancePage();
    }
    screen.Finish();
  }
  for (const std::string& line : scriptAlerts.lines) outcome.faults.push_back(line);
  for (const std::string& line : alerts.lines)
    if (line.find("Fault") != std::string::npos) outcome.faults.push_back(line);
  return outcome;
}

class RealisticScorePages : public ::testing::TestWithParam<TRealisticCase> {
protected:
  static void SetUpTestSuite() {
    // Discovery lists the cases without the test environment: default to no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "realistic_print_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) application = new QGuiApplication(argc, argv);
    ASSERT_TRUE(LoadMusicFont());
  }

  static QGuiApplication* application;
};

QGuiApplication* RealisticScorePages::application = nullptr;

TEST_P(RealisticScorePages, PrintsEveryPageOnItsPaperBeforeItsDeadline) {
  const TRealisticCase c = GetParam();
  const std::string name = CaseName(c);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString pdfFile = folder.filePath(QString::fromStdString(name) + ".pdf");

  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;      // guarded by mutex
  TPrintOutcome outcome;  // written by the worker before done
  std::thread worker([&] {
    TPrintOutcome result = PrintScore(c, pdfFile);
    std::lock_guard<std::mutex> lock(mutex);
    outcome = std::move(result);
    done = true;
    finished.notify_one();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (!finished.wait_for(lock, kScoreDeadline, [&] { return done; })) {
      // The worker may be looping for ever and cannot be stopped: report and end here.
      std::fprintf(stderr, "FAILED: the score %s did not print within %lld s\n", name.c_str(),
                   static_cast<long long>(kScoreDeadline.count()));
      std::fflush(stderr);
      ADD_FAILURE() << "the score " << name << " did not print within its deadline";
      std::_Exit(1);
    }
  }
  worker.join();
  EXPECT_GE(outcome.pages, 1) << name;
  // The screen measures with its own faces, so its pages may break elsewhere.
  EXPECT_GE(outcome.screenPages, 1) << name;
  for (const std::string& fault : outcome.faults) ADD_FAILURE() << name << ": " << fault;
  // Every system shows the music as one: its staves in step, each note its own voice's
  // duration, each staff clear of the lines of the others.
  const TPrintedMusicCheck& music = outcome.music;
  EXPECT_GE(music.systems, outcome.pages) << name;
  std::printf(
      "%s: %d systems (%d closed up); %d items inside another staff's band, %d inside "
      "another staff's lines in closed-up systems; %s\n",
      name.c_str(), music.systems, music.closedUpSystems, music.bandIntrusions,
      music.closedUpIntrusions, music.CollisionSummary().c_str());
  const auto report = [&](const std::vector<std::string>& faults, const char* what) {
    if (faults.empty()) return;
    ADD_FAILURE() << name << ": " << faults.size() << " " << what << " in " << music.systems
                  << " systems, bar lines up to " << music.largestBarOffset << " pt apart";
    for (size_t i = 0; i < std::min<size_t>(faults.size(), 4); ++i)
      ADD_FAILURE() << name << ": " << faults[i];
  };
  report(music.faults, "faults");
  // Nothing drawn over anything: no ink over other ink, nothing inside another staff's band,
  // and in the systems closed up to fit their page nothing inside another staff's lines.
  EXPECT_EQ(music.bandIntrusions, 0) << name;
  report(music.bandFaults, "staves with items inside another staff's band");
  EXPECT_EQ(music.closedUpIntrusions, 0) << name;
  report(music.closedUpFaults, "staves with items inside another staff's lines (closed up)");
  // A slur of one layer goes over or under the other layer, or passes it on the other side of
  // its notes; a layer's tie bends away from the other layer, and where that still meets it
  // turns, comes in at its ends or lifts its middle: nothing crosses anything.
  EXPECT_EQ(music.CollisionCount(), 0) << name << ": " << music.CollisionSummary();
  report(music.collisionFaults, "collisions described");
}

INSTANTIATE_TEST_SUITE_P(Scores, RealisticScorePages, ::testing::ValuesIn(kRealisticCases),
                         [](const ::testing::TestParamInfo<TRealisticCase>& info) {
                           return CaseName(info.param);
                         });

}  // namespace
}  // namespace kvt
