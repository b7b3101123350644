#include "app/editor/user_tool_command.h"

#include <utility>

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_snapshot.h"
#include "app/editor/user_tool_service.h"
#include "notation/files/text/clip_exchange.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_tools/user_tool_prompts.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "tools/long_task_dialog.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The tool and its final command: the last one for a repeat, else the dialog's choice with its
// prompts answered. False when the user cancelled.
bool ChooseCommand(TScoreEdit& view, TUserToolService& tools, bool repeat,
                   TUserToolMemory::TLastTool& chosen) {
  TUserToolMemory& memory = tools.memory;
  if (repeat && memory.last) {
    chosen = *memory.last;
    return true;
  }
  // Empty: the service preselects the remembered tool (the last one run or installed).
  TUserTool tool;
  if (!tools.ChooseTool(&view, tool)) return false;
  TToolPromptScan scan = ScanToolPrompts(tool.value.command, memory.prompts);
  if (!scan.prompts.empty()) {
    if (!tools.AskPrompts(&view, scan.prompts)) return false;
    RememberToolAnswers(scan.prompts, memory.prompts);
  }
  std::vector<std::string> answers;
  for (const TToolPrompt& prompt : scan.prompts) answers.push_back(prompt.Answer());
  chosen.tool = std::move(tool);
  chosen.command = FillToolPrompts(scan.command, answers);
  return true;
}

void ShowReason(TScoreEdit& view, const std::string& caption, const std::string& reason) {
  view.Host().MessageBox(MB_OK | MB_ICONEXCLAMATION, caption, reason);
}

bool ApplyClip(TScoreEdit& view, const TUserTool& tool, const TToolRunResult& result) {
  std::string reason;
  std::unique_ptr<TMusicStaff> clip = ReadToolClip(result, &view.Score(), TServices(), reason);
  if (!clip) {
    ShowReason(view, tool.name, reason);
    return false;
  }
  std::vector<std::unique_ptr<TNotatedItem>> items = TakeClipItems(*clip);
  const int count = static_cast<int>(items.size());
  const int at = view.InsertItemsAtCaret(std::move(items), kUndoItems, kCmdUserTool);
  if (at < 0) return false;
  view.EndUndoState();
  // The inserted items end up selected.
  view.SetCaretIndex(at, false);
  view.SetCaretIndex(at + count, true);
  view.EnsureItemVisible(at);
  return true;
}

}  // namespace

bool RunUserToolCommand(TScoreEdit& view, bool repeat) {
  TUserToolService* tools = view.Host().Dialogs().UserTools();
  if (tools == nullptr || !view.CanEdit()) return false;
  TUserToolMemory::TLastTool chosen;
  if (!ChooseCommand(view, *tools, repeat, chosen)) return false;
  tools->memory.last = chosen;
  tools->RememberTool(chosen.tool);
  const int flags = chosen.tool.value.flags;
  const bool fileText = SendsFileText(flags);

  TMusicStaff* staff = view.ActiveStaff();
  if (!fileText) {
    if (staff == nullptr) return false;
    // Without a selection the whole staff goes to the tool (and is replaced by its result).
    if (!view.HasSelection()) {
      view.SetCaretIndex(1, false);
      view.SetCaretIndex(staff->GetLastIndex(), true);
    }
    if (!view.HasSelection()) return false;
  }
  const TToolWindowState window = fileText ? tools->WindowState(view) : TToolWindowState();
  std::unique_ptr<TUserToolProgress> progress;
  TCommandCancelCallback cancel;
  if (IsLongTaskTool(flags)) {
    progress = tools->StartProgress(&view);
    if (progress) {
      cancel = [&progress](int) { return progress->KeepGoing(); };
    } else {
      // No dialog to cancel from: the tool still gets no time limit.
      cancel = [](int) { return true; };
    }
  }
  // A long selection is written while the progress shows: its cancel test keeps it painting.
  TLongTaskCancelProvider dialogCancel;
  TServices clipServices;
  clipServices.userObjectHost = &view.Host().UserObjects();
  clipServices.longTaskCancel = &dialogCancel;
  // The progress shows the input being made, then the command while it runs.
  TToolInputWriter writeInput = [&](TKRVStream& stream) {
    if (progress) progress->SetText(kToolCreatingText);
    const bool written = fileText
                             ? WriteToolFileText(stream, view.Score(), window.path, window.modified,
                                                 (flags & kToolReturnsFile) != 0)
                             : WriteToolClipText(stream, *staff, view.Caret().SelectionStart(),
                                                 view.Caret().SelectionEnd(), clipServices);
    if (progress) progress->SetText(chosen.command.text);
    return written;
  };
  const TToolRunResult result =
      RunUserTool(chosen.command, flags, writeInput, tools->RunSetup(), cancel);
  if (progress) progress->SetText(kToolProcessingText);
  progress.reset();

  if (result.inputFailed) {
    ShowReason(view, chosen.tool.name, kToolInputFailedText);
    return false;
  }
  if (NeedsResultsDialog(result) &&
      !tools->ShowResults(&view, MakeToolResultsForm(chosen.tool.name, result), result))
    return false;
  if (result.status != 0 || result.cancelled) return false;

  if ((flags & kToolReturnsFile) == 0) return ApplyClip(view, chosen.tool, result);
  std::string reason;
  std::unique_ptr<TMusicScore> score = ReadToolScore(result, TServices(), reason);
  if (!score) {
    ShowReason(view, chosen.tool.name, reason);
    return false;
  }
  // The window makes a new view for the score: nothing may use `view` after this.
  tools->ReplaceWindowScore(view, std::move(score));
  return true;
}

void RegisterUserToolCommands(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdUserTool, [&view](int32_t) { RunUserToolCommand(view, false); },
      [&view](TCommandEnabler& e) {
        e.Enable(view.CanEdit() && view.Host().Dialogs().UserTools() != nullptr);
      });
  table.Register(
      kCmdRepeatUserTool, [&view](int32_t) { RunUserToolCommand(view, true); },
      [&view](TCommandEnabler& e) {
        TUserToolService* tools = view.Host().Dialogs().UserTools();
        e.Enable(view.CanEdit() && tools != nullptr);
        if (tools != nullptr && tools->memory.last)
          e.SetText(QString::fromStdString(tools->memory.RepeatText() + "\tCtrl+Shift+F8"));
      });
}

}  // namespace kvt
