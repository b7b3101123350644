// A new plug-in folder chosen in the options takes effect at once: its plug-ins load and those
// of the old folder are forgotten, as at the next start.
#include <gtest/gtest.h>

#include <fstream>

#include "app/shell/app_folders.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/user_object_plugins.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

TEST(PluginFolderChange, TheNewFoldersPluginsLoadAtOnce) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  app.InitMainWindow();
  TUserObjectPlugins& plugins = app.UserObjectScripts().Plugins();
  TTempFolder first;
  TTempFolder second;
  std::ofstream(first.Path() + "/Oldie.kvtuser.lua")
      << "return { width = function() return 1 end }";
  std::ofstream(second.Path() + "/Fresh.kvtuser.lua")
      << "return { width = function() return 2 end }";

  ASSERT_TRUE(app.SetFolder(kFolderUserPlugins, first.Path()));
  EXPECT_TRUE(plugins.IsTypeLoaded("Oldie"));
  ASSERT_TRUE(app.SetFolder(kFolderUserPlugins, second.Path()));
  EXPECT_TRUE(plugins.IsTypeLoaded("Fresh"));
  EXPECT_FALSE(plugins.IsTypeLoaded("Oldie"));
  EXPECT_EQ(plugins.GetPluginFolder(), second.Path());

  // Back to the program's own folder, whose examples load again.
  app.SetFolder(kFolderUserPlugins, "");
  EXPECT_FALSE(plugins.IsTypeLoaded("Fresh"));
  EXPECT_EQ(plugins.GetPluginFolder(), app.GetFolder(kFolderUserPlugins));
}

}  // namespace
}  // namespace kvt
