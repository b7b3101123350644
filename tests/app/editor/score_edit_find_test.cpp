// Find, Find Next and Find Previous through the scripted dialog service: the selection they
// leave, the text they prefill and what they report.

#include <gtest/gtest.h>

#include "app/editor/find_commands.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/find/find_expression.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

using FindCommandsTest = StaffCommandsFixture;

// Staff A: notes at items 1, 2 and 4, a rest at 3 (384 ticks); staff B: a half rest, then a
// note at 384.
const std::string kFindScore = StaffLine("A") +
                               "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n|Rest|Dur:4th\r\n"
                               "|Note|Dur:4th|Pos:2\r\n" +
                               StaffLine("B") + "|Rest|Dur:Half\r\n|Note|Dur:4th|Pos:3\r\n";

std::pair<int, int> Selection(const TScoreEdit& view) {
  return {view.Caret().anchor, view.Caret().caret};
}

TEST_F(FindCommandsTest, FindThenNextAndPreviousStepThroughTheMatches) {
  Open(kFindScore);
  dialogs.MakeAvailable({TEditDialog::kFind});
  dialogs.findText = "|Note*";
  ASSERT_TRUE(Enabled(kCmdFind));
  const std::string text = Text();
  ASSERT_TRUE(Run(kCmdFind));
  EXPECT_EQ(Selection(*view), std::make_pair(1, 2));
  ASSERT_TRUE(Run(kCmdFindNext));
  EXPECT_EQ(Selection(*view), std::make_pair(2, 3));
  ASSERT_TRUE(Run(kCmdFindNext));
  EXPECT_EQ(Selection(*view), std::make_pair(4, 5));
  EXPECT_TRUE(host.messages.empty());
  ASSERT_TRUE(Run(kCmdFindNext));  // nothing further on the staff
  EXPECT_EQ(host.messages, std::vector<std::string>{"Find"});
  EXPECT_EQ(Selection(*view), std::make_pair(4, 5));
  ASSERT_TRUE(Run(kCmdFindPrevious));
  EXPECT_EQ(Selection(*view), std::make_pair(2, 3));
  // The dialog was asked once; the text went into the history; the score is untouched.
  EXPECT_EQ(dialogs.shownFind.size(), 1u);
  EXPECT_EQ(dialogs.lastFind.history, std::vector<std::string>{"|Note*"});
  EXPECT_EQ(Text(), text);
}

TEST_F(FindCommandsTest, NextWithoutATextAsksAndCancelDoesNothing) {
  Open(kFindScore);
  dialogs.MakeAvailable({TEditDialog::kFind});
  dialogs.findAnswer = TFindAnswer::kCancel;
  ASSERT_TRUE(Run(kCmdFindNext));
  ASSERT_EQ(dialogs.shownFind.size(), 1u);
  EXPECT_EQ(Selection(*view), std::make_pair(1, 1));
  EXPECT_TRUE(dialogs.lastFind.text.empty());
  EXPECT_TRUE(host.messages.empty());
  // Previous opened it: its button is the default.
  ASSERT_TRUE(Run(kCmdFindPrevious));
  EXPECT_TRUE(dialogs.shownFind.back().previousIsDefault);
}

TEST_F(FindCommandsTest, OneSelectedItemPrefillsATextThatFindsIt) {
  Open(kFindScore);
  dialogs.MakeAvailable({TEditDialog::kFind});
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(3, true);
  dialogs.findAnswer = TFindAnswer::kCancel;
  ASSERT_TRUE(Run(kCmdFind));
  ASSERT_EQ(dialogs.shownFind.size(), 1u);
  const std::string prefill = dialogs.shownFind[0].text;
  TKVTFindExpression expr;
  ASSERT_EQ(expr.Compile(prefill), std::nullopt);
  EXPECT_TRUE(expr.Match(FormatItemLine(*Staff(0).GetItem(2), kTextModeLone)));
  EXPECT_FALSE(expr.Match(FormatItemLine(*Staff(0).GetItem(1), kTextModeLone)));
}

TEST_F(FindCommandsTest, DownThenRightMovesToTheStaffBelowAtTheCaretTime) {
  Open(kFindScore);
  dialogs.MakeAvailable({TEditDialog::kFind});
  view->SetCaretIndex(3, false);  // before the rest at 384
  dialogs.findText = "|Note*";
  dialogs.findScope = kFindDownThenRight;
  ASSERT_TRUE(Run(kCmdFind));
  EXPECT_EQ(view->ActiveScoreStaff(), 1);
  EXPECT_EQ(Selection(*view), std::make_pair(2, 3));
}

TEST_F(FindCommandsTest, ATextThatDoesNotCompileIsReported) {
  Open(kFindScore);
  dialogs.MakeAvailable({TEditDialog::kFind});
  dialogs.findText = "/(";
  ASSERT_TRUE(Run(kCmdFind));
  EXPECT_EQ(host.messages, std::vector<std::string>{"Error"});
  EXPECT_EQ(Selection(*view), std::make_pair(1, 1));
}

TEST_F(FindCommandsTest, DisabledWithoutTheDialog) {
  Open(kFindScore);
  EXPECT_FALSE(Enabled(kCmdFind));
  EXPECT_FALSE(Enabled(kCmdFindNext));
}

}  // namespace
}  // namespace kvt::test
