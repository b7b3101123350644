#pragma once
// TQtUserToolService: the running program's user-tool service (app/editor/user_tool_service.h):
// the Qt dialogs of app/dialogs/user_tools, the long-task dialog as the progress of long tools,
// the tool files of this installation, and the score windows around the views.
//
// Tool files: the user's is the name of "Config"/"UserTools" in the program's ini file
// (default "kvt2UserTools.ini", a bare file name) in the configuration folder; the program's
// is "kvt2UserTools.ini" in the data folder, whose "AutoUserTools" folder gives ".Automatic".
// Tools run in the data folder with their temporary files in the system's temporary folder;
// ".lua" tools run through this program's "-kvtut".
//
// The settings store outlives the service.

#include <memory>
#include <string>

#include "app/editor/user_tool_service.h"
#include "scripting/user_tools/user_tool_store.h"

namespace kvt {

class TSysInfo;

inline constexpr char kUserToolsIniKey[] = "UserTools";
inline constexpr char kLastToolGroupKey[] = "LastToolGrp";
inline constexpr char kLastToolNameKey[] = "LastToolRun";
inline constexpr char kToolOptionsSection[] = "Options";

// The tool files of this installation for the settings' configuration folder.
TUserToolFiles UserToolFilesOf(TSysInfo& settings);

// Writes the Lua script into group "Default" of the user's tool file and remembers it as the
// last tool; false (with `reason` set) when the path cannot be written as a tool or the file
// could not be written.
bool InstallUserToolScript(TSysInfo& settings, const std::string& scriptPath, std::string& reason);

class TQtUserToolService final : public TUserToolService {
public:
  explicit TQtUserToolService(TSysInfo& settings) : settings(settings) {}

  bool ChooseTool(QWidget* parent, TUserTool& tool) override;
  bool AskPrompts(QWidget* parent, std::vector<TToolPrompt>& prompts) override;
  bool ShowResults(QWidget* parent, const TToolResultsForm& form,
                   const TToolRunResult& result) override;
  std::unique_ptr<TUserToolProgress> StartProgress(QWidget* parent) override;
  TToolRunSetup RunSetup() const override;
  void RememberTool(const TUserTool& tool) override;
  TToolWindowState WindowState(TScoreEdit& view) override;
  void ReplaceWindowScore(TScoreEdit& view, std::unique_ptr<TMusicScore> score) override;

private:
  TSysInfo& settings;
};

}  // namespace kvt
