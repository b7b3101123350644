// The program's one piano bar: the default toolbars hold it, it takes the style chosen for it,
// follows the active editor's caret and staff through the idle step, and is forgotten with its
// toolbar.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_options.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/piano_bar.h"
#include "app/shell/piano_setup.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/toolbar_file.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/shell_test_env.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

TEST(PianoAppTest, TheBarTakesTheChosenStyleAndFollowsTheActiveEditor) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  const fs::path config = app.GetFolder(kFolderConfig);
  std::ofstream(config / kPianoConfigFile) << "[Small]\nNumKeys=25\nStartingKeyNumber=48\n";
  ASSERT_TRUE(app.Settings().WriteProfileString(kOptionsSection, kPianoConfigKey, "Small"));

  TAppToolbars& toolbars = frame.Toolbars();
  ASSERT_NE(app.PianoBar(), nullptr);
  TPianoBar& bar = *app.PianoBar();
  EXPECT_EQ(&app.MakePianoBar(nullptr), &bar);
  EXPECT_TRUE(toolbars.HasPiano());
  EXPECT_NE(bar.Layout().KeyCount(), 25);
  toolbars.SetPianoStyle("Small");
  EXPECT_EQ(bar.Layout().KeyCount(), 25);
  EXPECT_EQ(bar.Layout().MidiKey(0), 48);

  const fs::path folder = fs::path(test::ShellTestFolder()) / "piano_app";
  fs::create_directories(folder);
  const fs::path score = folder / "piano.kvttxt";
  fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvttxt", score,
                fs::copy_options::overwrite_existing);
  OpenFileByPath(frame, score.string(), kOpenDialog);
  TScoreWindow* window = frame.FindScoreWindow(score.string());
  ASSERT_NE(window, nullptr);
  frame.Client().setActiveSubWindow(window);
  window->View()->UpdateStatus();
  app.IdleAction();
  const TMusicStaff* staff = window->View()->ActiveStaff();
  ASSERT_NE(staff, nullptr);
  EXPECT_GE(bar.CaretKey(), 0);
  EXPECT_EQ(bar.Template().GetChannel(), staff->GetChannel());
  EXPECT_EQ(bar.Template().GetPort(), staff->GetDevice());

  // A key played on the bar goes into the score as the editor's MIDI entry.
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_TRUE(bar.isVisible());
  const QPoint key = bar.Layout().WhiteLower(0).center();
  const int items = staff->GetItemCount();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, key);
  EXPECT_EQ(staff->GetItemCount(), items + 1);

  // Without a score window the caret goes, and a click plays nothing.
  delete window;
  app.IdleAction();
  EXPECT_EQ(bar.CaretKey(), -1);
  EXPECT_FALSE(bar.CaretNotes().Any());
  QTest::mousePress(&bar, Qt::LeftButton, {}, key);
  EXPECT_FALSE(bar.HeldKeys().Any());
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, key);

  // Toolbars without the piano take the bar with them.
  ASSERT_TRUE(WriteToolbarFile(toolbars.ToolbarFile(), {{"Plain", {2, 4}}}));
  toolbars.Load();
  EXPECT_EQ(app.PianoBar(), nullptr);
  EXPECT_FALSE(toolbars.HasPiano());
  fs::remove(config / kPianoConfigFile);
  app.Settings().WriteProfileString(kOptionsSection, kPianoConfigKey, nullptr);
  toolbars.RestoreDefaults();
  frame.hide();
  EXPECT_NE(app.PianoBar(), nullptr);
}

}  // namespace
}  // namespace kvt
