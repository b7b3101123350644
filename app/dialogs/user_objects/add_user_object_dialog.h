#pragma once
// "Add Object" (Insert > User Object): "Object &Type:", an editable list of the loaded types,
// and a help view showing the help text of the chosen type's plug-in file as plain text; its
// http and https links open in the browser, no other link opens. The name shown first is
// selected, so typing replaces it. OK closes only with the name of a loaded type, spelled as
// that type when it matches without regard to case; any other name is refused with a message.
// The caller's name changes only after OK. "&View Source..." shows the type's plug-in file
// read-only (a beep without one); "&New Type..." offers the template for a type without a
// file and, confirmed, writes it as the type's plug-in file and reports the new type.
// "&Find Online..." opens the web site's lookup page of the typed type, loaded or not (a beep
// for a name no type can have); it is hidden without a web site. "&Manage Objects..." closes the dialog with its own result,
// so the caller can open Manage Objects.

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"

class QComboBox;
class QTextBrowser;
class QUrl;

namespace kvt {

// Where the dialog finds plug-in files, and what a new type starts from.
struct TAddObjectSources {
  std::string pluginFolder;
  std::string templateText;  // empty: no new types
  // After a new type's file was written (the caller loads it).
  std::function<void(const std::string& typeName)> typeAdded;
  std::string webSite;  // the lookup pages' site; empty: no lookups
  std::string version;  // ours, asked with the type
  // Opens a web address; null: the desktop's program (ShellOpenUrl).
  std::function<bool(const std::string&)> openUrl;
};

class TAddUserObjectDialog : public TKVTAppDialog {
public:
  static constexpr int32_t kTypeId = 101;
  static constexpr int32_t kHelpId = 102;
  static constexpr int32_t kViewSourceId = 103;
  static constexpr int32_t kNewTypeId = 104;
  // Also the dialog's result when that button closed it.
  static constexpr int32_t kManageObjectsId = 105;
  static constexpr int32_t kFindOnlineId = 106;
  static constexpr char kIntroText[] =
      "User objects allow a variety of custom functionality to be added to your file.";

  // types: the loaded types in the registry's order.
  TAddUserObjectDialog(QWidget* parent, const std::vector<std::string>& types,
                       const TAddObjectSources& sources, const std::string& typeName);
  // The type chosen at OK.
  const std::string& Chosen() const { return chosen; }
  QComboBox& TypeBox() const { return *typeBox; }
  QTextBrowser& HelpView() const { return *help; }
  void accept() override;
  void ViewSource();
  void NewType();
  void FindOnline();

  // The help view's text of a plug-in's help: plain text with http and https links.
  static QString HelpHtml(const std::string& help);
  // Opens the link in the browser when it is an http or https link; false otherwise.
  static bool OpenLink(const QUrl& url);

private:
  void ShowHelp(const QString& typeName);
  std::string PluginPath(const std::string& typeName) const;

  std::vector<std::string> types;
  TAddObjectSources sources;
  std::string chosen;
  QComboBox* typeBox;
  QTextBrowser* help;
};

// Shows the dialog and returns how it closed: IDOK with the chosen type in typeName,
// TAddUserObjectDialog::kManageObjectsId when the user asked for Manage Objects (the caller
// opens it), else IDCANCEL.
int ChooseUserObjectType(QWidget* parent, const std::vector<std::string>& types,
                         const TAddObjectSources& sources, std::string& typeName);

}  // namespace kvt
