#include "app/shell/qt_edit_dialogs.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/dialogs/editor/goto_dialog.h"
#include "app/dialogs/editor/respell_warn_dialog.h"
#include "app/dialogs/editor/staff_transpose_dialog.h"
#include "app/dialogs/editor/zoom_dialog.h"
#include "app/dialogs/user_objects/add_user_object_dialog.h"
#include "app/editor/editor_zoom.h"
#include "app/shell/app_folders.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "tools/message_box_service.h"

namespace kvt {

bool TQtEditDialogs::IsAvailable(TEditDialog dialog) const {
  return dialog == TEditDialog::kGoto || dialog == TEditDialog::kZoom ||
         dialog == TEditDialog::kTranspose || dialog == TEditDialog::kRespellWarning ||
         dialog == TEditDialog::kUserObject;
}

bool TQtEditDialogs::Goto(QWidget* parent, TGotoRequest& request) {
  TGotoDialog dialog(parent, request);
  if (dialog.exec() != IDOK) return false;
  dialog.Apply(request);
  return true;
}

bool TQtEditDialogs::Zoom(QWidget* parent, int& zoom) {
  // A new score's zoom is the music font's normal size on the screen: 100 %.
  TZoomDialog dialog(parent, zoom, kNormalZoom);
  if (dialog.exec() != IDOK) return false;
  zoom = dialog.ChosenZoom();
  return true;
}

bool TQtEditDialogs::Transpose(QWidget* parent, TTransposeChoice& choice) {
  TStaffTransposeDialog dialog(parent, choice);
  if (dialog.exec() != IDOK) return false;
  choice = dialog.Choice();
  return true;
}

TRespellAnswer TQtEditDialogs::RespellWarning(QWidget* parent, TRespellWarnSteps& steps) {
  TRespellWarnDlg dialog(parent, steps);
  return dialog.exec() == IDOK ? TRespellAnswer::kProceed : TRespellAnswer::kGotoEditor;
}

bool TQtEditDialogs::ChooseUserObjectType(QWidget* parent, std::string& typeName) {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  if (app == nullptr) return false;
  const std::vector<std::string> types =
      app->UserObjectScripts().Host().ListLoadedUserObjectTypes(kMaxPluginTypes + 1);
  TAddObjectSources sources;
  sources.pluginFolder = app->GetFolder(kFolderUserPlugins);
  // A new type starts from the template installed with the data folder.
  std::ifstream templateFile(
      std::filesystem::path(GetProgramDataFolder()) / "Plugin" / "UserObjectTemplate.lua",
      std::ios::binary);
  sources.templateText.assign(std::istreambuf_iterator<char>(templateFile),
                              std::istreambuf_iterator<char>());
  sources.typeAdded = [app](const std::string&) {
    app->UserObjectScripts().Plugins().ReloadPluginFolder();
  };
  return kvt::ChooseUserObjectType(parent, types, sources, typeName);
}

}  // namespace kvt
