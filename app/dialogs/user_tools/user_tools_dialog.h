#pragma once
// TUserToolDlg: "User Tools" (640): "&Group:" (the groups of ListToolGroups), "&Available
// Commands:" (the group's tools; a double click runs one), the selected tool's command line
// (with the reason a program of another system cannot run here),
// and the buttons "Run", "Close", "&New..", "&Copy...", "&Edit..." and "&Remove". New, Copy and
// Edit open "User Tool Description" (through the setup's editor, so tests can script it) and
// write the user's tool file; Edit and Remove are off in program groups (leading "."). The
// dialog ends with Run (IDOK) on a selected tool; Choice() gives it.

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"
#include "app/dialogs/user_tools/user_tool_desc_dialog.h"
#include "scripting/user_tools/user_tool_store.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kvt {

inline constexpr int32_t kUserToolsDlgId = 640;
inline constexpr char kToolFileWriteFailedText[] = "The user tools file could not be written.";

// The description dialog as the User Tools dialog runs it.
using TToolDescEditor =
    std::function<bool(QWidget* parent, TUserTool& tool, const TUserToolDescSetup& setup)>;

class TUserToolDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kGroupId = 101;
  static constexpr int32_t kCommandsId = 102;
  static constexpr int32_t kCommandLineId = 103;
  static constexpr int32_t kNewId = 104;
  static constexpr int32_t kCopyId = 105;
  static constexpr int32_t kEditId = 106;
  static constexpr int32_t kRemoveId = 107;

  // preselect: the group and name to show first (either may be empty or unknown).
  TUserToolDlg(QWidget* parent, const TUserToolFiles& files, const TUserTool& preselect,
               const std::string& dataFolder, TToolDescEditor editor = EditUserToolDescription);

  // The selected tool; nothing without one.
  std::optional<TUserTool> Choice() const;
  void accept() override;

  void ShowGroup(const std::string& group, const std::string& name);
  void NewTool();
  void CopyTool();
  void EditTool();
  void RemoveTool();

private:
  void ToolSelected();
  // The description dialog on tool; `old` is the edited tool (null for a new one).
  bool Describe(TUserTool& tool, const TUserTool* old);
  void ReportWriteFailure();

  TUserToolFiles files;
  std::string dataFolder;
  TToolDescEditor editor;
  std::vector<TUserTool> tools;  // of the shown group, in list order
  QPointer<QComboBox> group;
  QPointer<QListWidget> commands;
  QPointer<QLabel> commandLine;
  QPointer<QPushButton> run;
  QPointer<QPushButton> copy;
  QPointer<QPushButton> edit;
  QPointer<QPushButton> remove;
};

// Runs the dialog; true when it ended with Run, with tool the chosen one.
bool ChooseUserTool(QWidget* parent, const TUserToolFiles& files, const std::string& dataFolder,
                    TUserTool& tool);

}  // namespace kvt
