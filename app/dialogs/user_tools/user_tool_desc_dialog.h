#pragma once
// TUserToolDescDlg: "User Tool Description" (641) on a copy of a tool: "&Group:" (an editable
// list of the user's groups), "&Name:", "&Command:" with "B&rowse...", the input type
// ("&Clip Text" or "&File Text") and the options "C&ompress Input", "Returns File Te&xt",
// "&Long Task Handling" and "&Prompts for User Input". Checking the return option selects file
// text; choosing clip text clears it. OK refuses an empty group or one beginning with ".", an
// empty name or command (CheckToolForm), and asks "Command Exists" when another tool of that
// group and name exists. Tool() gives the edited tool after OK.

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"
#include "scripting/user_tools/user_tool_value.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kvt {

inline constexpr int32_t kUserToolDescDlgId = 641;
inline constexpr char kToolBrowseFilter[] =
    "All files|*.*|LUA Scripts|*.lua|PHP Scripts|*.php;*.wxphp|Python Scripts|*.py|EXE "
    "Programs|*.exe|JavaScript|*.js|Perl Scripts|*.pl|VB Scripts|*.vbs|Windows Script "
    "File|*.wsf|";

struct TUserToolDescSetup {
  std::vector<std::string> groups;  // the user's groups, offered in the group list
  std::string dataFolder;           // browsed paths inside it become relative
  // Whether another tool of that group and name exists (the edited one itself excluded).
  std::function<bool(const std::string& group, const std::string& name)> exists;
  // The file chooser: a path, or "" when cancelled (tests replace it).
  std::function<std::string(QWidget* parent)> browse;
};

class TUserToolDescDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kGroupId = 101;
  static constexpr int32_t kNameId = 102;
  static constexpr int32_t kCommandId = 103;
  static constexpr int32_t kBrowseId = 104;
  static constexpr int32_t kClipTextId = 105;
  static constexpr int32_t kFileTextId = 106;
  static constexpr int32_t kCompressId = 107;
  static constexpr int32_t kReturnsFileId = 108;
  static constexpr int32_t kLongTaskId = 109;
  static constexpr int32_t kPromptsId = 110;

  TUserToolDescDlg(QWidget* parent, const TUserTool& tool, const TUserToolDescSetup& setup);

  TUserTool Tool() const;
  void accept() override;
  void Browse();

private:
  void ShowFlags(int flags);
  int ReadFlags() const;

  const TUserToolDescSetup& setup;
  QPointer<QComboBox> group;
  QPointer<QLineEdit> name;
  QPointer<QLineEdit> command;
  QPointer<QRadioButton> clipText;
  QPointer<QRadioButton> fileText;
  QPointer<QCheckBox> compress;
  QPointer<QCheckBox> returnsFile;
  QPointer<QCheckBox> longTask;
  QPointer<QCheckBox> prompts;
};

// The file chooser of "B&rowse...": the browse filter, starting in the data folder's "Scripts".
std::string BrowseToolFile(QWidget* parent, const std::string& dataFolder);

// Runs the dialog; on OK the tool takes the edits and the result is true.
bool EditUserToolDescription(QWidget* parent, TUserTool& tool, const TUserToolDescSetup& setup);

}  // namespace kvt
