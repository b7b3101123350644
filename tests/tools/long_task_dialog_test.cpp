// The long-task progress dialog: status lines, clamped bars, the cancel confirmation and the
// cancel test that the core's long loops reach through the services.
#include "tools/long_task_dialog.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>

#include "notation/services/services.h"
#include "tests/tools/recording_message_box.h"
#include "tools/gauge.h"
#include "tools/message_box_service.h"
#include "tools/window_placement.h"

namespace kvt {
namespace {

// While the fixture lives, its recorder is the application's message box service, so confirmations
// and warnings are recorded and answered from queued answers instead of being shown.
class LongTaskDialogTest : public testing::Test {
protected:
  test::TRecordingMessageBoxService boxes;
};

// With no dialog on the stack, the static test and the provider reached through TServices both
// answer false.
TEST_F(LongTaskDialogTest, NoDialogMeansNotCancelled) {
  EXPECT_FALSE(TLongTaskDlg::CheckCancel());
  EXPECT_FALSE(TLongTaskDlg::AnyActive());
  TLongTaskCancelProvider provider;
  TServices services;
  services.longTaskCancel = &provider;
  EXPECT_FALSE(LongTaskCancelOf(services).CheckCancel());
}

TEST_F(LongTaskDialogTest, WorkingTemplateHasOneLineAndOneBar) {
  // Template 574 with one status line and one bar.
  TLongTaskDlg dialog(nullptr, 574, 1, 1);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Working");
  EXPECT_EQ(dialog.StatusLabel(0)->text(), "Initializing...");
  dialog.SetStatusf("Reading staff %d of %d", 3, 12);
  EXPECT_EQ(dialog.StatusLabel(0)->text(), "Reading staff 3 of 12");
  dialog.SetStatusLine(1, "ignored");  // beyond the lines
  EXPECT_EQ(dialog.StatusLabel(1), nullptr);
  ASSERT_NE(dialog.Bar(0), nullptr);
  EXPECT_EQ(dialog.Bar(1), nullptr);
  dialog.SetProgressRange(40);
  // The range is 40, so 55 is clamped to 40 and -3, two lines down, is clamped to 0.
  dialog.SetProgress(55);
  EXPECT_EQ(dialog.Bar(0)->value(), 40);
  dialog.SetProgress(-3);
  EXPECT_EQ(dialog.Bar(0)->value(), 0);
  dialog.SetProgress2(10);  // no second bar: nothing happens
  // Close() takes the dialog off the stack of active dialogs even though the object still exists.
  dialog.Close();
  EXPECT_FALSE(TLongTaskDlg::AnyActive());
}

// The "Working" dialog comes up with its middle at the screen's centre, not its corner.
TEST_F(LongTaskDialogTest, WorkingDialogIsCentredAsItIsShown) {
  TLongTaskDlg dialog(nullptr, 574, 1, 1);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QPoint middle = dialog.frameGeometry().center();
  const QPoint centre = ScreenRect().center();
  // Within the rounding of the frame's margins.
  EXPECT_LE(std::abs(middle.x() - centre.x()), 3) << middle.x() << " " << centre.x();
  EXPECT_LE(std::abs(middle.y() - centre.y()), 3) << middle.y() << " " << centre.y();
  dialog.Close();
}

TEST_F(LongTaskDialogTest, SecondBarIsSegmentedAndSitsOnItsPlace) {
  // Two lines and two bars; only the second bar is drawn as LED segments.
  TLongTaskDlg dialog(nullptr, 900, 2, 2);
  dialog.show();
  ASSERT_NE(dialog.Bar(1), nullptr);
  EXPECT_FALSE(dialog.Bar(0)->IsLed());
  EXPECT_TRUE(dialog.Bar(1)->IsLed());
  // With no range set, the first bar runs from the default maximum of 100.
  EXPECT_EQ(dialog.Bar(0)->maximum(), 100);
  EXPECT_NE(dialog.Bar(0)->geometry(), dialog.Bar(1)->geometry());
  dialog.SetStatusLine(1, "second line");
  EXPECT_EQ(dialog.StatusLabel(1)->text(), "second line");
  // Shown as plain text, never as markup.
  dialog.SetStatus("<b>bold</b>");
  EXPECT_EQ(dialog.StatusLabel(0)->textFormat(), Qt::PlainText);
}

TEST_F(LongTaskDialogTest, LongFormattedStatusIsCutOnACharacterBoundary) {
  TLongTaskDlg dialog(nullptr, 571, 1, 0);
  dialog.show();
  std::string text;
  // 200 two-byte characters, 400 bytes in all, far past what the status line keeps.
  for (int i = 0; i < 200; ++i) text += "\xC3\xA9";  // é
  dialog.SetStatusf("x%s", text.c_str());
  const QString shown = dialog.StatusLabel(0)->text();
  EXPECT_EQ(shown.size(), 1 + 127);  // 255 bytes hold "x" and 127 whole characters
  // A cut through the middle of a two-byte sequence would show up as a replacement character.
  EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
}

TEST_F(LongTaskDialogTest, CancelAsksOnceAndOnlyYesCancels) {
  TLongTaskDlg dialog(nullptr, 571, 1, 0);
  dialog.show();
  // The queued No answers the single confirmation, so the dialog must stay uncancelled.
  boxes.Answer(IDNO);
  dialog.CancelButton()->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Are you sure?");
  EXPECT_EQ(boxes.boxes[0].caption, "Cancel Confirmation");
  // The confirmation is task-modal, with Yes and No buttons and a question icon.
  EXPECT_EQ(boxes.boxes[0].type, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
  EXPECT_FALSE(dialog.IsCancelled());
  boxes.Answer(IDYES);
  // Escape leads to the same confirmation as the Cancel button, and the queued Yes sets the
  // cancelled flag.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.IsCancelled());
  EXPECT_TRUE(TLongTaskDlg::CheckCancel());
  dialog.CancelButton()->click();
  EXPECT_EQ(boxes.boxes.size(), 2u);  // asked nothing the second time
  EXPECT_TRUE(dialog.isVisible());    // cancelling never closes the dialog
  // Clearing the flag makes the static test false again while the dialog stays active.
  dialog.ResetCancel();
  EXPECT_FALSE(TLongTaskDlg::CheckCancel());
}

TEST_F(LongTaskDialogTest, WarningCanLeadToTheCancelQuestion) {
  TLongTaskDlg dialog(nullptr, 571, 1, 0);
  dialog.show();
  // OK on the warning just goes on; Cancel on the second warning leads to the confirmation, which
  // Yes answers, so three boxes are shown in all.
  boxes.Answer(IDOK);
  dialog.WarnOrCancel("Track %d has no events", 4);
  EXPECT_FALSE(dialog.IsCancelled());
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDYES);
  dialog.WarnOrCancel("Track %d has no events", 5);
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[0].caption, "Warning");
  EXPECT_EQ(boxes.boxes[0].text, "Track 4 has no events");
  EXPECT_EQ(boxes.boxes[0].type, MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL);
  EXPECT_EQ(boxes.boxes[2].text, "Are you sure?");
  EXPECT_TRUE(dialog.IsCancelled());
}

TEST_F(LongTaskDialogTest, NestedDialogsRestoreTheOuterOne) {
  TLongTaskDlg outer(nullptr, 574, 1, 1);
  outer.show();
  // The outer dialog is cancelled before the inner one hides it.
  boxes.Answer(IDYES);
  outer.CancelButton()->click();
  {
    TLongTaskDlg inner(nullptr, 571, 1, 0);
    inner.show();
    EXPECT_FALSE(TLongTaskDlg::CheckCancel());  // the inner one is active
    inner.Close();
    // Once the inner dialog is closed, the outer one is on top again and its cancelled flag shows
    // through.
    EXPECT_TRUE(TLongTaskDlg::CheckCancel());
    // Shown again so that its destructor, not Close(), has to take it off the stack.
    inner.show();
  }  // deleted while shown: it leaves the stack too
  TLongTaskCancelProvider provider;
  TServices services;
  services.longTaskCancel = &provider;
  // The provider reached through TServices reports the same flag that the static test does.
  EXPECT_TRUE(LongTaskCancelOf(services).CheckCancel());
  outer.Close();
  // With the last dialog closed, the stack is empty and the answer is false.
  EXPECT_FALSE(LongTaskCancelOf(services).CheckCancel());
}

TEST_F(LongTaskDialogTest, DialogIsApplicationModal) {
  TLongTaskDlg dialog(nullptr, 571, 1, 0);
  EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

}  // namespace
}  // namespace kvt
