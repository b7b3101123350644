// The Qt dialogs of the staff commands, offscreen: what they show, what they answer, and the
// respelling warning's stepping.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/editor/goto_dialog.h"
#include "app/editor/qt_edit_dialogs.h"
#include "app/editor/respell_warn_dialog.h"
#include "app/editor/staff_transpose_dialog.h"
#include "tests/app/dialogs/midi_import/modal_helper.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

TEST(GotoDialog, ShowsTheRangeAndAnswersTheChoice) {
  TGotoRequest request{5, 5 + 32002, 9, false};
  TGotoDialog dialog(nullptr, request);
  EXPECT_EQ(dialog.windowTitle(), "Goto Measure");
  EXPECT_EQ(dialog.Control(TGotoDialog::kBarNumberId), &dialog.BarNumber());
  EXPECT_EQ(dialog.BarNumber().Minimum(), 5);
  EXPECT_EQ(dialog.BarNumber().Maximum(), 32007);
  EXPECT_EQ(dialog.BarNumber().GetValue(), 9);
  EXPECT_EQ(dialog.MakeSelection().text(), "Make &Selection");
  dialog.BarNumber().SetValue(40000);  // limited to the range
  dialog.MakeSelection().setChecked(true);
  // Apply copies the field and check box back into the request; the 40000 typed above the maximum
  // 32007 comes back as 32007.
  dialog.Apply(request);
  EXPECT_EQ(request.bar, 32007);
  EXPECT_TRUE(request.makeSelection);
}

TEST(StaffTransposeDialog, StartsFromTheChoiceAndAnswersWhatIsShown) {
  const TTransposeChoice start{-4, true, kKeyFavorSharps};
  TStaffTransposeDialog dialog(nullptr, start);
  EXPECT_EQ(dialog.windowTitle(), "Staff Transpose");
  // Before any edit the dialog answers exactly the choice it was built from, so each control
  // starts from that choice's field.
  EXPECT_EQ(dialog.Choice(), start);
  EXPECT_EQ(dialog.Control(TStaffTransposeDialog::kSemitonesId), &dialog.Semitones());
  EXPECT_EQ(dialog.Semitones().Minimum(), -12);
  EXPECT_EQ(dialog.Semitones().Maximum(), 12);
  EXPECT_EQ(dialog.UpdatePlayback().text(), "&Update staff play back transposition");
  dialog.Semitones().SetValue(7);
  dialog.UpdatePlayback().setChecked(false);
  dialog.Preference(kKeyFavorFlats).setChecked(true);
  // Choice is read from the controls as they stand: semitones 7, playback unchecked and the flats
  // button give {7, false, kKeyFavorFlats}.
  EXPECT_EQ(dialog.Choice(), (TTransposeChoice{7, false, kKeyFavorFlats}));
}

// The dialog opens with its number field focused and its value selected: what the user types
// replaces the value, and OK takes it (Cancel when the text is not what was typed, so that a
// refusal fails the test instead of waiting on its message).
void TypeIntoTheFocusedField(TKVDlgBase& dialog, int32_t fieldId, const char* typed) {
  // The control under this id is taken to be a number field; both callers pass their dialog's
  // number-field id.
  auto* field = static_cast<TEditNumber*>(dialog.Control(fieldId));
  // Typing waits until the modal window is active, because the keys go to whatever widget has
  // focus.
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
  // The callback is handed the goto dialog once it runs modally, so the blocking Goto call below
  // can be answered from inside.
  test::WhenModal<TGotoDialog>(
      [](TGotoDialog& dialog) { TypeIntoTheFocusedField(dialog, TGotoDialog::kBarNumberId, "3"); });
  // True only when OK closed the dialog; the typed "3" replaced the starting bar 9.
  ASSERT_TRUE(dialogs.Goto(nullptr, request));
  EXPECT_EQ(request.bar, 3);
}

TEST(StaffTransposeDialog, TypingReplacesTheSemitonesShown) {
  TQtEditDialogs dialogs;
  // Only the semitones field is typed into, so the playback flag and key preference must come back
  // as they went in.
  TTransposeChoice choice{-4, false, kKeyMinimize};
  test::WhenModal<TStaffTransposeDialog>([](TStaffTransposeDialog& dialog) {
    TypeIntoTheFocusedField(dialog, TStaffTransposeDialog::kSemitonesId, "2");
  });
  ASSERT_TRUE(dialogs.Transpose(nullptr, choice));
  EXPECT_EQ(choice, (TTransposeChoice{2, false, kKeyMinimize}));
}

// Steps numbered from 0 up to count - 1, with shown as the current one; with count 3, HasNext
// holds at shown 0 and 1, and two ShowNext calls stop at shown 2.
class TCountedSteps final : public TRespellWarnSteps {
public:
  explicit TCountedSteps(int count) : count(count) {}
  bool HasNext() const override { return shown + 1 < count; }
  bool ShowNext() override {
    if (!HasNext()) return false;
    ++shown;
    return true;
  }
  // The caret drops 100 pixels per step shown: step 2 gives a rectangle at y 230.
  QRect CaretRect() const override { return QRect(20, 30 + shown * 100, 1, 10); }
  int count;
  int shown = 0;
};

TEST(RespellWarnDialog, NextChordIsDisabledAfterTheLast) {
  TCountedSteps steps(3);
  TRespellWarnDlg dialog(nullptr, steps);
  EXPECT_EQ(dialog.windowTitle(), "Staff Audit Enharmonic Spelling Warning");
  EXPECT_EQ(dialog.NextChord().text(), "Show &Next Chord");
  EXPECT_EQ(dialog.GotoEditor().text(), "&Goto Score Editor");
  EXPECT_EQ(dialog.Proceed().text(), "&Proceed with Audit");
  // With three steps and the first shown, a next step exists, so the button starts enabled.
  EXPECT_TRUE(dialog.NextChord().isEnabled());
  QTest::mouseClick(&dialog.NextChord(), Qt::LeftButton);
  EXPECT_EQ(steps.shown, 1);
  EXPECT_TRUE(dialog.NextChord().isEnabled());
  QTest::mouseClick(&dialog.NextChord(), Qt::LeftButton);
  EXPECT_EQ(steps.shown, 2);
  // The dialog asks HasNext again after each click, so at shown 2 of 3 the button turns off.
  EXPECT_FALSE(dialog.NextChord().isEnabled());

  TCountedSteps single(1);
  TRespellWarnDlg alone(nullptr, single);
  // A single step has no next one from the start, so the button is disabled before any click.
  EXPECT_FALSE(alone.NextChord().isEnabled());
}

TEST(RespellWarnDialog, ButtonsAnswerProceedOrGoBack) {
  TCountedSteps steps(1);
  TRespellWarnDlg dialog(nullptr, steps);
  QTest::mouseClick(&dialog.Proceed(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), IDOK);
  // The same one-step object serves a second dialog; ShowNext is never called, so shown stays 0.
  TRespellWarnDlg back(nullptr, steps);
  QTest::mouseClick(&back.GotoEditor(), Qt::LeftButton);
  EXPECT_EQ(back.result(), IDCANCEL);
}

TEST(QtEditDialogs, OffersOnlyTheDialogsBuilt) {
  const TQtEditDialogs dialogs;
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kGoto));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kTranspose));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kRespellWarning));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kFind));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kLyrics));
  EXPECT_TRUE(dialogs.IsAvailable(TEditDialog::kScoreReview));
  // Each kind not yet built must answer false; the streamed number names the one that fails.
  for (TEditDialog later :
       {TEditDialog::kItemProperties, TEditDialog::kStaffProperties, TEditDialog::kMoveStaff,
        TEditDialog::kUserTool, TEditDialog::kUserObject, TEditDialog::kSelectorMenu})
    EXPECT_FALSE(dialogs.IsAvailable(later)) << static_cast<int>(later);
}

}  // namespace
}  // namespace kvt
