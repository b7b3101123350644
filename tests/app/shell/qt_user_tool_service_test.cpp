// The program's user-tool service: installing an opened Lua script into the user's tool file,
// the tool files and run setup of this installation, and the dialog opening on the tool
// installed last.

#include "app/shell/qt_user_tool_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include "app/dialogs/user_tools/user_tools_dialog.h"
#include "app/shell/app_folders.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/message_box_service.h"
#include "utils/file_utils.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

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

TEST_F(QtUserToolServiceTest, InstalledScriptGoesIntoDefaultAndIsRemembered) {
  const TUserToolFiles files = UserToolFilesOf(settings);
  EXPECT_EQ(files.userFile, folder / "config/kvt2UserTools.ini");
  EXPECT_EQ(files.programFile, GetProgramDataFolder() + "/kvt2UserTools.ini");
  EXPECT_EQ(files.autoFolder, GetProgramDataFolder() + "/AutoUserTools");

  const std::string script = folder / "Up Two.lua";
  TTempFolder::WriteFile(script, "-- $KVTUT$CONFIG: FileText\n");
  std::string reason;
  ASSERT_TRUE(InstallUserToolScript(settings, script, reason)) << reason;
  EXPECT_EQ(FindUserTool(files, "Default", "Up Two"),
            (TUserTool{"Default", "Up Two", {21, "\"" + script + "\""}}));
  EXPECT_EQ(settings.GetProfileString("Options", "LastToolGrp", ""), "Default");
  EXPECT_EQ(settings.GetProfileString("Options", "LastToolRun", ""), "Up Two");

  // The dialog opens on it.
  TQtUserToolService service(settings);
  test::WhenModal<TUserToolDlg>([&](TUserToolDlg& dialog) {
    EXPECT_EQ(dialog.Choice(), FindUserTool(files, "Default", "Up Two"));
    static_cast<QPushButton*>(dialog.Control(IDCANCEL))->click();
  });
  TUserTool tool;
  EXPECT_FALSE(service.ChooseTool(nullptr, tool));
}

TEST_F(QtUserToolServiceTest, PathsNoCommandLineCanCarryAreRefused) {
  std::string reason;
  EXPECT_FALSE(InstallUserToolScript(settings, folder / "say \"hi\".lua", reason));
  EXPECT_NE(reason.find("double quote"), std::string::npos);
  EXPECT_FALSE(InstallUserToolScript(settings, folder / "a\\b.lua", reason));
  EXPECT_FALSE(FileExists(folder / "config/kvt2UserTools.ini"));
}

TEST_F(QtUserToolServiceTest, ToolsRunInTheDataFolderThroughThisProgram) {
  const TToolRunSetup setup = TQtUserToolService(settings).RunSetup();
  EXPECT_EQ(setup.workFolder, GetProgramDataFolder());
  EXPECT_FALSE(setup.programFile.empty());
  EXPECT_FALSE(setup.tempFolder.empty());
  EXPECT_EQ(setup.timeoutMs, kRunCommandTimeoutMs);
}

}  // namespace
}  // namespace kvt
