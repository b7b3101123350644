// The "Toolbars" dialog: showing and hiding toolbars, the piano style, and the way on to
// "Customize Toolbars".

#include "app/dialogs/toolbars/toolbars_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "app/dialogs/toolbars/customize_toolbars_dialog.h"
#include "tests/tools/when_modal.h"
#include "tests/app/dialogs/toolbars/toolbar_set_fixture.h"

namespace kvt {
namespace {

class ToolbarsDialogTest : public test::ToolbarSetFixture {};

// The visible toolbar starts selected and the hidden one does not. Swapping the selection does
// nothing until Apply. OK applies a later reselection in the same way.
TEST_F(ToolbarsDialogTest, SelectionShowsAndHidesOnApplyAndOk) {
  TToolbar* shown = set->Make("Shown", TBRS_ALIGN_TOP, {2});
  TToolbar* hidden = set->Make("Hidden", TBRS_ALIGN_RIGHT | TBRS_HIDDEN, {3});
  TToolbarDlg dialog(window.get(), *set);
  ASSERT_EQ(dialog.List().count(), 2);
  EXPECT_EQ(dialog.List().item(0)->text(), "Shown");
  EXPECT_TRUE(dialog.List().item(0)->isSelected());
  EXPECT_FALSE(dialog.List().item(1)->isSelected());
  dialog.List().item(0)->setSelected(false);
  dialog.List().item(1)->setSelected(true);
  EXPECT_FALSE(shown->IsHidden());  // nothing before Apply
  static_cast<QPushButton*>(dialog.Control(TToolbarDlg::kApplyId))->click();
  EXPECT_TRUE(shown->IsHidden());
  EXPECT_FALSE(hidden->IsHidden());
  EXPECT_TRUE(hidden->isVisible());
  // Showing the hidden toolbar must keep its right-side alignment and not reset it to a default
  // side.
  EXPECT_EQ(hidden->Style() & TBRS_ALIGN_ANY, TBRS_ALIGN_RIGHT);
  dialog.List().item(0)->setSelected(true);
  dialog.accept();
  EXPECT_FALSE(shown->IsHidden());
}

// Cancel drops a changed style even though the combo shows it. Only accept passes the new style to
// SetPianoStyle.
TEST_F(ToolbarsDialogTest, PianoStyleIsStoredOnlyWhenChanged) {
  set->Make("Piano", TBRS_ALIGN_BOTTOM, {57});
  set->pianoStyle = "Large";
  TToolbarDlg dialog(window.get(), *set);
  // The combo opens on the stored style and lists exactly the two styles that PianoStyles returns.
  EXPECT_EQ(dialog.PianoStyle().currentText(), "Large");
  EXPECT_EQ(dialog.PianoStyle().count(), 2);
  dialog.PianoStyle().setCurrentText("Default");
  dialog.reject();
  EXPECT_EQ(set->pianoStyle, "Large");
  TToolbarDlg again(window.get(), *set);
  again.PianoStyle().setCurrentText("Default");
  again.accept();
  EXPECT_EQ(set->pianoStyle, "Default");
}

TEST_F(ToolbarsDialogTest, CustomizeEndsTheDialogAndOpensTheCustomizeDialog) {
  set->Make("Alpha", TBRS_ALIGN_TOP, {2});
  bool customized = false;
  test::WhenModal<TToolbarDlg>([](TToolbarDlg& dialog) {
    // The Customize button ends the Toolbars dialog with kCustomizeResult instead of applying
    // anything.
    static_cast<QPushButton*>(dialog.Control(TToolbarDlg::kCustomizeResult))->click();
  });
  // The customise dialog opens after the first has closed.
  QTimer::singleShot(0, [&customized] {
    test::WhenModal<TCustomizeTBarDlg>([&customized](TCustomizeTBarDlg& dialog) {
      // The customise dialog must open on the toolbar that was listed, here "Alpha".
      customized = dialog.ToolbarBox().currentText() == "Alpha";
      dialog.reject();
    });
  });
  // customized stays false unless the second dialog really opened after this call ended the first.
  RunToolbarsDialog(window.get(), *set);
  EXPECT_TRUE(customized);
}

}  // namespace
}  // namespace kvt
