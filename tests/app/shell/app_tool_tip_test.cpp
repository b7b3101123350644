// The program's hint window: made with the main window, and the one the library's controls
// show their hints in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>

#include "app/shell/tarlowmede_app.h"
#include "tools/char_grid.h"
#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"

namespace kvt {
namespace {

TEST(AppToolTipTest, TheMainWindowBringsTheHintWindowThatGridsUse) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  app.InitMainWindow();
  TToolTip* tip = AppToolTip();
  ASSERT_NE(tip, nullptr);
  TKVRBCharGrid grid(nullptr, QFontDatabase::systemFont(QFontDatabase::GeneralFont), false, false);
  grid.resize(400, 200);
  grid.show();
  grid.Layout();
  // Straight to the grid: windows other tests leave open may hold the pointer's events.
  const QPoint at = grid.CellRect(0).center();  // code 33
  QMouseEvent move(QEvent::MouseMove, at, grid.viewport()->mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &move);
  EXPECT_EQ(tip->Text(), u"Character Code: 33 (0x21)");
  tip->Hide();
}

}  // namespace
}  // namespace kvt
