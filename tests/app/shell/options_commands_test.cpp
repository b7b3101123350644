// Options (36) and Persistent Tools (216) from the frame: the program's options change and are
// kept; without a score window the Color page is off.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTreeWidget>
#include <string>
#include <QTest>

#include "app/dialogs/options/folders_options_page.h"
#include "app/dialogs/options/options_dialog.h"
#include "app/shell/app_folders.h"
#include "app/dialogs/options/persistent_tools_dialog.h"
#include "app/dialogs/options/staff_line_dialog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/shell_score_window_host.h"
#include "app/shell/tarlowmede_app.h"
#include "draw/music_draw_settings.h"
#include "draw/music_fonts.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/property_page.h"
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

// Changes the folder of a kind on the Options dialog's Folders page, then closes the dialog.
void ChangeFolderInOptions(TTarlowmedeApp& app, int kind, const std::string& folder) {
  test::WhenModal<TOptionsDialog>([kind, folder](TOptionsDialog& dialog) {
    const int page = dialog.GetPageCount() - 1;
    dialog.SelectPage(page);
    auto* list =
        static_cast<QTreeWidget*>(dialog.GetPage(page)->Control(TFoldersOptionsDlg::kListId));
    list->setCurrentItem(list->topLevelItem(kind));
    test::WhenModal<TFolderEditDlg>([folder](TFolderEditDlg& edit) {
      static_cast<QLineEdit*>(edit.Control(TFolderEditDlg::kFolderId))
          ->setText(QString::fromStdString(folder));
      edit.accept();
    });
    static_cast<TFoldersOptionsDlg*>(dialog.GetPage(page))->ModifySelected();
    dialog.PressCancel();
  });
  app.Commands().Execute(36);
}

// A new song or MIDI folder is where the next open or save dialog starts.
TEST(OptionsCommandsTest, NewSongAndMidiFoldersAreRememberedForTheFileDialogs) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  app.InitMainWindow();
  for (const int kind : {kFolderSongs, kFolderMidiFiles}) {
    SCOPED_TRACE(kind);
    TTempFolder folder;
    const std::string before = app.GetFolder(kind, true);
    app.RememberedFolder(kind) = "/elsewhere";
    ChangeFolderInOptions(app, kind, folder.Path());
    EXPECT_EQ(app.GetFolder(kind), folder.Path());
    EXPECT_EQ(app.RememberedFolder(kind), folder.Path());
    app.SetFolder(kind, before);
  }
}

// The two anchor sizes reach the drawing: the open score's expression anchors and every user
// object's marker follow them at once.
TEST(OptionsCommandsTest, AnchorSizesReachTheDrawing) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  TScoreWindow* window = CreateScoreWindow(frame, std::move(score), {"ANCHORS", kOpenNew, false});
  ASSERT_NE(window, nullptr);
  const TAppOptions before = app.Options();
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    dialog.SelectPage(1);
    TKVPropertyPage& page = *dialog.GetPage(1);
    static_cast<QAbstractButton*>(page.Control(114))->setChecked(true);
    static_cast<TEditRealNumber*>(page.Control(115))->SetValue(1.5f);
    static_cast<TEditRealNumber*>(page.Control(116))->SetValue(2.5f);
    dialog.PressOk();
  });
  ASSERT_TRUE(app.Commands().Execute(36));
  EXPECT_EQ(app.Options().Get(kOptXAnchorSize), 15);
  EXPECT_EQ(window->View()->Fonts().GetShapeOption(), 15);
  EXPECT_EQ(GetMarkerScale(), 25);

  window->Document().MarkSaved();
  delete window;
  app.Options() = before;
  app.SaveOptions();
  if (auto* host = dynamic_cast<TShellScoreWindowHost*>(&frame.Host())) host->RefreshEditOptions();
  EXPECT_EQ(GetMarkerScale(), kDefaultMarkerScale);
}

// Alt+Z in a score asks the staff-line thickness and every staff is drawn with it at once.
TEST(OptionsCommandsTest, AltZOverridesTheStaffLineThickness) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  TScoreWindow* window = CreateScoreWindow(frame, std::move(score), {"LINES", kOpenNew, false});
  ASSERT_NE(window, nullptr);
  TScoreEdit& view = *window->View();
  const int automatic = view.Fonts().GetStaffLineThickness();
  int shown = -1;
  test::WhenModal<TStaffLineDlg>([&shown](TStaffLineDlg& dialog) {
    auto* field = static_cast<TEditNumber*>(dialog.Control(TStaffLineDlg::kMicronsId));
    shown = field->GetValue();
    field->SetValue(3000);
    dialog.accept();
  });
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(GetStaffLineMicrons(), 3000);
  EXPECT_GT(view.Fonts().GetStaffLineThickness(), automatic);

  test::WhenModal<TStaffLineDlg>([](TStaffLineDlg& dialog) {
    static_cast<TEditNumber*>(dialog.Control(TStaffLineDlg::kMicronsId))->SetValue(0);
    dialog.accept();
  });
  ASSERT_TRUE(app.Commands().Execute(19));
  EXPECT_EQ(GetStaffLineMicrons(), 0);
  EXPECT_EQ(view.Fonts().GetStaffLineThickness(), automatic);
  window->Document().MarkSaved();
  delete window;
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
