/*
 * Provides the editor's dialogs with Qt dialogs. Most methods build a dialog from the request and
 * run it modally; when the user confirms, they write the result back and return true. Property
 * dialogs take fonts, colours and options from the editing view passed as parent. They take
 * plug-in specs, instrument trees and the error log from the running application. Find and score
 * review load remembered settings from the settings store before the dialog and save them after
 * it. The user object dialogs take folders, the template text and web addresses from the
 * application.
 */
#include "app/shell/qt_edit_dialogs.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/dialogs/editor/goto_dialog.h"
#include "app/dialogs/editor/respell_warn_dialog.h"
#include "app/dialogs/editor/staff_transpose_dialog.h"
#include "app/dialogs/editor/zoom_dialog.h"
#include "app/dialogs/find/find_dialog.h"
#include "app/dialogs/lyrics/lyrics_dialog.h"
#include "app/dialogs/page_setup/page_setup_dialog.h"
#include "app/dialogs/properties/ntn_property_dialog.h"
#include "app/dialogs/review/score_review_dialog.h"
#include "app/dialogs/staff/staff_list_dialogs.h"
#include "app/dialogs/staff/staff_properties_dialog.h"
#include "app/dialogs/user_objects/add_user_object_dialog.h"
#include "app/dialogs/user_objects/manage_objects_dialog.h"
#include "app/editor/editor_zoom.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/shell/app_folders.h"
#include "app/shell/file_services.h"
#include "app/shell/shell_page_setup_printing.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "notation/find/find_settings.h"
#include "notation/review/review_settings.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "scripting/user_object_typed_properties.h"
#include "tools/kv_app_base.h"
#include "tools/message_box_service.h"
#include "utils/sys_info.h"

namespace kvt {

bool TQtEditDialogs::IsAvailable(TEditDialog dialog) const {
  // Returns true for each dialog listed here and false for every other value; the manage objects
  // dialog is checked first.
  if (dialog == TEditDialog::kManageObjects) return true;
  return dialog == TEditDialog::kGoto || dialog == TEditDialog::kZoom ||
         dialog == TEditDialog::kTranspose || dialog == TEditDialog::kRespellWarning ||
         dialog == TEditDialog::kItemProperties || dialog == TEditDialog::kPageSetup ||
         dialog == TEditDialog::kStaffProperties || dialog == TEditDialog::kMoveStaff ||
         dialog == TEditDialog::kLayeringTool || dialog == TEditDialog::kMuteList ||
         dialog == TEditDialog::kFind || dialog == TEditDialog::kLyrics ||
         dialog == TEditDialog::kScoreReview || dialog == TEditDialog::kUserObject;
}

bool TQtEditDialogs::Goto(QWidget* parent, TGotoRequest& request) {
  TGotoDialog dialog(parent, request);
  if (dialog.exec() != IDOK) return false;
  // The request changes only when the dialog is accepted with OK.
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
  // The choice is replaced only on OK.
  choice = dialog.Choice();
  return true;
}

TRespellAnswer TQtEditDialogs::RespellWarning(QWidget* parent, TRespellWarnSteps& steps) {
  TRespellWarnDlg dialog(parent, steps);
  // Any answer other than OK, closing the dialog included, sends the user back to the editor.
  return dialog.exec() == IDOK ? TRespellAnswer::kProceed : TRespellAnswer::kGotoEditor;
}

namespace {

// The score's fonts, the program's colours and the insertion option, when the dialog is opened
// from an editing view.
TNtnPropSettings PropSettingsOf(QWidget* parent) {
  TNtnPropSettings settings;
  if (auto* view = dynamic_cast<TScoreEdit*>(parent)) {
    settings.fonts = &view->Score().GetFonts();
    settings.colors = &view->Host().Colors();
    settings.smartInsert = view->Host().Options().smartPropertiesInsert;
  }
  return settings;
}

// The running application's plug-in specs (kept in `specs` for the run) and its error log,
// for the User page, and its instrument trees for the Instrument page.
void AddAppSources(TNtnPropSettings& settings, std::optional<TUserObjectSpecs>& specs) {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  if (app == nullptr) return;
  settings.instrumentTrees = &app->InstrumentTrees();
  specs.emplace(app->UserObjectScripts().Plugins());
  settings.userSpecs = &*specs;
  settings.alerts = &app->ErrorLog();
  settings.userHelp = [app](const std::string& type, const std::string& section) {
    return app->GetUserObjectHelpText(type, section);
  };
}

}  // namespace

bool TQtEditDialogs::EditNewItem(QWidget* parent, TNotatedItem& item, int) {
  TNtnPropSettings settings = PropSettingsOf(parent);
  // Declared before AddAppSources fills it because the settings keep a pointer into it until the
  // dialog below returns.
  std::optional<TUserObjectSpecs> specs;
  AddAppSources(settings, specs);
  return RunItemPropertyDlg(parent, item, settings);
}

bool TQtEditDialogs::EditItems(QWidget* parent, TMusicStaff& staff, int first, int last) {
  TNtnPropSettings settings = PropSettingsOf(parent);
  std::optional<TUserObjectSpecs> specs;
  AddAppSources(settings, specs);
  // rememberedPropertyPage is a member, so the page chosen last carries over to the next property
  // dialog.
  return RunStaffItemsPropertyDlg(parent, staff, first, last, settings, rememberedPropertyPage);
}

bool TQtEditDialogs::EditFilteredItems(QWidget* parent, TMusicStaff& staff,
                                       const std::vector<int>& items, std::string_view filterText) {
  TNtnPropSettings settings = PropSettingsOf(parent);
  std::optional<TUserObjectSpecs> specs;
  AddAppSources(settings, specs);
  return RunFilteredItemsPropertyDlg(parent, staff, items, filterText, settings,
                                     rememberedPropertyPage);
}

bool TQtEditDialogs::PageSetup(QWidget* parent, TPageSetupForm& form) {
  const int unit = form.margins.unit;
  auto* view = dynamic_cast<TScoreEdit*>(parent);
  std::optional<TShellPageSetupPrinting> printing;
  // A print preview is built only when the parent is an editing view and a printer was given;
  // otherwise EditPageSetup gets null.
  if (view && printer) printing.emplace(*printer, view->Score(), view->Host().Colors(), form,
                     previewServices ? previewServices() : TPreviewServices{});
  if (!EditPageSetup(parent, form, printing ? &*printing : nullptr)) return false;
  // The new unit is reported only when the dialog changed it and a callback is set.
  if (form.margins.unit != unit && marginUnitChosen) marginUnitChosen(form.margins.unit);
  return true;
}

bool TQtEditDialogs::StaffProperties(QWidget* parent, const TMusicScore& score, TMusicStaff& copy,
                                     int index) {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  // Instrument trees are passed only while the application runs; otherwise null is passed.
  return RunStaffPropertiesDialog(parent, score, copy, index, false, PortSlots(),
                                  app ? &app->InstrumentTrees() : nullptr);
}

bool TQtEditDialogs::MoveStaff(QWidget* parent, const TMusicScore& score, int& index) {
  return RunMoveStaffDialog(parent, score, index);
}

bool TQtEditDialogs::LayeringTool(QWidget* parent, const std::vector<std::u16string>& names,
                                  std::vector<bool>& links, int active) {
  return RunLayeringTool(parent, names, links, active);
}

bool TQtEditDialogs::MuteList(QWidget* parent, const TMusicScore& score, std::vector<bool>& muted) {
  return RunMuteList(parent, score, muted);
}

namespace {

TSysInfo* EditDialogSettings() {
  TKVAppBase* app = GetKVAppBase();
  // Null when there is no application object. Find and ScoreReview then neither load nor save
  // settings.
  return app ? app->SettingsStore() : nullptr;
}

}  // namespace

TFindAnswer TQtEditDialogs::Find(QWidget* parent, TFindRequest& request) {
  // The history and the scope are the settings' when the program has a store.
  TSysInfo* settings = EditDialogSettings();
  if (settings) {
    TFindSettings stored;
    stored.Load(*settings);
    request.history = stored.history;
    // A filtered find keeps the scope the request came with.
    if (!request.filter) request.scope = stored.scope;
  }
  // The history is taken before the dialog so that a history changed in the dialog is saved even
  // when the user cancels.
  const std::vector<std::string> before = request.history;
  const TFindAnswer answer = EditFind(parent, request);
  // Only a confirmed search adds its text to the history.
  if (answer != TFindAnswer::kCancel) RememberFindText(request.history, request.text);
  if (settings && (answer != TFindAnswer::kCancel || request.history != before))
    TFindSettings{request.history, request.scope}.Save(*settings);
  return answer;
}

bool TQtEditDialogs::Lyrics(QWidget* parent, TLyricsRequest& request) {
  return EditLyrics(parent, request);
}

int TQtEditDialogs::ScoreReview(QWidget* parent, TScoreReviewRequest& request) {
  TSysInfo* settings = EditDialogSettings();
  TReviewSettings stored;
  if (settings) {
    stored.Load(*settings);
    // Without a store the request keeps its own fields, and nothing is saved afterwards.
    request.fields = stored.fields;
  }
  const int result = RunScoreReview(parent, request);
  // The fields are saved only when the dialog changed them.
  if (settings && request.fields != stored.fields) TReviewSettings{request.fields}.Save(*settings);
  return result;
}

namespace {

// A new type starts from the template installed with the data folder.
std::string UserObjectTemplateText() {
  std::ifstream templateFile(
      std::filesystem::path(GetProgramDataFolder()) / "Plugin" / "UserObjectTemplate.lua",
      std::ios::binary);
  // A missing or unreadable template file gives an empty string, because the stream iterators then
  // meet at once.
  return std::string(std::istreambuf_iterator<char>(templateFile),
                     std::istreambuf_iterator<char>());
}

}  // namespace

TAddObjectAnswer TQtEditDialogs::ChooseUserObjectType(QWidget* parent, std::string& typeName) {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  if (app == nullptr) return TAddObjectAnswer::kCancel;
  // Up to kMaxPluginTypes + 1 type names are asked for, so the list can hold one more than
  // kMaxPluginTypes.
  const std::vector<std::string> types =
      app->UserObjectScripts().Host().ListLoadedUserObjectTypes(kMaxPluginTypes + 1);
  TAddObjectSources sources;
  sources.pluginFolder = app->GetFolder(kFolderUserPlugins);
  sources.templateText = UserObjectTemplateText();
  sources.typeAdded = [app](const std::string&) {
    // Adding a type reloads the whole plug-in folder.
    app->UserObjectScripts().Plugins().ReloadPluginFolder();
  };
  sources.webSite = app->Files().Web().webSite;
  sources.version = kProductVersion;
  sources.openUrl = [app](const std::string& url) { return app->Files().Urls().OpenUrl(url); };
  // OK means a type was chosen, the manage button's id switches to the manage dialog, and any
  // other result cancels.
  switch (kvt::ChooseUserObjectType(parent, types, sources, typeName)) {
    case IDOK: return TAddObjectAnswer::kChosen;
    case TAddUserObjectDialog::kManageObjectsId: return TAddObjectAnswer::kManageObjects;
    default: return TAddObjectAnswer::kCancel;
  }
}

void TQtEditDialogs::ManageObjects(QWidget* parent, const TMusicScore* score) {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  if (app == nullptr) return;
  TManageObjectsSources sources;
  // Types used in the score are collected only when a score is given; otherwise fromScore stays
  // false and the lists stay empty.
  if (score != nullptr) {
    sources.fromScore = true;
    score->CollectUserObjectTypes(sources.scoreTypes, &sources.scoreCounts, kMaxRepoRows + 1,
                                  false, TServices{});
  }
  sources.templateText = UserObjectTemplateText();
  // The developer ID is empty when the setting is absent.
  sources.developerId = app->Settings().GetProfileString("Developer", "ID", "");
  sources.repositoryServer = app->Files().Web().objectServer;
  sources.webSite = app->Files().Web().webSite;
  sources.version = kProductVersion;
  sources.openUrl = [app](const std::string& url) { return app->Files().Urls().OpenUrl(url); };
  ManageUserObjects(parent, app->UserObjectScripts().Plugins(), sources);
}

}  // namespace kvt
