// The score window's panes follow the view as the user moves through it: the bar-number ruler
// stands over the bar lines the active staff draws after the view has scrolled past a
// multi-bar rest, and the staff-label pane widens as soon as Alt+Plus zooms in.

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/editor/editor_status.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_panes.h"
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
#include "tests/notation/realistic_score.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class PanesFollowTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvt_panes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    host = std::make_unique<TScriptedScoreWindowHost>(root + "/autosave");
    area.resize(1000, 500);
    area.show();
  }
  void TearDown() override {
    for (QMdiSubWindow* w : area.subWindowList()) {
      auto* window = static_cast<TScoreWindow*>(w);
      window->Document().MarkSaved();
      delete window;
    }
    fs::remove_all(root);
    unsetenv("XDG_STATE_HOME");
  }
  // The score the user opened: three staves of 80 bars, a two-bar rest in the first one's
  // fifth bar; the first staff active, the caret at its start.
  TScoreWindow* OpenLongScore() {
    auto* window =
        new TScoreWindow(*host, root + "/long.kvttxt", MakeRealisticScore(3, 80, 7), 1, true);
    window->AddToArea(area);
    window->View()->SetActive(true);
    window->View()->setFocus();
    return window;
  }
  // The x (in the pane) of every bar line the active staff draws that the pane shows, as the
  // staff drawing places them: from the view's origin, each position after the ones before.
  static std::vector<int> BarLinesInPane(TScoreEdit& view, int paneWidth) {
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

  std::string root;
  std::unique_ptr<TScriptedScoreWindowHost> host;
  QMdiArea area;
};

bool Near(const std::vector<int>& xs, int x) {
  for (const int at : xs)
    if (std::abs(at - x) <= 1) return true;
  return false;
}

// Home, then Ctrl+Right seven times: past the two-bar rest, with the view scrolled. Every tick
// of the ruler stands over a bar line of the staff and every bar line shown has its tick; the
// status counts the rest's two bars as the ruler does.
TEST_F(PanesFollowTest, TheRulersTicksStandOverTheBarLinesPastAMultiBarRest) {
  TScoreWindow* window = OpenLongScore();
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
  ASSERT_GE(bars.size(), 3u);
  for (const int x : ticks) EXPECT_TRUE(Near(bars, x)) << "a tick at " << x << " over no bar line";
  for (const int x : bars) EXPECT_TRUE(Near(ticks, x)) << "the bar line at " << x << " has no tick";
}

// Alt+Plus on the view: the label pane is as wide as the larger labels need at once, not at
// the window's next resize.
TEST_F(PanesFollowTest, TheLabelPaneWidensWithAZoom) {
  TScoreWindow* window = OpenLongScore();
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
