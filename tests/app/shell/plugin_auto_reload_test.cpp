// The plug-in writer's automatic reload: on activation, changed plug-ins load again only when
// the "Developer" setting asks for it.
#include <gtest/gtest.h>

#include <fstream>

#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/user_object_plugins.h"
#include "tests/utils/temp_folder.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

// A plug-in file written after the folder has loaded becomes known only through a reload.
// Activation must reload with "N" and must not reload with "Y"; "N" runs first so that the "Y"
// pass alone adds the type.
TEST(PluginAutoReload, ActivationLoadsNewPluginsOnlyWhenTheSettingSaysSo) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  app.InitMainWindow();
  TUserObjectPlugins& plugins = app.UserObjectScripts().Plugins();
  // The running app's plug-in folder is kept so that it can be restored at the end.
  const std::string original = plugins.GetPluginFolder();
  TTempFolder folder;
  plugins.LoadPluginFolder(folder.Path());
  std::ofstream(folder.Path() + "/Later.kvtuser.lua")
      << "return { width = function() return 1 end }";

  for (const char* setting : {"N", "Y"}) {
    app.Settings().WriteProfileString("Developer", "AutoPluginReload", setting);
    app.ReloadPluginsOnActivation();
    EXPECT_EQ(plugins.IsTypeLoaded("Later"), std::string(setting) == "Y") << setting;
  }
  // The setting, the test type and the original folder are put back, because later tests share the
  // running app.
  app.Settings().WriteProfileString("Developer", "AutoPluginReload", nullptr);
  plugins.RemoveType("Later");
  plugins.LoadPluginFolder(original);
}

}  // namespace
}  // namespace kvt
