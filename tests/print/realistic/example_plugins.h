#pragma once
// The example plug-ins of resources/Plugin loaded into a Lua state of their own, and the
// services that let a page renderer draw the user objects of a realistic score with them.
// What the scripts report goes to `scriptAlerts`: they report nothing for the objects the
// realistic scores hold.

#include "notation/services/services.h"
#include "platform/fontconfig_font_catalog.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "utils/alert_log.h"

namespace kvt::test {

class TExamplePlugins {
public:
  explicit TExamplePlugins(TAlertLog& scriptAlerts)
      : lua(scriptAlerts, dialogs, catalog, ""), plugins(lua), objects(plugins) {
    lua.CreateState();
    plugins.LoadPluginFolder(KVT_SOURCE_DIR "/resources/Plugin");
    services.fontCatalog = &catalog;
    services.userObjectHost = &objects;
  }
  TExamplePlugins(const TExamplePlugins&) = delete;
  TExamplePlugins& operator=(const TExamplePlugins&) = delete;

  // The font catalog and the user-object host; the rest null.
  const TServices& Services() const { return services; }

private:
  TNullScriptDialogs dialogs;
  TFontconfigFontCatalog catalog;
  TKVTLuaInterpreter lua;
  TUserObjectPlugins plugins;
  TUserObjectScriptHost objects;
  TServices services;
};

}  // namespace kvt::test
