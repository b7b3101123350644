#pragma once
// TUserObjectScripts: the editor's user-object plug-ins: the script host (its sandbox), the
// registry of types loaded from the plug-in folder and the host through which layout,
// drawing, playback, transposing and the menus call them. One lives as long as the
// application object; its alert lines go to the application's error log.
//
// UI thread only.

#include <memory>
#include <string>

#include "platform/fontconfig_font_catalog.h"
#include "scripting/qt/qt_script_dialogs.h"

namespace kvt {

class TAlertLog;
class TKVTLuaInterpreter;
class TUserObjectPlugins;
class TUserObjectScriptHost;

class TUserObjectScripts {
public:
  // Builds the sandbox and loads the plug-ins of the folder.
  TUserObjectScripts(TAlertLog& log, const std::string& programFolder,
                     const std::string& pluginFolder);
  ~TUserObjectScripts();

  TKVTLuaInterpreter& Interpreter() { return *interpreter; }
  TUserObjectPlugins& Plugins() { return *plugins; }
  TUserObjectScriptHost& Host() { return *host; }

private:
  TQtScriptDialogs dialogs;
  TFontconfigFontCatalog fonts;
  std::unique_ptr<TKVTLuaInterpreter> interpreter;
  std::unique_ptr<TUserObjectPlugins> plugins;
  std::unique_ptr<TUserObjectScriptHost> host;
};

}  // namespace kvt
