/*
 * Connects the user-tool service to the running program. It finds the tool files from the ini file
 * and the settings' folders, remembers the last tool in the "Options" section, shows the tool
 * dialogs, and wraps the long-task dialog as a tool's progress. It reaches the score window around
 * an edit view by walking up the view's parent widgets. A replacement score reaches that window
 * through a queued call, so it is applied only after the current command has returned.
 */
#include "app/shell/qt_user_tool_service.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <filesystem>
#include <system_error>

#include "app/dialogs/user_tools/user_tool_prompt_dialog.h"
#include "app/dialogs/user_tools/user_tool_results_dialog.h"
#include "app/dialogs/user_tools/user_tools_dialog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/program_entry.h"
#include "app/shell/app_folders.h"
#include "notation/staff/music_score.h"
#include "tools/long_task_dialog.h"
#include "utils/sys_info.h"

namespace kvt {

namespace {

// Dialog id the long-task dialog is created with when it serves as a tool's progress.
constexpr int kProgressDlgId = 574;

std::string ProgramFile() {
  // Without a QCoreApplication there is no application path, so the program file is empty;
  // UserToolFilesOf then skips the ini lookup and RunSetup leaves programFile empty.
  if (QCoreApplication::instance() == nullptr) return std::string();
  return GetProgramFilePath(QCoreApplication::applicationFilePath().toStdString());
}

// The widget itself or its nearest ancestor that is a TScoreWindow; null when none is.
TScoreWindow* WindowOf(QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (auto* window = dynamic_cast<TScoreWindow*>(widget)) return window;
  return nullptr;
}

class TQtToolProgress final : public TUserToolProgress {
public:
  // The dialog is shown on construction and closed in the destructor, so the progress lasts
  // exactly as long as the object StartProgress returns.
  explicit TQtToolProgress(QWidget* parent) : dialog(parent, kProgressDlgId, 1, 0) {
    dialog.show();
  }
  ~TQtToolProgress() override { dialog.Close(); }
  void SetText(const std::string& text) override { dialog.SetStatus(text.c_str()); }
  // Turns false once the user has cancelled the dialog.
  bool KeepGoing() override { return !dialog.IsCancelled(); }

private:
  TLongTaskDlg dialog;
};

}  // namespace

TUserToolFiles UserToolFilesOf(TSysInfo& settings) {
  std::string name = kToolFileName;
  const std::string program = ProgramFile();
  // Only with a program path is the ini file consulted; otherwise the default name is used.
  if (!program.empty())
    name = GetProgramIniString(kUserToolsIniKey, kToolFileName, "Config", GetProgramIniPath(program));
  // A name from the ini file stays inside the configuration folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    name = kToolFileName;
  TUserToolFiles files;
  const std::string config = GetFolder(settings, kFolderConfig);
  // An empty configuration folder leaves userFile empty, and an empty data folder leaves both
  // programFile and autoFolder empty.
  if (!config.empty()) files.userFile = config + "/" + name;
  const std::string data = GetProgramDataFolder();
  if (!data.empty()) {
    files.programFile = data + "/" + kToolFileName;
    files.autoFolder = data + "/" + kAutoToolFolder;
  }
  return files;
}

bool InstallUserToolScript(TSysInfo& settings, const std::string& scriptPath, std::string& reason) {
  const std::optional<TUserTool> tool = MakeInstalledTool(scriptPath);
  if (!tool) {
    reason = "This script's path cannot be written as a user tool: it holds a double quote or a "
             "backslash.";
    return false;
  }
  if (!WriteUserTool(UserToolFilesOf(settings), *tool)) {
    reason = kToolFileWriteFailedText;
    return false;
  }
  // The tool becomes the last tool only after the file was written, under the same keys
  // RememberTool uses, so the next ChooseTool preselects it.
  settings.WriteProfileString(kToolOptionsSection, kLastToolGroupKey, tool->group.c_str());
  settings.WriteProfileString(kToolOptionsSection, kLastToolNameKey, tool->name.c_str());
  return true;
}

bool TQtUserToolService::ChooseTool(QWidget* parent, TUserTool& tool) {
  // The remembered tool, when this run has none of its own, is the one preselected.
  if (tool.group.empty() && tool.name.empty()) {
    tool.group = settings.GetProfileString(kToolOptionsSection, kLastToolGroupKey, "");
    tool.name = settings.GetProfileString(kToolOptionsSection, kLastToolNameKey, "");
  }
  return ChooseUserTool(parent, UserToolFilesOf(settings), GetProgramDataFolder(), tool);
}

bool TQtUserToolService::AskPrompts(QWidget* parent, std::vector<TToolPrompt>& prompts) {
  return AskToolPrompts(parent, prompts);
}

bool TQtUserToolService::ShowResults(QWidget* parent, const TToolResultsForm& form,
                                     const TToolRunResult& result) {
  return ShowToolResults(parent, form, result);
}

std::unique_ptr<TUserToolProgress> TQtUserToolService::StartProgress(QWidget* parent) {
  return std::make_unique<TQtToolProgress>(parent);
}

TToolRunSetup TQtUserToolService::RunSetup() const {
  TToolRunSetup setup;
  setup.programFile = ProgramFile();
  setup.workFolder = GetProgramDataFolder();
  std::error_code error;
  // The error_code overload reports failure instead of throwing; on failure the temporary folder
  // falls back to "/tmp".
  setup.tempFolder = std::filesystem::temp_directory_path(error).string();
  if (error) setup.tempFolder = "/tmp";
  return setup;
}

void TQtUserToolService::RememberTool(const TUserTool& tool) {
  settings.WriteProfileString(kToolOptionsSection, kLastToolGroupKey, tool.group.c_str());
  settings.WriteProfileString(kToolOptionsSection, kLastToolNameKey, tool.name.c_str());
}

TToolWindowState TQtUserToolService::WindowState(TScoreEdit& view) {
  TToolWindowState state;
  if (TScoreWindow* window = WindowOf(&view)) {
    const TScoreDocument& document = window->Document();
    // An untitled document leaves the path empty, while the modified flag is reported either way.
    if (!document.IsUntitled()) state.path = document.FileName();
    state.modified = document.IsModified();
  }
  return state;
}

void TQtUserToolService::ReplaceWindowScore(TScoreEdit& view, std::unique_ptr<TMusicScore> score) {
  TScoreWindow* window = WindowOf(&view);
  // Without a window or a score nothing is queued, and the score is destroyed when this function
  // returns.
  if (window == nullptr || !score) return;
  // The window replaces its view with the score: that waits until the command that runs in
  // the old view has returned.
  QPointer<TScoreWindow> target(window);
  // The unique score is held through a shared pointer so that the lambda can carry it by copy.
  auto pending = std::make_shared<std::unique_ptr<TMusicScore>>(std::move(score));
  QMetaObject::invokeMethod(
      window,
      [target, pending] {
        if (!target) return;
        TScoreDocument& document = target->Document();
        // When the document refuses to close, the new score is dropped and the window keeps its
        // old one.
        if (!document.CanClose()) return;
        document.ReplaceScore(std::move(*pending));
        // The replaced score has not been saved, so the document is marked modified.
        document.SetModified(true);
      },
      Qt::QueuedConnection);
}

}  // namespace kvt
