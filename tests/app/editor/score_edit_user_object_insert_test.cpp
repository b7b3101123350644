// Insert > User Object: the chosen type at the caret after its plug-in's "create", as one undo
// entry; nothing when the choice or "create" is cancelled; Manage Objects when asked for.
#include <gtest/gtest.h>

#include "notation/items/item_cast.h"
#include "notation/items/user_object.h"
#include "notation/services/user_object_host.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

// The command id that every test here passes to Enabled and Run.
constexpr int kCmdInsertUserObjectHere = 166;

// Lets "create" set a parameter, or cancel.
class TCreatingObjects final : public TUserObjectHost {
public:
  // Every type counts as loaded, and the play, audit, spin and transpose hooks do nothing, so only
  // creation can be observed.
  bool IsUserObjectTypeLoaded(const char*) override { return true; }
  void PlayUserObject(TSimpleNtnIdx&, TStaffContextState&, TMidiFileBuf*) override {}
  void RunUserObjectAudit(TSimpleNtnIdx&) override {}
  void SpinUserObject(TSimpleNtnIdx&, int) override {}
  void TransposeUserObject(TSimpleNtnIdx&, const TStaffContextState&, int, int, bool) override {}
  // Records the type name and owner before answering, so a cancelled create still appears in
  // created. It sets "Made" even when cancelling, then returns false while cancel is set.
  bool CreateUserObject(TKVTUserObject& object, void* owner) override {
    created.push_back(object.GetTypeName());
    owners.push_back(owner);
    object.SetParam("Made", "yes");
    return !cancel;
  }
  bool cancel = false;
  std::vector<std::string> created;
  std::vector<void*> owners;
};

class UserObjectInsertTest : public StaffCommandsFixture {
protected:
  // Opens a staff with a clef and two quarter notes, makes the user object dialog available, turns
  // smart insertion off and puts the caret at item 2, where the inserted object is then looked
  // for.
  void SetUp() override {
    host.userObjects = &objects;
    Open(StaffLine("A") + "|Clef|Type:Treble\r\n|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n");
    dialogs.MakeAvailable({TEditDialog::kUserObject});
    host.options.smartInsertionPoint = false;
    view->SetCaretIndex(2, false);
  }
  TCreatingObjects objects;
};

TEST_F(UserObjectInsertTest, ChosenTypeIsCreatedAtTheCaretWithUndo) {
  // The caret is moved three steps vertically before its position is read, so the staff position
  // check follows the caret's height, not just its index.
  view->MoveCaretVertically(-3, false);
  const int caretPos = view->Caret().caretPos;
  dialogs.userObjectType = "Marker";
  const std::string before = Text();
  ASSERT_TRUE(Enabled(kCmdInsertUserObjectHere));
  ASSERT_TRUE(Run(kCmdInsertUserObjectHere));
  const auto* object = ItemAs<TKVTUserObject>(Staff(0).GetItem(2));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetTypeName(), "Marker");
  EXPECT_EQ(object->GetStaffPos(), caretPos);
  ASSERT_NE(object->FindParamValue("Made"), nullptr);
  // Exactly one create call, owned by the view seen as a QWidget pointer.
  EXPECT_EQ(objects.owners, (std::vector<void*>{static_cast<QWidget*>(view.get())}));
  // The insertion is a single undo entry tagged with this command, and undoing it restores the
  // text.
  EXPECT_EQ(undo.PeekUndo(0).command, kCmdInsertUserObjectHere);
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);

  // The dialog offers the type chosen last.
  Run(kCmdInsertUserObjectHere);
  EXPECT_EQ(dialogs.shownUserObjectTypes.back(), "Marker");
}

// Two cancel paths. A refused dialog never reaches create, so created stays empty. A refused
// create is reached once, yet the text and undo history stay unchanged.
TEST_F(UserObjectInsertTest, CancelledChoiceOrCreateInsertsNothing) {
  const std::string before = Text();
  dialogs.answerOk = false;
  Run(kCmdInsertUserObjectHere);
  EXPECT_TRUE(objects.created.empty());
  dialogs.answerOk = true;
  objects.cancel = true;
  Run(kCmdInsertUserObjectHere);
  EXPECT_EQ(objects.created.size(), 1u);
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
}

TEST_F(UserObjectInsertTest, ManageObjectsFromAddObjectOpensOnTheScoreAndInsertsNothing) {
  const std::string before = Text();
  dialogs.userObjectManage = true;
  Run(kCmdInsertUserObjectHere);
  // Manage Objects gets the view's own score, once.
  EXPECT_EQ(dialogs.manageObjectsScores, (std::vector<const TMusicScore*>{&view->Score()}));
  EXPECT_TRUE(objects.created.empty());
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
}

}  // namespace
}  // namespace kvt::test
