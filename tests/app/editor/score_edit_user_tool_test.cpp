// The user-tool commands (17, 18) through a scripted service, with /bin/sh and lua5.2 tools:
// a clip result replaces the selection as one undo step, a failing or refused result leaves
// the score alone, prompts are asked once and repeated, whole-score results go to the window.

#include <gtest/gtest.h>

#include <string>

#include "app/editor/undo_snapshot.h"
#include "app/editor/user_tool_command.h"
#include "tests/app/editor/scripted_user_tool_service.h"
#include "tests/app/editor/staff_commands_fixture.h"
#include "tests/utils/temp_folder.h"
#include "tools/command_enabler.h"

namespace kvt::test {
namespace {

// Moves every note one staff position up: the transposing tool of the tests.
constexpr char kTransposeTool[] =
    "for line in io.lines() do\n"
    "  line = line:gsub('^(|Note|.-|Pos:)(-?%d+)', function(head, pos)\n"
    "    return head .. (tonumber(pos) + (tonumber(arg[1]) or 1)) end)\n"
    "  io.write(line, '\\n')\n"
    "end\n";

// Items 2 and 3 are the two quarter notes at positions 0 and 2, and the half note sits at 4 after
// the first bar. The Select ranges below rely on this layout.
const std::string kTune = StaffLine("Tune") +
                          "|Clef|Type:Treble\r\n"
                          "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n|Bar\r\n"
                          "|Note|Dur:Half|Pos:4\r\n|Bar\r\n";

class UserToolCommandTest : public StaffCommandsFixture {
protected:
  // The scripted service is hooked into the dialogs. Its work and temp folders are both the test
  // folder, where transpose.lua is written so commands can name it without a path.
  UserToolCommandTest() {
    dialogs.userTools = &tools;
    tools.setup.workFolder = folder.Path();
    tools.setup.tempFolder = folder.Path();
    TTempFolder::WriteFile(folder / "transpose.lua", kTransposeTool);
  }
  void Use(const std::string& command, int flags = 0) {
    // Sets what the scripted chooser returns: the tool "Tool" in group "Tests" with the given
    // flags and command line. Results captions later read "Tool".
    tools.choice = {"Tests", "Tool", {flags, command}};
  }
  // Selects items first..last of the active staff.
  void Select(int first, int last) {
    view->SetCaretIndex(first, false);
    // The true flag extends the selection from the caret at first up to last + 1.
    view->SetCaretIndex(last + 1, true);
  }

  TTempFolder folder;
  TScriptedUserToolService tools;
};

// Both commands are enabled only while a tool service is attached to the dialogs.
TEST_F(UserToolCommandTest, CommandsNeedTheService) {
  Open(kTune);
  EXPECT_TRUE(Enabled(kCmdUserTool));
  EXPECT_TRUE(Enabled(kCmdRepeatUserTool));
  dialogs.userTools = nullptr;
  EXPECT_FALSE(Enabled(kCmdUserTool));
  EXPECT_FALSE(Enabled(kCmdRepeatUserTool));
}

TEST_F(UserToolCommandTest, CatToolLeavesTheScoreIdenticalInOneUndoStep) {
  Open(kTune);
  Select(2, 4);
  const std::string before = Text();
  Use("cat");
  // The tool runs twice, once through Run and once directly, and each run pushes one entry, which
  // is why Top is 2.
  ASSERT_TRUE(Run(kCmdUserTool));
  EXPECT_TRUE(RunUserToolCommand(*view, false));
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(undo.Top(), 2);
  EXPECT_EQ(undo.PeekUndo(0).kind, kUndoItems);
  EXPECT_EQ(undo.PeekUndo(0).command, kCmdUserTool);
  // The result is selected again.
  EXPECT_EQ(view->Caret().SelectionStart(), 2);
  EXPECT_EQ(view->Caret().SelectionEnd(), 4);
  EXPECT_TRUE(tools.shownResults.empty());
  EXPECT_EQ(tools.progressRuns, 0);  // flags 0: no progress dialog, the time limit holds
}

TEST_F(UserToolCommandTest, LuaToolTransposesTheSelectionAndUndoRestoresIt) {
  Open(kTune);
  // Only the two quarter notes are sent. With no argument the tool adds 1, so 0 becomes 1 and 2
  // becomes 3, while the half note stays at 4.
  Select(2, 3);
  const std::string before = Text();
  Use("lua5.2 transpose.lua");
  ASSERT_TRUE(RunUserToolCommand(*view, false));
  const std::string after = Text();
  EXPECT_NE(after.find("|Note|Dur:4th|Pos:1\r\n|Note|Dur:4th|Pos:3\r\n"), std::string::npos)
      << after;
  EXPECT_NE(after.find("|Note|Dur:Half|Pos:4\r\n"), std::string::npos);  // not selected
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Text(), after);
}

TEST_F(UserToolCommandTest, WithoutASelectionTheWholeStaffIsSent) {
  Open(kTune);
  // With no selection the whole staff is sent, so the half note also moves, from 4 to 5.
  view->SetCaretIndex(2, false);
  Use("lua5.2 transpose.lua");
  ASSERT_TRUE(RunUserToolCommand(*view, false));
  const std::string after = Text();
  EXPECT_NE(after.find("|Note|Dur:Half|Pos:5\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find("|Note|Dur:4th|Pos:1\r\n"), std::string::npos) << after;
}

TEST_F(UserToolCommandTest, FailuresShowTheResultsAndLeaveTheScore) {
  // A nonzero exit with only standard output is labelled as shown results and carries that output.
  // Standard error output, an unknown program and tool.exe are each labelled ERROR on the errors
  // stream.
  struct Case {
    const char* command;
    const char* label;
    TToolStream shown;
    const char* output;
  } cases[] = {
      {"sh -c \"echo the report; exit 99\"", "Results are shown below", TToolStream::kOutput,
       "the report\n"},
      {"sh -c \"echo broken >&2; exit 3\"", "ERROR", TToolStream::kErrors, ""},
      {"no-such-tool-anywhere", "ERROR", TToolStream::kErrors, ""},
      {"tool.exe", "ERROR", TToolStream::kErrors, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case reopens the tune, so it starts from the same text and undo history.
    Open(kTune);
    Select(2, 3);
    const std::string before = Text();
    tools.shownResults.clear();
    Use(c.command);
    EXPECT_FALSE(RunUserToolCommand(*view, false));
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(undo.Top(), 0);
    ASSERT_EQ(tools.shownResults.size(), 1u);
    EXPECT_EQ(tools.shownResults[0].form.caption, "Tool");
    EXPECT_EQ(tools.shownResults[0].form.label, c.label);
    EXPECT_EQ(tools.shownResults[0].form.shown, c.shown);
    EXPECT_FALSE(tools.shownResults[0].form.canCancel);
    EXPECT_EQ(tools.shownResults[0].output, c.output);
  }
}

TEST_F(UserToolCommandTest, WarningsAskBeforeApplying) {
  Open(kTune);
  Select(2, 3);
  const std::string before = Text();
  // The tool writes to standard error but still transposes, which gives a cancellable WARNING.
  // Refusing it leaves the score alone, and accepting it applies the result.
  Use("sh -c \"echo careful >&2; lua5.2 transpose.lua\"");
  tools.resultsOk = false;
  EXPECT_FALSE(RunUserToolCommand(*view, false));
  EXPECT_EQ(Text(), before);
  ASSERT_EQ(tools.shownResults.size(), 1u);
  EXPECT_EQ(tools.shownResults[0].form.label, "WARNING");
  EXPECT_TRUE(tools.shownResults[0].form.canCancel);
  tools.resultsOk = true;
  EXPECT_TRUE(RunUserToolCommand(*view, false));
  EXPECT_NE(Text(), before);
}

TEST_F(UserToolCommandTest, DamagedResultIsRefusedWithItsReason) {
  Open(kTune);
  Select(2, 3);
  const std::string before = Text();
  // A clip that breaks off before its end line.
  Use("head -n 3");
  EXPECT_FALSE(RunUserToolCommand(*view, false));
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(undo.Top(), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Tool"}));
}

TEST_F(UserToolCommandTest, PromptsAreAskedOnceAndRepeatUsesTheAnswers) {
  Open(kTune);
  Select(2, 2);
  // The prompt asks for a number between 1 and 7. The answer "2" is appended as arg[1], so the
  // note at 0 moves to 2 and sits next to the unselected one already at 2.
  Use("lua5.2 transpose.lua <PROMPT:Steps=#[1,7]>", kToolPrompts);
  tools.answers = {"2"};
  ASSERT_TRUE(RunUserToolCommand(*view, false));
  ASSERT_EQ(tools.askedPrompts.size(), 1u);
  EXPECT_EQ(tools.askedPrompts[0][0].label, "Steps");
  EXPECT_EQ(tools.askedPrompts[0][0].number, 1);  // the low bound first
  EXPECT_NE(Text().find("|Note|Dur:4th|Pos:2\r\n|Note|Dur:4th|Pos:2\r\n"), std::string::npos);
  EXPECT_EQ(tools.progressRuns, 1);  // flag 16 waits under the progress dialog
  // The command line shown in the progress dialog has the prompt replaced by its answer.
  EXPECT_EQ(tools.progressTexts,
            (std::vector<std::string>{"Creating clip text...", "lua5.2 transpose.lua 2",
                                      "Processing tool results..."}));
  EXPECT_EQ(tools.remembered, tools.choice);

  // Repeat: no dialog, no prompt, the same answer.
  Select(2, 2);
  // Repeat reuses the remembered choice and answer: no new chooser or prompt, and the note now at
  // 2 moves to 4.
  ASSERT_TRUE(Run(kCmdRepeatUserTool));
  EXPECT_EQ(tools.shownTools.size(), 1u);
  EXPECT_EQ(tools.askedPrompts.size(), 1u);
  EXPECT_NE(Text().find("|Note|Dur:4th|Pos:4\r\n"), std::string::npos);
  TCommandEnabler e(kCmdRepeatUserTool);
  // The repeat menu text names the remembered tool.
  view->EnableCommand(e);
  EXPECT_EQ(e.text.value_or(QString()).toStdString(), "R&epeat: Tool\tCtrl+Shift+F8");

  // The next choice offers the remembered answer.
  tools.answers.clear();
  // With no scripted answers, the prompt opens on the remembered 2 rather than the low bound 1.
  ASSERT_TRUE(RunUserToolCommand(*view, false));
  EXPECT_EQ(tools.askedPrompts.back()[0].number, 2);
}

TEST_F(UserToolCommandTest, CancelAnywhereChangesNothing) {
  // Three cancel points are tested: the chooser, the prompts and the progress dialog. None of them
  // touches the score or the undo history.
  Open(kTune);
  Select(2, 3);
  const std::string before = Text();
  Use("lua5.2 transpose.lua <PROMPT:Steps=#>", kToolLongTask);
  tools.chooseOk = false;
  EXPECT_FALSE(RunUserToolCommand(*view, false));
  tools.chooseOk = true;
  tools.promptsOk = false;
  EXPECT_FALSE(RunUserToolCommand(*view, false));
  EXPECT_FALSE(tools.memory.last);  // nothing ran
  // Cancel in the progress dialog ends the tool.
  tools.promptsOk = true;
  Use("sh -c \"sleep 20; cat\"", kToolLongTask);
  // The progress dialog cancels after two polls, long before the 20 second sleep ends, and the
  // results report kRunAbortedText.
  tools.cancelAfterPolls = 2;
  EXPECT_FALSE(RunUserToolCommand(*view, false));
  ASSERT_EQ(tools.shownResults.size(), 1u);
  EXPECT_EQ(tools.shownResults[0].errors, kRunAbortedText);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(undo.Top(), 0);
}

TEST_F(UserToolCommandTest, WholeScoreResultGoesToTheWindow) {
  Open(kTune);
  tools.window = {"/songs/tune.kvttxt", true};
  // kToolFileText with kToolReturnsFile sends the whole score and hands the result back as a new
  // score for the window, which matches the current text.
  Use("cat", kToolFileText | kToolReturnsFile);
  ASSERT_TRUE(RunUserToolCommand(*view, false));
  ASSERT_TRUE(tools.replaced);
  EXPECT_EQ(WriteScore(*tools.replaced), Text());
  EXPECT_EQ(undo.Top(), 0);  // the window's new score starts a new history

  // The tool saw the window's state.
  tools.replaced.reset();
  // The tool echoes its first three input lines to standard error and fails. This exposes the
  // header built from the window state: its path, a pending save from the true flag, and ClipText
  // as the return format when only kToolFileText is set.
  Use("sh -c \"head -n 3 >&2; exit 99\"", kToolFileText);
  EXPECT_FALSE(RunUserToolCommand(*view, false));
  EXPECT_FALSE(tools.replaced);
  ASSERT_EQ(tools.shownResults.size(), 1u);
  EXPECT_EQ(tools.shownResults[0].errors,
            "#/File:\t/songs/tune.kvttxt\r\n#/SavePending:\tY\r\n#/ReturnFormat:\tClipText\r\n");
}

}  // namespace
}  // namespace kvt::test
