// Options (36) and Persistent Tools (216) from the frame: the program's options change and are
// kept; without a score window the Color page is off.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/options/folders_options_page.h"
#include "app/dialogs/options/options_dialog.h"
#include "app/dialogs/options/persistent_tools_dialog.h"
#include "app/dialogs/options/staff_line_dialog.h"
#include "app/dialogs/toolbars/toolbar_set.h"
#include "app/dialogs/user_tools/user_tools_dialog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_options.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/recent_files.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/shell_score_window_host.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/toolbar_file.h"
#include "draw/music_draw_settings.h"
#include "draw/music_fonts.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/autosave_store.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/temp_folder.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/message_box_service.h"
#include "tools/property_page.h"
#include "tools/toolbar.h"
#include "tools/toolbar_gadgets.h"
#include "tools/toolbar_list.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

// Drives Options as the user does. The handler is registered before the command runs, because the
// dialog is modal and Execute returns only after it closes.
TEST(OptionsCommandsTest, OptionsChangeTheProgramsOptionsAndKeepThem) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  // With no score window open, the Color page is expected to be disabled.
  ASSERT_TRUE(frame.ScoreWindows().empty());
  const int32_t undoLevels = app.Options().Get(kOptUndoLevels);
  bool colorEnabled = true;
  test::WhenModal<TOptionsDialog>([&colorEnabled](TOptionsDialog& dialog) {
    colorEnabled = dialog.GetPage(0)->IsPageEnabled(0);
    dialog.SelectPage(1);
    // Control 108 on the second page sets the undo levels, as the expectations below confirm.
    static_cast<TEditNumber*>(dialog.GetPage(1)->Control(108))->SetValue(42);
    dialog.PressOk();
  });
  ASSERT_TRUE(app.Commands().Execute(36));
  EXPECT_FALSE(colorEnabled);
  EXPECT_EQ(app.Options().Get(kOptUndoLevels), 42);
  // A fresh TAppOptions is loaded from the settings. This shows the value was stored, not only
  // kept in the running options.
  TAppOptions stored;
  stored.Load(app.Settings());
  EXPECT_EQ(stored.Get(kOptUndoLevels), 42);

  // Restored and saved, so other tests and the stored settings get the old undo levels back.
  app.Options().Set(kOptUndoLevels, undoLevels);
  app.SaveOptions();
}

// Changes the folder of a kind on the Options dialog's Folders page as the user does: a click
// on the kind's row and on Modify, the folder typed over the one shown, OK, then Close.
void ChangeFolderInOptions(TTarlowmedeApp& app, int kind, const std::string& folder) {
  test::WhenModal<TOptionsDialog>([kind, folder](TOptionsDialog& dialog) {
    // The Folders page is taken as the last page, so its index is the page count minus one.
    const int page = dialog.GetPageCount() - 1;
    dialog.SelectPage(page);
    auto* list =
        static_cast<QTreeWidget*>(dialog.GetPage(page)->Control(TFoldersOptionsDlg::kListId));
    // The rows follow the kind constants, so the row index is the kind itself.
    QTreeWidgetItem* row = list->topLevelItem(kind);
    // Scrolled into view first, because the click goes to the centre of the row's visible
    // rectangle.
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    // Registered before Modify is clicked, because the edit dialog is modal. The click returns
    // only after this handler has closed it.
    test::WhenModal<TFolderEditDlg>([folder](TFolderEditDlg& edit) {
      QWidget* field = edit.Control(TFolderEditDlg::kFolderId);
      // Ctrl+A selects the folder shown, so the typed path replaces it instead of being added to
      // it.
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, QString::fromStdString(folder));
      QTest::mouseClick(edit.Control(IDOK), Qt::LeftButton);
      // If OK leaves the dialog open, for example when the folder is refused, it is rejected so
      // the test cannot hang waiting on it.
      if (edit.isVisible()) edit.reject();
    });
    QTest::mouseClick(dialog.GetPage(page)->Control(TFoldersOptionsDlg::kModifyId), Qt::LeftButton);
    // The change already took effect with the edit dialog's OK. The Options dialog is then closed
    // through its cancel control.
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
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
    // The remembered folder is first set elsewhere, so the expectation shows that the change
    // replaced it, not that it was equal already.
    app.RememberedFolder(kind) = "/elsewhere";
    ChangeFolderInOptions(app, kind, folder.Path());
    EXPECT_EQ(app.GetFolder(kind), folder.Path());
    EXPECT_EQ(app.RememberedFolder(kind), folder.Path());
    // The kind's old folder is restored for the tests that follow.
    app.SetFolder(kind, before);
  }
}

// A new Auto Save folder takes effect at once: the open score lets its autosave in the old
// folder go, and its next autosave is written in the new one.
TEST(OptionsCommandsTest, ANewAutoSaveFolderTakesTheNextAutosaveAtOnce) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  const std::string before = app.GetFolder(kFolderAutoSave, true);
  TTempFolder chosen;
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  // A new, modified document gives the autosave broadcast something to write. The first broadcast
  // puts its autosave in the current folder.
  TScoreWindow* window = CreateScoreWindow(frame, std::move(score), {"AUTOSAVED", kOpenNew, false});
  ASSERT_NE(window, nullptr);
  window->Document().SetModified(true);
  frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kAutoSave));
  const std::string old = window->Document().AutosavePath();
  ASSERT_FALSE(old.empty());

  ChangeFolderInOptions(app, kFolderAutoSave, chosen.Path());
  // Changing the folder must delete the autosave already written in the old one.
  EXPECT_FALSE(std::filesystem::exists(old)) << "the old folder keeps nothing";
  frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kAutoSave));
  const std::filesystem::path now = window->Document().AutosavePath();
  EXPECT_EQ(now.parent_path(), std::filesystem::path(chosen.Path()));
  // The next broadcast must write a non-empty autosave in the chosen folder.
  EXPECT_GT(std::filesystem::file_size(now), 0u);

  // Marked saved, so the window is deleted with no unsaved changes.
  window->Document().MarkSaved();
  delete window;
  app.SetFolder(kFolderAutoSave, before);
  // The autosave store keeps a folder of its own, so it is pointed back along with the program's
  // folder.
  frame.Host().AutosaveStore().SetFolder(app.GetFolder(kFolderAutoSave));
}

// A new Config folder takes the recent-file list and the toolbar pictures at once: the list is
// written there, and a user's picture there shows on its button.
TEST(OptionsCommandsTest, ANewConfigFolderTakesTheRecentFilesAndPicturesAtOnce) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  const std::string before = app.GetFolder(kFolderConfig, true);
  const std::string beforePath = app.Files().RecentPath();
  TTempFolder chosen;
  // The entry is added first, so the list written to the new folder can be checked for it.
  app.Files().Recent().Add("/songs/Kept.kvt");
  // A red square in place of the built-in picture of New (2).
  constexpr int32_t kNewCommand = 2;
  QImage red(24, 24, QImage::Format_ARGB32);
  red.fill(Qt::red);
  // The picture file is named after the command id in three digits: New, id 2, becomes 002.png.
  ASSERT_TRUE(red.save(QString::fromStdString(chosen.Path() + "/002.png")));

  ChangeFolderInOptions(app, kFolderConfig, chosen.Path());
  const std::string list = chosen.Path() + "/" + kRecentFilesName;
  EXPECT_EQ(app.Files().RecentPath(), list);
  EXPECT_EQ(TRecentFiles::Decode(test::ReadWholeFile(list)).front(), "/songs/Kept.kvt");
  QWidget* button = nullptr;
  // Searches every gadget of every toolbar for the New button. The last match found is kept.
  for (const TToolbar* toolbar : frame.Toolbars().List().Toolbars())
    for (QWidget* gadget : toolbar->Gadgets().Gadgets())
      if (GadgetCommandId(gadget) == kNewCommand) button = gadget;
  ASSERT_NE(button, nullptr);
  const QImage shown = button->grab().toImage();
  // The centre pixel of the rendered button is red only if the user's picture replaced the
  // built-in one.
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

  // Restored in order: first the folder, then the recent list moved back, then the toolbars moved
  // to the restored config folder.
  app.SetFolder(kFolderConfig, before);
  app.Files().MoveRecentList(beforePath);
  frame.Toolbars().MoveToConfigFolder();
}

// Every file the program keeps in the Config folder follows it: the user's tools (Alt+F8 lists
// them at once), the toolbars, the piano styles and the selectors, byte for byte; a file the new
// folder has already stays, the old folder keeps its files, and nothing else is copied.
TEST(OptionsCommandsTest, ANewConfigFolderTakesEveryFileTheProgramKeepsThere) {
  namespace fs = std::filesystem;
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  const std::string before = app.GetFolder(kFolderConfig, true);
  const std::string beforeRecent = app.Files().RecentPath();
  TTempFolder old;
  TTempFolder chosen;
  // Starting from an empty temporary folder makes the files written below the only ones the move
  // can copy, besides the program's own.
  app.SetFolder(kFolderConfig, old.Path());
  const std::string tools = "[Mine]\r\nShout='4,tr a-z A-Z'\r\n";
  const std::string piano = "[Wide]\r\nKeys=88\r\n";
  const std::string selector = test::ReadWholeFile(KVT_EXAMPLES_DIR "/example.kvttxt");
  std::ofstream(old / "kvt2UserTools.ini", std::ios::binary) << tools;
  std::ofstream(old / "piano.ini", std::ios::binary) << piano;
  std::ofstream(old / "10f.kvt", std::ios::binary) << selector;
  std::ofstream(old / "notes.txt", std::ios::binary) << "the user's own";
  // 002.png is in both folders. The new folder's copy must survive, proving an existing file is
  // not overwritten.
  std::ofstream(chosen / "002.png", std::ios::binary) << "the new folder's own";
  std::ofstream(old / "002.png", std::ios::binary) << "the old folder's";

  ChangeFolderInOptions(app, kFolderConfig, chosen.Path());
  ASSERT_EQ(app.GetFolder(kFolderConfig), chosen.Path());
  EXPECT_EQ(test::ReadWholeFile(chosen / "kvt2UserTools.ini"), tools);
  EXPECT_EQ(test::ReadWholeFile(chosen / "piano.ini"), piano);
  EXPECT_EQ(test::ReadWholeFile(chosen / "10f.kvt"), selector);
  EXPECT_EQ(test::ReadWholeFile(chosen / "002.png"), "the new folder's own");
  EXPECT_TRUE(fs::exists(fs::path(chosen.Path()) / kToolbarFileName)) << "the toolbars";
  EXPECT_TRUE(fs::exists(fs::path(chosen.Path()) / kRecentFilesName)) << "the recent files";
  // notes.txt is not a file the program keeps, so it must stay behind.
  EXPECT_FALSE(fs::exists(fs::path(chosen.Path()) / "notes.txt"));
  // The old folder still holds its tools file, so the files are copied, not moved.
  EXPECT_EQ(test::ReadWholeFile(old / "kvt2UserTools.ini"), tools) << "the old folder keeps it";

  // Alt+F8 in a score lists the tools of the new folder.
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  // A score window is needed because Alt+F8 is handled by a score's view.
  TScoreWindow* window = CreateScoreWindow(frame, std::move(score), {"TOOLS", kOpenNew, false});
  ASSERT_NE(window, nullptr);
  QStringList groups;
  QStringList listed;
  // Records every group, selects "Mine" if it exists, records its commands, and rejects the dialog
  // so nothing changes.
  test::WhenModal<TUserToolDlg>([&](TUserToolDlg& dialog) {
    auto* group = static_cast<QComboBox*>(dialog.Control(TUserToolDlg::kGroupId));
    for (int i = 0; i < group->count(); ++i) groups << group->itemText(i);
    const int mine = group->findText(QStringLiteral("Mine"));
    if (mine >= 0) group->setCurrentIndex(mine);
    auto* commands = static_cast<QListWidget*>(dialog.Control(TUserToolDlg::kCommandsId));
    for (int i = 0; i < commands->count(); ++i) listed << commands->item(i)->text();
    dialog.reject();
  });
  // The window is made active and its view focused, so the key click reaches that view.
  frame.Client().setActiveSubWindow(window);
  window->View()->SetActive(true);
  window->View()->setFocus();
  QTest::keyClick(window->View(), Qt::Key_F8, Qt::AltModifier);
  EXPECT_TRUE(groups.contains(QStringLiteral("Mine"))) << groups.join(',').toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("Shout"))) << listed.join(',').toStdString();

  window->Document().MarkSaved();
  delete window;
  app.SetFolder(kFolderConfig, before);
  app.Files().MoveRecentList(beforeRecent);
  frame.Toolbars().MoveToConfigFolder();
  // The selector menus are reloaded, because they were read from the temporary folder that goes
  // away with this test.
  app.LoadSelectorMenus();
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
  // The whole options object is copied, so both anchor settings can be restored at once.
  const TAppOptions before = app.Options();
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    dialog.SelectPage(1);
    TKVPropertyPage& page = *dialog.GetPage(1);
    // The check box at 114 turns the setting on. The two sizes reach the drawing multiplied by
    // ten: 1.5 becomes 15 for kOptXAnchorSize and the shape option, and 2.5 becomes 25 for the
    // marker scale.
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
  // Saving alone does not reset the marker scale. Refreshing the shell host's edit options brings
  // it back to the default, and the cast skips the refresh for any other kind of host.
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
  // The automatic thickness is kept, so both the override and its removal can be compared against
  // it.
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
  // The field showed 0 before the change, meaning no override was set.
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(GetStaffLineMicrons(), 3000);
  EXPECT_GT(view.Fonts().GetStaffLineThickness(), automatic);

  // Setting 0 through the same dialog, reached here by the command, removes the override. The
  // staff lines go back to their automatic thickness.
  test::WhenModal<TStaffLineDlg>([](TStaffLineDlg& dialog) {
    static_cast<TEditNumber*>(dialog.Control(TStaffLineDlg::kMicronsId))->SetValue(0);
    dialog.accept();
  });
  ASSERT_TRUE(app.Commands().Execute(19));
  EXPECT_EQ(GetStaffLineMicrons(), 0);
  EXPECT_EQ(view.Fonts().GetStaffLineThickness(), automatic);
  // Marked saved, so the window is deleted with no unsaved changes.
  window->Document().MarkSaved();
  delete window;
}

// Yes to a device question opens the options on the page where the cause is mended, whatever
// tab the dialog was left on last.
TEST(OptionsCommandsTest, DeviceQuestionsOpenTheirPage) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  // Each case pairs the page asked for with the page id the dialog must open on.
  const struct {
    TOptionsPage page;
    int32_t pageId;
  } cases[] = {{TOptionsPage::kMidiDevices, TMidiOptionsDlg::kPageId},
               {TOptionsPage::kRecording, TRecordOptionsDlg::kPageId}};
  for (const auto& c : cases) {
    int32_t shown = 0;
    // Only the opening page is read. The dialog is rejected, so no option changes.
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
    // Focus is set before the click, as the user's click would set it.
    dialog.Control(TPersistentToolsDlg::kNoneId)->setFocus();
    static_cast<QAbstractButton*>(dialog.Control(TPersistentToolsDlg::kNoneId))->click();
    dialog.accept();
  });
  ASSERT_TRUE(app.Commands().Execute(216));
  // None clears the low ten bits (mask 0x3FF) and keeps the rest. For example, 0x1405 becomes
  // 0x1400.
  EXPECT_EQ(app.Options().Get(kOptPersistentNoteTools), tools & ~0x3FF);
  // The old value is restored and saved, so the stored settings are unchanged for other runs.
  app.Options().Set(kOptPersistentNoteTools, tools);
  app.SaveOptions();
}

}  // namespace
}  // namespace kvt
