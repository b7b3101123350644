// Score Review through the scripted dialog service: it opens on the active staff, remembers
// the chosen fields, and "Find Missing Octave Accidentals" selects the staff's first warning.

#include <gtest/gtest.h>

#include "app/editor/review_command.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

using ReviewCommandTest = StaffCommandsFixture;

// "Lower" holds an F natural, then an F written without accidental in G major (a warning).
const std::string kReviewScore = StaffLine("Upper") + "|Note|Dur:4th|Pos:0\r\n" +
                                 StaffLine("Lower") +
                                 "|Key|Signature:F#\r\n|Note|Dur:4th|Pos:n4\r\n"
                                 "|Note|Dur:4th|Pos:-3\r\n|Note|Dur:4th|Pos:0\r\n";

TEST_F(ReviewCommandTest, FindWarningsSelectsTheStaffsFirstWarning) {
  Open(kReviewScore);
  dialogs.MakeAvailable({TEditDialog::kScoreReview, TEditDialog::kFind});
  ASSERT_TRUE(Enabled(kCmdScoreReview));
  const std::string text = Text();
  dialogs.reviewResult = kReviewFindWarnings;
  dialogs.reviewStaff = 1;
  ASSERT_TRUE(Run(kCmdScoreReview));
  EXPECT_EQ(dialogs.shownReviewStaff, std::vector<int>{0});
  EXPECT_EQ(view->ActiveScoreStaff(), 1);
  EXPECT_EQ(view->Caret().anchor, 3);
  EXPECT_EQ(view->Caret().caret, 4);
  EXPECT_EQ(Text(), text);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReviewCommandTest, ClosingChangesNothingAndTheFieldsAreKept) {
  Open(kReviewScore);
  dialogs.MakeAvailable({TEditDialog::kScoreReview});
  dialogs.reviewStaff = 1;
  ASSERT_TRUE(Run(kCmdScoreReview));
  EXPECT_EQ(view->ActiveScoreStaff(), 0);
  EXPECT_EQ(dialogs.reviewRuns, 1);
  EXPECT_EQ(dialogs.reviewFields, kReviewFieldsDefault);
}

TEST_F(ReviewCommandTest, DisabledWithoutTheDialog) {
  Open(kReviewScore);
  EXPECT_FALSE(Enabled(kCmdScoreReview));
}

}  // namespace
}  // namespace kvt::test
