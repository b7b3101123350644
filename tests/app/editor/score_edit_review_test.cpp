// Score Review through the scripted dialog service: it opens on the active staff, remembers
// the chosen fields, "Find Missing Octave Accidentals" selects the staff's first warning and
// Staff Properties edits the row's staff, shown or not, in one undo entry and reopens the review.

#include <gtest/gtest.h>

#include "app/editor/review_command.h"
#include "app/editor/undo_snapshot.h"
#include "tests/app/editor/staff_commands_fixture.h"
#include "utils/bool_array.h"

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

// The parameter: whether the view shows the row's staff.
class ReviewStaffPropertiesTest : public StaffCommandsFixture,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(ReviewStaffPropertiesTest, EditTheRowsStaffInOneEntryAndReopenTheReview) {
  const bool lowerShown = GetParam();
  Open(kReviewScore);
  dialogs.MakeAvailable({TEditDialog::kScoreReview, TEditDialog::kStaffProperties});
  if (!lowerShown) {
    TKVBoolArray upperOnly(TMusicScore::MaxScoreStaffs);
    upperOnly.Set(0, true);
    view->RebuildView(&upperOnly);
    ASSERT_EQ(view->ShownStaffCount(), 1);
  }
  dialogs.reviewResults = {kReviewStaffProperties};
  dialogs.reviewStaff = 1;
  dialogs.onStaffProperties = [](TMusicStaff& copy) { copy.SetName(u"Bass"); };
  const int top = undo.Top();
  RunUndoRedo(kCmdScoreReview);
  EXPECT_EQ(undo.Top(), top + 1);
  EXPECT_EQ(Names(), "Upper Bass");
  EXPECT_EQ(dialogs.shownStaffIndex, std::vector<int>{1});
  EXPECT_EQ(dialogs.reviewRuns, 2);
  // A hidden staff stays hidden: the view keeps what it showed.
  EXPECT_EQ(view->ActiveScoreStaff(), lowerShown ? 1 : 0);
  EXPECT_EQ(view->ShownStaffCount(), lowerShown ? 2 : 1);

  // Cancel records nothing and still reopens the review.
  const std::string text = Text();
  dialogs.answerOk = false;
  dialogs.reviewResults = {kReviewStaffProperties};
  ASSERT_TRUE(Run(kCmdScoreReview));
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(undo.Top(), top + 1);
  EXPECT_EQ(dialogs.reviewRuns, 4);
}

INSTANTIATE_TEST_SUITE_P(ShownOrNot, ReviewStaffPropertiesTest, ::testing::Bool());

TEST_F(ReviewCommandTest, ClosingChangesNothingAndTheFieldsAreKept) {
  Open(kReviewScore);
  dialogs.MakeAvailable({TEditDialog::kScoreReview});
  dialogs.reviewStaff = 1;
  ASSERT_TRUE(Run(kCmdScoreReview));
  EXPECT_EQ(view->ActiveScoreStaff(), 0);
  EXPECT_EQ(dialogs.reviewRuns, 1);
  EXPECT_EQ(dialogs.reviewFields, kReviewFieldsDefault);
}

// The Device column names the device of the staff's port slot as the MIDI manager answers it.
TEST_F(ReviewCommandTest, DeviceColumnNamesThePortsDevice) {
  Open(kReviewScore);
  dialogs.MakeAvailable({TEditDialog::kScoreReview});
  dialogs.portSlotNames = [] { return std::vector<std::string>{"Synth", "<Unavailable>"}; };
  view->Score().GetStaff(1)->SetDevice(1);
  std::vector<std::u16string> devices;
  dialogs.onReview = [&devices](const TScoreReviewRequest& request) {
    for (int staff = 0; staff < request.table->RowCount(); ++staff)
      devices.push_back(request.table->CellText(staff, kReviewDevice));
  };
  ASSERT_TRUE(Run(kCmdScoreReview));
  EXPECT_EQ(devices, (std::vector<std::u16string>{u"Synth", u"<unavailable>"}));
}

TEST_F(ReviewCommandTest, DisabledWithoutTheDialog) {
  Open(kReviewScore);
  EXPECT_FALSE(Enabled(kCmdScoreReview));
}

}  // namespace
}  // namespace kvt::test
