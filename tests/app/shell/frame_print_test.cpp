// Printing from the main frame's menu commands, against the application's own printer and
// settings: the preview comes back where it was left through "Placement", and Print writes
// the PDF beside the score when the print dialog is confirmed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <filesystem>

#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/window_placement_setting.h"
#include "print/kv_printer.h"
#include "print/preview_window.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Fixture and tests for printing through the running application's command table. SetUp copies an
// example score into a per-test folder, opens it, and makes its window the active subwindow with
// an active view, so the print commands have a score to act on. TearDown discards the score
// windows. The preview test moves and closes the preview from a timer while the command runs, then
// reads the stored placement back. The print test accepts the print dialog and looks for the PDF
// beside the copied score.
class FramePrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    folder = test::PerTestFolder("print");
    const std::string path = test::CopyExample(folder, "song.kvttxt");
    OpenFileByPath(*frame, path, kOpenDialog);
    window = frame->FindScoreWindow(path);
    // A failed ASSERT ends SetUp, and gtest then skips the test body, so no test runs with a null
    // window.
    ASSERT_NE(window, nullptr);
    frame->Client().setActiveSubWindow(window);
    window->View()->SetActive(true);
  }
  void TearDown() override { test::DiscardScoreWindows(*frame); }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  TScoreWindow* window = nullptr;
  fs::path folder;
};

TEST_F(FramePrintTest, PreviewKeepsItsPlaceInTheSettings) {
  TSysInfo& settings = app.Settings();
  settings.WriteProfileString(kPlacementSection, "Preview", nullptr);
  TCommandTable& commands = app.Commands();
  ASSERT_TRUE(commands.IsEnabled(kCmdPrintPreview));
  QRect shown;
  // The timer is armed before Execute because the preview runs inside Execute. It fires from that
  // inner loop, resizes the visible preview to 40,50 400x300, records the geometry it actually
  // got, and closes it.
  QTimer::singleShot(50, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* preview = dynamic_cast<TKVTPrintPreview*>(w); preview && preview->isVisible()) {
        preview->setGeometry(40, 50, 400, 300);
        shown = preview->geometry();
        preview->close();
      }
  });
  EXPECT_TRUE(commands.Execute(kCmdPrintPreview));
  // An empty rectangle means the timer found no visible preview.
  ASSERT_FALSE(shown.isEmpty());
  const auto stored =
      ParseWindowPlacement(settings.GetProfileString(kPlacementSection, "Preview", ""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->normal, shown);
  EXPECT_EQ(stored->showCommand, kShowNormal);
}

TEST_F(FramePrintTest, PrintWritesThePdfBesideTheScore) {
  ASSERT_TRUE(app.Commands().IsEnabled(kCmdPrint));
  // The tests' print system lists no printer, whatever the machine has: the PDF printer.
  ASSERT_TRUE(frame->Host().Printer().DeviceName().isEmpty())
      << frame->Host().Printer().DeviceName().toStdString();
  bool confirmed = false;
  // The handler must be installed before Execute, since the print dialog is modal within that
  // call.
  test::WhenModal<QDialog>([&](QDialog& dialog) {
    confirmed = true;
    dialog.accept();
  });
  EXPECT_TRUE(app.Commands().Execute(kCmdPrint));
  ASSERT_TRUE(confirmed);
  // The PDF takes the score's stem, song, inside the per-test folder.
  EXPECT_TRUE(fs::exists(folder / "song.pdf"));
}

}  // namespace
}  // namespace kvt
