/*
 * Runs the add-on tool under a progress dialog and turns an accepted result into a new score
 * window. RegisterAddOnToolCommand binds the command to RunAddOn and gives it an enabler that
 * checks CanRunAddOnTool on the data folder. The handler keeps a shared window counter, so
 * numbering carries over from one run to the next. RunAddOn goes from the run to the optional
 * results dialog, then to reading the score, then to the numbered window, and each step can end it
 * early.
 */
#include "app/shell/add_on_tool_command.h"

#include <cstdio>
#include <memory>

#include "app/dialogs/user_tools/user_tool_results_dialog.h"
#include "app/editor/score_document.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/qt_user_tool_service.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/music_score.h"
#include "scripting/user_tools/user_tool_addon.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "tools/format_message_box.h"
#include "tools/long_task_dialog.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

constexpr int kProgressDlgId = 574;

void RunAddOn(TTarlowmedeFrame& frame, int& windowCount) {
  const TToolRunSetup setup = TQtUserToolService(frame.App().Settings()).RunSetup();
  TToolRunResult result;
  {
    // The inner scope closes the progress dialog before any results dialog or message box appears.
    // The callback keeps the run going until Cancel is pressed.
    TLongTaskDlg progress(&frame, kProgressDlgId, 1, 0);
    progress.show();
    progress.SetStatus(kAddOnStartText);
    result = RunAddOnTool(setup, [&progress](int) { return !progress.IsCancelled(); });
    progress.Close();
  }
  // When the results dialog answers false, nothing is opened, whatever the status was.
  if (NeedsResultsDialog(result) &&
      !ShowToolResults(&frame, MakeToolResultsForm(kAddOnCaption, result), result))
    return;
  if (result.status != 0 || result.cancelled) return;
  std::string reason;
  std::unique_ptr<TMusicScore> score = ReadToolScore(result, TServices(), reason);
  if (!score) {
    FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, kAddOnCaption, "%s", reason.c_str());
    return;
  }
  char title[32];
  // The counter rises only here, after a score was read, so the first window gets 1 and failed
  // runs leave no gap in the numbers.
  std::snprintf(title, sizeof title, kAddOnWindowTitle, ++windowCount);
  CreateScoreWindow(frame, std::move(score), {title, kOpenNew, false});
}

}  // namespace

bool ShowsAddOnTool() { return HasAddOnTool(GetProgramDataFolder()); }

void RegisterAddOnToolCommand(TTarlowmedeFrame& frame, TCommandTable& commands) {
  // The window numbers belong to the command, which lives as long as the program's frame.
  auto windowCount = std::make_shared<int>(0);
  commands.Register(
      kCmdAddOnTool, [&frame, windowCount](int32_t) { RunAddOn(frame, *windowCount); },
      [](TCommandEnabler& e) { e.Enable(CanRunAddOnTool(GetProgramDataFolder())); });
}

}  // namespace kvt
