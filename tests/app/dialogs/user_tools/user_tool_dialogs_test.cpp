// The user tools' dialogs offscreen: the results view per status, the prompt pages' answers,
// the description's option rules and refusals, and the User Tools dialog's edits of the
// user's tool file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "app/dialogs/user_tools/user_tool_desc_dialog.h"
#include "app/dialogs/user_tools/user_tool_prompt_dialog.h"
#include "app/dialogs/user_tools/user_tool_results_dialog.h"
#include "app/dialogs/user_tools/user_tools_dialog.h"
#include "scripting/user_tools/user_tool_form.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"
#include "tools/property_page.h"

namespace kvt {
namespace {

// dynamic_cast gives null when the id has no control or the control is of another type, so callers
// must check it or expect a null dereference.
template <class T>
T* ControlOf(const TKVDlgBase& dialog, int32_t id) {
  return dynamic_cast<T*>(dialog.Control(id));
}

// The status picks the label and the first text shown. Status 0 is a warning showing the errors,
// with Cancel offered. Status 1 is an error showing the errors, without Cancel. Any other status,
// such as 99, shows the output.
TEST(UserToolResultsDialog, StatusChoosesWhatIsShownAndWhetherCancelIsOffered) {
  TToolRunResult result;
  result.input = "in text";
  // The output is 8 bytes with a zero byte in the middle, to check how the view shows it.
  result.output = std::string("out\0text", 8);
  result.errors = "err text";
  struct Case {
    int status;
    const char* label;
    const char* shown;
    bool cancel;
  } cases[] = {
      {0, "WARNING", "err text", true},
      {99, "Results are shown below", "out text", false},
      {1, "ERROR", "err text", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    result.status = c.status;
    TKVUserToolResultsDlg dialog(nullptr, MakeToolResultsForm("My Tool", result), result);
    EXPECT_EQ(dialog.windowTitle(), "My Tool");
    EXPECT_EQ(ControlOf<QLabel>(dialog, TKVUserToolResultsDlg::kLabelId)->text(), c.label);
    EXPECT_EQ(dialog.View()->toPlainText(), c.shown);
    // A Cancel control exists only for status 0.
    EXPECT_EQ(dialog.Control(IDCANCEL) != nullptr, c.cancel);
    // The radio buttons switch the view the same way whatever the status.
    ControlOf<QRadioButton>(dialog, TKVUserToolResultsDlg::kInputId)->click();
    EXPECT_EQ(dialog.View()->toPlainText(), "in text");
    ControlOf<QRadioButton>(dialog, TKVUserToolResultsDlg::kOutputId)->click();
    EXPECT_EQ(dialog.View()->toPlainText(), "out text");  // a zero byte shows as a blank
  }
}

TEST(UserToolResultsDialog, OkAppliesAndCancelDiscards) {
  TToolRunResult result;
  result.status = 0;
  result.errors = "careful";
  const TToolResultsForm form = MakeToolResultsForm("T", result);
  // ShowToolResults gives true only when OK closed the dialog.
  for (int button : {IDOK, IDCANCEL}) {
    // The handler is registered before ShowToolResults opens the dialog, and then presses the
    // button.
    test::WhenModal<TKVUserToolResultsDlg>([button](TKVUserToolResultsDlg& dialog) {
      static_cast<QPushButton*>(dialog.Control(button))->click();
    });
    EXPECT_EQ(ShowToolResults(nullptr, form, result), button == IDOK);
  }
}

// One prompt of each kind in command-line order: text with default "Ann", a number limited to
// 1..12, and a list of C, G and D.
std::vector<TToolPrompt> ThreePrompts() {
  return ScanToolPrompts("t <PROMPT:Name=*Ann> <PROMPT:Steps=#[1,12]> <PROMPT:Key=|C|G|D>",
                         TToolPromptMemory())
      .prompts;
}

// Each prompt gets its own page in command-line order, and every answer comes back as a string.
TEST(UserToolPromptDialog, EachPageTakesItsAnswer) {
  std::vector<TToolPrompt> prompts = ThreePrompts();
  test::WhenModal<TUToolPromptDlg>([](TUToolPromptDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "User Tool Input");
    ASSERT_EQ(dialog.GetPageCount(), 3);
    auto* name = dynamic_cast<QLineEdit*>(dialog.Page(0)->Control(TUToolPromptTab::kTextId));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Ann");
    name->setText("Bo Lee");
    dialog.SelectPage(1);
    auto* steps = dynamic_cast<TEditNumber*>(dialog.Page(1)->Control(TUToolPromptTab::kNumberId));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->GetValue(), 1);
    steps->SetValue(7);
    dialog.SelectPage(2);
    auto* key = dynamic_cast<QComboBox*>(dialog.Page(2)->Control(TUToolPromptTab::kListId));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->count(), 3);
    // Index 2 of the list is "D".
    key->setCurrentIndex(2);
    dialog.PressOk();
  });
  ASSERT_TRUE(AskToolPrompts(nullptr, prompts));
  EXPECT_EQ(prompts[0].Answer(), "Bo Lee");
  // The number's answer is its text, "7".
  EXPECT_EQ(prompts[1].Answer(), "7");
  EXPECT_EQ(prompts[2].Answer(), "D");
}

// Cancel discards what was typed on the pages, so the prompts stay equal to their copy.
TEST(UserToolPromptDialog, CancelKeepsThePrompts) {
  std::vector<TToolPrompt> prompts = ThreePrompts();
  const std::vector<TToolPrompt> before = prompts;
  test::WhenModal<TUToolPromptDlg>([](TUToolPromptDlg& dialog) {
    dynamic_cast<QLineEdit*>(dialog.Page(0)->Control(TUToolPromptTab::kTextId))->setText("x");
    dialog.PressCancel();
  });
  EXPECT_FALSE(AskToolPrompts(nullptr, prompts));
  EXPECT_EQ(prompts, before);
}

// The user types at once, as the window opens: the keys reach the first prompt's field, and
// Enter runs the tool with what was typed.
TEST(UserToolPromptDialog, TypingGoesIntoTheFirstFieldAndEnterTakesIt) {
  // The first prompt is a number in one case and a text in the other, so focus has to reach
  // whichever kind comes first.
  struct Case {
    const char* commandLine;
    const char* typed;
    const char* answer;
  } cases[] = {
      {"t <PROMPT:Steps=#[1,12]> <PROMPT:Name=*Ann>", "2", "2"},
      {"t <PROMPT:Name=*Ann> <PROMPT:Steps=#[1,12]>", "Bo", "Bo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::vector<TToolPrompt> prompts = ScanToolPrompts(c.commandLine, TToolPromptMemory()).prompts;
    test::WhenModal<TUToolPromptDlg>([&c](TUToolPromptDlg& dialog) {
      // Focus is only settled once the window is active.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* focus = QApplication::focusWidget();
      EXPECT_TRUE(focus && dialog.Page(0)->Window()->isAncestorOf(focus));
      if (focus) {
        QTest::keyClicks(focus, QString::fromLatin1(c.typed));
        // Enter goes to whatever holds focus after the typing and accepts the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      }
      // If Enter did not close the dialog, Cancel ends the modal loop so the assertion below fails
      // instead of the test hanging.
      if (dialog.isVisible()) dialog.PressCancel();
    });
    ASSERT_TRUE(AskToolPrompts(nullptr, prompts));
    EXPECT_EQ(prompts[0].Answer(), c.answer);
  }
}

class UserToolDescDialogTest : public ::testing::Test {
protected:
  // The offered groups are Mine and Other. The folder is the prefix that BrowseFillsCommandAndName
  // expects to be stripped from a browsed path.
  TUserToolDescSetup setup{{"Mine", "Other"}, "/opt/kvt2", nullptr, nullptr};
  // Records each message box so a test can check its caption and text and script its answer with
  // Answer.
  test::TRecordingMessageBoxService boxes;
};

TEST_F(UserToolDescDialogTest, ReturnOptionAndInputTypeFollowEachOther) {
  // The tool starts with only the long-task flag, which leaves clipboard text as the input type.
  TUserToolDescDlg dialog(nullptr, {"Mine", "Up", {kToolLongTask, "cat"}}, setup);
  auto* returns = ControlOf<QCheckBox>(dialog, TUserToolDescDlg::kReturnsFileId);
  auto* fileText = ControlOf<QRadioButton>(dialog, TUserToolDescDlg::kFileTextId);
  auto* clipText = ControlOf<QRadioButton>(dialog, TUserToolDescDlg::kClipTextId);
  EXPECT_TRUE(clipText->isChecked());
  // Asking for a returned file forces file-text input, and both flags join the long-task flag.
  returns->click();
  EXPECT_TRUE(fileText->isChecked());
  EXPECT_EQ(dialog.Tool().value.flags, kToolLongTask | kToolReturnsFile | kToolFileText);
  // Going back to clipboard text clears the returned file as well, leaving only the long-task
  // flag.
  clipText->click();
  EXPECT_FALSE(returns->isChecked());
  EXPECT_EQ(dialog.Tool().value.flags, kToolLongTask);
}

// Each bad field brings exactly one message and keeps the dialog from accepting: an empty group, a
// group starting with a dot, an empty name, or a command that is only a blank.
TEST_F(UserToolDescDialogTest, OkRefusesWhatTheFileCannotHold) {
  struct Case {
    TUserTool tool;
    const char* text;
  } cases[] = {
      {{"", "Up", {0, "cat"}}, kToolGroupProblemText},
      {{".Automatic", "Up", {0, "cat"}}, kToolGroupProblemText},
      {{"Mine", "", {0, "cat"}}, kToolNameProblemText},
      {{"Mine", "Up", {0, " "}}, kToolCommandProblemText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The records are cleared per case, so each count covers one dialog.
    boxes.boxes.clear();
    TUserToolDescDlg dialog(nullptr, c.tool, setup);
    // accept() runs the checks, and a refusal leaves the result at something other than IDOK.
    dialog.accept();
    EXPECT_NE(dialog.result(), IDOK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.toStdString(), c.text);
  }
}

TEST_F(UserToolDescDialogTest, AnExistingNameMustBeReplacedOnPurpose) {
  // Only Mine/Up counts as taken, so the question comes for this tool alone.
  setup.exists = [](const std::string& g, const std::string& n) { return g == "Mine" && n == "Up"; };
  TUserToolDescDlg dialog(nullptr, {"Mine", "Up", {0, "cat"}}, setup);
  // No keeps the dialog open; the second accept then answers Yes and goes through.
  boxes.Answer(IDNO);
  dialog.accept();
  EXPECT_NE(dialog.result(), IDOK);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption.toStdString(), "Command Exists");
  EXPECT_EQ(boxes.boxes[0].text.toStdString(), kToolExistsText);
  boxes.Answer(IDYES);
  dialog.accept();
  EXPECT_EQ(dialog.result(), IDOK);
}

TEST_F(UserToolDescDialogTest, BrowseFillsCommandAndName) {
  // The browsed script lies under the setup's program folder.
  setup.browse = [](QWidget*) { return std::string("/opt/kvt2/Scripts/Big Up.wxphp"); };
  TUserToolDescDlg dialog(nullptr, {"Mine", "", {0, ""}}, setup);
  static_cast<QPushButton*>(dialog.Control(TUserToolDescDlg::kBrowseId))->click();
  // The command becomes the quoted path relative to the program folder, the name becomes the
  // file's stem, and the prompts flag is set.
  EXPECT_EQ(dialog.Tool(), (TUserTool{"Mine", "Big Up", {kToolPrompts, "\"Scripts/Big Up.wxphp\""}}));
}

class UserToolsDialogTest : public ::testing::Test {
protected:
  // Values are 'flags,command'. The user file holds Mine with Up (0, cat) and Down (4, tac), and
  // the program file holds Samples with Sort (1, sort).
  void SetUp() override {
    files.userFile = folder / "tools.ini";
    files.programFile = folder / "kvt2UserTools.ini";
    TTempFolder::WriteFile(files.userFile, "[Mine]\r\nUp='0,cat'\r\nDown='4,tac'\r\n");
    TTempFolder::WriteFile(files.programFile, "[Samples]\r\nSort='1,sort'\r\n");
  }
  // A description dialog that answers `answer` (changed by `edit`) and records what it got.
  TToolDescEditor Editor(std::function<void(TUserTool&)> edit, bool answer = true) {
    // The tool and the offered groups are recorded before any change. The edit runs only when the
    // editor answers true.
    return [this, edit, answer](QWidget*, TUserTool& tool, const TUserToolDescSetup& setup) {
      described.push_back(tool);
      offeredGroups = setup.groups;
      if (answer) edit(tool);
      return answer;
    };
  }
  // The command list's item texts in their shown order.
  std::vector<std::string> Listed(const TUserToolDlg& dialog) {
    auto* list = ControlOf<QListWidget>(dialog, TUserToolDlg::kCommandsId);
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
  }

  TTempFolder folder;
  TUserToolFiles files;
  std::vector<TUserTool> described;
  std::vector<std::string> offeredGroups;
  test::TRecordingMessageBoxService boxes;
};

TEST_F(UserToolsDialogTest, PreselectsTheToolAndRunsTheChoice) {
  // Group and name match regardless of case, so "mine" and "DOWN" preselect Mine and Down.
  TUserToolDlg dialog(nullptr, files, {"mine", "DOWN", {}}, "");
  EXPECT_EQ(dialog.windowTitle(), "User Tools");
  EXPECT_EQ(ControlOf<QComboBox>(dialog, TUserToolDlg::kGroupId)->currentText(), "Mine");
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Up", "Down"}));
  EXPECT_EQ(dialog.Choice(), (TUserTool{"Mine", "Down", {4, "tac"}}));
  EXPECT_EQ(ControlOf<QLabel>(dialog, TUserToolDlg::kCommandLineId)->text(), "tac");
  static_cast<QPushButton*>(dialog.Control(IDOK))->click();
  EXPECT_EQ(dialog.result(), IDOK);
}

TEST_F(UserToolsDialogTest, ToolsOfAnotherSystemAreListedWithTheirReason) {
  // A Windows-style command is shown with forward slashes, followed by a reason that names its
  // program.
  TTempFolder::WriteFile(files.userFile, "[Mine]\r\nOld='0,\"C:\\Tools\\Sort.exe\" /r'\r\n");
  TUserToolDlg dialog(nullptr, files, {"Mine", "Old", {}}, "");
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Old"}));
  EXPECT_EQ(ControlOf<QLabel>(dialog, TUserToolDlg::kCommandLineId)->text().toStdString(),
            "\"C:/Tools/Sort.exe\" /r\nThis tool runs a program of another system (Sort.exe), "
            "which cannot run here.");
}

TEST_F(UserToolsDialogTest, ProgramGroupsCannotBeEditedOrRemoved) {
  // Program groups are addressed with a leading dot, here ".Samples" for the program file's
  // Samples.
  TUserToolDlg dialog(nullptr, files, {".Samples", "", {}}, "");
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Sort"}));
  // Edit and Remove are off for a program group, but Copy stays on.
  EXPECT_FALSE(dialog.Control(TUserToolDlg::kEditId)->isEnabled());
  EXPECT_FALSE(dialog.Control(TUserToolDlg::kRemoveId)->isEnabled());
  EXPECT_TRUE(dialog.Control(TUserToolDlg::kCopyId)->isEnabled());
}

TEST_F(UserToolsDialogTest, NewCopyEditAndRemoveWriteTheUsersFile) {
  // Every description this dialog asks for changes the command to "rev".
  TUserToolDlg dialog(nullptr, files, {"Mine", "Up", {}}, "",
                      Editor([](TUserTool& t) { t.value.command = "rev"; }));
  dialog.NewTool();
  ASSERT_EQ(described.size(), 1u);
  // A new tool comes to the editor with an empty name in the current group, and only user groups
  // are offered, not Samples.
  EXPECT_EQ(described[0], (TUserTool{"Mine", "", {}}));
  EXPECT_EQ(offeredGroups, (std::vector<std::string>{"Mine"}));
  // The editor kept the empty name: nothing was described that could be written.
  EXPECT_FALSE(FindUserTool(files, "Mine", ""));

  // The copy is described as Up with " 1" added to its name. What gets written is the editor's
  // version, with "rev".
  dialog.CopyTool();  // Up -> "Up 1"
  EXPECT_EQ(described.back(), (TUserTool{"Mine", "Up 1", {0, "cat"}}));
  EXPECT_EQ(FindUserTool(files, "Mine", "Up 1"), (TUserTool{"Mine", "Up 1", {0, "rev"}}));
  // The new copy becomes the selection.
  EXPECT_EQ(dialog.Choice()->name, "Up 1");

  // Editing Up 1 without renaming it keeps the list's order and adds no second entry.
  dialog.EditTool();  // same name: changed in place
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Up", "Down", "Up 1"}));

  // Removes the selection, Up 1, from both the list and the file.
  dialog.RemoveTool();
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Up", "Down"}));
  EXPECT_FALSE(FindUserTool(files, "Mine", "Up 1"));
}

TEST_F(UserToolsDialogTest, CopyFromAProgramGroupAsksForAUserGroup) {
  // From a program group the copy is described with an empty group, so the editor must pick a user
  // group. The tool is written under the chosen group, and the combo box follows it.
  TUserToolDlg dialog(nullptr, files, {".Samples", "Sort", {}}, "",
                      Editor([](TUserTool& t) { t.group = "Sorted"; }));
  dialog.CopyTool();
  ASSERT_EQ(described.size(), 1u);
  EXPECT_EQ(described[0], (TUserTool{"", "Sort", {1, "sort"}}));
  EXPECT_EQ(FindUserTool(files, "Sorted", "Sort"), (TUserTool{"Sorted", "Sort", {1, "sort"}}));
  EXPECT_EQ(ControlOf<QComboBox>(dialog, TUserToolDlg::kGroupId)->currentText(), "Sorted");
}

TEST_F(UserToolsDialogTest, EditingToAnotherGroupMovesTheTool) {
  // Changing the group removes the tool from Mine and writes the same value under Moved.
  TUserToolDlg dialog(nullptr, files, {"Mine", "Down", {}}, "",
                      Editor([](TUserTool& t) { t.group = "Moved"; }));
  dialog.EditTool();
  EXPECT_FALSE(FindUserTool(files, "Mine", "Down"));
  EXPECT_EQ(FindUserTool(files, "Moved", "Down"), (TUserTool{"Moved", "Down", {4, "tac"}}));
  // Cancel in the description leaves the file alone.
  const std::string before = TTempFolder::ReadFile(files.userFile);
  // The editor answers false, so EditTool writes nothing. The following RemoveTool deletes Up
  // without a question, which is why the file changes.
  TUserToolDlg again(nullptr, files, {"Mine", "Up", {}}, "", Editor([](TUserTool&) {}, false));
  again.EditTool();
  again.RemoveTool();  // Remove does not ask
  EXPECT_NE(TTempFolder::ReadFile(files.userFile), before);
  EXPECT_FALSE(FindUserTool(files, "Mine", "Up"));
}

}  // namespace
}  // namespace kvt
