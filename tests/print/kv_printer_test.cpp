// The printer object: the remembered device in the settings, the PDF printer on machines
// without a print system, and the print command's page range through a scripted dialog.

#include "print/kv_printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <climits>
#include <filesystem>

#include "print/print_command.h"
#include "print/printer_setup_dialog.h"
#include "tests/print/print_fixture.h"
#include "tests/tools/when_modal.h"
#include "utils/ini_file_io.h"

namespace kvt::test {
namespace {

// A printer catalog whose list and default the test sets by hand; changing `names` between
// building a printer and using it makes a device join or leave the print system.
class TFixedCatalog final : public TPrinterCatalog {
public:
  QStringList PrinterNames() override { return names; }
  QString DefaultPrinterName() override { return defaultName; }
  QStringList names;
  QString defaultName;
};

// Answers for the user: the range, copies and paper to choose, or a cancel. Like the print
// dialog of a print-system printer, the print dialog may put the printer back on A4.
class TScriptedDialogs final : public TPrintDialogRunner {
public:
  // Records the page bounds it was offered before anything else, so `limits` is filled even on a
  // cancel. A `from` of 0 leaves the dialog's own range; `copies` and the A4 reset are applied
  // only when the dialog is confirmed.
  bool RunPrint(QWidget*, QPrinter& printer, int minPage, int maxPage) override {
    limits = {minPage, maxPage};
    if (!confirm) return false;
    if (from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(from, to);
    }
    printer.setCopyCount(copies);
    if (resetPaper) printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
  }
  // Always chooses Letter, confirmed or not; only the return value follows `confirm`.
  bool RunSetup(QWidget*, TPrinterSetupChoice& choice, TPrinterCatalog&) override {
    choice.paper = QPageSize(QPageSize::Letter);
    return confirm;
  }
  bool confirm = true;
  bool resetPaper = false;
  int from = 0;
  int to = 0;
  int copies = 1;
  // The minimum and maximum page the last print dialog was offered, e.g. (3, 7) for five pages
  // numbered from 3.
  std::pair<int, int> limits;
};

class KVPrinterTest : public PrintFixture {
protected:
  // Each test gets a fresh settings file under the fixture's folder; `settings` is its root key,
  // which `Stored` and `Store` use to reach the printer section's device value.
  void SetUp() override {
    PrintFixture::SetUp();
    profile = std::make_shared<TIniProfile>(Path("settings.ini"), DefaultIniFileIo(), true);
    settings = TKey(profile, TKey::kCreate);
  }
  std::string Stored() {
    return TKey(settings, kPrinterSection, TKey::kRead).QueryString("", kPrinterDeviceValue);
  }
  void Store(const char* device) {
    TKey(settings, kPrinterSection, TKey::kCreate).SetString(kPrinterDeviceValue, device);
  }

  std::shared_ptr<TIniProfile> profile;
  TKey settings;
  TFixedCatalog catalog;
  TScriptedDialogs dialogs;
};

// A stored device is used and kept while the catalog lists it; once it is gone, the catalog's
// default is taken and the printer section is removed from the profile.
TEST_F(KVPrinterTest, AStoredDeviceIsTakenOnlyWhileListed) {
  catalog.names = {"Office", "Hall"};
  catalog.defaultName = "Office";
  Store("Hall");
  TKVPrinter printer(settings, &catalog, &dialogs);
  printer.RestorePrinterDevice();
  EXPECT_EQ(printer.DeviceName(), "Hall");
  EXPECT_EQ(Stored(), "Hall");

  catalog.names = {"Office"};
  TKVPrinter later(settings, &catalog, &dialogs);
  later.RestorePrinterDevice();
  EXPECT_EQ(later.DeviceName(), "Office");
  EXPECT_FALSE(profile->HasSection(kPrinterSection));
}

// A printer with a device writes its name; with an empty catalog there is no name, and saving
// deletes the section rather than storing an empty value.
TEST_F(KVPrinterTest, SaveWritesTheDeviceOrDeletesTheSection) {
  catalog.names = {"Office"};
  catalog.defaultName = "Office";
  TKVPrinter printer(settings, &catalog, &dialogs);
  printer.SavePrinterDevice();
  EXPECT_EQ(Stored(), "Office");

  catalog.names.clear();
  catalog.defaultName.clear();
  TKVPrinter none(settings, &catalog, &dialogs);
  none.SavePrinterDevice();
  EXPECT_FALSE(profile->HasSection(kPrinterSection));
}

// With no printers listed the device name stays empty and the print device is a PDF writer at the
// given file: 600 dpi, no offset, and the default paper measured at 600 dpi.
TEST_F(KVPrinterTest, WithoutAPrintSystemThePrinterPrintsToPdf) {
  TKVPrinter printer(settings, &catalog, &dialogs);
  EXPECT_TRUE(printer.DeviceName().isEmpty());
  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC(QStringLiteral("/tmp/x.pdf"));
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->IsPdf());
  EXPECT_EQ(device->Printer().outputFileName(), "/tmp/x.pdf");
  const TPaperMeasures paper = device->Paper();
  EXPECT_EQ(paper.dpiX, 600);
  EXPECT_EQ(paper.offsetX, 0);
  const QPageSize expected = TPrinterDevice::DefaultPaper();
  EXPECT_EQ(paper.physicalWidth, expected.sizePixels(600).width());
  EXPECT_EQ(paper.physicalHeight, expected.sizePixels(600).height());
}

// The catalog is emptied after the printer took "Office", so the device is checked again when the
// print device is made, and falls back to PDF.
TEST_F(KVPrinterTest, ADeviceThatLeftThePrintSystemPrintsToPdf) {
  catalog.names = {"Office"};
  catalog.defaultName = "Office";
  TKVPrinter printer(settings, &catalog, &dialogs);
  catalog.names.clear();
  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC(QStringLiteral("/tmp/x.pdf"));
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->IsPdf());
}

// The scripted setup chooses Letter; a print device made afterwards carries that paper.
TEST_F(KVPrinterTest, PrinterSetupKeepsThePaperForLaterJobs) {
  TKVPrinter printer(settings, &catalog, &dialogs);
  ASSERT_TRUE(printer.PrinterSetup(nullptr));
  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->Printer().pageLayout().pageSize().id(), QPageSize::Letter);
}

// `resetPaper` makes the print dialog put A4 back, yet the PDF page must still read as letter, so
// the job's paper comes from printer setup and not from what the dialog left.
TEST_F(KVPrinterTest, TheJobPrintsOnThePaperOfPrinterSetupWhateverThePrintDialogDid) {
  auto score = ScoreOfPages(2);
  ASSERT_TRUE(score);
  TKVPrinter printer(settings, &catalog, &dialogs);
  ASSERT_TRUE(printer.PrinterSetup(nullptr));
  dialogs.resetPaper = true;
  const std::string document = Path("Letter.kvt");
  TKVBoolArray all(score->GetStaffCount());
  all.SetAll(true);
  ASSERT_EQ(PrintScore(nullptr, *score, all, document, printer, colors, services), 1);
  EXPECT_NE(PdfPageSize(DefaultPdfPath(document)).find("(letter)"), std::string::npos)
      << PdfPageSize(DefaultPdfPath(document));
}

// With numbering from 3, printed numbers 4 and 5 are the second and third pages (4 - 3 + 1 = 2),
// so the PDF holds two pages showing those numbers.
TEST_F(KVPrinterTest, PrintedNumbersFromThreeChoosePageIndexes) {
  auto score = ScoreOfPages(5);
  ASSERT_TRUE(score);
  score->SetPageNumbers(3);
  TKVPrinter printer(settings, &catalog, &dialogs);
  dialogs.from = 4;
  dialogs.to = 5;
  const std::string document = Path("Song.kvt");
  const std::string pdf = DefaultPdfPath(document);
  EXPECT_EQ(pdf, Path("Song.pdf"));
  TKVBoolArray all(score->GetStaffCount());
  all.SetAll(true);
  ASSERT_EQ(PrintScore(nullptr, *score, all, document, printer, colors, services), 1);
  // Five pages numbered from 3.
  EXPECT_EQ(dialogs.limits, std::make_pair(3, 7));
  ASSERT_EQ(PdfPageCount(pdf), 2);
  const std::vector<std::string> second = PdfWords(pdf, 1);
  EXPECT_NE(std::find(second.begin(), second.end(), "4"), second.end());
  const std::vector<std::string> third = PdfWords(pdf, 2);
  EXPECT_NE(std::find(third.begin(), third.end(), "5"), third.end());

  // A cancelled print dialog returns 0 and must not leave a PDF behind; removing the earlier file
  // first makes that check meaningful.
  dialogs.confirm = false;
  std::filesystem::remove(pdf);
  EXPECT_EQ(PrintScore(nullptr, *score, all, document, printer, colors, services), 0);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// A first staff of two bars over one of three hundred printed one page: the job stopped where
// the first staff ended.
TEST_F(KVPrinterTest, AShortFirstStaffPrintsEveryPageOfTheLongerOne) {
  // The page count comes from a separate print data on a probe PDF; at least three pages ensures
  // the longer staff runs well past the two-bar one.
  auto score = std::make_unique<TMusicScore>();
  for (const int bars : {2, 300}) {
    score->AddStaff(std::make_unique<TMusicStaff>());
    TStaffBuilder(*score->GetStaff(score->GetLastIndex())).QuarterBars(bars);
  }
  auto probe = PdfPrinter(Path("probe.pdf"));
  const int pages = Data(*probe, *score)->CountPages();
  ASSERT_GE(pages, 3);
  TKVPrinter printer(settings, &catalog, &dialogs);
  const std::string document = Path("Short.kvt");
  TKVBoolArray all(score->GetStaffCount());
  all.SetAll(true);
  ASSERT_EQ(PrintScore(nullptr, *score, all, document, printer, colors, services), 1);
  // The dialog must be offered every page, 1 to `pages`, and the PDF must hold all of them.
  EXPECT_EQ(dialogs.limits, std::make_pair(1, pages));
  EXPECT_EQ(PdfPageCount(DefaultPdfPath(document)), pages);
}

// The real dialog runner: `WhenModal` inspects the dialog once it opens modally, and the reject
// makes `RunPrint` return false.
TEST_F(KVPrinterTest, ThePrintDialogOffersPagesAndFilesButNoSelection) {
  TPrinterDevice device(QString(), QString::fromStdString(Path("dialog.pdf")));
  bool seen = false;
  WhenModal<QPrintDialog>([&](QPrintDialog& dialog) {
    EXPECT_EQ(dialog.minPage(), 3);
    EXPECT_EQ(dialog.maxPage(), INT_MAX);
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    seen = true;
    dialog.reject();
  });
  TQtPrintDialogRunner runner;
  EXPECT_FALSE(runner.RunPrint(nullptr, device.Printer(), 3, INT_MAX));
  EXPECT_TRUE(seen);
}

// "Pages from" chosen on a seven-page score offers the whole score, 1 to 7, not 1 to 1.
TEST_F(KVPrinterTest, ChoosingPagesFromOffersTheWholeRange) {
  TPrinterDevice device(QString(), QString::fromStdString(Path("range.pdf")));
  int from = -1;
  int to = -1;
  WhenModal<QPrintDialog>([&](QPrintDialog& dialog) {
    QRadioButton* pages = nullptr;
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
      if (button->text().remove('&').startsWith(QStringLiteral("Pages"))) pages = button;
    QSpinBox* first = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    QSpinBox* last = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    if (pages != nullptr && first != nullptr && last != nullptr) {
      // The click lands 4 pixels in from the left, at half the button's height.
      QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(4, pages->height() / 2));
      from = first->value();
      to = last->value();
    }
    dialog.reject();
  });
  TQtPrintDialogRunner runner;
  EXPECT_FALSE(runner.RunPrint(nullptr, device.Printer(), 1, 7));
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 7);
}

// The extension is replaced by ".pdf" or, when there is none, appended; an empty document name
// gives "Untitled.pdf" in the home folder.
TEST(DefaultPdfPath, BesideTheScoreOrUntitledAtHome) {
  EXPECT_EQ(DefaultPdfPath("/scores/Song.kvt"), "/scores/Song.pdf");
  EXPECT_EQ(DefaultPdfPath("/scores/Song"), "/scores/Song.pdf");
  EXPECT_EQ(DefaultPdfPath(""), QDir::homePath().toStdString() + "/Untitled.pdf");
}

}  // namespace
}  // namespace kvt::test
