// The application's selector menus: loading them from the Config folder or the built-in
// scores.

#include "app/shell/app_folders.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/user_object_script_host.h"

namespace kvt {

void TTarlowmedeApp::LoadSelectorMenus() {
  std::vector<std::string> problems;
  selectors.SetUserObjectHost(&UserObjectScripts().Host());
  selectors.Load(GetFolder(kFolderConfig), BuiltInSelectorFolder(), problems);
  for (const std::string& problem : problems) errorLog.AddLine(problem);
  selectors.UpdateSelectorMenuTexts(Commands());
}

}  // namespace kvt
