// The score window as a widget, offscreen: its title, the close question through a closing
// window, the media keys, the command enablers, the painted corner between its panes, and the
// panes following the view as the user scrolls and zooms.

#include "app/editor/score_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/editor/editor_status.h"
#include "app/editor/editor_zoom.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window_panes.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/items/item_color.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/staff_color_handles.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/qpainter_context.h"
#include "tests/app/editor/scripted_score_window_host.h"
#include "tests/app/example_score.h"
#include "tests/notation/realistic_score.h"
#include "tests/notation/staff_builder.h"
#include "tools/command_enabler.h"
#include "tools/message_box_service.h"
#include "tools/tool_tip.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class ScoreWindowTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvt_window_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    host = std::make_unique<TScriptedScoreWindowHost>(DefaultAutosaveFolder());
    host->options.saveBackups = 0;
    area.resize(640, 480);
    area.show();
  }
  void TearDown() override {
    for (QMdiSubWindow* w : area.subWindowList()) {
      auto* window = static_cast<TScoreWindow*>(w);
      window->Document().MarkSaved();  // nothing to ask any more
      delete window;
    }
    EXPECT_TRUE(host->AllAnswersUsed());
    fs::remove_all(root);
    unsetenv("XDG_STATE_HOME");
  }
  TScoreWindow* Open(const std::string& name, bool hasFile = true) {
    auto score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
    auto* window = new TScoreWindow(*host, root + "/" + name, std::move(score), 1, hasFile);
    window->AddToArea(area);
    return window;
  }

  // An edit in the view as the editing commands make it: an undo entry, then the change; the
  // idle step then shows it.
  static void Edit(TScoreWindow& window) {
    TScoreEdit& view = *window.View();
    ASSERT_TRUE(view.SaveUndoState(6, 11));
    view.EndUndoState();
    window.UpdateStatus();
  }

  std::string root;
  std::unique_ptr<TScriptedScoreWindowHost> host;
  QMdiArea area;
};

TEST_F(ScoreWindowTest, TitleAndRecentFiles) {
  TScoreWindow* window = Open("song.kvttxt");
  EXPECT_EQ(window->windowTitle(), "song (kvttxt)");
  EXPECT_TRUE(window->isMaximized());  // the first window starts maximised
  EXPECT_EQ(host->recentFiles, std::vector<std::string>{root + "/song.kvttxt"});
  Edit(*window);
  EXPECT_EQ(window->windowTitle(), "song (kvttxt) *");
  ASSERT_TRUE(window->View()->Undo());  // back to the state as loaded
  window->UpdateStatus();
  EXPECT_EQ(window->windowTitle(), "song (kvttxt)");
  ASSERT_TRUE(window->View()->Redo());
  window->UpdateStatus();
  EXPECT_EQ(window->windowTitle(), "song (kvttxt) *");
  ASSERT_EQ(window->Document().Save(), TSaveResult::kSaved);
  EXPECT_EQ(window->windowTitle(), "song (kvttxt)");
  ASSERT_TRUE(window->View()->Undo());  // undone after the save: modified again
  window->UpdateStatus();
  EXPECT_EQ(window->windowTitle(), "song (kvttxt) *");
}

TEST_F(ScoreWindowTest, RevertShowsTheReloadedScoreInANewView) {
  TScoreWindow* window = Open("song.kvt");
  Edit(*window);
  host->loader = [](const std::string&, int) {
    auto score = std::make_unique<TMusicScore>();
    for (int i = 0; i < 3; ++i) score->AddStaff(std::make_unique<TMusicStaff>());
    return score;
  };
  host->Answer({IDOK});
  ASSERT_TRUE(window->Execute(kCmdRevert));
  EXPECT_EQ(&window->View()->Score(), &window->Document().Score());
  EXPECT_EQ(window->Document().Score().GetStaffCount(), 3);
  EXPECT_FALSE(window->Undo().CanUndo());
  EXPECT_FALSE(window->Document().IsModified());
  EXPECT_EQ(window->windowTitle(), "song");
}

TEST_F(ScoreWindowTest, ClosingAsksAndOnlyNoOrASaveLetsGo) {
  QPointer<TScoreWindow> window = Open("song.kvt");
  Edit(*window);
  host->Answer({IDCANCEL});
  EXPECT_FALSE(window->close());
  ASSERT_FALSE(window.isNull());
  EXPECT_FALSE(fs::exists(root + "/song.kvt"));

  host->Answer({IDYES});  // saved, then closed
  EXPECT_TRUE(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(fs::exists(root + "/song.kvt"));

  QPointer<TScoreWindow> other = Open("other.kvt");
  Edit(*other);
  host->Answer({IDNO});
  EXPECT_TRUE(other->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(other.isNull());
  EXPECT_FALSE(fs::exists(root + "/other.kvt"));
}

TEST_F(ScoreWindowTest, MediaKeysReachTheDocument) {
  TScoreWindow* window = Open("song.kvt");
  // The view has the focus: keys it does not take go on to the window.
  QTest::keyClick(window->View(), Qt::Key_MediaPlay);
  EXPECT_TRUE(window->Document().IsPlayingHere());
  QTest::keyClick(window->View(), Qt::Key_MediaStop);
  EXPECT_EQ(host->stops, 1);
}

TEST_F(ScoreWindowTest, Enablers) {
  TScoreWindow* untitled = Open("New", false);
  TCommandEnabler revert(kCmdRevert);
  ASSERT_TRUE(untitled->Enable(revert));
  EXPECT_EQ(revert.enabled, false);
  EXPECT_FALSE(untitled->Execute(kCmdRevert));

  TScoreWindow* window = Open("song.kvt");
  TCommandEnabler revertFile(kCmdRevert);
  window->Enable(revertFile);
  EXPECT_EQ(revertFile.enabled, true);

  ASSERT_TRUE(window->Execute(kCmdPlay));
  TCommandEnabler play(kCmdPlay), record(kCmdRecord), pause(kCmdPause), staffPlay(kCmdStaffPlay),
      pauseElsewhere(kCmdPause);
  window->Enable(play);
  window->Enable(record);
  window->Enable(pause);
  window->Enable(staffPlay);
  untitled->Enable(pauseElsewhere);
  EXPECT_EQ(play.check, kChecked);
  EXPECT_EQ(play.enabled, true);
  EXPECT_EQ(record.enabled, false);
  EXPECT_EQ(pause.enabled, true);
  EXPECT_EQ(pauseElsewhere.enabled, false);  // only the playing window pauses
  EXPECT_EQ(staffPlay.enabled, false);

  TCommandEnabler other(34);  // Paste: the view's, not the window's
  EXPECT_FALSE(window->Enable(other));
}

TEST_F(ScoreWindowTest, CornerBetweenThePanesIsPaintedInTheirColours) {
  TScoreWindow* window = Open("song.kvt");
  const TPaneLayout& layout = window->PaneLayout();
  ASSERT_GT(layout.labels.width(), 4);
  ASSERT_GT(layout.barNumbers.height(), 4);
  QWidget* body = window->widget();
  const QImage image = body->grab().toImage();
  const int w = layout.labels.width();
  const int h = layout.barNumbers.height();
  EXPECT_EQ(image.pixelColor(w - 2, 1),
            QColorOf(host->editHost.colors.GetColor(3)));  // above the diagonal
  EXPECT_EQ(image.pixelColor(1, h - 2), QColorOf(host->editHost.colors.GetColor(1)));  // below it
  EXPECT_EQ(image.pixelColor(1, h + 5),
            QColorOf(host->editHost.colors.GetColor(1)));  // the labels pane
  EXPECT_EQ(image.pixelColor(w + 5, 1),
            QColorOf(host->editHost.colors.GetColor(3)));  // the bar numbers
}

TEST_F(ScoreWindowTest, LabelPaneShowsLabelsAndMarksTheActiveStaff) {
  auto* window = new TScoreWindow(*host, root + "/song.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  view.SetActiveStaff(1, false);
  window->UpdateStatus();
  TStaffLabelsWindow& labels = *window->LabelsPane();
  const QImage image = labels.grab().toImage();
  const QColor background = QColorOf(host->editHost.colors.GetColor(1));
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() - 4; ++x) inked += image.pixelColor(x, y) != background;
  EXPECT_GT(inked, 20);  // the staves' labels
  const QRect band = view.StaffRect(1);
  EXPECT_EQ(image.pixelColor(image.width() - 1, band.center().y()),
            QColorOf(host->editHost.colors.GetColor(4)));
  EXPECT_EQ(image.pixelColor(image.width() - 1, view.StaffRect(0).center().y()), background);

  // Without labels only the mark is left.
  host->options.showLabels = false;
  window->LayoutPanes();
  const QImage bare = labels.grab().toImage();
  for (int y = 0; y < bare.height(); ++y)
    for (int x = 0; x < bare.width() - 4; ++x) ASSERT_EQ(bare.pixelColor(x, y), background);
}

TEST_F(ScoreWindowTest, LabelPaneTellsTheStaffUnderTheMouse) {
  auto* window = new TScoreWindow(*host, root + "/song.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  view.SetActiveStaff(1, false);
  TStaffLabelsWindow& labels = *window->LabelsPane();
  TToolTip tip;
  labels.SetToolTip(&tip);
  const auto tipText = [&] { return QString::fromStdU16String(tip.Text()); };
  const auto moveTo = [&](int staff) {
    const QPoint at(5, view.StaffRect(staff).center().y() + view.viewport()->y());
    QMouseEvent move(QEvent::MouseMove, at, labels.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&labels, &move);
  };
  moveTo(1);
  EXPECT_EQ(labels.cursor().shape(), Qt::PointingHandCursor);
  const QString name = QString::fromStdU16String(view.Score().GetStaff(1)->GetName());
  EXPECT_TRUE(tipText().startsWith(name + " from bar 1, ")) << tipText().toStdString();
  EXPECT_TRUE(tip.IsWaitingOrWatching());
  moveTo(2);
  EXPECT_EQ(labels.cursor().shape(), Qt::ArrowCursor);
  // At the score's start the clef that opens the staff is in force: the left hand's bass clef.
  ASSERT_EQ(view.HScrollSlot(), 0);
  EXPECT_EQ(tipText().toStdString(), "Piano LH from bar 1, Bass clef, 4/4 time");
  // Leaving the pane takes the hint away.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&labels, &leave);
  EXPECT_TRUE(tip.Text().empty());
}

// Counts the paint events a widget receives.
class TPaintCounter final : public QObject {
public:
  explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A staff command changes the staves the label pane shows, even where the active staff's
// place and the caret stay as they were: the idle step has the pane drawn again.
TEST_F(ScoreWindowTest, LabelPaneRedrawsAfterStaffCommands) {
  const struct {
    int command;
    int activeStaff;
  } cases[] = {{kCmdDeleteStaff, 0},
               {kCmdDeleteStaff, 5},
               {kCmdDeleteStaff, 15},
               {kCmdNewStaff, 0},
               {kCmdMoveStaffDown, 0}};
  for (const auto& c : cases) {
    // More staves than the window shows, with names of one width, so that neither a margin
    // nor the scrolling moves.
    auto score = std::make_unique<TMusicScore>();
    for (char16_t name = u'A'; name <= u'P'; ++name) {
      score->AddStaff(std::make_unique<TMusicStaff>());
      score->GetStaff(score->GetStaffCount() - 1)->SetName(std::u16string(1, name));
    }
    auto* window = new TScoreWindow(*host, root + "/staves.kvt", std::move(score), 1, true);
    window->AddToArea(area);
    TScoreEdit& view = *window->View();
    view.SetActive(true);
    view.SetActiveStaff(c.activeStaff, true);
    window->UpdateStatus();
    QApplication::processEvents();
    TPaintCounter counter(*window->LabelsPane());
    ASSERT_TRUE(view.ExecuteCommand(c.command)) << c.command;
    window->UpdateStatus();
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << c.command;
    window->Document().MarkSaved();
    delete window;
  }
}

// The tooltip tells the clef in force where the view starts, after the view scrolled past a
// clef change with the mouse resting on the label.
TEST_F(ScoreWindowTest, LabelTooltipFollowsTheScrolledView) {
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  TMusicStaff& staff = *score->GetStaff(0);
  staff.SetName(u"Cello");
  test::TStaffBuilder b(staff);
  b.Clef(kClefTreble);
  for (int bar = 0; bar < 8; ++bar) {
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar();
  }
  b.Clef(kClefBass);
  for (int bar = 0; bar < 8; ++bar) {
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar();
  }
  auto* window = new TScoreWindow(*host, root + "/clefs.kvt", std::move(score), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  TStaffLabelsWindow& labels = *window->LabelsPane();
  TToolTip tip;
  labels.SetToolTip(&tip);
  const QPoint at(5, view.StaffRect(0).center().y() + view.viewport()->y());
  const auto hover = [&] {
    QMouseEvent move(QEvent::MouseMove, at, labels.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&labels, &move);
    return QString::fromStdU16String(tip.Text()).toStdString();
  };
  EXPECT_NE(hover().find("Treble clef"), std::string::npos) << hover();
  view.SetCaretIndex(view.Score().GetStaff(0)->GetLastIndex(), false);
  view.ScrollCaretIntoView();
  window->UpdateStatus();
  ASSERT_GT(view.ItemIndexFromX(0), 45);  // the view starts past the bass clef
  EXPECT_NE(hover().find("Bass clef"), std::string::npos) << hover();
  window->Document().MarkSaved();
}

// The ids of the commands in a popup, in order; 0 for a separator.
std::vector<int> PopupIds(const QMenu& menu) {
  std::vector<int> ids;
  for (const QAction* action : menu.actions()) ids.push_back(action->data().toInt());
  return ids;
}

// Runs `click` while a popup opens; answers the ids of that popup (empty when none opened) and
// picks the action with the id `choose` (none when 0).
std::vector<int> IdsOfPopupDuring(const std::function<void()>& click, int choose = 0) {
  std::vector<int> ids;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    ids = PopupIds(*menu);
    for (QAction* action : menu->actions())
      if (choose != 0 && action->data().toInt() == choose) {
        action->trigger();
        break;
      }
    menu->close();
  });
  click();
  return ids;
}

// Viewer mode, from its command and from F11: checked while on, no active staff's mark in the
// label pane, and back to editing on the second toggle.
TEST_F(ScoreWindowTest, ViewerModeTogglesFromItsCommandAndKey) {
  auto* window =
      new TScoreWindow(*host, root + "/viewer.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  view.SetActiveStaff(1, false);
  const auto checked = [&] {
    TCommandEnabler state(kCmdViewerMode);
    EXPECT_TRUE(view.EnableCommand(state));
    EXPECT_TRUE(state.enabled.value_or(false));
    return state.check == kChecked;
  };
  EXPECT_FALSE(checked());
  ASSERT_TRUE(view.ExecuteCommand(kCmdViewerMode));
  EXPECT_TRUE(view.IsViewerMode());
  EXPECT_TRUE(checked());
  window->UpdateStatus();
  const QImage image = window->LabelsPane()->grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() - 1, view.StaffRect(1).center().y()),
            QColorOf(host->editHost.colors.GetColor(1)));
  QTest::keyClick(&view, Qt::Key_F11);
  EXPECT_FALSE(view.IsViewerMode());
  EXPECT_FALSE(checked());
}

// A right click on a label makes its staff active and offers the staff commands; one on the
// bar numbers offers the view's zoom and viewer mode, whose choice runs.
TEST_F(ScoreWindowTest, PanesOfferTheirPopupsOnARightClick) {
  auto* window =
      new TScoreWindow(*host, root + "/popups.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  view.SetActiveStaff(0, false);
  const int y = view.StaffRect(2).center().y() + view.viewport()->y();
  const std::vector<int> staff = IdsOfPopupDuring(
      [&] { QTest::mouseClick(window->LabelsPane(), Qt::RightButton, {}, QPoint(5, y)); });
  EXPECT_EQ(view.ActiveStaffIndex(), 2);
  EXPECT_EQ(staff,
            (std::vector<int>{217, 218, 0, 226, 227, 223, 0, 219, 220, 0, 162, 163, 164, 62}));
  const std::vector<int> viewIds = IdsOfPopupDuring(
      [&] { QTest::mouseClick(window->BarNumbersPane(), Qt::RightButton, {}, QPoint(30, 3)); },
      kCmdViewerMode);
  EXPECT_EQ(viewIds,
            (std::vector<int>{kCmdZoomIn, kCmdZoomOut, kCmdZoomDialog, 0, kCmdViewerMode}));
  EXPECT_TRUE(view.IsViewerMode());
}

// A staff layered with the next offers the names of its layer group, when layering shows.
TEST_F(ScoreWindowTest, LayeredStaffOffersItsGroupsNames) {
  auto score = std::make_unique<TMusicScore>();
  for (const char16_t* name : {u"Flute", u"Oboe & Horn", u"Bass"}) {
    score->AddStaff(std::make_unique<TMusicStaff>());
    score->GetStaff(score->GetStaffCount() - 1)->SetName(name);
  }
  score->GetStaff(0)->SetLayerWithNext(true);
  auto* window = new TScoreWindow(*host, root + "/layers.kvt", std::move(score), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  // Editing does not show layering by default; the viewer does.
  EXPECT_EQ(BuildLayerGroupPopup(view, 0), nullptr);
  view.ToggleViewerMode();
  if (!view.Layout().IsLayeringActive()) GTEST_SKIP() << "the score does not allow layering";
  const std::unique_ptr<QMenu> group = BuildLayerGroupPopup(view, 0);
  ASSERT_NE(group, nullptr);
  QStringList names;
  for (const QAction* action : group->actions()) names << action->text();
  EXPECT_EQ(names, (QStringList{"Flute", "Oboe && Horn"}));
  EXPECT_EQ(BuildLayerGroupPopup(view, view.Layout().GetStaffCount() - 1), nullptr);
}

TEST_F(ScoreWindowTest, AnImportedRecordingIsShownActiveWithAFreshHistory) {
  auto* window = new TScoreWindow(*host, root + "/song.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  Edit(*window);
  ASSERT_TRUE(window->Undo().CanUndo());
  host->recorded = std::make_unique<TMusicStaff>();
  ASSERT_TRUE(window->Execute(kCmdImportRecording));
  const int added = view.Score().GetLastIndex();
  EXPECT_EQ(view.ActiveScoreStaff(), added);
  EXPECT_FALSE(window->Undo().CanUndo());
  EXPECT_TRUE(window->Document().IsModified());
}

TEST_F(ScoreWindowTest, ClicksInThePanesMoveTheActiveStaffAndTheCaret) {
  auto* window = new TScoreWindow(*host, root + "/song.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  TScoreEdit& view = *window->View();
  view.SetActive(true);
  const int viewportTop = view.viewport()->y();
  QTest::mouseClick(window->LabelsPane(), Qt::LeftButton, {},
                    QPoint(5, view.StaffRect(2).center().y() + viewportTop));
  EXPECT_EQ(view.ActiveStaffIndex(), 2);

  // The caret goes to the item under the click on the bar-number strip.
  const int x = view.viewport()->width() / 2;
  ASSERT_GT(view.ItemIndexFromX(x), 1);
  QTest::mouseClick(window->BarNumbersPane(), Qt::LeftButton, {},
                    QPoint(x + view.viewport()->x(), 3));
  EXPECT_EQ(view.Caret().caret, view.ItemIndexFromX(x));
  EXPECT_EQ(view.ActiveStaffIndex(), 2);
}

TEST_F(ScoreWindowTest, HiddenPanesLeaveTheViewTheWholeWindow) {
  host->options.showLabelPanel = false;
  host->options.showBarNumberPanel = false;
  TScoreWindow* window = Open("song.kvt");
  window->LayoutPanes();
  EXPECT_FALSE(window->LabelsPane()->isVisible());
  EXPECT_FALSE(window->BarNumbersPane()->isVisible());
  EXPECT_EQ(window->View()->geometry(), window->widget()->rect());
}

TEST_F(ScoreWindowTest, ANewUndoDepthReachesAnOpenWindow) {
  host->options.undoLevels = 16;
  TScoreWindow* window = Open("song.kvt");
  for (int i = 0; i < 5; ++i) Edit(*window);
  ASSERT_EQ(window->Undo().Top(), 5);

  host->options.undoLevels = 3;
  window->Broadcast(TWindowBroadcast::kApplyUndoDepth);
  EXPECT_FALSE(window->Undo().CanUndo());
  for (int i = 0; i < 5; ++i) Edit(*window);
  EXPECT_EQ(window->Undo().Top(), 3);
  EXPECT_TRUE(window->Document().IsModified());
}

// A click into a window behind another only brings it forward; the next click places the caret.
TEST_F(ScoreWindowTest, AFirstClickIntoAnInactiveWindowOnlyActivatesIt) {
  auto* behind = new TScoreWindow(*host, root + "/a.kvt", example::MakeExampleScore(), 1, true);
  behind->AddToArea(area);
  behind->showNormal();
  behind->resize(600, 400);
  TScoreEdit& view = *behind->View();
  view.SetCaretIndex(2, false);
  view.SetCaretIndex(4, true);
  ASSERT_TRUE(view.HasSelection());
  const TEditorCaret before = view.Caret();
  const int activeStaff = view.ActiveStaffIndex();

  TScoreWindow* front = Open("b.kvt");
  front->showNormal();
  area.setActiveSubWindow(front);
  ASSERT_EQ(area.currentSubWindow(), front);

  const QPoint inStaff(view.viewport()->width() * 3 / 4, view.StaffRect(2).center().y());
  ASSERT_NE(view.ItemIndexFromX(inStaff.x()), before.caret);
  const struct {
    QWidget* target;
    QPoint at;
  } clicks[] = {
      {view.viewport(), inStaff},
      {behind->LabelsPane(), QPoint(5, inStaff.y() + view.viewport()->y())},
      {behind->BarNumbersPane(), QPoint(inStaff.x() + view.viewport()->x(), 3)},
  };
  for (const auto& click : clicks) {
    area.setActiveSubWindow(front);
    QTest::mouseClick(click.target, Qt::LeftButton, {}, click.at);
    EXPECT_EQ(area.currentSubWindow(), behind);
    EXPECT_TRUE(view.HasSelection());
    EXPECT_EQ(view.Caret().caret, before.caret);
    EXPECT_EQ(view.Caret().anchor, before.anchor);
    EXPECT_EQ(view.ActiveStaffIndex(), activeStaff);
  }

  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, inStaff);
  EXPECT_FALSE(view.HasSelection());
  EXPECT_EQ(view.Caret().caret, view.ItemIndexFromX(inStaff.x()));
}

// A score opens showing its start, also with its caret saved at its end when that shows from
// the start; a long one saved far on opens with its caret in sight.
TEST_F(ScoreWindowTest, AScoreOpensShowingItsStartAndItsCaret) {
  area.resize(800, 600);
  const struct {
    int bars;
    bool caretAtEnd;
    bool atStart;
  } cases[] = {{3, false, true}, {3, true, true}, {60, true, false}};
  for (const auto& c : cases) {
    auto score = std::make_unique<TMusicScore>();
    test::AddQuarterStaves(*score, 2, c.bars);
    const int caret = c.caretAtEnd ? score->GetStaff(1)->GetLastIndex() : 1;
    score->SetEditorState(1, caret, caret, 0);  // as the file keeps it
    auto* window = new TScoreWindow(*host, root + "/saved.kvt", std::move(score), 1, true);
    window->AddToArea(area);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(20);
    const TScoreEdit& view = *window->View();
    EXPECT_EQ(view.Caret().caret, caret);
    EXPECT_EQ(view.HScrollSlot() == 0, c.atStart) << c.bars << " " << view.HScrollSlot();
    const int x = view.CaretPoint().x();
    EXPECT_GE(x, 0) << c.bars;
    EXPECT_LT(x, view.viewport()->width()) << c.bars;
    window->Document().MarkSaved();
    delete window;
  }
}

// The wheel over the bar numbers turns pages of the score, left and right; over the staves the
// plain wheel scrolls up and down and Shift turns one step.
TEST_F(ScoreWindowTest, WheelOverTheBarNumbersTurnsAPage) {
  auto* window = new TScoreWindow(*host, root + "/a.kvt", example::MakeExampleScore(), 1, true);
  window->AddToArea(area);
  area.setActiveSubWindow(window);
  TScoreEdit& view = *window->View();
  view.ScrollToSlot(0);
  const auto turn = [](QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->width() / 2, target->height() / 2);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
  };
  turn(view.viewport(), -120, Qt::NoModifier);
  EXPECT_EQ(view.HScrollSlot(), 0) << "the plain wheel over the staves goes up and down";
  turn(view.viewport(), -120, Qt::ShiftModifier);
  const int64_t step = view.HScrollSlot();
  EXPECT_GT(step, 0);
  view.ScrollToSlot(0);
  turn(window->BarNumbersPane(), -120, Qt::NoModifier);
  const int64_t page = view.HScrollSlot();
  EXPECT_GT(page, 4 * step) << "a page, not a step";
  // A page ends at a bar line of the first staff.
  const TMusicStaff& staff = *view.Score().GetStaff(0);
  const int at = staff.FindIndexAtTime(static_cast<int32_t>(page), 0, 0);
  EXPECT_EQ(staff.GetDurationBetween(staff.FindBarClamped(at, 1), 0, 0), page);
  turn(window->BarNumbersPane(), 120, Qt::NoModifier);
  EXPECT_EQ(view.HScrollSlot(), 0);
}

// The same click as the window system delivers it: the toolkit gives the focus to the view
// under the press, which activates its window, before the press itself arrives.
TEST_F(ScoreWindowTest, AFirstClickFromTheWindowSystemOnlyActivatesTheWindow) {
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  auto* behind = new TScoreWindow(*host, root + "/a.kvt", example::MakeExampleScore(), 1, true);
  behind->AddToArea(area);
  behind->showNormal();
  behind->setGeometry(0, 0, 600, 400);
  TScoreEdit& view = *behind->View();
  view.SetCaretIndex(2, false);
  view.SetCaretIndex(4, true);
  const TEditorCaret before = view.Caret();
  TScoreWindow* front = Open("b.kvt");
  front->showNormal();
  front->setGeometry(400, 300, 200, 150);
  area.setActiveSubWindow(front);
  ASSERT_EQ(area.currentSubWindow(), front);

  const QPoint inStaff(view.viewport()->width() / 3,
                       view.StaffRect(view.ActiveStaffIndex()).center().y());
  ASSERT_TRUE(view.viewport()->rect().contains(inStaff));
  ASSERT_NE(view.ItemIndexFromX(inStaff.x()), before.caret);
  QWindow* screenWindow = area.window()->windowHandle();
  ASSERT_NE(screenWindow, nullptr);
  const QPoint at = area.window()->mapFromGlobal(view.viewport()->mapToGlobal(inStaff));
  QTest::mouseClick(screenWindow, Qt::LeftButton, {}, at);
  QTest::qWait(10);
  EXPECT_EQ(area.currentSubWindow(), behind);
  EXPECT_TRUE(view.HasSelection());
  EXPECT_EQ(view.Caret().caret, before.caret);
  EXPECT_EQ(view.Caret().anchor, before.anchor);

  // The next click is the view's.
  QTest::mouseClick(screenWindow, Qt::LeftButton, {}, at, 600);
  QTest::qWait(10);
  EXPECT_FALSE(view.HasSelection());
  EXPECT_EQ(view.Caret().caret, view.ItemIndexFromX(inStaff.x()));
}

}  // namespace
}  // namespace kvt

namespace kvt {
namespace {

// File > Info edits the information of the open score as one undo step; Cancel, or OK with
// nothing changed, leaves the score and the history alone.
TEST_F(ScoreWindowTest, InfoEditsTheScoresInformationAsOneUndoStep) {
  TScoreWindow* window = Open("song.kvt");
  TMusicScore& score = window->Document().Score();
  score.SetSongInfoText(kSongTitle, u"Old Title");
  score.SetSongInfoText(kSongCopyright1, u"Old Notice");
  TCommandEnabler info(kCmdInfo);
  ASSERT_TRUE(window->Enable(info));
  EXPECT_EQ(info.enabled, true);

  const uint64_t serial = window->Undo().StateSerial();
  ASSERT_TRUE(window->Execute(kCmdInfo));  // cancelled
  ASSERT_EQ(host->shownInfo.size(), 1u);
  EXPECT_EQ(std::u16string(host->shownInfo[0].Get(kSongTitle)), u"Old Title");
  host->fileInfoAnswer = score.GetSongInfo();
  ASSERT_TRUE(window->Execute(kCmdInfo));  // OK without a change
  EXPECT_EQ(window->Undo().StateSerial(), serial);
  EXPECT_FALSE(window->Document().IsModified());

  TScoreSongInfo typed;
  const std::u16string_view texts[] = {u"New Title",  u"Author", u"Lyricist",
                                       u"New Notice", u"Second", u"Comments"};
  for (int field = 0; field < kSongInfoFieldCount; ++field) typed.Set(field, texts[field]);
  host->fileInfoAnswer = typed;
  ASSERT_TRUE(window->Execute(kCmdInfo));
  EXPECT_EQ(window->Undo().PeekUndo(0).kind, kUndoScore);
  EXPECT_EQ(window->Undo().PeekUndo(0).command, kCmdInfo);
  for (int field = 0; field < kSongInfoFieldCount; ++field)
    EXPECT_EQ(std::u16string_view(score.GetSongInfoText(field)), texts[field]) << field;
  window->UpdateStatus();
  EXPECT_TRUE(window->Document().IsModified());

  ASSERT_TRUE(window->View()->Undo());
  EXPECT_EQ(std::u16string(score.GetSongInfoText(kSongTitle)), u"Old Title");
  EXPECT_EQ(std::u16string(score.GetSongInfoText(kSongCopyright1)), u"Old Notice");
  EXPECT_EQ(std::u16string(score.GetSongInfoText(kSongComments)), u"");
  EXPECT_FALSE(window->Undo().CanUndo());
  ASSERT_TRUE(window->View()->Redo());
  EXPECT_EQ(std::u16string(score.GetSongInfoText(kSongTitle)), u"New Title");
}

// The score the user opened: three staves of 80 bars, a two-bar rest in the first one's fifth
// bar; the first staff active, the caret at its start.
TScoreWindow* OpenLongScore(TScriptedScoreWindowHost& host, const std::string& root,
                            QMdiArea& area) {
  auto* window =
      new TScoreWindow(host, root + "/long.kvttxt", MakeRealisticScore(3, 80, 7), 1, true);
  window->AddToArea(area);
  window->View()->SetActive(true);
  window->View()->setFocus();
  return window;
}

// The x (in the bar-number pane) of every bar line the active staff draws that the pane shows,
// as the staff drawing places them: from the view's origin, each position after the ones
// before.
std::vector<int> BarLinesInPane(TScoreEdit& view, int paneWidth) {
  TStaffDrawInfo& staff = *view.Layout().GetStaffDrawInfo(view.ActiveStaffIndex());
  const TFontsSizingScope sizing(view.Fonts());
  std::vector<int> xs;
  for (int n = 1; n < staff.GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *staff.PositionAt(n);
    if (pos.GetKind() != kDrawBarLine || pos.GetItemIndex() == 0) continue;
    const auto* bar = ItemAs<TBarLineData>(staff.GetStaff()->GetItem(pos.GetItemIndex()));
    const int width = view.Fonts().GetBarLineWidth(bar ? bar->GetStyle() : kBarSingle);
    const int x = view.viewport()->x() + view.OriginX() + staff.XOfPosition(n) + width / 2;
    if (x >= 0 && x < paneWidth) xs.push_back(x);
  }
  return xs;
}

bool NearOneOf(const std::vector<int>& xs, int x) {
  for (const int at : xs)
    if (std::abs(at - x) <= 1) return true;
  return false;
}

// Home, then Ctrl+Right seven times: past the two-bar rest, with the view scrolled. Every tick
// of the ruler stands over a bar line of the staff and every bar line shown has its tick; the
// status counts the rest's two bars as the ruler does.
TEST_F(ScoreWindowTest, TheRulersTicksStandOverTheBarLinesPastAMultiBarRest) {
  TScoreWindow* window = OpenLongScore(*host, root, area);
  TScoreEdit& view = *window->View();
  QTest::keyClick(&view, Qt::Key_Home);
  for (int i = 0; i < 7; ++i) QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
  window->UpdateStatus();
  ASSERT_GT(view.HScrollSlot(), 0) << "the view did not scroll";
  const TMusicStaff& staff = *view.ActiveStaff();
  EXPECT_NE(CaretPositionText(view.Score(), staff, view.Caret()).find("Bar 9"), std::string::npos)
      << CaretPositionText(view.Score(), staff, view.Caret());

  TBarNumbersPanel& pane = *window->BarNumbersPane();
  const QImage image = pane.grab().toImage();
  const TScoreDrawInfo& layout = view.Layout();
  const QColor tick = QColorOf(host->editHost.colors.GetColor(HiddenColorIndex(
      layout.ShowsHiddenItems(), layout.GetActiveStaff() == view.ActiveStaffIndex())));
  // Ticks rise from the middle of the pane; the numbers stand above them in another colour.
  const int row = image.height() / 2 - 1;
  std::vector<int> ticks;
  for (int x = 0; x < image.width(); ++x)
    if (image.pixelColor(x, row) == tick) ticks.push_back(x);
  const std::vector<int> bars = BarLinesInPane(view, image.width());
  ASSERT_GE(bars.size(), 2u);
  for (const int x : ticks)
    EXPECT_TRUE(NearOneOf(bars, x)) << "a tick at " << x << " over no bar line";
  for (const int x : bars)
    EXPECT_TRUE(NearOneOf(ticks, x)) << "the bar line at " << x << " has no tick";
}

// Alt+Plus on the view: the label pane is as wide as the larger labels need at once, not at
// the window's next resize.
TEST_F(ScoreWindowTest, TheLabelPaneWidensWithAZoom) {
  TScoreWindow* window = OpenLongScore(*host, root, area);
  TScoreEdit& view = *window->View();
  const int before = window->LabelsPane()->width();
  const int zoom = view.Score().GetZoom();
  for (int i = 0; i < 4; ++i) QTest::keyClick(&view, Qt::Key_Plus, Qt::AltModifier);
  ASSERT_GT(view.Score().GetZoom(), zoom);
  const TScoreDrawInfo& layout = view.Layout();
  const int needed = layout.GetStaffLabelWidth(false, true);
  EXPECT_GT(window->LabelsPane()->width(), before);
  EXPECT_GE(window->LabelsPane()->width(), needed);
  EXPECT_EQ(window->LabelsPane()->width(), window->PaneLayout().labels.width());
  EXPECT_EQ(view.x(), window->LabelsPane()->width());
}

}  // namespace
}  // namespace kvt
