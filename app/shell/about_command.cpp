/*
 * Opens the About box over the frame with three figures from the user-object script interpreter:
 * its heap size in KB, its churn rate and its error count.
 */
#include "app/shell/about_command.h"

#include "app/dialogs/shell/about_dialog.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/lua_interpreter.h"

namespace kvt {

void CmHelpAbout(TTarlowmedeFrame& frame) {
  const TKVTLuaInterpreter& host = frame.App().UserObjectScripts().Interpreter();
  ShowAboutBox(&frame,
               TScriptHostFigures{host.GetHeapKB(), host.GetChurnRate(), host.GetErrorCount()});
}

}  // namespace kvt
