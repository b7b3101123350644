#pragma once
// TUserToolService: what the user-tool commands (17, 18) need above the editor: the dialogs
// ("User Tools", "User Tool Input", "User Tool Results"), the progress dialog of long tools,
// where tools run, and the score window around the view (its file, and the replacement of its
// score by a tool's whole-score result). The program's service lives in the shell
// (app/shell/qt_user_tool_service.h); tests script one. The editing dialog service hands it out
// (TEditDialogs::UserTools()); without one both commands are disabled.
//
// Contract: UI thread only. Dialogs change the values handed to them only when they end with
// Run or OK; none of them touches the score.

#include <memory>
#include <string>
#include <vector>

#include "scripting/user_tools/user_tool_results.h"
#include "scripting/user_tools/user_tool_run.h"
#include "scripting/user_tools/user_tool_value.h"

class QWidget;

namespace kvt {

class TMusicScore;
class TScoreEdit;

// The progress dialog of a long tool: one status line and Cancel.
class TUserToolProgress {
public:
  virtual ~TUserToolProgress() = default;
  virtual void SetText(const std::string& text) = 0;
  // Keeps the dialog responsive; false once the user pressed Cancel.
  virtual bool KeepGoing() = 0;
};

// The view's window as a file-text tool sees it.
struct TToolWindowState {
  std::string path;       // empty for an untitled score
  bool modified = false;  // unsaved changes
};

class TUserToolService {
public:
  virtual ~TUserToolService() = default;

  // "User Tools": in, the tool to preselect (group and name; empty: the remembered one); out,
  // the tool chosen. True only when the dialog ended with Run.
  virtual bool ChooseTool(QWidget* parent, TUserTool& tool) = 0;
  // "User Tool Input": one page per prompt; the answers are changed only on OK.
  virtual bool AskPrompts(QWidget* parent, std::vector<TToolPrompt>& prompts) = 0;
  // "User Tool Results": true when the result may be applied (OK where Cancel was offered).
  virtual bool ShowResults(QWidget* parent, const TToolResultsForm& form,
                           const TToolRunResult& result) = 0;
  // The progress dialog, shown at once; null for none.
  virtual std::unique_ptr<TUserToolProgress> StartProgress(QWidget* parent) = 0;
  // Where tools run: the program, the data folder, the temporary folder.
  virtual TToolRunSetup RunSetup() const = 0;
  // Remembers the tool last run ("LastToolGrp", "LastToolRun").
  virtual void RememberTool(const TUserTool& tool) = 0;

  virtual TToolWindowState WindowState(TScoreEdit& view) = 0;
  // Hands a tool's whole score to the view's window, after the running command has returned
  // (the window makes a new view for it): unsaved changes are offered for saving first, and
  // Cancel there discards the score. The window is then marked changed.
  virtual void ReplaceWindowScore(TScoreEdit& view, std::unique_ptr<TMusicScore> score) = 0;

  // The last tool and the prompts' answers since the program started.
  TUserToolMemory memory;
};

}  // namespace kvt
