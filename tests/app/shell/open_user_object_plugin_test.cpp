// Opening a user-object plug-in (".kvtuser.lua", any case) offers it; on Yes it is copied into
// the plug-in folder, its type loads at once and the user is told; a name that is no valid
// type name is refused with nothing copied; a replaced plug-in stays as the backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/object_repository.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "tests/tools/recording_message_box.h"
#include "tests/utils/temp_folder.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class OpenUserObjectPluginTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    ASSERT_TRUE(SetFolder(app.Settings(), kFolderUserPlugins, plugins));
  }
  void TearDown() override {
    // The other tests see the program's own plug-ins again.
    SetFolder(app.Settings(), kFolderUserPlugins, "");
    TUserObjectPlugins& loaded = app.UserObjectScripts().Plugins();
    loaded.RemoveType("Opened Box");
    loaded.LoadPluginFolder(app.GetFolder(kFolderUserPlugins));
  }
  bool Loaded(const char* type) { return app.UserObjectScripts().Plugins().IsTypeLoaded(type); }
  bool Logged(const std::string& line) {
    const std::vector<std::string> lines = app.ErrorLog().Snapshot().lines;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  TTempFolder folder;
  std::string plugins = folder / "Plugin";
  test::TRecordingMessageBoxService boxes;
};

TEST_F(OpenUserObjectPluginTest, YesInstallsThePluginAndLoadsItsTypeAtOnce) {
  const std::string source = folder / "Opened Box.KVTUSER.lua";
  TTempFolder::WriteFile(source, "return { width = function(p) return 3 end }\n");
  ASSERT_FALSE(Loaded("Opened Box"));

  boxes.Answer(IDNO);
  OpenFileByPath(*frame, source, kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption.toStdString(), "Please Confirm");
  EXPECT_FALSE(fs::exists(plugins)) << "No installs nothing";

  boxes.Answer(IDYES);
  OpenFileByPath(*frame, source, kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[2].type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONINFORMATION));
  EXPECT_NE(boxes.boxes[2].text.toStdString().find("'Opened Box' is installed"), std::string::npos)
      << boxes.boxes[2].text.toStdString();
  const std::string plugin = PluginFilePath(plugins, "Opened Box");
  EXPECT_EQ(TTempFolder::ReadFile(plugin), TTempFolder::ReadFile(source));
  EXPECT_TRUE(Loaded("Opened Box"));
  EXPECT_TRUE(app.UserObjectScripts().Host().IsUserObjectTypeLoaded("Opened Box"));

  // A new version replaces it, the old one kept as the backup, and loads again.
  TTempFolder::WriteFile(source, "return { width = function(p) return 5 end }\n");
  TTempFolder::SetWriteTime(source, 1'000'000'000);
  boxes.Answer(IDYES);
  OpenFileByPath(*frame, source, kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 5u);
  EXPECT_EQ(boxes.boxes[4].type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONINFORMATION));
  EXPECT_EQ(TTempFolder::ReadFile(plugin), "return { width = function(p) return 5 end }\n");
  EXPECT_EQ(TTempFolder::ReadFile(PluginBackupPath(plugins, "Opened Box")),
            "return { width = function(p) return 3 end }\n");
  EXPECT_TRUE(Logged("Reloading object type 'Opened Box'"));
}

TEST_F(OpenUserObjectPluginTest, RefusedOrFailedInstallsAreReportedAndLoadNothing) {
  struct TCase {
    const char* type;      // the file's name before ".kvtuser.lua"
    bool folderIsAFile;    // the plug-in folder cannot be made
    const char* reported;  // in the box after Yes
  } cases[] = {
      {"Bad$Name", false, "'Bad$Name' is not a valid object type name"},
      {".Hidden", false, "'.Hidden' is not a valid object type name"},
      {"Opened Box", true, "could not be copied into the plug-in folder"},
  };
  for (const TCase& c : cases) {
    fs::remove_all(plugins);
    if (c.folderIsAFile) TTempFolder::WriteFile(plugins, "a file where the folder should be");
    const std::string source = folder / (std::string(c.type) + ".kvtuser.lua");
    TTempFolder::WriteFile(source, "return {}\n");
    boxes.boxes.clear();
    boxes.Answer(IDYES);
    OpenFileByPath(*frame, source, kOpenDialog);
    ASSERT_EQ(boxes.boxes.size(), 2u) << c.type;
    EXPECT_EQ(boxes.boxes[1].type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONEXCLAMATION));
    EXPECT_NE(boxes.boxes[1].text.toStdString().find(c.reported), std::string::npos)
        << boxes.boxes[1].text.toStdString();
    EXPECT_FALSE(fs::is_directory(plugins)) << c.type << ": nothing is copied";
    EXPECT_FALSE(Loaded(c.type)) << c.type;
  }
}

}  // namespace
}  // namespace kvt
