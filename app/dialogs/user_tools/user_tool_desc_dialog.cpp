/*
 * Edits a copy of a user tool: the constructor fills the group list, name, command and the input
 * and option controls from the tool, Tool reads them back and cuts each text to its limit, and
 * accept checks that result with CheckToolForm before closing. ShowFlags and ReadFlags map the
 * controls to and from the tool's flag bits; the toggle handlers pass the current bits through
 * ToolFlagsForReturn and ToolFlagsForInput so input type and return option stay consistent. Browse
 * replaces command, name and flags from a chosen file. setup is held by reference and must outlive
 * the dialog.
 */
#include "app/dialogs/user_tools/user_tool_desc_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/base/file_dialogs.h"
#include "scripting/user_tools/user_tool_form.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

QString DescText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TUserToolDescDlg::TUserToolDescDlg(QWidget* parent, const TUserTool& tool,
                                   const TUserToolDescSetup& setup)
    : TKVTAppDialog(parent, kUserToolDescDlgId), setup(setup) {
  setWindowTitle(QStringLiteral("User Tool Description"));
  group = new QComboBox(this);
  group->setEditable(true);
  for (const std::string& g : setup.groups) group->addItem(DescText(g));
  group->setEditText(DescText(tool.group));
  SetControlId(group, kGroupId);
  name = new QLineEdit(DescText(tool.name), this);
  // Only the name is limited while typing; group and command are cut later in Tool.
  name->setMaxLength(static_cast<int>(kToolNameMax));
  SetControlId(name, kNameId);
  command = new QLineEdit(DescText(tool.value.command), this);
  command->setMinimumWidth(360);
  SetControlId(command, kCommandId);
  auto* browse = new QPushButton(QStringLiteral("B&rowse..."), this);
  SetControlId(browse, kBrowseId);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });

  auto* form = new QFormLayout;
  // The label becomes the field's buddy so its mnemonic focuses the field; with a side widget, the
  // field takes the stretch and the widget sits to its right in the same row.
  auto addRow = [&](const char* text, QWidget* field, QWidget* beside = nullptr) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setBuddy(field);
    if (beside == nullptr) {
      form->addRow(label, field);
      return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(beside);
    form->addRow(label, row);
  };
  addRow("&Group:", group);
  addRow("&Name:", name);
  addRow("&Command:", command, browse);

  auto* input = new QGroupBox(QStringLiteral("Input Type"), this);
  clipText = new QRadioButton(QStringLiteral("&Clip Text"), input);
  fileText = new QRadioButton(QStringLiteral("&File Text"), input);
  SetControlId(clipText, kClipTextId);
  SetControlId(fileText, kFileTextId);
  auto* inputLayout = new QHBoxLayout(input);
  inputLayout->addWidget(clipText);
  inputLayout->addWidget(fileText);
  compress = new QCheckBox(QStringLiteral("C&ompress Input"), this);
  returnsFile = new QCheckBox(QStringLiteral("Returns File Te&xt"), this);
  longTask = new QCheckBox(QStringLiteral("&Long Task Handling"), this);
  prompts = new QCheckBox(QStringLiteral("&Prompts for User Input"), this);
  SetControlId(compress, kCompressId);
  SetControlId(returnsFile, kReturnsFileId);
  SetControlId(longTask, kLongTaskId);
  SetControlId(prompts, kPromptsId);
  // Runs before the handlers below are connected, so setting the tool's own flags triggers no
  // adjustment.
  ShowFlags(tool.value.flags);
  // Returning file text needs file text in; clip text in cannot return file text.
  connect(returnsFile, &QCheckBox::toggled, this, [this](bool on) {
    // Only turning the option on adjusts the other controls; unchecking it leaves the input type
    // as it is.
    if (on) ShowFlags(ToolFlagsForReturn(ReadFlags(), true));
  });
  connect(clipText, &QRadioButton::toggled, this, [this](bool on) {
    // Reacts only to clip text being chosen, with the file-text bit off; choosing file text
    // changes nothing else.
    if (on) ShowFlags(ToolFlagsForInput(ReadFlags(), false));
  });

  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(input);
  // data() takes the raw pointers out of the QPointer members so they can form one list of
  // QCheckBox*.
  for (QCheckBox* box : {compress.data(), returnsFile.data(), longTask.data(), prompts.data()})
    layout->addWidget(box);
  layout->addWidget(buttons);
}

void TUserToolDescDlg::ShowFlags(int flags) {
  (flags & kToolFileText ? fileText : clipText)->setChecked(true);
  compress->setChecked(flags & kToolCompress);
  returnsFile->setChecked(flags & kToolReturnsFile);
  longTask->setChecked(flags & kToolLongTask);
  prompts->setChecked(flags & kToolPrompts);
}

int TUserToolDescDlg::ReadFlags() const {
  // The inverse of ShowFlags: each checked control adds its bit, and clip text adds none.
  return (fileText->isChecked() ? kToolFileText : 0) | (compress->isChecked() ? kToolCompress : 0) |
         (returnsFile->isChecked() ? kToolReturnsFile : 0) |
         (longTask->isChecked() ? kToolLongTask : 0) | (prompts->isChecked() ? kToolPrompts : 0);
}

TUserTool TUserToolDescDlg::Tool() const {
  TUserTool tool;
  // Group and name are trimmed before cutting; the command keeps its blanks and is cut to
  // kToolValueMax - 3.
  tool.group = CutToolText(group->currentText().trimmed().toStdString(), kToolGroupMax);
  tool.name = CutToolText(name->text().trimmed().toStdString(), kToolNameMax);
  tool.value.flags = ReadFlags();
  tool.value.command = CutToolText(command->text().toStdString(), kToolValueMax - 3);
  return tool;
}

void TUserToolDescDlg::accept() {
  const TUserTool tool = Tool();
  const TToolFormProblem problem = CheckToolForm(tool);
  // On a problem the dialog stays open: the message is shown and focus moves to the group for
  // kGroup, the name for kName, and the command for anything else.
  if (problem != TToolFormProblem::kNone) {
    FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "User Tool Description", "%s",
                     ToolFormProblemText(problem));
    QWidget* field = problem == TToolFormProblem::kGroup  ? static_cast<QWidget*>(group)
                     : problem == TToolFormProblem::kName ? static_cast<QWidget*>(name)
                                                          : static_cast<QWidget*>(command);
    field->setFocus();
    return;
  }
  // Without an exists callback there is no duplicate question; any answer but Yes keeps the dialog
  // open.
  if (setup.exists && setup.exists(tool.group, tool.name) &&
      FormatMessageBox(this, MB_YESNO | MB_ICONQUESTION, kToolExistsCaption, "%s",
                       kToolExistsText) != IDYES)
    return;
  TKVTAppDialog::accept();
}

void TUserToolDescDlg::Browse() {
  // A browse callback in setup replaces the file chooser.
  const std::string path =
      setup.browse ? setup.browse(this) : BrowseToolFile(this, setup.dataFolder);
  // A cancelled choice leaves every field untouched.
  if (path.empty()) return;
  const TBrowsedTool browsed =
      BrowsedTool(path, setup.dataFolder, name->text().toStdString(), ReadFlags());
  command->setText(DescText(browsed.command));
  name->setText(DescText(browsed.name));
  ShowFlags(browsed.flags);
}

std::string BrowseToolFile(QWidget* parent, const std::string& dataFolder) {
  TOpenSaveData data;
  data.filter = kToolBrowseFilter;
  // With no data folder the chooser gets no start folder; "/data" gives "/data/Scripts".
  data.initialFolder = dataFolder.empty() ? std::string() : dataFolder + "/Scripts";
  return RunFileOpenDialog(parent, data) ? data.fileName : std::string();
}

bool EditUserToolDescription(QWidget* parent, TUserTool& tool, const TUserToolDescSetup& setup) {
  TUserToolDescDlg dialog(parent, tool, setup);
  // On cancel the caller's tool is left as it was.
  if (dialog.exec() != IDOK) return false;
  tool = dialog.Tool();
  return true;
}

}  // namespace kvt
