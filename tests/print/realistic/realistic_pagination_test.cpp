// Realistic scores (tests/notation/realistic_score.h) reached by every path to a page: printed
// first page first, printed last page first, a range of pages, the preview turning back from
// its last page, and the print command's dialog, whose page range must end at the last page
// printed. Every path must show the same pages: the words on each page (each system's first
// bar number, the texts, the page number) as the first path printed them. The example plug-ins
// draw the user objects, as they do in the program.

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "draw/print/print_data.h"
#include "draw/staff_color_handles.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_score.h"
#include "platform/music_font_loader.h"
#include "platform/page_contexts.h"
#include "print/kv_printer.h"
#include "print/page_count.h"
#include "print/preview_pager.h"
#include "print/preview_services.h"
#include "print/print_command.h"
#include "print/print_job.h"
#include "print/printer_device.h"
#include "print/printer_pages.h"
#include "tests/notation/realistic_score.h"
#include "tests/print/print_fixture.h"
#include "tests/print/realistic/example_plugins.h"
#include "tests/tools/when_modal.h"
#include "utils/alert_log.h"
#include "utils/ini_file_io.h"
#include "utils/ini_profile.h"
#include "utils/registry_key.h"

namespace kvt::test {
namespace {

struct TPaginationCase {
  int staves;
  int bars;
  uint32_t seed;
};

// Small enough to print seven times over in a few seconds; their texts and user objects
// broke pages elsewhere when counted than when drawn, or when counted for the print dialog
// than when printed.
const TPaginationCase kPaginationCases[] = {{2, 120, 5}, {6, 48, 13}, {8, 50, 1}, {24, 16, 7}};

using TPageWords = std::vector<std::string>;

// The words of every page of a PDF, in the file's order: one run of pdftotext, whose pages
// end with a form feed.
std::vector<TPageWords> WordsOfPages(const std::string& file) {
  const std::string text = RunTool("pdftotext '" + file + "' -");
  std::vector<TPageWords> out;
  std::istringstream pages(text);
  for (std::string page; std::getline(pages, page, '\f');) {
    std::istringstream in(page);
    TPageWords words;
    for (std::string word; in >> word;) words.push_back(word);
    out.push_back(std::move(words));
  }
  // The text ends with the last page's form feed.
  EXPECT_EQ(static_cast<int>(out.size()), PdfPageCount(file)) << file;
  return out;
}

class TNoProgress final : public TPreviewProgress {
public:
  void Begin(const char*) override {}
  bool IsCancelled() override { return false; }
  void End() override {}
};

class RealisticPagination : public ::testing::TestWithParam<TPaginationCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMusicFont());
    ASSERT_TRUE(dir.isValid());
    const TPaginationCase c = GetParam();
    score = MakeRealisticScore(c.staves, c.bars, c.seed);
    // Each system's first bar shows its number, so a page that starts elsewhere reads
    // differently.
    if (score->GetBarNumbers() == 0) score->SetBarNumbers(1);
    services.core = plugins.Services();
    services.alerts = &alerts;
  }
  std::string Path(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }
  std::unique_ptr<TPrinterDevice> Printer(const std::string& file) {
    auto device = std::make_unique<TPrinterDevice>(QString(), QString::fromStdString(file));
    device->Printer().setPageSize(QPageSize(QPageSize::A4));
    return device;
  }
  std::unique_ptr<TKVTNTNPrintData> Data(TPrinterDevice& device) {
    return LayOutPrinterPages(device, *score, score->GetIncludeFlags(), colors, alerts,
                              services.core);
  }
  // The print command, its dialog answered as a user does: "Pages" chosen, the page number
  // typed into both fields. The dialog's page limits go to `limits`.
  std::vector<TPageWords> PrintedThroughTheDialog(int page, std::pair<int, int>& limits) {
    class TNoPrinters final : public TPrinterCatalog {
    public:
      QStringList PrinterNames() override { return {}; }
      QString DefaultPrinterName() override { return {}; }
    } catalog;
    auto profile = std::make_shared<TIniProfile>(Path("settings.ini"), DefaultIniFileIo(), true);
    TKVPrinter printer(TKey(profile, TKey::kCreate), &catalog);
    const std::string document = Path("Dialog.kvt");
    test::WhenModal<QPrintDialog>([&](QPrintDialog& dialog) {
      limits = {dialog.minPage(), dialog.maxPage()};
      for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
        if (button->text().remove('&').startsWith(QStringLiteral("Pages")))
          QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
      for (const char* name : {"to", "from"}) {
        QSpinBox* field = dialog.findChild<QSpinBox*>(QString::fromLatin1(name));
        if (!field) continue;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(page));
        QTest::keyClick(field, Qt::Key_Tab);
      }
      dialog.accept();
    });
    const TKVBoolArray selection = score->GetIncludeFlags();
    EXPECT_EQ(PrintScore(nullptr, *score, selection, document, printer, colors, services), 1);
    return WordsOfPages(DefaultPdfPath(document));
  }
  // The pages the print job puts in its file, each on a print data of its own.
  std::vector<TPageWords> Printed(const std::string& name, TPrintRange range, bool lastFirst) {
    const std::string file = Path(name);
    auto device = Printer(file);
    if (lastFirst) device->Printer().setPageOrder(QPrinter::LastPageFirst);
    auto data = Data(*device);
    EXPECT_EQ(PrintPages(*data, *device, range, "Song.kvt", services), 1) << name;
    return WordsOfPages(file);
  }
  // The pages the preview shows when the user goes to the last page, then turns back to the
  // first, each drawn as the preview draws it.
  std::vector<TPageWords> Previewed() {
    const std::string file = Path("preview.pdf");
    auto device = Printer(Path("unused.pdf"));
    auto data = Data(*device);
    TNoProgress progress;
    TPreviewPager pager(*data, progress);
    pager.LastPage();
    const int last = pager.Page();
    TPdfPageContext pdf(QString::fromStdString(file), device->Paper().dpiX);
    for (int n = last; n >= 1; --n) {
      pager.GoToPage(n);
      EXPECT_EQ(pager.Page(), n);
      if (n < last) {
        EXPECT_TRUE(pdf.NewPage());
      }
      EXPECT_NE(data->RenderPage(&pdf.Context(), n, true), kPageFailed) << n;
    }
    EXPECT_TRUE(pdf.Finish());
    std::vector<TPageWords> pages = WordsOfPages(file);
    std::reverse(pages.begin(), pages.end());
    return pages;
  }

  QTemporaryDir dir;
  std::unique_ptr<TMusicScore> score;
  TStaffColorHandles colors;
  TNullAlertLog alerts, scriptAlerts;
  TExamplePlugins plugins{scriptAlerts};
  TPrintServices services;
};

// Printing in order laid each page out while drawing it, reverse order and the preview laid
// the pages out first without drawing: the same scores came to different page counts, and a
// page started at a different bar.
TEST_P(RealisticPagination, EveryPathShowsTheSamePages) {
  const std::vector<TPageWords> inOrder = Printed("in-order.pdf", {}, false);
  ASSERT_GE(inOrder.size(), 3u) << "a score of a few pages";
  const int pages = static_cast<int>(inOrder.size());

  std::vector<TPageWords> lastFirst = Printed("last-first.pdf", {}, true);
  std::reverse(lastFirst.begin(), lastFirst.end());
  ASSERT_EQ(lastFirst.size(), inOrder.size());
  for (int n = 1; n <= pages; ++n) EXPECT_EQ(lastFirst[n - 1], inOrder[n - 1]) << "page " << n;

  // A range in the middle, and one that runs to the end, in either order.
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "last page first" : "first page first");
    for (const TPrintRange range : {TPrintRange{2, pages - 1}, TPrintRange{pages - 1, INT_MAX}}) {
      std::vector<TPageWords> part = Printed("range.pdf", range, reverse);
      if (reverse) std::reverse(part.begin(), part.end());
      const int last = std::min(range.last, pages);
      ASSERT_EQ(static_cast<int>(part.size()), last - range.first + 1) << range.first;
      for (int n = range.first; n <= last; ++n)
        EXPECT_EQ(part[n - range.first], inOrder[n - 1]) << "page " << n;
    }
  }

  const std::vector<TPageWords> previewed = Previewed();
  ASSERT_EQ(previewed.size(), inOrder.size());
  for (int n = 1; n <= pages; ++n) EXPECT_EQ(previewed[n - 1], inOrder[n - 1]) << "page " << n;

  // The count that the print dialog and Page Setup offer, and the dialog itself: its range
  // ends at the last page, which the user can type and print alone.
  auto device = Printer(Path("count.pdf"));
  EXPECT_EQ(CountPrintedPages(*device, *score, score->GetIncludeFlags(), colors, services.core,
                              LongTaskCancelOf(services.core)),
            std::optional<int>(pages));
  std::pair<int, int> limits;
  const std::vector<TPageWords> last = PrintedThroughTheDialog(pages, limits);
  EXPECT_EQ(limits, std::make_pair(1, pages));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0], inOrder[pages - 1]);
}

// The largest realistic score, without its user objects: too large to print seven times over,
// it is counted as the print dialog and Page Setup count it, walked to the preview's last page
// and printed once; the three agree.
TEST(RealisticPageCounts, TheDialogThePreviewAndPrintingCountTheLargestScoreAlike) {
  ASSERT_TRUE(LoadMusicFont());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::unique_ptr<TMusicScore> score = MakeRealisticScore(32, 400, 24);
  int userObjects = 0;
  for (int s = 0; s < score->GetStaffCount(); ++s) {
    TMusicStaff& staff = *score->GetStaff(s);
    for (int i = staff.GetLastIndex() - 1; i > 0; --i)
      if (staff.GetItem(i)->GetType() == kItemUserObject && staff.DeleteItem(i)) ++userObjects;
  }
  ASSERT_GT(userObjects, 0);
  TStaffColorHandles colors;
  TNullAlertLog alerts, scriptAlerts;
  TExamplePlugins plugins(scriptAlerts);
  TPrintServices services;
  services.core = plugins.Services();
  services.alerts = &alerts;
  const std::string file = dir.filePath(QStringLiteral("large.pdf")).toStdString();
  TPrinterDevice device(QString(), QString::fromStdString(file));
  device.Printer().setPageSize(QPageSize(QPageSize::A4));
  const TKVBoolArray selection = score->GetIncludeFlags();

  const std::optional<int> counted = CountPrintedPages(
      device, *score, selection, colors, services.core, LongTaskCancelOf(services.core));
  ASSERT_TRUE(counted.has_value());
  EXPECT_GT(*counted, 100);

  auto previewed = LayOutPrinterPages(device, *score, selection, colors, alerts, services.core);
  TNoProgress progress;
  TPreviewPager pager(*previewed, progress);
  pager.LastPage();
  EXPECT_EQ(pager.Page(), *counted);

  auto printed = LayOutPrinterPages(device, *score, selection, colors, alerts, services.core);
  ASSERT_EQ(PrintPages(*printed, device, {}, "Large.kvt", services), 1);
  EXPECT_EQ(PdfPageCount(file), *counted);
}

INSTANTIATE_TEST_SUITE_P(Scores, RealisticPagination, ::testing::ValuesIn(kPaginationCases),
                         [](const ::testing::TestParamInfo<TPaginationCase>& info) {
                           return std::to_string(info.param.staves) + "_staves_" +
                                  std::to_string(info.param.bars) + "_bars";
                         });

}  // namespace
}  // namespace kvt::test
