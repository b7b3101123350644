// Staff Properties, Move Staff, the layering tool and the mute list through the scripted dialog
// service: OK changes the score in one undo entry that undo and redo take back and repeat;
// Cancel changes neither score nor history.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/edit_dialogs.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_snapshot.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

using StaffListCommandsTest = StaffCommandsFixture;

// Builds the text of a score with the given number of staves, named S0, S1, … in order, each
// holding only a treble clef. With 3 it yields S0 S1 S2, the names the Names() checks compare
// against.
std::string StaffListScore(int staves) {
  std::string text;
  for (int i = 0; i < staves; ++i) {
    const std::string name = "S" + std::to_string(i);
    text += StaffLine(name.c_str()) + "|Clef|Type:Treble\r\n";
  }
  return text;
}

// Each command stays disabled until its own dialog is made available. Streaming the id makes a
// failing assertion name the command.
TEST_F(StaffListCommandsTest, CommandsNeedTheirDialogs) {
  Open(StaffListScore(3));
  for (int id : {kCmdStaffProperties, kCmdMoveStaff, kCmdLayeringTool, kCmdMuteList})
    EXPECT_FALSE(Enabled(id)) << id;
  dialogs.MakeAvailable({TEditDialog::kStaffProperties, TEditDialog::kMoveStaff,
                         TEditDialog::kLayeringTool, TEditDialog::kMuteList});
  // The layering tool opens on a score without layered staves.
  for (int id : {kCmdStaffProperties, kCmdMoveStaff, kCmdLayeringTool, kCmdMuteList})
    EXPECT_TRUE(Enabled(id)) << id;
}

// The dialog hook edits a copy of the active staff, staff 1. With OK, the new name and channel
// reach staff 1 and the shown index records which staff was offered.
TEST_F(StaffListCommandsTest, StaffPropertiesApplyTheCopy) {
  Open(StaffListScore(3));
  dialogs.MakeAvailable({TEditDialog::kStaffProperties});
  view->SetActiveStaff(1, false);
  dialogs.onStaffProperties = [](TMusicStaff& copy) {
    copy.SetName(u"Renamed");
    copy.SetChannel(15);
  };
  RunUndoRedo(kCmdStaffProperties);
  EXPECT_EQ(dialogs.shownStaffIndex, (std::vector<int>{1}));
  EXPECT_EQ(Name(1), u"Renamed");
  EXPECT_EQ(Staff(1).GetChannel(), 15);

  // The text and the undo top are taken before the cancelled run. Cancel must leave both as they
  // were, even though the hook renamed the copy.
  const std::string text = Text();
  const int top = undo.Top();
  dialogs.answerOk = false;
  dialogs.onStaffProperties = [](TMusicStaff& copy) { copy.SetName(u"Cancelled"); };
  Run(kCmdStaffProperties);
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(undo.Top(), top);
}

// Properties (51) with nothing selected is Staff Properties of the active staff.
TEST_F(StaffListCommandsTest, PropertiesWithoutSelectionEditTheActiveStaff) {
  // With nothing selected, command 51 is enabled only once the staff-properties dialog is
  // available. It then offers the active staff, index 2.
  constexpr int kCmdProperties = 51;
  Open(StaffListScore(3));
  view->SetActiveStaff(2, false);
  ASSERT_FALSE(view->HasSelection());
  EXPECT_FALSE(Enabled(kCmdProperties));
  dialogs.MakeAvailable({TEditDialog::kStaffProperties});
  EXPECT_TRUE(Enabled(kCmdProperties));
  dialogs.onStaffProperties = [](TMusicStaff& copy) { copy.SetName(u"Viola"); };
  RunUndoRedo(kCmdProperties);
  EXPECT_EQ(dialogs.shownStaffIndex, (std::vector<int>{2}));
  EXPECT_EQ(Names(), "S0 S1 Viola");
}

// Moving staff 0 to place 2 among four gives S1 S2 S0 S3. The active staff follows the moved staff
// to its new index, 2.
TEST_F(StaffListCommandsTest, MoveStaffGoesToThePickedPlace) {
  Open(StaffListScore(4));
  dialogs.MakeAvailable({TEditDialog::kMoveStaff});
  view->SetActiveStaff(0, false);
  dialogs.moveTo = 2;
  RunUndoRedo(kCmdMoveStaff);
  EXPECT_EQ(Names(), "S1 S2 S0 S3");
  EXPECT_EQ(view->ActiveScoreStaff(), 2);
}

// Eleven staves are all shown, so the links and mutes cover every one. Setting links 8 and 9
// layers those staves with the next. The mute list's run ends as a whole-score undo entry tagged
// with its own command.
TEST_F(StaffListCommandsTest, LayeringAndMutingOfManyStavesUndoWhole) {
  Open(StaffListScore(11));
  dialogs.MakeAvailable({TEditDialog::kLayeringTool, TEditDialog::kMuteList});
  ASSERT_EQ(view->ShownStaffCount(), 11);
  std::vector<bool> links(11, false);
  links[8] = links[9] = true;
  dialogs.layerLinks = links;
  RunUndoRedo(kCmdLayeringTool);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Staff(i).GetLayerWithNext(), links[i]) << i;

  std::vector<bool> muted(11, false);
  muted[0] = muted[9] = muted[10] = true;
  dialogs.mutedAnswer = muted;
  RunUndoRedo(kCmdMuteList);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Staff(i).IsMuted(), muted[i]) << i;
  EXPECT_EQ(undo.PeekUndo(0).kind, kUndoScore);
  EXPECT_EQ(undo.PeekUndo(0).command, kCmdMuteList);
}

}  // namespace
}  // namespace kvt::test
