// Printer setup and printing as a user does them: the paper chosen in "Print Setup" with the
// keyboard and OK reaches the printed file, and the print dialog's range boxes and "Reverse"
// box, set with clicks and keys, decide which pages print in which order.

#include "print/printer_setup_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>

#include "print/kv_printer.h"
#include "print/print_command.h"
#include "tests/print/print_fixture.h"
#include "tests/tools/when_modal.h"
#include "utils/ini_file_io.h"

namespace kvt::test {
namespace {

// Drives the real printer setup dialog and Qt's print dialog with clicks and keys, then prints to
// PDF and reads the pages back. The fixture builds a TKVPrinter on an INI profile in the temporary
// folder, over a catalog with no printers and no default. WhenModal handlers act on each dialog as
// it opens. The paper chosen in setup passes through PrinterSetup to the next device CreatePrintDC
// makes. PrintThroughDialog picks the file printer, lets a test fill in the dialog, then presses
// Print, and PrintScore writes to the document's default PDF path.
class TNoPrintSystem final : public TPrinterCatalog {
public:
  QStringList PrinterNames() override { return {}; }
  QString DefaultPrinterName() override { return {}; }
};

// Buttons are matched on their full text, mnemonic ampersand included. The result is null when no
// button matches.
QPushButton* ButtonNamed(QWidget& dialog, const QString& text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

// The print dialog's file printer, as a user picks it when a print system lists printers too.
void ChooseFilePrinter(QPrintDialog& dialog) {
  // The printers combo is found by its object name. The last item starting with Print to File is
  // selected, and nothing changes if no item does.
  auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  ASSERT_TRUE(printers);
  for (int i = 0; i < printers->count(); ++i)
    if (printers->itemText(i).startsWith(QStringLiteral("Print to File")))
      printers->setCurrentIndex(i);
}

class PrinterSetupDialogTest : public PrintFixture {
protected:
  void SetUp() override {
    PrintFixture::SetUp();
    // Each test gets a fresh settings file in the fixture's temporary folder, with the printer's
    // key created in it.
    profile = std::make_shared<TIniProfile>(Path("settings.ini"), DefaultIniFileIo(), true);
    printer = std::make_unique<TKVPrinter>(TKey(profile, TKey::kCreate), &catalog);
  }
  // Prints the score through the real print dialog, which `act` fills in before Print.
  int PrintThroughDialog(TMusicScore& score, const std::string& document,
                         std::function<void(QPrintDialog&)> act) {
    // If no Print button is found, the dialog is rejected, so the modal dialog still closes and
    // PrintScore returns.
    WhenModal<QPrintDialog>([act](QPrintDialog& dialog) {
      ChooseFilePrinter(dialog);
      act(dialog);
      QPushButton* print = ButtonNamed(dialog, QStringLiteral("&Print"));
      if (!print) return dialog.reject();
      QTest::mouseClick(print, Qt::LeftButton);
    });
    // Every staff is selected for printing.
    TKVBoolArray all(score.GetStaffCount());
    all.SetAll(true);
    return PrintScore(nullptr, score, all, document, *printer, colors, services);
  }

  TNoPrintSystem catalog;
  std::shared_ptr<TIniProfile> profile;
  std::unique_ptr<TKVPrinter> printer;
};

TEST_F(PrinterSetupDialogTest, ThePaperChosenInPrinterSetupIsThePrintedPaper) {
  bool seen = false;
  WhenModal<TPrinterSetupDialog>([&seen](TPrinterSetupDialog& dialog) {
    seen = true;
    // IDOK names the OK button, whose text is compared with the mnemonic ampersand removed.
    auto* ok = qobject_cast<QPushButton*>(dialog.Control(IDOK));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text().remove('&'), QStringLiteral("OK"));
    auto* paper = qobject_cast<QComboBox*>(dialog.Control(TPrinterSetupDialog::kPaperId));
    paper->setFocus();
    // Home moves to the combo's first entry, which must read Letter.
    QTest::keyClick(paper, Qt::Key_Home);  // the first paper: Letter
    EXPECT_TRUE(paper->currentText().startsWith(QStringLiteral("Letter")));
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  // After OK, PrinterSetup returns true and the next device from CreatePrintDC carries Letter.
  ASSERT_TRUE(printer->PrinterSetup(nullptr));
  ASSERT_TRUE(seen);
  std::unique_ptr<TPrinterDevice> preview = printer->CreatePrintDC();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->Printer().pageLayout().pageSize().id(), QPageSize::Letter);

  auto score = ScoreOfPages(2);
  ASSERT_TRUE(score);
  const std::string document = Path("Setup.kvt");
  // The empty action leaves the print dialog as it opens. pdfinfo must then name letter in the
  // page size line of the default PDF path.
  ASSERT_EQ(PrintThroughDialog(*score, document, [](QPrintDialog&) {}), 1);
  const std::string size = PdfPageSize(DefaultPdfPath(document));
  EXPECT_NE(size.find("(letter)"), std::string::npos) << size;

  // Escape leaves the paper as it was.
  WhenModal<TPrinterSetupDialog>([](TPrinterSetupDialog& dialog) {
    auto* paper = qobject_cast<QComboBox*>(dialog.Control(TPrinterSetupDialog::kPaperId));
    // End moves to another paper before Escape. PrinterSetup then returns false, and the device
    // stays on Letter.
    QTest::keyClick(paper, Qt::Key_End);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(printer->PrinterSetup(nullptr));
  EXPECT_EQ(printer->CreatePrintDC()->Printer().pageLayout().pageSize().id(), QPageSize::Letter);
}

TEST_F(PrinterSetupDialogTest, TheRangeEndsAtTheLastPageAndReverseTurnsTheOrder) {
  auto score = ScoreOfPages(4);
  ASSERT_TRUE(score);
  score->SetPageNumbers(1);
  const std::string document = Path("Four.kvt");
  int typedTo = 0;
  ASSERT_EQ(PrintThroughDialog(*score, document,
                               [&typedTo](QPrintDialog& dialog) {
                                 // Options >> opens the range and Reverse controls, which are then
                                 // found by their object names.
                                 QTest::mouseClick(
                                     ButtonNamed(dialog, QStringLiteral("&Options >>")),
                                     Qt::LeftButton);
                                 auto* range = dialog.findChild<QRadioButton*>("printRange");
                                 auto* from = dialog.findChild<QSpinBox*>("from");
                                 auto* to = dialog.findChild<QSpinBox*>("to");
                                 auto* reverse = dialog.findChild<QCheckBox*>("reverse");
                                 ASSERT_TRUE(range && from && to && reverse);
                                 QTest::mouseClick(range, Qt::LeftButton);
                                 to->setFocus();
                                 to->selectAll();
                                 // Typing 9999 into the To box is capped by the spin box's
                                 // maximum, and the value is kept in typedTo. Then 4 is typed,
                                 // From is set to 2, and Reverse is clicked.
                                 QTest::keyClicks(to, QStringLiteral("9999"));
                                 typedTo = to->value();
                                 to->selectAll();
                                 QTest::keyClicks(to, QStringLiteral("4"));
                                 from->setFocus();
                                 from->selectAll();
                                 QTest::keyClicks(from, QStringLiteral("2"));
                                 QTest::mouseClick(reverse, Qt::LeftButton);
                               }),
            1);
  // The cap must not exceed the four pages. The range 2 to 4 printed last page first gives three
  // pages numbered 4, 3, 2.
  EXPECT_LE(typedTo, 4);
  const std::string pdf = DefaultPdfPath(document);
  ASSERT_EQ(PdfPageCount(pdf), 3);
  const char* expected[] = {"4", "3", "2"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::vector<std::string> words = PdfWords(pdf, page);
    EXPECT_NE(std::find(words.begin(), words.end(), expected[page - 1]), words.end());
  }
}

}  // namespace
}  // namespace kvt::test
