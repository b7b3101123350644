// Page Setup through the scripted dialog service: one undo entry for what OK changed, none for
// Cancel or an unchanged OK, and the margin unit remembered.

#include <gtest/gtest.h>

#include <string>

#include "app/editor/edit_dialogs.h"
#include "app/editor/page_setup_command.h"
#include "app/editor/undo_snapshot.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

using PageSetupCommandTest = StaffCommandsFixture;

const std::string kPageSetupStaff = StaffLine("Tune") + "|Clef|Type:Treble\r\n";

TEST_F(PageSetupCommandTest, OkChangesTheScoreInOneUndoStep) {
  Open(kPageSetupStaff);
  score->SetMargins({0.5f, 0.5f, 0.5f, 0.5f, false});
  score->SetPageNumbers(50000);
  const std::string before = Text();
  const int top = undo.Top();
  dialogs.onPageSetup = [](TPageSetupForm& form) {
    form.margins.SetUnit(kMarginCentimetres);
    form.margins.TakeShown(0, 2.54);
    form.barNumbers = 3;
  };
  ASSERT_TRUE(RunPageSetup(*view));
  EXPECT_EQ(score->GetMargins().top, 1.0f);
  EXPECT_EQ(score->GetBarNumbers(), 3);
  EXPECT_EQ(score->GetPageNumbers(), 50000);  // untouched, though beyond the field
  EXPECT_EQ(dialogs.marginUnit, kMarginCentimetres);
  ASSERT_EQ(undo.Top(), top + 1);
  EXPECT_EQ(undo.PeekUndo(0).kind, kUndoScore);
  EXPECT_EQ(undo.PeekUndo(0).command, 208);
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(score->GetPageNumbers(), 50000);
}

// A staff size change comes back as the dialog's form; it is one undo step with the zoom.
TEST_F(PageSetupCommandTest, StaffSizeAndZoomAreOneUndoStep) {
  Open(kPageSetupStaff);
  const float size = score->GetFonts().GetBaseSize();
  const int zoom = score->GetZoom();
  const int top = undo.Top();
  dialogs.onPageSetup = [](TPageSetupForm& form) {
    form.fonts.SetBaseSize(form.fonts.GetBaseSize() * 2);
    form.zoom *= 2;
  };
  ASSERT_TRUE(RunPageSetup(*view));
  EXPECT_FLOAT_EQ(score->GetFonts().GetBaseSize(), size * 2);
  EXPECT_EQ(score->GetZoom(), zoom * 2);
  ASSERT_EQ(undo.Top(), top + 1);
  ASSERT_TRUE(view->Undo());
  EXPECT_FLOAT_EQ(score->GetFonts().GetBaseSize(), size);
  EXPECT_EQ(score->GetZoom(), zoom);
}

TEST_F(PageSetupCommandTest, CancelOrNoChangeRecordsNothing) {
  Open(kPageSetupStaff);
  const std::string before = Text();
  const int top = undo.Top();
  EXPECT_FALSE(RunPageSetup(*view));  // an unchanged OK
  dialogs.answerOk = false;
  dialogs.onPageSetup = [](TPageSetupForm& form) { form.titlePage = !form.titlePage; };
  EXPECT_FALSE(RunPageSetup(*view));
  EXPECT_EQ(dialogs.pageSetupRuns, 2);
  EXPECT_EQ(undo.Top(), top);
  EXPECT_EQ(Text(), before);
}

}  // namespace
}  // namespace kvt::test
