// The program's dialog service for the editing commands: the dialogs it offers, and what the
// user types into a dialog it runs reaching the caller after OK.

#include "app/shell/qt_edit_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/dialogs/editor/goto_dialog.h"
#include "app/dialogs/editor/staff_transpose_dialog.h"
#include "tests/tools/when_modal.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// The dialog opens with its number field focused and its value selected: what the user types
// replaces the value, and OK takes it (Cancel when the text is not what was typed, so that a
// refusal fails the test instead of waiting on its message).
void TypeIntoTheFocusedField(TKVDlgBase& dialog, int32_t fieldId, const char* typed) {
  auto* field = static_cast<TEditNumber*>(dialog.Control(fieldId));
  const bool active = QTest::qWaitForWindowActive(&dialog);
  EXPECT_TRUE(active);
  EXPECT_EQ(QApplication::focusWidget(), field);
  if (active) QTest::keyClicks(QApplication::focusWidget(), typed);
  EXPECT_EQ(field->text(), QString::fromLatin1(typed));
  const bool replaced = field->text() == QString::fromLatin1(typed);
  QTest::mouseClick(dialog.Control(replaced ? IDOK : IDCANCEL), Qt::LeftButton);
}

TEST(GotoDialog, TypingReplacesTheBarShown) {
  TQtEditDialogs dialogs;
  TGotoRequest request{1, 40, 9, false};
  test::WhenModal<TGotoDialog>(
      [](TGotoDialog& dialog) { TypeIntoTheFocusedField(dialog, TGotoDialog::kBarNumberId, "3"); });
  ASSERT_TRUE(dialogs.Goto(nullptr, request));
  EXPECT_EQ(request.bar, 3);
}

TEST(StaffTransposeDialog, TypingReplacesTheSemitonesShown) {
  TQtEditDialogs dialogs;
  TTransposeChoice choice{-4, false, kKeyMinimize};
  test::WhenModal<TStaffTransposeDialog>([](TStaffTransposeDialog& dialog) {
    TypeIntoTheFocusedField(dialog, TStaffTransposeDialog::kSemitonesId, "2");
  });
  ASSERT_TRUE(dialogs.Transpose(nullptr, choice));
  EXPECT_EQ(choice, (TTransposeChoice{2, false, kKeyMinimize}));
}

TEST(QtEditDialogs, OffersOnlyTheDialogsBuilt) {
  const TQtEditDialogs dialogs;
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kGoto));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kZoom));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kTranspose));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kRespellWarning));
  for (TEditDialog built :
       {TEditDialog::kItemProperties, TEditDialog::kPageSetup, TEditDialog::kStaffProperties,
        TEditDialog::kMoveStaff, TEditDialog::kLayeringTool, TEditDialog::kMuteList,
        TEditDialog::kFind, TEditDialog::kLyrics, TEditDialog::kScoreReview,
        TEditDialog::kUserObject})
    EXPECT_TRUE(dialogs.IsAvailable(built)) << static_cast<int>(built);
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kManageObjects));
  for (TEditDialog later : {TEditDialog::kUserTool, TEditDialog::kSelectorMenu})
    EXPECT_FALSE(dialogs.IsAvailable(later)) << static_cast<int>(later);
}

}  // namespace
}  // namespace kvt
