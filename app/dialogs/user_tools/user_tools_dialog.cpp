/*
 * Builds the User Tools dialog and keeps its group combo, command list and buttons in step with
 * the tool files. ShowGroup reloads the groups and the shown group's tools from files on each
 * call, reselects by case-insensitive name, and calls ToolSelected to set the buttons and the
 * command line text. New, Copy, Edit and Remove run the description editor or a store call, report
 * a failed write, and then call ShowGroup so the lists show what was stored. The tools vector and
 * the list rows share one order, and Choice relies on that to map the current row to a tool.
 */
#include "app/dialogs/user_tools/user_tools_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "scripting/user_tools/user_tool_run.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/text_case.h"

namespace kvt {

namespace {

// fromStdString reads the bytes as UTF-8.
QString ListText(const std::string& text) { return QString::fromStdString(text); }

// Group and tool names match without regard to case, both when reselecting and in the editor's
// exists check.
bool SameName(const std::string& a, const std::string& b) {
  return CompareTextIgnoreCase(a.c_str(), b.c_str()) == 0;
}

}  // namespace

TUserToolDlg::TUserToolDlg(QWidget* parent, const TUserToolFiles& files, const TUserTool& preselect,
                           const std::string& dataFolder, TToolDescEditor editor)
    : TKVTAppDialog(parent, kUserToolsDlgId),
      files(files),
      dataFolder(dataFolder),
      editor(std::move(editor)) {
  setWindowTitle(QStringLiteral("User Tools"));
  group = new QComboBox(this);
  SetControlId(group, kGroupId);
  auto* groupLabel = new QLabel(QStringLiteral("&Group:"), this);
  groupLabel->setBuddy(group);
  commands = new QListWidget(this);
  commands->setMinimumSize(320, 220);
  SetControlId(commands, kCommandsId);
  auto* commandsLabel = new QLabel(QStringLiteral("&Available Commands:"), this);
  commandsLabel->setBuddy(commands);
  commandLine = new QLabel(this);
  commandLine->setWordWrap(true);
  commandLine->setTextFormat(Qt::PlainText);
  SetControlId(commandLine, kCommandLineId);

  run = new QPushButton(QStringLiteral("Run"), this);
  run->setDefault(true);
  SetControlId(run, IDOK);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  SetControlId(close, IDCANCEL);
  auto* add = new QPushButton(QStringLiteral("&New.."), this);
  SetControlId(add, kNewId);
  copy = new QPushButton(QStringLiteral("&Copy..."), this);
  SetControlId(copy, kCopyId);
  edit = new QPushButton(QStringLiteral("&Edit..."), this);
  SetControlId(edit, kEditId);
  remove = new QPushButton(QStringLiteral("&Remove"), this);
  SetControlId(remove, kRemoveId);
  connect(run, &QPushButton::clicked, this, [this] { accept(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  connect(add, &QPushButton::clicked, this, [this] { NewTool(); });
  connect(copy, &QPushButton::clicked, this, [this] { CopyTool(); });
  connect(edit, &QPushButton::clicked, this, [this] { EditTool(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveTool(); });

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {run.data(), close, add, copy.data(), edit.data(), remove.data()})
    buttons->addWidget(button);
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(groupLabel);
  left->addWidget(group);
  left->addWidget(commandsLabel);
  left->addWidget(commands, 1);
  left->addWidget(commandLine);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(group, &QComboBox::activated, this,
          [this](int) { ShowGroup(group->currentText().toStdString(), std::string()); });
  connect(commands, &QListWidget::currentRowChanged, this, [this](int) { ToolSelected(); });
  // A double click goes through the accept override, so the dialog ends only when a tool is
  // selected.
  connect(commands, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  ShowGroup(preselect.group, preselect.name);
}

void TUserToolDlg::ShowGroup(const std::string& wanted, const std::string& name) {
  const std::vector<std::string> groups = ListToolGroups(files);
  group->clear();
  // An empty or unknown wanted group falls back to index 0. With case-insensitive duplicates the
  // last match wins: for groups "A" and "a" with wanted "a", index 1 is chosen.
  int groupIndex = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    group->addItem(ListText(groups[i]));
    if (SameName(groups[i], wanted)) groupIndex = static_cast<int>(i);
  }
  // With no groups the combo gets no current item and the tool list stays empty.
  group->setCurrentIndex(groups.empty() ? -1 : groupIndex);
  tools = groups.empty() ? std::vector<TUserTool>()
                         : ListGroupTools(files, groups[static_cast<size_t>(groupIndex)]);
  commands->clear();
  // The row is -1 with no tools, else the first tool unless a tool's name matches.
  int row = tools.empty() ? -1 : 0;
  for (size_t i = 0; i < tools.size(); ++i) {
    commands->addItem(ListText(tools[i].name));
    if (SameName(tools[i].name, name)) row = static_cast<int>(i);
  }
  commands->setCurrentRow(row);
  // Called directly so the buttons and text are recomputed even when setCurrentRow leaves the row
  // unchanged.
  ToolSelected();
}

void TUserToolDlg::ToolSelected() {
  const std::optional<TUserTool> tool = Choice();
  const bool userGroup = tool && !IsProgramToolGroup(tool->group);
  // Run and Copy need any selected tool; Edit and Remove need one outside a program group.
  run->setEnabled(tool.has_value());
  copy->setEnabled(tool.has_value());
  edit->setEnabled(userGroup);
  remove->setEnabled(userGroup);
  // A tool of another system stays listed and says why it cannot run.
  std::string text = tool ? tool->value.command : std::string();
  const std::string foreign = tool ? ForeignProgramText(tool->value.command) : std::string();
  // The foreign-program note goes on its own line, and only when there is one.
  if (!foreign.empty()) text += "\n" + foreign;
  commandLine->setText(ListText(text));
}

std::optional<TUserTool> TUserToolDlg::Choice() const {
  const int row = commands->currentRow();
  // Maps row -1, or any row past the tools vector, to no choice.
  if (row < 0 || row >= static_cast<int>(tools.size())) return std::nullopt;
  return tools[static_cast<size_t>(row)];
}

void TUserToolDlg::accept() {
  // Run, Enter on the default Run button and a double click all end the dialog only with a
  // selection; otherwise nothing happens.
  if (Choice()) TKVTAppDialog::accept();
}

bool TUserToolDlg::Describe(TUserTool& tool, const TUserTool* old) {
  TUserToolDescSetup setup;
  // The editor is offered only user groups.
  for (const std::string& g : ListToolGroups(files))
    if (!IsProgramToolGroup(g)) setup.groups.push_back(g);
  setup.dataFolder = dataFolder;
  // The check reports a clash with any stored tool except the one being edited, so an edit that
  // keeps its own group and name passes. The pointer old is used only while the editor runs,
  // during Describe.
  setup.exists = [this, old](const std::string& g, const std::string& n) {
    if (old != nullptr && SameName(old->group, g) && SameName(old->name, n)) return false;
    return FindUserTool(files, g, n).has_value();
  };
  return editor(this, tool, setup);
}

void TUserToolDlg::ReportWriteFailure() {
  // The "%s" format passes the message text as an argument instead of as a format string.
  FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "User Tools", "%s", kToolFileWriteFailedText);
}

void TUserToolDlg::NewTool() {
  TUserTool tool;
  const std::string current = group->currentText().toStdString();
  // A new tool starts in the shown group, unless that is a program group; then its group starts
  // empty.
  if (!IsProgramToolGroup(current)) tool.group = current;
  if (!Describe(tool, nullptr)) return;
  // ShowGroup still runs after a failed write, so the list shows what the files hold. It reselects
  // the new tool by the group and name the editor gave it.
  if (!WriteUserTool(files, tool)) ReportWriteFailure();
  ShowGroup(tool.group, tool.name);
}

void TUserToolDlg::CopyTool() {
  std::optional<TUserTool> tool = Choice();
  if (!tool) return;
  const std::optional<std::string> name = CopyToolName(files, *tool);
  // Without a name from CopyToolName, the copy ends with no change.
  if (!name) return;
  tool->name = *name;
  // A copy taken from a program group starts with an empty group, because the editor lists only
  // user groups.
  if (IsProgramToolGroup(tool->group)) tool->group.clear();
  // old is null, so the copy is checked against every stored tool, the original included.
  if (!Describe(*tool, nullptr)) return;
  if (!WriteUserTool(files, *tool)) ReportWriteFailure();
  ShowGroup(tool->group, tool->name);
}

void TUserToolDlg::EditTool() {
  const std::optional<TUserTool> old = Choice();
  // Repeats the check behind the Edit button's state, because EditTool can also be called
  // directly.
  if (!old || IsProgramToolGroup(old->group)) return;
  TUserTool tool = *old;
  if (!Describe(tool, &*old)) return;
  // old identifies the stored entry to replace, even when the editor changed its group or name.
  if (!ReplaceUserTool(files, *old, tool)) ReportWriteFailure();
  ShowGroup(tool.group, tool.name);
}

void TUserToolDlg::RemoveTool() {
  const std::optional<TUserTool> tool = Choice();
  if (!tool || IsProgramToolGroup(tool->group)) return;
  if (!RemoveUserTool(files, tool->group, tool->name)) ReportWriteFailure();
  // The empty name reselects the first tool of the same group. If that group no longer exists,
  // ShowGroup falls back to the first group.
  ShowGroup(tool->group, std::string());
}

bool ChooseUserTool(QWidget* parent, const TUserToolFiles& files, const std::string& dataFolder,
                    TUserTool& tool) {
  // tool is used both as the preselection and, after Run, as the place that receives the choice;
  // the default description editor is used.
  TUserToolDlg dialog(parent, files, tool, dataFolder);
  if (dialog.exec() != IDOK) return false;
  // Choice is read after exec, while the dialog and its widgets still exist on the stack.
  const std::optional<TUserTool> choice = dialog.Choice();
  if (!choice) return false;
  tool = *choice;
  return true;
}

}  // namespace kvt
