// The editing commands' dialogs, offscreen: what they show and what they answer, and the
// respelling warning's stepping.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/dialogs/editor/copy_how_much_dialog.h"
#include "app/dialogs/editor/goto_dialog.h"
#include "app/dialogs/editor/respell_warn_dialog.h"
#include "app/dialogs/editor/staff_transpose_dialog.h"
#include "app/dialogs/editor/zoom_dialog.h"
#include "app/editor/editor_zoom.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

TEST(GotoDialog, ShowsTheRangeAndAnswersTheChoice) {
  // Fields are first bar, last bar, current bar and the selection flag, matching the minimum 5,
  // maximum 32007 and start value 9 checked below.
  TGotoRequest request{5, 5 + 32002, 9, false};
  TGotoDialog dialog(nullptr, request);
  EXPECT_EQ(dialog.windowTitle(), "Goto Measure");
  EXPECT_EQ(dialog.Control(TGotoDialog::kBarNumberId), &dialog.BarNumber());
  EXPECT_EQ(dialog.BarNumber().Minimum(), 5);
  EXPECT_EQ(dialog.BarNumber().Maximum(), 32007);
  EXPECT_EQ(dialog.BarNumber().GetValue(), 9);
  EXPECT_EQ(dialog.MakeSelection().text(), "Make &Selection");
  // 40000 is above the maximum, so Apply answers 32007.
  dialog.BarNumber().SetValue(40000);  // limited to the range
  dialog.MakeSelection().setChecked(true);
  dialog.Apply(request);
  EXPECT_EQ(request.bar, 32007);
  EXPECT_TRUE(request.makeSelection);
}

TEST(StaffTransposeDialog, StartsFromTheChoiceAndAnswersWhatIsShown) {
  // Semitones, the playback update flag and the key spelling preference, which Choice must give
  // back unchanged before any edit.
  const TTransposeChoice start{-4, true, kKeyFavorSharps};
  TStaffTransposeDialog dialog(nullptr, start);
  EXPECT_EQ(dialog.windowTitle(), "Staff Transpose");
  EXPECT_EQ(dialog.Choice(), start);
  EXPECT_EQ(dialog.Control(TStaffTransposeDialog::kSemitonesId), &dialog.Semitones());
  EXPECT_EQ(dialog.Semitones().Minimum(), -12);
  EXPECT_EQ(dialog.Semitones().Maximum(), 12);
  EXPECT_EQ(dialog.UpdatePlayback().text(), "&Update staff play back transposition");
  dialog.Semitones().SetValue(7);
  dialog.UpdatePlayback().setChecked(false);
  dialog.Preference(kKeyFavorFlats).setChecked(true);
  EXPECT_EQ(dialog.Choice(), (TTransposeChoice{7, false, kKeyFavorFlats}));
}

// Fake chord source: shown is the index of the chord on view, starting at 0, and HasNext stays
// true until the last of count chords. CaretRect moves down 100 pixels per chord.
class TCountedSteps final : public TRespellWarnSteps {
public:
  explicit TCountedSteps(int count) : count(count) {}
  bool HasNext() const override { return shown + 1 < count; }
  bool ShowNext() override {
    if (!HasNext()) return false;
    ++shown;
    return true;
  }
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
  EXPECT_TRUE(dialog.NextChord().isEnabled());
  QTest::mouseClick(&dialog.NextChord(), Qt::LeftButton);
  EXPECT_EQ(steps.shown, 1);
  EXPECT_TRUE(dialog.NextChord().isEnabled());
  QTest::mouseClick(&dialog.NextChord(), Qt::LeftButton);
  EXPECT_EQ(steps.shown, 2);
  // With three chords, two clicks reach the last one and the button turns off; with a single chord
  // it is off from the start.
  EXPECT_FALSE(dialog.NextChord().isEnabled());

  TCountedSteps single(1);
  TRespellWarnDlg alone(nullptr, single);
  EXPECT_FALSE(alone.NextChord().isEnabled());
}

TEST(RespellWarnDialog, ButtonsAnswerProceedOrGoBack) {
  TCountedSteps steps(1);
  TRespellWarnDlg dialog(nullptr, steps);
  QTest::mouseClick(&dialog.Proceed(), Qt::LeftButton);
  // Proceed closes with IDOK and Goto Score Editor with IDCANCEL; the same step source is reused
  // for both dialogs.
  EXPECT_EQ(dialog.result(), IDOK);
  TRespellWarnDlg back(nullptr, steps);
  QTest::mouseClick(&back.GotoEditor(), Qt::LeftButton);
  EXPECT_EQ(back.result(), IDCANCEL);
}

TEST(ZoomDialogTest, PreselectsTheCurrentLevelAndAnswersItsZoom) {
  struct {
    int zoom, row;
  } cases[] = {{8, 3}, {9, 3}, {2, 0}, {50, 24}, {200, 24}};
  for (const auto& c : cases) {
    TZoomDialog dialog(nullptr, c.zoom, 8);
    EXPECT_EQ(dialog.Levels().currentRow(), c.row) << c.zoom;
    EXPECT_EQ(dialog.Levels().count(), kZoomDialogLevels);
  }
  TZoomDialog dialog(nullptr, 8, 8);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Editor Zoom"));
  // Row text comes from ZoomLevelText; row 3 reads as level 4 against 8, and row 11 answers zoom
  // 24.
  EXPECT_EQ(dialog.Levels().item(3)->text().toStdString(), ZoomLevelText(4, 8));
  dialog.Levels().setCurrentRow(11);
  EXPECT_EQ(dialog.ChosenZoom(), 24);
}

TEST(CopyHowMuchDialogTest, JustTheActiveStaffIsTheDefault) {
  TCopyHowMuchDialog dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy Special"));
  // The active-staff button starts checked, and Choice follows whichever button is checked.
  EXPECT_TRUE(dialog.ActiveStaffButton().isChecked());
  EXPECT_EQ(dialog.Choice(), TCopyHowMuch::kActiveStaff);
  dialog.AllStavesButton().setChecked(true);
  EXPECT_EQ(dialog.Choice(), TCopyHowMuch::kAllStaves);
  EXPECT_EQ(dialog.ActiveStaffButton().text(), QStringLiteral("&Just the active staff"));
  EXPECT_EQ(dialog.AllStavesButton().text(), QStringLiteral("&All open staves"));
}

}  // namespace
}  // namespace kvt
