// Options (36) and Persistent Tools (216) from the frame: the program's options change and are
// kept; without a score window the Color page is off.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "app/dialogs/options/options_dialog.h"
#include "app/dialogs/options/persistent_tools_dialog.h"
#include "app/editor/score_window_host.h"
#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

TEST(OptionsCommandsTest, OptionsChangeTheProgramsOptionsAndKeepThem) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  ASSERT_TRUE(frame.ScoreWindows().empty());
  const int32_t undoLevels = app.Options().Get(kOptUndoLevels);
  bool colorEnabled = true;
  test::WhenModal<TOptionsDialog>([&colorEnabled](TOptionsDialog& dialog) {
    colorEnabled = dialog.GetPage(0)->IsPageEnabled(0);
    dialog.SelectPage(1);
    static_cast<TEditNumber*>(dialog.GetPage(1)->Control(108))->SetValue(42);
    dialog.PressOk();
  });
  ASSERT_TRUE(app.Commands().Execute(36));
  EXPECT_FALSE(colorEnabled);
  EXPECT_EQ(app.Options().Get(kOptUndoLevels), 42);
  TAppOptions stored;
  stored.Load(app.Settings());
  EXPECT_EQ(stored.Get(kOptUndoLevels), 42);

  app.Options().Set(kOptUndoLevels, undoLevels);
  app.SaveOptions();
}

// Yes to a device question opens the options on the page where the cause is mended, whatever
// tab the dialog was left on last.
TEST(OptionsCommandsTest, DeviceQuestionsOpenTheirPage) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  const struct {
    TOptionsPage page;
    int32_t pageId;
  } cases[] = {{TOptionsPage::kMidiDevices, TMidiOptionsDlg::kPageId},
               {TOptionsPage::kRecording, TRecordOptionsDlg::kPageId}};
  for (const auto& c : cases) {
    int32_t shown = 0;
    test::WhenModal<TOptionsDialog>([&shown](TOptionsDialog& dialog) {
      shown = dialog.CurrentPageId();
      dialog.reject();
    });
    frame.Host().ShowOptions(c.page);
    EXPECT_EQ(shown, c.pageId);
  }
}

TEST(OptionsCommandsTest, PersistentToolsKeepTheChoice) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  app.InitMainWindow();
  const int32_t tools = app.Options().Get(kOptPersistentNoteTools);
  test::WhenModal<TPersistentToolsDlg>([](TPersistentToolsDlg& dialog) {
    dialog.Control(TPersistentToolsDlg::kNoneId)->setFocus();
    static_cast<QAbstractButton*>(dialog.Control(TPersistentToolsDlg::kNoneId))->click();
    dialog.accept();
  });
  ASSERT_TRUE(app.Commands().Execute(216));
  EXPECT_EQ(app.Options().Get(kOptPersistentNoteTools), tools & ~0x3FF);
  app.Options().Set(kOptPersistentNoteTools, tools);
  app.SaveOptions();
}

}  // namespace
}  // namespace kvt
