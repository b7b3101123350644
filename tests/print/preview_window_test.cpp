// The print preview frame: its status text, its commands and accelerators, the goto-page
// range, copying a page, and the placement it keeps between previews.

#include "print/preview_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "print/kv_printer.h"
#include "print/page_picture.h"
#include "print/preview_copy_dialog.h"
#include "print/preview_goto_dialog.h"
#include "print/preview_show.h"
#include "tests/print/preview_fixture.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "utils/ini_file_io.h"
#include "utils/ini_profile.h"
#include "utils/registry_key.h"

namespace kvt::test {
namespace {

// Checks the print preview frame through its commands, keys and status text over a score that
// SetUp prints. Open wires the shared placement store, shell and options into the services. It
// then shows the frame, runs pending events and updates the status, so each test reads settled
// state. The placement tests reuse the one store across two frames, so the second Open sees what
// the first saved. In the status fields the zoom index counts from zero: {3, 0, 5, true} reads
// Zoom 1/5 with no suffix, while {12, 4, 5, false} reads Zoom 5/5 and adds Justify Disabled.
TEST(PreviewStatusText, PageZoomAndTheJustifySuffix) {
  EXPECT_EQ(PreviewStatusText({3, 0, 5, true}), "Page 3, Zoom 1/5");
  EXPECT_EQ(PreviewStatusText({12, 4, 5, false}), "Page 12, Zoom 5/5, Justify Disabled");
}

class PreviewWindowTest : public PreviewTest {
protected:
  // The services point at this fixture's members before the frame is built, because the
  // constructor takes them. The last argument is a caret time. Zero puts the frame on page 1, as
  // the status tests expect.
  std::unique_ptr<TKVTPrintPreview> Open() {
    services.placement = &placements;
    services.options = &options;
    services.print.shell = &shell;
    auto frame = std::make_unique<TKVTPrintPreview>(nullptr, *print, services, 0);
    frame->show();
    // Pending events run and the status is updated before returning, so a test's first StatusText
    // read already shows the opened page and zoom.
    QApplication::processEvents();
    frame->UpdateStatus();
    return frame;
  }
  // Four staves of three hundred bars give several pages, so the next, previous and last-page
  // commands each have a page to go to.
  void SetUp() override {
    AddStaves(4, 300);
    Print();
  }

  // These members outlive each frame, so a placement saved when one frame closes is loaded by the
  // next Open in the same test.
  TMemoryPlacementStore placements;
  TPreviewShell shell;
  TPreviewOptions options;
  TPreviewServices services;
};

TEST_F(PreviewWindowTest, StatusFollowsPageZoomAndJustify) {
  auto frame = Open();
  // The zoom count is read from the view, so the expected strings hold for any number of levels.
  const int levels = frame->Control().View().ZoomCount();
  EXPECT_EQ(frame->StatusText(), QString("Page 1, Zoom 1/%1").arg(levels));
  frame->Commands().Execute(kCmPreviewNext);
  frame->Commands().Execute(kCmPreviewZoomIn);
  EXPECT_EQ(frame->StatusText(), QString("Page 2, Zoom 2/%1").arg(levels));
  // F11 is the justify toggle's accelerator, as the options menu lists it. Executing
  // kCmPreviewJustify afterwards turns justify back on and drops the suffix.
  QTest::keyClick(frame.get(), Qt::Key_F11);
  EXPECT_EQ(frame->StatusText(), QString("Page 2, Zoom 2/%1, Justify Disabled").arg(levels));
  frame->Commands().Execute(kCmPreviewJustify);
  EXPECT_EQ(frame->StatusText(), QString("Page 2, Zoom 2/%1").arg(levels));
}

TEST_F(PreviewWindowTest, CommandsAreEnabledAtThePagesTheyCanReach) {
  auto frame = Open();
  TCommandTable& table = frame->Commands();
  // On page 1 only forward moves are enabled. After the last-page command the two states swap, and
  // the first-page command returns to page 1.
  EXPECT_FALSE(table.IsEnabled(kCmPreviewPrevious));
  EXPECT_TRUE(table.IsEnabled(kCmPreviewNext));
  table.Execute(kCmPreviewLastPage);
  EXPECT_TRUE(table.IsEnabled(kCmPreviewPrevious));
  EXPECT_FALSE(table.IsEnabled(kCmPreviewNext));
  table.Execute(kCmPreviewFirstPage);
  EXPECT_EQ(frame->Control().Page(), 1);
}

TEST_F(PreviewWindowTest, OptionsMenuHoldsTheItemsInOrder) {
  auto frame = Open();
  QStringList texts;
  // Each action's text carries its shortcut after a tab, so this comparison also checks the
  // accelerator labels.
  for (QAction* a : frame->OptionsMenu().actions()) texts << a->text();
  EXPECT_EQ(texts,
            QStringList({"&Reset to Start Page\tHome", "Jump to &Last Page\tEnd", "Zoom &In\t+",
                         "Zoom &Out\t-", "&Goto Page...\tCtrl+G", "&Copy Page...\tCtrl+C",
                         "Disable &Justify\tF11", "&Unprintable Area Boundary"}));
  // Refresh updates the actions from the command states before the check mark is read. Index 7 is
  // the eighth and last item, the boundary toggle, and its state also lands in the shared options.
  frame->Commands().Execute(kCmPreviewBoundary);
  frame->Commands().Refresh();
  EXPECT_TRUE(frame->OptionsMenu().actions()[7]->isChecked());
  EXPECT_TRUE(options.showBoundary);
}

TEST_F(PreviewWindowTest, TheOptionsMenuOpensUnderItsButton) {
  auto frame = Open();
  QWidget* button = frame->OptionsButton();
  ASSERT_TRUE(button);
  // The screen point of the button's bottom-left corner. The menu's top-left must lie within two
  // pixels of it in each direction, whether a click or the context-menu key opened it.
  const QPoint under = button->mapToGlobal(button->rect().bottomLeft());
  auto opensUnder = [&](const char* how) {
    SCOPED_TRACE(how);
    QMenu& menu = frame->OptionsMenu();
    // Events run so the popup is placed before its position is read. Hiding it afterwards lets the
    // second way of opening it be checked on its own.
    QApplication::processEvents();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_LE(std::abs(menu.pos().x() - under.x()), 2);
    EXPECT_LE(std::abs(menu.pos().y() - under.y()), 2);
    menu.hide();
  };
  QTest::mouseClick(button, Qt::LeftButton);
  opensUnder("click");
  QTest::keyClick(frame.get(), Qt::Key_Menu);
  opensUnder("context-menu key");
}

TEST_F(PreviewWindowTest, GotoRangeStartsAtTheFirstPageNumber) {
  // The second and third arguments set the field's minimum and the starting value: (1, 4) gives a
  // field from 1 to 30000 that holds 4.
  TPreviewGotoDialog plain(nullptr, 1, 4);
  EXPECT_EQ(plain.Field()->Minimum(), 1);
  EXPECT_EQ(plain.Field()->Maximum(), 30000);
  EXPECT_EQ(plain.Value(), 4);
  // With a first page number of 5, no printed number below 5 can be chosen, so setting 2 leaves
  // the value at 5.
  TPreviewGotoDialog numbered(nullptr, 5, 7);
  EXPECT_EQ(numbered.Field()->Minimum(), 5);
  numbered.Field()->SetValue(2);  // clamped by the field
  EXPECT_EQ(numbered.Value(), 5);
}

TEST_F(PreviewWindowTest, GotoPageGoesToThePrintedNumberChosen) {
  // Printed numbers start at 3, so page n shows n + 2. The dialog opens on 3 for page 1, and
  // choosing 5 lands on page 3 while the status shows the printed 5.
  score.SetPageNumbers(3);
  Print();
  auto frame = Open();
  // The handler is registered before the command runs, so it acts on the dialog while Execute
  // waits on it.
  test::WhenModal<TPreviewGotoDialog>([](TPreviewGotoDialog& dialog) {
    EXPECT_EQ(dialog.Value(), 3);  // the printed number of page 1
    dialog.Field()->SetValue(5);
    dialog.accept();
  });
  frame->Commands().Execute(kCmPreviewGoto);
  EXPECT_EQ(frame->Control().Page(), 3);
  EXPECT_TRUE(frame->StatusText().startsWith("Page 5,"));
}

// A first staff of two bars over one of three hundred: the preview showed one page, its next
// page arrow grey, as if the score ended with the first staff.
class PreviewShortFirstStaffTest : public PreviewWindowTest {
protected:
  // This replaces the shared SetUp, so only these two staves are printed. Each staff is appended
  // and then filled through the score's last index.
  void SetUp() override {
    for (const int bars : {2, 300}) {
      score.AddStaff(std::make_unique<TMusicStaff>());
      TStaffBuilder(*score.GetStaff(score.GetLastIndex())).QuarterBars(bars);
    }
    Print();
  }
};

TEST_F(PreviewShortFirstStaffTest, PreviewsEveryPageOfTheLongerStaff) {
  // At least three pages means the longer staff must run well past the page where the two-bar
  // staff ends.
  const int pages = CountPages();
  ASSERT_GE(pages, 3);
  auto frame = Open();
  EXPECT_TRUE(frame->Commands().IsEnabled(kCmPreviewNext));
  // The key goes to the control itself, so the control's own key handling must reach the last
  // page.
  QTest::keyClick(&frame->Control(), Qt::Key_End);
  EXPECT_EQ(frame->Control().Page(), pages);
  EXPECT_FALSE(frame->Commands().IsEnabled(kCmPreviewNext));
  // The last page holds the longer staff's closing bars.
  TRecordingContext last(600, 600);
  // The last page is rendered into a recording context. Its ops must include one drawn from staff
  // 1's final item, which proves the pages run to the end of the longer staff.
  ASSERT_NE(print->RenderPage(&last, pages, true), kPageFailed);
  const int closing = score.GetStaff(1)->GetLastIndex();
  EXPECT_TRUE(std::any_of(last.Ops().begin(), last.Ops().end(), [&](const TRecordedOp& op) {
    return op.source.staff == 1 && op.source.item == closing;
  }));
}

// The preview opens at the page that holds the caret's time, which the longer staff reaches
// after the first one ended; it opened at the last page.
TEST_F(PreviewShortFirstStaffTest, OpensAtThePageOfTheCaretPastTheFirstStaffsEnd) {
  ASSERT_EQ(CountPages(), 3);  // about a hundred bars a page
  services.placement = &placements;
  services.print.shell = &shell;
  // The caret time is bar 150 in ticks: 150 × 4 × kQuarter. That is far past the two-bar staff and
  // in the middle third of three hundred bars, so it falls on page 2 of 3.
  TKVTPrintPreview frame(nullptr, *print, services, int64_t{150} * 4 * kQuarter);
  frame.show();
  QApplication::processEvents();
  EXPECT_EQ(frame.Control().Page(), 2);
}

TEST_F(PreviewWindowTest, CtrlCCopiesThePageShownWithoutAsking) {
  score.SetBarNumbers(1);  // pages alike but for the bar numbers at their systems
  Print();
  auto frame = Open();
  // Two Next commands show page 3, the page that Ctrl+C must copy.
  frame->Commands().Execute(kCmPreviewNext);
  frame->Commands().Execute(kCmPreviewNext);
  // Clearing the clipboard first means the data read after the key press can only come from the
  // copy.
  QGuiApplication::clipboard()->clear();
  // Ctrl+C copies without the dialog that kCmPreviewCopyAsk opens. The clipboard gets both a PNG
  // and an SVG form, and the SVG bytes are compared below.
  QTest::keyClick(frame.get(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->hasFormat("image/png"));
  const QByteArray shown = data->data("image/svg+xml");
  ASSERT_FALSE(shown.isEmpty());
  // The picture is the page shown: page 3 of a print data walked there apart.
  TKVTNTNPrintData other(dc, PreviewA4(), score, colors, selection, alerts);
  // The range 1 to 100 covers every page, so no page is skipped while walking.
  other.SetPageRange(1, 100);
  for (int n = 1; n < 3; ++n) {
    EXPECT_EQ(other.RenderPage(nullptr, n, false), kMorePages);
    if (n == 2) {
      EXPECT_NE(MakePagePicture(other, 600, 600, 2), shown);
    }
    other.AdvancePage();
  }
  EXPECT_EQ(MakePagePicture(other, 600, 600, 3), shown);
}

TEST_F(PreviewWindowTest, CopyAskingToAFileWritesThePictureThere) {
  QTemporaryDir dir;
  shell.folder = dir.path().toStdString();
  auto frame = Open();
  // The shell hands back this path as the file chosen to save to. After writing, it records the
  // path in remembered, which is checked below.
  shell.chosen = dir.filePath("page.svg").toStdString();
  test::WhenModal<TPreviewCopyDialog>([](TPreviewCopyDialog& dialog) {
    // The file choice is a radio button labelled for SVG. Checking it sends the picture to the
    // path the shell chose.
    EXPECT_EQ(dialog.FileChoice()->text(), "&File (*.svg)");
    dialog.FileChoice()->setChecked(true);
    dialog.accept();
  });
  frame->Commands().Execute(kCmPreviewCopyAsk);
  QFile picture(dir.filePath("page.svg"));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_TRUE(picture.readAll().contains("<svg"));
  EXPECT_EQ(shell.remembered, dir.filePath("page.svg").toStdString());
  // Cancelled in the choice: nothing more is written.
  picture.remove();
  test::WhenModal<TPreviewCopyDialog>([](TPreviewCopyDialog& dialog) { dialog.reject(); });
  frame->Commands().Execute(kCmPreviewCopyAsk);
  EXPECT_FALSE(QFile::exists(dir.filePath("page.svg")));
}

TEST_F(PreviewWindowTest, EscapeSavesThePlacementAndTheNextPreviewRestoresIt) {
  {
    auto frame = Open();
    // The frame is resized to 640 by 480 before Escape. Escape hides it and saves its placement
    // under the key Preview in the shared store.
    frame->setGeometry(120, 90, 640, 480);
    QApplication::processEvents();
    QTest::keyClick(frame.get(), Qt::Key_Escape);
    EXPECT_FALSE(frame->isVisible());
  }
  // The frame was destroyed at the end of the block. The stored normal rectangle keeps its size,
  // and the next Open restores both its size and its position from it.
  TWindowPlacement stored;
  ASSERT_TRUE(placements.Load("Preview", stored));
  EXPECT_EQ(stored.normal.size(), QSize(640, 480));
  auto next = Open();
  EXPECT_EQ(next->geometry().size(), QSize(640, 480));
  EXPECT_EQ(next->geometry().topLeft(), stored.normal.topLeft());
}

TEST_F(PreviewWindowTest, AStoredPlacementOutOfSightOrOutOfSizeIsBounded) {
  // A rectangle at -90000, -90000 lies off every screen. The frame opened from it must be moved so
  // that its right edge is greater than -1000.
  placements.Save("Preview", {QRect(-90000, -90000, 500, 400), false});
  auto lost = Open();
  EXPECT_GT(lost->geometry().right(), -1000);  // the stored place is off every screen
  lost.reset();
  // A width of a million and a height of 3: the opened frame must be no wider than the available
  // virtual desktop and at least 150 high.
  placements.Save("Preview", {QRect(10, 10, 1000000, 3), false});
  auto huge = Open();
  const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
  EXPECT_LE(huge->geometry().width(), desktop.width());
  EXPECT_GE(huge->geometry().height(), 150);
}

// A catalog with no printer names and an empty default name, so TKVPrinter is built with no print
// system printer to pick.
class TNoPrinters final : public TPrinterCatalog {
public:
  QStringList PrinterNames() override { return {}; }
  QString DefaultPrinterName() override { return {}; }
};

TEST_F(PreviewWindowTest, ThePreviewCommandOpensAtTheCaretPageOnThePdfPrinter) {
  QTemporaryDir dir;
  // The profile lives in the temporary folder, and the printer's key is created in it, so the
  // printer settings are read from and written to that file alone.
  auto profile = std::make_shared<TIniProfile>(dir.filePath("settings.ini").toStdString(),
                                               DefaultIniFileIo(), true);
  TNoPrinters catalog;
  TKVPrinter printer(TKey(profile, TKey::kCreate), &catalog);
  TFixedCaretTime caret;
  caret.ticks = int64_t{200} * 4 * kQuarter;  // bar 200 of 300
  services.caretTime = &caret;
  services.placement = &placements;
  services.print.shell = &shell;
  int shownPage = 0;
  QString status;
  // ShowPrintPreview returns only after the frame closes. So 50 ms later a timer finds the visible
  // frame among the top-level widgets, records its page and status, and closes it.
  QTimer::singleShot(50, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* frame = dynamic_cast<TKVTPrintPreview*>(w); frame && frame->isVisible()) {
        QApplication::processEvents();
        shownPage = frame->Control().Page();
        frame->UpdateStatus();
        status = frame->StatusText();
        frame->close();
      }
  });
  EXPECT_TRUE(ShowPrintPreview(nullptr, score, selection, printer, colors, services));
  // Bar 200 of 300 lies past page 1, so the page must be greater than 1. The status must name that
  // page at the first zoom level.
  EXPECT_GT(shownPage, 1);
  EXPECT_TRUE(status.startsWith(QString("Page %1, Zoom 1/").arg(shownPage)))
      << status.toStdString();
  // The store starts empty in each test, so a placement found here was saved when this frame
  // closed.
  TWindowPlacement stored;
  EXPECT_TRUE(placements.Load("Preview", stored));
}

}  // namespace
}  // namespace kvt::test
