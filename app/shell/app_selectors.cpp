// The application's selector menus: loading them from the Config folder or the built-in
// scores.

#include "app/shell/app_folders.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {

void TTarlowmedeApp::LoadSelectorMenus() {
  std::vector<std::string> problems;
  selectors.Load(GetFolder(kFolderConfig), BuiltInSelectorFolder(), problems);
  for (const std::string& problem : problems) errorLog.AddLine(problem);
  selectors.UpdateSelectorMenuTexts(Commands());
}

}  // namespace kvt
