// The program's user-tool service: installing an opened Lua script into the user's tool file,
// the tool files and run setup of this installation, and the dialog opening on the tool
// installed last.

#include "app/shell/qt_user_tool_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "app/dialogs/user_tools/user_tools_dialog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/files/text/score_text_file.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/items/item_cast.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_tools/user_tool_run.h"
#include "scripting/user_tools/user_tool_store.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/message_box_service.h"
#include "utils/file_utils.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

// Each test gets its own profile location and a config folder inside a temporary folder, so the
// user tool file written here is separate from the real one.
class QtUserToolServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    settings.SetProfileLocation("Tarlowmede Software", "User Tool Service Test");
    ASSERT_TRUE(SetFolder(settings, kFolderConfig, folder / "config"));
  }

  TTempFolder folder;
  TSysInfo settings;
};

// The user's tool file lies in the config folder, while the program's tool file and automatic
// tools lie in the program data folder.
TEST_F(QtUserToolServiceTest, InstalledScriptGoesIntoDefaultAndIsRemembered) {
  const TUserToolFiles files = UserToolFilesOf(settings);
  EXPECT_EQ(files.userFile, folder / "config/kvt2UserTools.ini");
  EXPECT_EQ(files.programFile, GetProgramDataFolder() + "/kvt2UserTools.ini");
  EXPECT_EQ(files.autoFolder, GetProgramDataFolder() + "/AutoUserTools");

  const std::string script = folder / "Up Two.lua";
  TTempFolder::WriteFile(script, "-- $KVTUT$CONFIG: FileText\n");
  std::string reason;
  ASSERT_TRUE(InstallUserToolScript(settings, script, reason)) << reason;
  // The tool is named after the script file without ".lua", placed in group "Default", and its
  // command holds the script path in double quotes.
  EXPECT_EQ(FindUserTool(files, "Default", "Up Two"),
            (TUserTool{"Default", "Up Two", {21, "\"" + script + "\""}}));
  // Installing also records the group and tool as the last ones used, which is what the dialog
  // later opens on.
  EXPECT_EQ(settings.GetProfileString("Options", "LastToolGrp", ""), "Default");
  EXPECT_EQ(settings.GetProfileString("Options", "LastToolRun", ""), "Up Two");

  // The dialog opens on it.
  TQtUserToolService service(settings);
  // WhenModal runs this callback once the dialog is shown modally. Cancel closes the dialog, so
  // ChooseTool reports that nothing was chosen.
  test::WhenModal<TUserToolDlg>([&](TUserToolDlg& dialog) {
    EXPECT_EQ(dialog.Choice(), FindUserTool(files, "Default", "Up Two"));
    static_cast<QPushButton*>(dialog.Control(IDCANCEL))->click();
  });
  TUserTool tool;
  EXPECT_FALSE(service.ChooseTool(nullptr, tool));
}

// A path with a double quote is refused with a reason that says so, and a backslash is refused
// too. Because neither install succeeds, no tool file is created.
TEST_F(QtUserToolServiceTest, PathsNoCommandLineCanCarryAreRefused) {
  std::string reason;
  EXPECT_FALSE(InstallUserToolScript(settings, folder / "say \"hi\".lua", reason));
  EXPECT_NE(reason.find("double quote"), std::string::npos);
  EXPECT_FALSE(InstallUserToolScript(settings, folder / "a\\b.lua", reason));
  EXPECT_FALSE(FileExists(folder / "config/kvt2UserTools.ini"));
}

// Tools run in the program data folder with this program's executable, a temporary folder and the
// shared run timeout.
TEST_F(QtUserToolServiceTest, ToolsRunInTheDataFolderThroughThisProgram) {
  const TToolRunSetup setup = TQtUserToolService(settings).RunSetup();
  EXPECT_EQ(setup.workFolder, GetProgramDataFolder());
  EXPECT_FALSE(setup.programFile.empty());
  EXPECT_FALSE(setup.tempFolder.empty());
  EXPECT_EQ(setup.timeoutMs, kRunCommandTimeoutMs);
}

// The score windows around the views: what a file-text tool is told, and the window's score
// replaced by a tool's result once the command has returned.
class UserToolWindowTest : public ::testing::Test {
protected:
  // The example score is copied into the temporary folder so that the window works on a copy. The
  // replacement score is loaded from the same example and cut down to one staff, which makes a
  // replaced score recognisable by its staff count of 1.
  void SetUp() override {
    frame = &app.InitMainWindow();
    song = folder / "song.kvttxt";
    std::filesystem::copy_file(KVT_EXAMPLES_DIR "/example.kvttxt", song);
    OpenFileByPath(*frame, song, kOpenDialog);
    window = frame->FindScoreWindow(song);
    ASSERT_NE(window, nullptr);
    result = LoadTextScoreFile(KVT_EXAMPLES_DIR "/example.kvttxt", TServices()).score;
    ASSERT_TRUE(result);
    while (result->GetStaffCount() > 1) result->DetachStaff(result->GetStaffCount() - 1);
  }
  // Every score window opened by a test is discarded, so the next test starts with none.
  void TearDown() override { test::DiscardScoreWindows(*frame); }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  TScoreWindow* window = nullptr;
  TTempFolder folder;
  std::string song;
  std::unique_ptr<TMusicScore> result;
  // The recording box service is declared before the service so that it exists before the service
  // does; message boxes are recorded and answered by the test instead of being shown.
  test::TRecordingMessageBoxService boxes;
  TQtUserToolService service{app.Settings()};
};

// Replacing the score waits for the event loop. Right after the call the window still has its many
// staves; after processEvents it has one and is marked modified. No box appears, because the
// window had no unsaved changes.
TEST_F(UserToolWindowTest, TheToolSeesTheWindowsFileAndItsScoreIsReplacedAfterTheCommand) {
  EXPECT_EQ(service.WindowState(*window->View()).path, song);
  EXPECT_FALSE(service.WindowState(*window->View()).modified);
  ASSERT_GT(window->Document().Score().GetStaffCount(), 1);
  service.ReplaceWindowScore(*window->View(), std::move(result));
  EXPECT_GT(window->Document().Score().GetStaffCount(), 1);  // not while the command runs
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Document().Score().GetStaffCount(), 1);
  EXPECT_TRUE(window->Document().IsModified());
  EXPECT_TRUE(boxes.boxes.empty());
}

// With unsaved changes, replacing first asks for a save confirmation. Answering Cancel leaves the
// staff count unchanged.
TEST_F(UserToolWindowTest, UnsavedChangesAreOfferedAndCancelKeepsTheScore) {
  window->Document().SetModified(true);
  EXPECT_TRUE(service.WindowState(*window->View()).modified);
  const int staves = window->Document().Score().GetStaffCount();
  boxes.Answer(IDCANCEL);
  service.ReplaceWindowScore(*window->View(), std::move(result));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption.toStdString(), "Save Confirmation");
  EXPECT_EQ(window->Document().Score().GetStaffCount(), staves);
}

// Opening a .lua file asks for confirmation. Answering Yes installs it into the user tool file
// under "Default". The dialog then opens on that tool once a score window is active.
TEST_F(UserToolWindowTest, OpeningALuaScriptInstallsItAndOpensTheDialogOnIt) {
  ASSERT_TRUE(SetFolder(app.Settings(), kFolderConfig, folder / "config"));
  const std::string script = folder / "Opened.lua";
  TTempFolder::WriteFile(script, "kvtut.writeline('x')\n");
  boxes.Answer(IDYES);
  OpenFileByPath(*frame, script, kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption.toStdString(), "Please Confirm");
  const TUserToolFiles files = UserToolFilesOf(app.Settings());
  EXPECT_EQ(FindUserTool(files, "Default", "Opened"),
            (TUserTool{"Default", "Opened", {16, "\"" + script + "\""}}));
  std::optional<TUserTool> shown;
  test::WhenModal<TUserToolDlg>([&](TUserToolDlg& dialog) {
    shown = dialog.Choice();
    static_cast<QPushButton*>(dialog.Control(IDCANCEL))->click();
  });
  frame->Client().setActiveSubWindow(window);
  // The dialog opens from the event loop after activation, so events are processed up to 50 times,
  // 20 ms each, until the callback has seen it.
  for (int i = 0; i < 50 && !shown; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(shown, FindUserTool(files, "Default", "Opened"));
  SetFolder(app.Settings(), kFolderConfig, "");
}

// Alt+F8, a tool chosen, Run: a tool that ends well but prints plain text instead of clip text
// gives its first line as a text item in place of the selection, one undo step (as the README
// says); a tool that prints nothing gives no result, and the score stays as it was.
TEST_F(UserToolWindowTest, APlainTextResultBecomesATextItemInPlaceOfTheSelection) {
  // Two tools in group "Mine": one prints a plain line and one prints nothing.
  ASSERT_TRUE(SetFolder(app.Settings(), kFolderConfig, folder / "config"));
  const TUserToolFiles files = UserToolFilesOf(app.Settings());
  ASSERT_TRUE(WriteUserTool(files, {"Mine", "Plain", {0, "/bin/echo plain words"}}));
  ASSERT_TRUE(WriteUserTool(files, {"Mine", "Silent", {0, "/bin/true"}}));
  TScoreEdit& view = *window->View();
  frame->Client().setActiveSubWindow(window);
  view.SetActive(true);
  view.setFocus();
  const TMusicStaff& staff = *view.ActiveStaff();
  // Alt+F8 opens the tool dialog. The callback shows the named tool in "Mine" and clicks OK only
  // if a tool is chosen, so a missing tool fails instead of running another.
  const auto runTool = [&](const char* name) {
    bool chosen = false;
    test::WhenModal<TUserToolDlg>([name, &chosen](TUserToolDlg& dialog) {
      dialog.ShowGroup("Mine", name);
      chosen = dialog.Choice().has_value();
      static_cast<QPushButton*>(dialog.Control(chosen ? IDOK : IDCANCEL))->click();
    });
    QTest::keyClick(&view, Qt::Key_F8, Qt::AltModifier);
    EXPECT_TRUE(chosen) << name;
  };
  // The first note selected.
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  // The scan starts at index 1 and stops at the first song note, which becomes the item that is
  // replaced.
  int first = 1;
  while (first < staff.GetLastIndex() && !staff.GetItem(first)->IsSongNoteClass()) ++first;
  ASSERT_LT(first, staff.GetLastIndex());
  view.SetCaretIndex(first, false);
  // Shift+Right from the caret selects that one note.
  QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_TRUE(view.HasSelection());
  const int count = staff.GetItemCount();
  const std::string before = FormatItemLine(*staff.GetItem(first), kTextModeScore);

  // A tool with no output shows one message box with the not-score text and leaves the note as it
  // was.
  runTool("Silent");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text.toStdString(), kToolNotScoreText);
  EXPECT_EQ(FormatItemLine(*staff.GetItem(first), kTextModeScore), before);

  // The box count stays at one, so plain text gives no further message. The item count is
  // unchanged because one note becomes one text item, and Ctrl+Z restores the note in a single
  // step.
  runTool("Plain");
  EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.boxes.back().text.toStdString();
  ASSERT_EQ(staff.GetItemCount(), count);
  const auto* text = ItemAs<TTextExpression>(staff.GetItem(first));
  ASSERT_NE(text, nullptr) << FormatItemLine(*staff.GetItem(first), kTextModeScore);
  EXPECT_EQ(text->GetText(), u"plain words");
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(FormatItemLine(*staff.GetItem(first), kTextModeScore), before);
  // The window is marked saved so that it holds no unsaved changes when TearDown discards it, and
  // the config folder is reset for later tests.
  window->Document().MarkSaved();
  SetFolder(app.Settings(), kFolderConfig, "");
}

}  // namespace
}  // namespace kvt
