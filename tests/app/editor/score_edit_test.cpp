// The score editing view: its state from the file, caret and selection limits, zoom, active
// staff, scrolling, undo through the view, and offscreen paint probes on grab().

#include "app/editor/score_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/editor_zoom.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/bar_number_strip.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/music_font_profile.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/audit/staff_audit.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/chord_data.h"
#include "notation/items/clef_data.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/key_data.h"
#include "notation/items/music_note.h"
#include "notation/items/time_signature_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/app/example_score.h"

namespace kvt {
namespace {

// Colours written into host colour slots 2, 3 and 4 in SetUp. The paint probes search the grabbed
// images for these exact RGB values.
constexpr TColorRef kBackground = MakeColorRef(255, 255, 255);
constexpr TColorRef kActiveBand = MakeColorRef(200, 255, 200);
constexpr TColorRef kActiveInk = MakeColorRef(0, 0, 192);

// Builds a QRgb from the red, green and blue parts of a colour, so it can be compared with grabbed
// pixels. The probes mask both sides with 0xFFFFFF, so alpha never takes part.
QRgb Rgb(TColorRef c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// Each test starts from the example score at zoom 20 with the three probe colours set. Anything a
// test changes in the score before Open is what the view reads when it is built.
class ScoreEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    score = example::MakeExampleScore();
    host.colors.SetColor(2, kBackground);
    host.colors.SetColor(3, kActiveBand);
    host.colors.SetColor(4, kActiveInk);
    score->SetZoom(20);
  }
  // Builds a new view over the fixture's score, undo manager and host, replacing any earlier one.
  // It is sized 900 by 500 and marked active, so the active band is painted.
  TScoreEdit& Open() {
    view = std::make_unique<TScoreEdit>(nullptr, *score, undo, host);
    view->resize(900, 500);
    view->SetActive(true);
    return *view;
  }
  // Renders the viewport offscreen and converts it to RGB32, so pixel() values compare directly
  // with Rgb().
  QImage Grab() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  int LastIndex(int staff) const { return score->GetStaff(staff)->GetLastIndex(); }

  std::unique_ptr<TMusicScore> score;
  TNullScoreEditHost host;
  TUndoActionMgr undo{20, 1000};
  std::unique_ptr<TScoreEdit> view;
};

// Holds an editor state written into the score before the view opens, and the state the view must
// show afterwards.
struct TStateCase {
  const char* name;
  int staff, caret, anchor, pos;
  // Expected; a caret or anchor of -1 stands for the staff's last index.
  int wantStaff, wantCaret, wantAnchor, wantPos;
};

class ScoreEditStateTest : public ScoreEditTest,
                           public ::testing::WithParamInterface<TStateCase> {};

// The stored state passes through the view's limits when it opens. For example, CaretPastTheStaff
// stores caret 4000 on staff 1 and expects the last index of staff 1. PositionClamped stores a
// vertical position of 900 and expects 100.
TEST_P(ScoreEditStateTest, StoredStateIsLimited) {
  const TStateCase& c = GetParam();
  score->SetEditorState(c.staff, c.caret, c.anchor, c.pos);
  TScoreEdit& edit = Open();
  const int last = LastIndex(c.wantStaff);
  EXPECT_EQ(edit.Caret().staff, c.wantStaff);
  EXPECT_EQ(edit.Caret().caret, c.wantCaret < 0 ? last : c.wantCaret);
  EXPECT_EQ(edit.Caret().anchor, c.wantAnchor < 0 ? last : c.wantAnchor);
  EXPECT_EQ(edit.Caret().caretPos, c.wantPos);
  EXPECT_EQ(edit.ActiveScoreStaff(), c.wantStaff);
}

// A caret of 0 or below is lifted to 1. A negative staff or one past the score's staves falls back
// to staff 0 with caret and anchor 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreEditStateTest,
    ::testing::Values(TStateCase{"AsStored", 1, 5, 3, 4, 1, 5, 3, 4},
                      TStateCase{"CaretPastTheStaff", 1, 4000, 4000, 0, 1, -1, -1, 0},
                      TStateCase{"CaretBelowOne", 2, -7, -3, 0, 2, 1, 1, 0},
                      TStateCase{"CaretZero", 2, 0, 0, 0, 2, 1, 1, 0},
                      TStateCase{"PositionClamped", 0, 2, 2, 900, 0, 2, 2, 100},
                      TStateCase{"NegativeStaff", -4, 5, 5, 0, 0, 1, 1, 0},
                      TStateCase{"MissingStaff", 9, 5, 5, 0, 0, 1, 1, 0}),
    [](const ::testing::TestParamInfo<TStateCase>& info) { return std::string(info.param.name); });

// Holds a zoom written into the file and the zoom the view must use for it.
struct TZoomFileCase {
  int stored;
  int shown;
};

class ScoreEditZoomFileTest : public ScoreEditTest,
                              public ::testing::WithParamInterface<TZoomFileCase> {};

// The view corrects the stored zoom to an even value between 2 and 200 and writes it back to the
// score. The fonts' space takes the same value: 7 becomes 6; 1, 0 and -30 become 2; 201 and 100000
// become 200.
TEST_P(ScoreEditZoomFileTest, ZoomFromTheFileIsEvenAndInRange) {
  score->SetZoom(GetParam().stored);
  TScoreEdit& edit = Open();
  EXPECT_EQ(score->GetZoom(), GetParam().shown);
  EXPECT_EQ(edit.Fonts().GetSpace(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditZoomFileTest,
                         ::testing::Values(TZoomFileCase{8, 8}, TZoomFileCase{7, 6},
                                           TZoomFileCase{1, 2}, TZoomFileCase{0, 2},
                                           TZoomFileCase{-30, 2}, TZoomFileCase{201, 200},
                                           TZoomFileCase{100000, 200}));

// Index 0 becomes 1, so 1 is the lowest caret index. A huge index stops at the last index.
// Vertical moves of ±500 stop at -100 and +100.
TEST_F(ScoreEditTest, CaretStaysOnTheStaff) {
  TScoreEdit& edit = Open();
  edit.SetCaretIndex(0, false);
  EXPECT_EQ(edit.Caret().caret, 1);
  edit.SetCaretIndex(100000, false);
  EXPECT_EQ(edit.Caret().caret, LastIndex(edit.ActiveScoreStaff()));
  edit.MoveCaretVertically(-500, false);
  EXPECT_EQ(edit.Caret().caretPos, -100);
  edit.MoveCaretVertically(+500, false);
  EXPECT_EQ(edit.Caret().caretPos, 100);
}

// Extending from 3 by three steps reports a selection from 3 to 5. A plain move by one afterwards
// drops the selection.
TEST_F(ScoreEditTest, ExtendingSelectsAndAPlainMoveCollapses) {
  TScoreEdit& edit = Open();
  edit.SetCaretIndex(3, false);
  edit.MoveCaretBy(3, true);
  EXPECT_TRUE(edit.HasSelection());
  EXPECT_EQ(edit.Caret().SelectionStart(), 3);
  EXPECT_EQ(edit.Caret().SelectionEnd(), 5);
  edit.MoveCaretBy(1, false);
  EXPECT_FALSE(edit.HasSelection());
}

// From zoom 4, one ZoomOut reaches 2 and a second one returns false at the floor without recording
// anything, so the undo top stays 1. After ApplyZoom to 200, ZoomIn fails at the ceiling and the
// fonts' space stays 200.
TEST_F(ScoreEditTest, ZoomStepsStayEvenAndInRange) {
  score->SetZoom(4);
  TScoreEdit& edit = Open();
  EXPECT_TRUE(edit.ZoomOut());
  EXPECT_EQ(score->GetZoom(), 2);
  EXPECT_FALSE(edit.ZoomOut());
  EXPECT_EQ(score->GetZoom(), 2);
  EXPECT_EQ(undo.Top(), 1);  // only the real change was recorded
  EXPECT_TRUE(edit.ApplyZoom(kCmdZoomDialog, 200));
  EXPECT_FALSE(edit.ZoomIn());
  EXPECT_EQ(score->GetZoom(), 200);
  EXPECT_EQ(edit.Fonts().GetSpace(), 200);
}

// ZoomIn steps from 20 to 22. Undo and redo must bring back the fonts' space as well as the
// score's zoom, so the view reformats on each of them.
TEST_F(ScoreEditTest, UndoOfZoomReformats) {
  TScoreEdit& edit = Open();
  ASSERT_TRUE(edit.ZoomIn());
  EXPECT_EQ(edit.Fonts().GetSpace(), 22);
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(score->GetZoom(), 20);
  EXPECT_EQ(edit.Fonts().GetSpace(), 20);
  ASSERT_TRUE(edit.Redo());
  EXPECT_EQ(edit.Fonts().GetSpace(), 22);
}

// Odd requests move toward the old zoom: 9 after 8 gives 8, 7 after 8 gives 8, and 9 after 12
// gives 10. Out-of-range requests clamp: 0 and -5 give 2, while 202 and 1001 give 200.
TEST(EditorZoomTest, LimitZoom) {
  struct {
    int requested, old, result;
  } cases[] = {{10, 8, 10}, {6, 8, 6},       {9, 8, 8},  {7, 8, 8},     {9, 12, 10},
               {0, 2, 2},   {202, 200, 200}, {-5, 8, 2}, {1001, 4, 200}};
  for (const auto& c : cases) EXPECT_EQ(LimitZoom(c.requested, c.old), c.result) << c.requested;
}

// The level text pads short numbers after a non-breaking space, so "1" and "25" line up, and ends
// with a percentage in parentheses. The loops check a round trip: each even zoom from kMinZoom to
// 50 maps to a dialog choice and back to itself. Every choice the dialog offers maps to an even
// zoom.
TEST(EditorZoomTest, DialogLevels) {
  EXPECT_EQ(ZoomLevelText(1, 8), "1\u00a0  (25%)");
  EXPECT_EQ(ZoomLevelText(4, 8), "4\u00a0  (100%)");
  EXPECT_EQ(ZoomLevelText(25, 8), "25\u00a0(625%)");
  EXPECT_EQ(ZoomLevelText(3, 0), "3\u00a0  (600%)");
  for (int zoom = kMinZoom; zoom <= 50; zoom += 2)
    EXPECT_EQ(ZoomOfDialogChoice(ZoomDialogChoice(zoom)), zoom);
  // Every answer of the dialog is even.
  for (int choice = 0; choice < kZoomDialogLevels; ++choice)
    EXPECT_EQ(ZoomOfDialogChoice(choice) % 2, 0);
}

// The example score shows three staves. An active index of 7 clamps to the last, 2, and -3 clamps
// to 0. Changing the staff resets the vertical caret position to 0.
TEST_F(ScoreEditTest, ActiveStaffFollowsTheIndexWithinTheShownStaves) {
  TScoreEdit& edit = Open();
  ASSERT_EQ(edit.ShownStaffCount(), 3);
  edit.SetActiveStaff(7, false);
  EXPECT_EQ(edit.ActiveStaffIndex(), 2);
  EXPECT_EQ(edit.ActiveScoreStaff(), 2);
  edit.SetActiveStaff(-3, false);
  EXPECT_EQ(edit.ActiveStaffIndex(), 0);
  EXPECT_EQ(edit.Caret().caretPos, 0);
}

// Staff 2 is left out at open, leaving two shown. ShowStaff(2) then shows that staff alone and
// makes it active.
TEST_F(ScoreEditTest, ShowingAHiddenStaffShowsItAlone) {
  for (int i = 0; i < 3; ++i) score->SetStaffIncluded(i, i != 2);
  TScoreEdit& edit = Open();
  ASSERT_EQ(edit.ShownStaffCount(), 2);
  edit.ShowStaff(2);
  EXPECT_EQ(edit.ShownStaffCount(), 1);
  EXPECT_EQ(edit.ActiveScoreStaff(), 2);
}

// With no staff included, the view shows the staves that share the first staff's group. Moving
// staff 2 into another group leaves staves 0 and 1.
TEST_F(ScoreEditTest, NoShownStaffShowsTheFirstStaffsGroup) {
  for (int i = 0; i < 3; ++i) score->SetStaffIncluded(i, false);
  score->GetStaff(2)->SetGroup(u"Other");
  TScoreEdit& edit = Open();
  EXPECT_EQ(edit.ShownStaffCount(), 2);
}

// Appends 160 quarter notes whose positions cycle from -3 to 3, making staff 0 much wider than the
// 900-pixel view.
TEST_F(ScoreEditTest, CaretIsScrolledIntoView) {
  // A long staff: forty bars of quarter notes.
  TMusicStaff& staff = *score->GetStaff(0);
  for (int i = 0; i < 160; ++i)
    staff.InsertItem(std::make_unique<TMusicNote>(i % 7 - 3, 3, 0, 0), staff.GetLastIndex());
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(0, false);
  // Putting the caret near the staff's end must scroll horizontally so the caret's point lies
  // inside the viewport. Going back to index 1 must scroll back to slot 0.
  edit.SetCaretIndex(staff.GetLastIndex() - 2, false);
  EXPECT_GT(edit.HScrollSlot(), 0);
  const QPoint p = edit.CaretPoint();
  EXPECT_GE(p.x(), 0);
  EXPECT_LT(p.x(), edit.viewport()->width());
  edit.SetCaretIndex(1, false);
  EXPECT_EQ(edit.HScrollSlot(), 0);
  EXPECT_EQ(edit.CaretPoint().x() >= 0, true);
}

// Records an edit by hand the way a command does, then checks that undo through the view puts it
// back.
TEST_F(ScoreEditTest, UndoThroughTheViewRestoresTheStaff) {
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(1, false);
  edit.SetCaretIndex(6, false);
  const uint64_t saved = undo.StateSerial();
  TMusicStaff& staff = *score->GetStaff(1);
  const int count = staff.GetItemCount();
  // SaveUndoState before the change and EndUndoState after it bracket the edit. StaffChanged then
  // tells the view which staff changed and from which item. Undo must restore the item count and
  // caret 6, and return the undo manager's serial to its saved value.
  ASSERT_TRUE(edit.SaveUndoState(kUndoEditorAction, kUndoDeleteBackward));
  staff.DetachItemAndAudit(5);
  edit.EndUndoState();
  edit.StaffChanged(1, 5);
  EXPECT_NE(undo.StateSerial(), saved);
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(staff.GetItemCount(), count);
  EXPECT_EQ(edit.Caret().caret, 6);
  EXPECT_EQ(undo.StateSerial(), saved);
}

// With every staff detached there is no active staff (-1). The caret, selection and scroll calls
// must still return normally, painting must still give an image, and undo has nothing to undo.
TEST_F(ScoreEditTest, ScoreWithoutStavesOpensAndPaints) {
  while (score->GetStaffCount() > 0) score->DetachStaff(0);
  TScoreEdit& edit = Open();
  EXPECT_EQ(edit.ShownStaffCount(), 0);
  EXPECT_EQ(edit.ActiveStaffIndex(), -1);
  edit.SetCaretIndex(5, false);
  edit.MoveCaretBy(1, true);
  edit.ScrollToSlot(10000);
  EXPECT_FALSE(Grab().isNull());
  EXPECT_FALSE(edit.Undo());
}

// A new staff is inserted at 3 inside a staff-presence bracket, then relaid out and made active,
// giving four shown staves. Undo removes it, so the active staff falls to the last remaining one,
// 2. Redo brings back four shown staves with staff 3 active.
TEST_F(ScoreEditTest, UndoingANewStaffShowsTheStavesLeft) {
  TScoreEdit& edit = Open();
  ASSERT_TRUE(edit.SaveUndoState(kUndoStaffPresence, kCmdNewStaff));
  score->InsertStaff(std::make_unique<TMusicStaff>(), 3);
  edit.EndUndoState(3);
  edit.RelayoutShown();
  edit.SetActiveStaff(3, false);
  ASSERT_EQ(edit.ShownStaffCount(), 4);
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(score->GetStaffCount(), 3);
  EXPECT_EQ(edit.ShownStaffCount(), 3);
  EXPECT_EQ(edit.ActiveScoreStaff(), 2);
  ASSERT_TRUE(edit.Redo());
  EXPECT_EQ(edit.ShownStaffCount(), 4);
  EXPECT_EQ(edit.ActiveScoreStaff(), 3);
}

// Right moves the caret by one. Shift+Right twice extends the selection from anchor 6 to 8. Up
// moves the vertical position and collapses the selection. PageDown and PageUp step between
// staves. Home goes to index 1. Ctrl+Home and Ctrl+End go to the first and last shown staff.
TEST_F(ScoreEditTest, KeysMoveTheCaretAndTheActiveStaff) {
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(1, false);
  edit.SetCaretIndex(5, false);
  QTest::keyClick(&edit, Qt::Key_Right);
  EXPECT_EQ(edit.Caret().caret, 6);
  QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(edit.Caret().anchor, 6);
  EXPECT_EQ(edit.Caret().caret, 8);
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.Caret().caretPos, -1);
  EXPECT_FALSE(edit.HasSelection());
  QTest::keyClick(&edit, Qt::Key_PageDown);
  EXPECT_EQ(edit.ActiveScoreStaff(), 2);
  QTest::keyClick(&edit, Qt::Key_Home);
  EXPECT_EQ(edit.Caret().caret, 1);
  QTest::keyClick(&edit, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(edit.ActiveStaffIndex(), 0);
  QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(edit.ActiveStaffIndex(), edit.ShownStaffCount() - 1);
  QTest::keyClick(&edit, Qt::Key_PageUp);
  EXPECT_EQ(edit.ActiveStaffIndex(), edit.ShownStaffCount() - 2);
}

// At zoom 8 all three staves fit in the viewport, which the assertion confirms. A click at x 400
// on staff 2's band activates that staff and places the caret beyond index 1.
TEST_F(ScoreEditTest, ClickActivatesTheStaffUnderTheMouse) {
  score->SetZoom(8);
  TScoreEdit& edit = Open();
  edit.show();
  edit.SetActiveStaff(0, false);
  const QRect band = edit.StaffRect(2);
  ASSERT_TRUE(edit.viewport()->rect().contains(band.center()));
  QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(400, band.center().y()));
  EXPECT_EQ(edit.ActiveScoreStaff(), 2);
  EXPECT_GT(edit.Caret().caret, 1);
}

// Over the active staff, holding Ctrl shows a cross and otherwise a pointing hand, whether or not
// Shift is held. Over another staff, Ctrl gives an arrow. After the last row, a Ctrl press with
// the mouse outside the viewport must leave the cursor alone.
TEST_F(ScoreEditTest, CtrlAndShiftRefreshTheCursorUnderAStillMouse) {
  score->SetZoom(8);
  TScoreEdit& edit = Open();
  edit.show();
  edit.SetActiveStaff(1, false);
  edit.setFocus();
  QWidget* port = edit.viewport();
  const QPoint onActive(400, edit.StaffRect(1).center().y());
  const QPoint offActive(400, edit.StaffRect(2).center().y());
  struct TStep {
    QPoint at;
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers held;  // as the key event carries them
    Qt::CursorShape want;
  };
  const std::vector<TStep> steps = {
      {onActive, true, Qt::Key_Control, Qt::ControlModifier, Qt::CrossCursor},
      {onActive, false, Qt::Key_Control, Qt::NoModifier, Qt::PointingHandCursor},
      {onActive, true, Qt::Key_Shift, Qt::ShiftModifier, Qt::PointingHandCursor},
      {onActive, true, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, Qt::CrossCursor},
      {onActive, false, Qt::Key_Shift, Qt::ControlModifier, Qt::CrossCursor},
      {offActive, true, Qt::Key_Control, Qt::ControlModifier, Qt::ArrowCursor},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const TStep& s = steps[i];
    QCursor::setPos(port->mapToGlobal(s.at));
    // The cursor as a plain move over the point leaves it; the key alone must change it.
    port->setCursor(s.want == Qt::ArrowCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The modifiers are those the event carries after the key changes. For example, releasing
    // Shift while Ctrl stays down carries only Ctrl, so the cross stays.
    QKeyEvent event(s.press ? QEvent::KeyPress : QEvent::KeyRelease, s.key, s.held);
    QApplication::sendEvent(&edit, &event);
    EXPECT_EQ(port->cursor().shape(), s.want) << i;
  }
  // With the mouse elsewhere the view's cursor stays as it was.
  QCursor::setPos(port->mapToGlobal(QPoint(-50, -50)));
  port->setCursor(Qt::PointingHandCursor);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(&edit, &press);
  EXPECT_EQ(port->cursor().shape(), Qt::PointingHandCursor);
}

// One wheel step of 120 with Ctrl sent to the viewport zooms in one step, 20 to 22. A step of -120
// zooms back to 20.
TEST_F(ScoreEditTest, CtrlWheelZooms) {
  TScoreEdit& edit = Open();
  QWheelEvent in(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit.viewport(), &in);
  EXPECT_EQ(score->GetZoom(), 22);
  QWheelEvent out(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit.viewport(), &out);
  EXPECT_EQ(score->GetZoom(), 20);
}

// In viewer mode, no pixel on the middle row of staff 1's band has the active-band colour.
// Toggling again leaves viewer mode.
TEST_F(ScoreEditTest, ViewerModeMarksNoActiveStaff) {
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(1, false);
  edit.ToggleViewerMode();
  EXPECT_TRUE(edit.IsViewerMode());
  const QImage image = Grab();
  const QRect band = edit.StaffRect(1).intersected(image.rect());
  int bandPixels = 0;
  for (int x = band.left(); x <= band.right(); ++x)
    if ((image.pixel(x, band.center().y()) & 0xFFFFFF) == (Rgb(kActiveBand) & 0xFFFFFF))
      ++bandPixels;
  EXPECT_EQ(bandPixels, 0);
  edit.ToggleViewerMode();
  EXPECT_FALSE(edit.IsViewerMode());
}

// --- paint probes ---

TEST_F(ScoreEditTest, PaintsTheActiveBandAndTheStaves) {
  // Over half of staff 1's band must be band colour, and more than 100 pixels in it must be dark
  // (grey below 100) to show notation was drawn. After SetActive(false), the band's middle row
  // must hold no band colour.
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(1, false);
  const QImage image = Grab();
  const QRect band = edit.StaffRect(1).intersected(image.rect());
  ASSERT_FALSE(band.isEmpty());
  int bandPixels = 0, ink = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      if (c == (Rgb(kActiveBand) & 0xFFFFFF)) ++bandPixels;
      if (qGray(c) < 100) ++ink;
    }
  EXPECT_GT(bandPixels, band.width() * band.height() / 2);
  EXPECT_GT(ink, 100) << "no notation drawn on the active staff";
  // An inactive view shows no band.
  edit.SetActive(false);
  const QImage inactive = Grab();
  int stillBand = 0;
  for (int x = band.left(); x <= band.right(); ++x)
    if ((inactive.pixel(x, band.center().y()) & 0xFFFFFF) == (Rgb(kActiveBand) & 0xFFFFFF))
      ++stillBand;
  EXPECT_EQ(stillBand, 0);
}

// Compares the images before and after selecting four items. Band-coloured pixels that change
// inside the band rows must turn exactly into the active ink colour.
TEST_F(ScoreEditTest, SelectionIsInvertedInsideItsRangeOnly) {
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(1, false);
  edit.SetCaretIndex(4, false);
  const QImage plain = Grab();
  edit.MoveCaretBy(4, true);
  ASSERT_TRUE(edit.HasSelection());
  const QImage selected = Grab();
  const QRect band = edit.StaffRect(1);
  const QRgb bandColor = Rgb(kActiveBand) & 0xFFFFFF;
  const QRgb inkColor = Rgb(kActiveInk) & 0xFFFFFF;
  int inverted = 0;
  int changedOutside = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QRgb before = plain.pixel(x, y) & 0xFFFFFF;
      const QRgb after = selected.pixel(x, y) & 0xFFFFFF;
      if (before == after) continue;
      // Rows outside the band, allowing one row below its bottom, count as changes outside. These
      // come from the caret's move, so their number must stay under the limit below.
      if (y < band.top() || y > band.bottom() + 1) {
        ++changedOutside;
      } else if (before == bandColor) {
        EXPECT_EQ(after, inkColor) << x << "," << y;
        ++inverted;
      }
    }
  EXPECT_GT(inverted, 100);
  // The caret moved along with the selection's end; nothing else outside the band changed.
  EXPECT_LT(changedOutside, 2 * edit.Fonts().GetMusicEm(0) * 8);
}

// With a caret and no selection, switching the crosshair off changes more than a quarter of the
// caret's row, which is the horizontal line.
TEST_F(ScoreEditTest, CrosshairShowsOnlyWithoutSelection) {
  host.options.showCrosshair = true;
  TScoreEdit& edit = Open();
  edit.SetActiveStaff(1, false);
  edit.SetCaretIndex(4, false);
  const QImage with = Grab();
  host.options.showCrosshair = false;
  edit.viewport()->update();
  const QImage without = Grab();
  const int y = edit.CaretPoint().y();
  int differing = 0;
  for (int x = 0; x < with.width(); ++x)
    if (with.pixel(x, y) != without.pixel(x, y)) ++differing;
  EXPECT_GT(differing, with.width() / 4) << "no horizontal crosshair line";

  // Once a selection exists, the crosshair option makes no difference: both grabs must be
  // identical.
  host.options.showCrosshair = true;
  edit.MoveCaretBy(2, true);
  const QImage selectedWith = Grab();
  host.options.showCrosshair = false;
  const QImage selectedWithout = Grab();
  EXPECT_EQ(selectedWith, selectedWithout);
}

// Appends 200 notes so the staff reaches well past the view. ScrollToSlot must report back the
// slot it was given, and the image there must differ from the start.
TEST_F(ScoreEditTest, ScrollingRepaintsOtherBars) {
  TMusicStaff& staff = *score->GetStaff(0);
  for (int i = 0; i < 200; ++i)
    staff.InsertItem(std::make_unique<TMusicNote>(i % 5, 3, 0, 0), staff.GetLastIndex());
  TScoreEdit& edit = Open();
  const QImage start = Grab();
  edit.ScrollToSlot(768 * 20);
  EXPECT_EQ(edit.HScrollSlot(), 768 * 20);
  const QImage later = Grab();
  EXPECT_NE(start, later);
}

}  // namespace
}  // namespace kvt

namespace kvt {
namespace {

// Records what the view reports to the status bar.
class TStatusHost : public TNullScoreEditHost {
public:
  // Each override records the values it is called with, so tests can count reports and compare
  // their contents. IsPlaying and IsRecording answer from the two flags the tests set.
  void ShowCaretPosition(const std::string& text) override { texts.push_back(text); }
  void ShowActiveStaff(int staff) override { staves.push_back(staff); }
  void ShowPianoKeys(const std::vector<int>& keys) override { shown.push_back(keys); }
  void ClearPianoKeys() override { ++clears; }
  void SetPianoCaretKey(int key) override { caretKeys.push_back(key); }
  void SetImpliedAccidental(int code) override { accidentals.push_back(code); }
  bool IsPlaying(const TMusicScore&) const override { return playing; }
  bool IsRecording() const override { return recording; }
  std::vector<std::string> texts;
  std::vector<int> staves;
  std::vector<std::vector<int>> shown;
  int clears = 0;
  std::vector<int> caretKeys;
  std::vector<int> accidentals;
  bool playing = false;
  bool recording = false;
};

// Treble clef, one sharp: 1 clef, 2 key, 3 time, 4 F (F#4 by the key), 5 G sharp, 6 G (sharp
// from the bar), 7 bar line, 8 G (natural again), 9 chord E4 + G4.
std::unique_ptr<TMusicScore> PianoScore() {
  // Each item is inserted at the staff's last index, and the items end up at indices 1 to 9 as the
  // comment above lists them.
  auto score = std::make_unique<TMusicScore>();
  auto staff = std::make_unique<TMusicStaff>();
  auto add = [&](std::unique_ptr<TNotatedItem> item) {
    staff->InsertItem(std::move(item), staff->GetLastIndex());
  };
  int sharps = 0, flats = 0;
  // Fills the sharp and flat masks for a key of one sharp, which the key item then takes.
  TKeyData::MasksOfCount(1, sharps, flats);
  add(std::make_unique<TClefData>(kClefTreble));
  add(std::make_unique<TKeyData>(sharps, flats, TKeyData::MajorTonic(1)));
  add(std::make_unique<TTimeSignatureData>(4, 2));
  add(std::make_unique<TMusicNote>(3, kDurQuarter, 0, kAccNone));
  add(std::make_unique<TMusicNote>(2, kDurQuarter, 0, kAccSharp));
  add(std::make_unique<TMusicNote>(2, kDurQuarter, 0, kAccNone));
  add(std::make_unique<TBarLineData>(kBarSingle));
  add(std::make_unique<TMusicNote>(2, kDurQuarter, 0, kAccNone));
  add(std::make_unique<TChordData>(std::make_unique<TMusicNote>(4, kDurQuarter, 0, kAccNone),
                                   std::make_unique<TMusicNote>(2, kDurQuarter, 0, kAccNone)));
  score->AddStaff(std::move(staff));
  return score;
}

// Holds the caret, anchor and vertical position to store, the keys the status must show, and the
// caret key and accidental expected.
struct TPianoCase {
  int caret, anchor, caretPos;
  std::vector<int> keys;
  int caretKey;  // -1: not reported (a selection)
  int accidental;
};

class PianoStatusTest : public ::testing::TestWithParam<TPianoCase> {};

// The view is built directly with the stored state, so the asserts first confirm it kept the caret
// and anchor. One UpdateStatus must report the keys exactly once. With a selection, no caret key
// or accidental may be reported.
TEST_P(PianoStatusTest, ShowsTheKeysAtTheCaretOrOfTheSelection) {
  const TPianoCase& c = GetParam();
  std::unique_ptr<TMusicScore> score = PianoScore();
  score->SetEditorState(0, c.caret, c.anchor, c.caretPos);
  TStatusHost host;
  TUndoActionMgr undo(5, 1000);
  TScoreEdit edit(nullptr, *score, undo, host);
  ASSERT_EQ(edit.Caret().caret, c.caret);
  ASSERT_EQ(edit.Caret().anchor, c.anchor);
  edit.UpdateStatus();
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], c.keys);
  if (c.caretKey < 0) {
    EXPECT_TRUE(host.caretKeys.empty());
    EXPECT_TRUE(host.accidentals.empty());
  } else {
    EXPECT_EQ(host.caretKeys, std::vector<int>{c.caretKey});
    EXPECT_EQ(host.accidentals, std::vector<int>{c.accidental});
  }
}

// F at 4 sounds 66 through the key signature. G at 6 keeps the sharp from earlier in the bar (68),
// and at 8, after the bar line, it is natural (67). At caret 8 with position 0 the caret key is 71
// while the shown key stays 67. The key item at 2 shows no keys. A selection shows its keys once
// each in rising order, in either direction: 5..10 gives 64, 67, 68.
INSTANTIATE_TEST_SUITE_P(Cases, PianoStatusTest,
                         ::testing::Values(TPianoCase{4, 4, 3, {66}, 66, kAccSharp},
                                           TPianoCase{6, 6, 2, {68}, 68, kAccSharp},
                                           TPianoCase{8, 8, 2, {67}, 67, kAccNatural},
                                           TPianoCase{8, 8, 0, {67}, 71, kAccNatural},
                                           TPianoCase{9, 9, 2, {64, 67}, 67, kAccNatural},
                                           TPianoCase{2, 2, 2, {}, 67, kAccNatural},
                                           TPianoCase{4, 7, 0, {66, 68}, -1, 0},
                                           TPianoCase{7, 4, 0, {66, 68}, -1, 0},
                                           TPianoCase{5, 10, 0, {64, 67, 68}, -1, 0}));

// While playing, each UpdateStatus clears the keys: two calls give two clears. With recording also
// on, two calls around a caret move add only one clear. When both stop, the caret, now at 6, shows
// 68.
TEST(PianoStatusTest, PlaybackAndRecordingClearTheKeys) {
  std::unique_ptr<TMusicScore> score = PianoScore();
  score->SetEditorState(0, 4, 4, 0);
  TStatusHost host;
  TUndoActionMgr undo(5, 1000);
  TScoreEdit edit(nullptr, *score, undo, host);
  host.playing = true;
  edit.UpdateStatus();
  EXPECT_EQ(host.clears, 1);
  edit.MoveCaretBy(1, false);
  edit.UpdateStatus();
  EXPECT_EQ(host.clears, 2);
  EXPECT_TRUE(host.shown.empty());
  // Recording clears once, however the caret moves meanwhile.
  host.recording = true;
  edit.UpdateStatus();
  edit.MoveCaretBy(1, false);
  edit.UpdateStatus();
  EXPECT_EQ(host.clears, 3);
  EXPECT_TRUE(host.shown.empty());
  host.recording = host.playing = false;
  edit.UpdateStatus();
  EXPECT_EQ(host.shown, std::vector<std::vector<int>>{{68}});
}

// The voice's lyric line leaves its dynamics no room under its lines: on screen they stand
// beyond the lyrics inside the voice's own band, which ends above the right hand's (they would
// otherwise read as the piano's, touching its "2." ending), and the view's band of the voice
// takes them in.
TEST_F(ScoreEditTest, TheVoicesDynamicsStayInItsBandOnScreen) {
  // Staff 0 is drawn into a recording context over the slot range 0 to 1 << 20. The mf and f
  // glyphs are found by their code points. Each must end at or above the bottom of the voice's
  // bounds, and those bounds must end above staff 1's.
  TScoreEdit& view = Open();
  TScoreDrawInfo& layout = view.Layout();
  TRecordingContext dc;
  view.Fonts().BeginDrawing(&dc, &dc);
  DrawStaff(layout, 0, {0, 1 << 20}, view.OriginX(), 0);
  view.Fonts().EndDrawing();
  const TDcRect voice = layout.GetStaffBounds(0);
  int dynamics = 0;
  for (const TRecordedOp& op : dc.Ops()) {
    if (op.kind != TRecordedOp::TKind::kGlyph) continue;
    if (op.codePoint != MusicGlyphAt(73 + kDynMF)->codePoint &&
        op.codePoint != MusicGlyphAt(73 + kDynF)->codePoint)
      continue;
    ++dynamics;
    EXPECT_LE(op.bounds.bottom, voice.bottom) << op.bounds.top;
  }
  EXPECT_EQ(dynamics, 2);
  EXPECT_LE(voice.bottom, layout.GetStaffBounds(1).top);
  // The view's band of the staff (its active band, its clicks) holds them too.
  const QRect band = view.StaffRect(0);
  EXPECT_EQ(band.bottom() - band.top(), voice.bottom - voice.top);
}

// The bar-number strip over the audited example (whose closing bar line opens no bar) numbers
// all five bars, the last one too, as the score window's strip draws them over the view: the
// view's layout, whose lead-in bars end at the closing bar line, has reached the staff's end.
TEST_F(ScoreEditTest, TheBarNumberStripNumbersTheLastBar) {
  // The score is audited before the view opens, so the layout is built from the audited staff. The
  // 4000-pixel width lets one strip cover the whole score. Text ops are collected in drawing
  // order, and they must read 1 to 5.
  AuditScore(*score, true, TServices{});
  TScoreEdit& view = Open();
  view.resize(4000, 500);  // a strip as wide as the whole score
  TRecordingContext dc;
  view.Fonts().BeginDrawing(&dc, &dc);
  DrawBarNumberStrip(view.Layout(), view.ActiveStaffIndex(),
                     {view.OriginX(), view.width(), 20, 10, 5, false});
  view.Fonts().EndDrawing();
  std::vector<std::u16string> numbers;
  for (const TRecordedOp& op : dc.Ops())
    if (op.kind == TRecordedOp::TKind::kText) numbers.push_back(op.text);
  EXPECT_EQ(numbers, (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5"}));
}

// Two updates with nothing changed report the caret text and the active staff only once. After a
// caret move, the next update reports a second text.
TEST(ScoreEditStatusTest, ReportsOnlyChanges) {
  std::unique_ptr<TMusicScore> score = example::MakeExampleScore();
  TStatusHost host;
  TUndoActionMgr undo(5, 1000);
  TScoreEdit edit(nullptr, *score, undo, host);
  edit.SetActiveStaff(1, false);
  edit.UpdateStatus();
  edit.UpdateStatus();
  EXPECT_EQ(host.texts.size(), 1u);
  EXPECT_EQ(host.staves, std::vector<int>{1});
  edit.MoveCaretBy(1, false);
  edit.UpdateStatus();
  EXPECT_EQ(host.texts.size(), 2u);
}

// Right hand: 0 bar, 1 clef, 2 key, 3 time, 4 dynamic, 5..8 quarters, 9 bar (repeat open),
// 10 dynamic, 11..14 quarters, 15 bar; the score starts at bar 1.
struct TPositionCase {
  // Holds a caret and anchor on the right hand's staff and the status text expected for them.
  int caret, anchor;
  const char* text;
};

class CaretPositionTextTest : public ::testing::TestWithParam<TPositionCase> {};

// A single caret on the first beat gives only the metre and bar, for example "4/4  Bar 1" at 5. A
// later beat adds its number: 6 gives "2 of 4/4  Bar 1". A selection gives only bars, with a range
// when it crosses a bar line: 6..13 gives "Bar 1 - 2".
TEST_P(CaretPositionTextTest, Text) {
  std::unique_ptr<TMusicScore> score = example::MakeExampleScore();
  const TEditorCaret caret{1, GetParam().caret, GetParam().anchor, 0};
  EXPECT_EQ(CaretPositionText(*score, *score->GetStaff(1), caret), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaretPositionTextTest,
    ::testing::Values(TPositionCase{5, 5, "4/4  Bar 1"}, TPositionCase{6, 6, "2 of 4/4  Bar 1"},
                      TPositionCase{8, 8, "4 of 4/4  Bar 1"}, TPositionCase{11, 11, "4/4  Bar 2"},
                      TPositionCase{13, 13, "3 of 4/4  Bar 2"}, TPositionCase{5, 8, "Bar 1"},
                      TPositionCase{6, 13, "Bar 1 - 2"}));

// A first bar number at the integer limit: the bars after it count on past it.
TEST(CaretPositionTextLimitTest, BarsAfterAStartingBarAtTheIntegerLimitCountOn) {
  // With a first bar of 2147483647, bar 2 must read 2147483648, one past the int maximum, not a
  // wrapped negative value. A range across the bar line shows both numbers the same way.
  std::unique_ptr<TMusicScore> score = example::MakeExampleScore();
  score->SetStartingBar(2147483647);
  EXPECT_EQ(CaretPositionText(*score, *score->GetStaff(1), TEditorCaret{1, 11, 11, 0}),
            "4/4  Bar 2147483648");
  EXPECT_EQ(CaretPositionText(*score, *score->GetStaff(1), TEditorCaret{1, 6, 13, 0}),
            "Bar 2147483647 - 2147483648");
}

}  // namespace
}  // namespace kvt
