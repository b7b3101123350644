/*
 * Builds the scripting objects in member order: dialogs and fonts first, then the interpreter,
 * plugins and host, each holding a reference to the one before it. Destruction runs in reverse
 * order.
 */
#include "app/shell/user_object_scripts.h"

#include "scripting/lua_interpreter.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"

namespace kvt {

TUserObjectScripts::TUserObjectScripts(TAlertLog& log, const std::string& programFolder,
                                       const std::string& pluginFolder)
    : interpreter(std::make_unique<TKVTLuaInterpreter>(log, dialogs, fonts, programFolder)),
      plugins(std::make_unique<TUserObjectPlugins>(*interpreter)),
      host(std::make_unique<TUserObjectScriptHost>(*plugins)) {
  // The interpreter's state is created before any plug-in is loaded through it.
  interpreter->CreateState();
  plugins->LoadPluginFolder(pluginFolder);
}

TUserObjectScripts::~TUserObjectScripts() = default;

}  // namespace kvt
