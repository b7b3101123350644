// The print job on the PDF printer: page counts and paper, ranges with page numbering, copies,
// cancelling and failing outputs, checked with poppler's tools.

#include "print/print_job.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <filesystem>

#include "print/print_cancel_dialog.h"
#include "tests/print/print_fixture.h"
#include "tests/tools/recording_message_box.h"

namespace kvt::test {
namespace {

// Runs the print job to PDF files through the fixture's printer and checks the files with
// poppler's tools and the recorded status texts. Print builds a device on the chosen paper with a
// copy count, lays the score out, and hands both to PrintPages with a range and a document path.
// PrintPages returns 1 when pages were written and 0 when nothing was. Count lays the score out
// against a separate file just to learn its page count. CancelOnPage hooks the status so that a
// queued cancel click arrives while page n prints, and LastPageShown reads the final page text,
// which the job follows with an empty one.
class PrintJobTest : public PrintFixture {
protected:
  // The last "Printing Page" text the job showed; the status line is empty again after it.
  std::string LastPageShown() const {
    // With fewer than two texts the function returns empty, so the caller's comparison fails
    // instead of indexing out of range.
    EXPECT_GE(status.texts.size(), 2u);
    if (status.texts.size() < 2) return {};
    EXPECT_EQ(status.texts.back(), "") << "the page counter stayed in the status line";
    // The second-to-last text is the final Printing Page text, because the last one is the empty
    // text that clears it.
    return status.texts[status.texts.size() - 2];
  }
  int Print(TMusicScore& score, const std::string& file, TPrintRange range = {},
            QPageSize::PageSizeId paper = QPageSize::A4, int copies = 1) {
    auto device = PdfPrinter(file, paper);
    // Copies are set on the printer itself. The range is written once per copy, as the four-page
    // result of two copies of two pages shows.
    device->Printer().setCopyCount(copies);
    auto data = Data(*device, score);
    // An empty range prints every page. The document path supplies the name Song.kvt that the
    // cancel dialog and the error box show.
    return PrintPages(*data, *device, range, "/scores/Song.kvt", services);
  }
  int Count(TMusicScore& score, QPageSize::PageSizeId paper = QPageSize::A4) {
    auto device = PdfPrinter(Path("count.pdf"), paper);
    // Counting uses its own count.pdf device, so it never touches the file a test prints to.
    return Data(*device, score)->CountPages();
  }
  // Clicks the cancel dialog's button when the status shows page `page`; the click waits in the
  // event queue, as a user's would, until the job handles events.
  void CancelOnPage(int page) {
    // Each status text is matched exactly against the page text. On a match, every top-level
    // cancel dialog gets a queued click.
    status.onText = [page](const std::string& text) {
      if (text != "Printing Page " + std::to_string(page)) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<TPrintCancelDialog*>(w))
          QMetaObject::invokeMethod(dialog->CancelButton(), &QPushButton::click,
                                    Qt::QueuedConnection);
    };
  }
};

TEST_F(PrintJobTest, EveryPageOnTheChosenPaper) {
  struct Case {
    const char* score;
    QPageSize::PageSizeId paper;
    const char* size;
  };
  // Each score is printed on both A4 and Letter. pdfinfo's Page size line names the paper in
  // parentheses, which is checked as a substring.
  const Case cases[] = {{"example", QPageSize::A4, "(A4)"},
                        {"example", QPageSize::Letter, "(letter)"},
                        {"five", QPageSize::A4, "(A4)"},
                        {"five", QPageSize::Letter, "(letter)"}};
  // The five-page score is searched for once and reused across both papers.
  auto five = ScoreOfPages(5);
  ASSERT_TRUE(five);
  auto example = LoadExample();
  ASSERT_TRUE(example);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.score) + " " + c.size);
    TMusicScore& score = std::string(c.score) == "five" ? *five : *example;
    const std::string file = Path("out.pdf");
    // The expected count comes from a layout on the same paper, since a Letter page can hold a
    // different amount than an A4 page.
    const int pages = Count(score, c.paper);
    ASSERT_GE(pages, 1);
    EXPECT_EQ(Print(score, file, {}, c.paper), 1);
    EXPECT_EQ(PdfPageCount(file), pages);
    EXPECT_NE(PdfPageSize(file).find(c.size), std::string::npos) << PdfPageSize(file);
  }
  // The status texts pile up over all cases, and the last case prints the five-page score, so the
  // final page text is page 5.
  EXPECT_EQ(LastPageShown(), "Printing Page 5");
}

TEST_F(PrintJobTest, RangeAndCopiesPrintTheirPagesWithTheirNumbers) {
  auto score = ScoreOfPages(5);
  ASSERT_TRUE(score);
  score->SetPageNumbers(3);  // printed numbers 3..7
  const std::string file = Path("range.pdf");
  // Page indexes 2 and 3 carry the numbers 4 and 5; two copies hold the range twice.
  ASSERT_EQ(Print(*score, file, {2, 3}, QPageSize::A4, 2), 1);
  // Two pages times two copies gives four PDF pages.
  ASSERT_EQ(PdfPageCount(file), 4);
  const char* expected[] = {"4", "5", "4", "5"};
  for (int page = 1; page <= 4; ++page) {
    const std::vector<std::string> words = PdfWords(file, page);
    SCOPED_TRACE(page);
    EXPECT_NE(std::find(words.begin(), words.end(), expected[page - 1]), words.end());
    // None of the other printed numbers may appear. MakeScore turns bar numbers off, so each
    // page's only number is its own.
    for (const char* other : {"3", "6", "7"})
      EXPECT_EQ(std::find(words.begin(), words.end(), other), words.end());
  }
}

TEST_F(PrintJobTest, LastPageFirstPrintsTheRangeBackwardsInEveryCopy) {
  auto score = ScoreOfPages(4);
  ASSERT_TRUE(score);
  score->SetPageNumbers(1);
  struct Case {
    TPrintRange range;
    int copies;
    std::vector<std::string> numbers;
  };
  // Ranges are page indexes from 1. {2, INT32_MAX} is cut to pages 2 to 4 and prints 4, 3, 2. {2,
  // 3} with two copies prints 3, 2 and then 3, 2, each copy reversed on its own. {3, 9} keeps only
  // 3 and 4.
  const Case cases[] = {{{2, INT32_MAX}, 1, {"4", "3", "2"}},
                        {{2, 3}, 2, {"3", "2", "3", "2"}},
                        {{3, 9}, 1, {"4", "3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.first);
    const std::string file = Path("reverse.pdf");
    auto device = PdfPrinter(file);
    device->Printer().setCopyCount(c.copies);
    // LastPageFirst on the printer turns the order; the range and the copies work as in the other
    // tests.
    device->Printer().setPageOrder(QPrinter::LastPageFirst);
    auto data = Data(*device, *score);
    ASSERT_EQ(PrintPages(*data, *device, c.range, "/scores/Song.kvt", services), 1);
    ASSERT_EQ(PdfPageCount(file), static_cast<int>(c.numbers.size()));
    for (size_t page = 0; page < c.numbers.size(); ++page) {
      const std::vector<std::string> words = PdfWords(file, static_cast<int>(page) + 1);
      EXPECT_NE(std::find(words.begin(), words.end(), c.numbers[page]), words.end()) << page;
    }
  }
}

TEST_F(PrintJobTest, ARangeBeyondTheScorePrintsNothing) {
  auto score = MakeScore(1, 4);
  const std::string file = Path("beyond.pdf");
  // One staff of four bars fills a single page, so a range starting at 3 finds no page. PrintPages
  // returns 0 and creates no file.
  EXPECT_EQ(Print(*score, file, {3, 9}), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PrintJobTest, CancelOnPageTwoOfFiveLeavesNoFileAndKeepsAnOlderOne) {
  auto score = ScoreOfPages(5);
  ASSERT_TRUE(score);
  // The same cancel runs twice: first to a new name, then over a file that already holds text.
  for (bool older : {false, true}) {
    SCOPED_TRACE(older);
    const std::string file = Path(older ? "older.pdf" : "new.pdf");
    if (older) WriteAll(file, "older contents");
    // The texts are cleared so LastPageShown reads only this run's pages, and the hook is set
    // again for the run.
    status.texts.clear();
    CancelOnPage(2);
    EXPECT_EQ(Print(*score, file), 0);
    EXPECT_EQ(LastPageShown(), "Printing Page 2");  // stopped after the current page
    if (older)
      EXPECT_EQ(ReadAll(file), "older contents");
    else
      EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}),
              older ? 1 : 0);  // the older file alone: no temporary file is left
  }
  // Once the job has returned, no cancel dialog may remain among the top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_EQ(dynamic_cast<TPrintCancelDialog*>(w), nullptr);
}

// The main window of a test: the job disables it while the cancel dialog shows.
class TWindowShell final : public TPrintShell {
public:
  // The job uses this window as its main window. The folder calls do nothing, and the save dialog
  // reports that nothing was chosen.
  QWidget* MainWindow() override { return &window; }
  std::string FileDialogFolder(int) override { return {}; }
  void RememberFileDialogFolder(int, const std::string&) override {}
  bool RunSaveDialog(QWidget*, const TPrintSaveRequest&, std::string&) override { return false; }
  QWidget window;
};

TEST_F(PrintJobTest, TheMainWindowWaitsWhileTheCancelDialogShowsTheDocument) {
  TWindowShell shell;
  // The window starts shown and enabled, so the check inside the hook shows that the job disabled
  // it.
  shell.window.show();
  services.shell = &shell;
  auto score = ScoreOfPages(2);
  ASSERT_TRUE(score);
  int seen = 0;
  // Each non-empty text is one printed page, so with two pages the checks run twice. The empty
  // text marks the job's end and is skipped.
  status.onText = [&](const std::string& text) {
    if (text.empty()) return;  // the job has ended
    EXPECT_FALSE(shell.window.isEnabled());
    // The cancel dialog is looked up as a child of the main window, and it must be visible and
    // enabled.
    TPrintCancelDialog* dialog = shell.window.findChild<TPrintCancelDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), "Score Print");
    // Wide enough that a frame shows the whole title beside its icon and buttons.
    EXPECT_GE(dialog->width(), dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) +
                                   6 * dialog->fontMetrics().height());
    // kDocumentNameId picks the label that shows the file name part of the document path, here
    // Song.kvt.
    auto* name = qobject_cast<QLabel*>(dialog->Control(TPrintCancelDialog::kDocumentNameId));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Song.kvt");
    ++seen;
  };
  EXPECT_EQ(Print(*score, Path("windows.pdf")), 1);
  // Two pages gave two page texts. Afterwards the window is enabled again and no cancel dialog is
  // left under it.
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(shell.window.isEnabled());
  EXPECT_EQ(shell.window.findChild<TPrintCancelDialog*>(), nullptr);
}

TEST_F(PrintJobTest, EscapeInTheCancelDialogCancels) {
  auto score = ScoreOfPages(3);
  ASSERT_TRUE(score);
  // Escape is sent directly while page 1 prints, not queued. The job still stops after page 1 and
  // leaves no file.
  status.onText = [](const std::string& text) {
    if (text != "Printing Page 1") return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TPrintCancelDialog*>(w))
        QTest::keyClick(dialog, Qt::Key_Escape);
  };
  EXPECT_EQ(Print(*score, Path("escape.pdf")), 0);
  EXPECT_EQ(LastPageShown(), "Printing Page 1");
  EXPECT_FALSE(std::filesystem::exists(Path("escape.pdf")));
}

TEST_F(PrintJobTest, AMissingFolderIsReportedAndReturnsZero) {
  TRecordingMessageBoxService boxes;
  auto score = MakeScore(2, 8);
  // The folder missing does not exist, so the output cannot be opened. The job returns 0, shows
  // one Error Detected box naming the document, and logs a line holding the path.
  EXPECT_EQ(Print(*score, Path("missing/out.pdf")), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Error Detected");
  EXPECT_TRUE(boxes.boxes[0].text.contains("Song.kvt"));
  ASSERT_FALSE(alerts.lines.empty());
  EXPECT_NE(alerts.lines.back().find("missing/out.pdf"), std::string::npos);
}

TEST_F(PrintJobTest, AFileSizeLimitKeepsTheOlderFile) {
  TRecordingMessageBoxService boxes;
  auto score = ScoreOfPages(5);
  ASSERT_TRUE(score);
  const std::string file = Path("limited.pdf");
  WriteAll(file, "older contents");
  // The file size limit is saved and SIGXFSZ is ignored. Writing past 16 KiB then fails with an
  // error instead of ending the test process. Both settings are restored right after Print, before
  // any check can fail.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int result = Print(*score, file);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, 0);
  // With the write cut short, the job returns 0, the older contents stay in place, and exactly one
  // box is shown.
  EXPECT_EQ(ReadAll(file), "older contents");
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST(PrintDocumentName, FileNamePartOrUntitled) {
  // An empty path, or one ending in a slash, has no file name part, which gives Untitled.
  EXPECT_EQ(PrintDocumentName(""), "Untitled");
  EXPECT_EQ(PrintDocumentName("/scores/"), "Untitled");
  EXPECT_EQ(PrintDocumentName("/scores/Song.kvt"), "Song.kvt");
  // 130 two-byte characters and one more: cut at 260 bytes, on a character boundary.
  std::string name;
  for (int i = 0; i < 131; ++i) name += "\xC3\xA9";
  EXPECT_EQ(PrintDocumentName("/s/" + name), name.substr(0, 260));
  // With a leading x, byte 260 would split a character, so the cut falls back to 259 bytes: x plus
  // 129 whole characters.
  EXPECT_EQ(PrintDocumentName("/s/x" + name).size(), 259u);
}

}  // namespace
}  // namespace kvt::test
