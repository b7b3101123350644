// The program's hint window: made with the main window, and the one the library's controls
// show their hints in.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTest>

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
  QTest::mouseMove(grid.viewport(), grid.CellRect(0).center());  // code 33
  EXPECT_EQ(tip->Text(), u"Character Code: 33 (0x21)");
  tip->Hide();
}

}  // namespace
}  // namespace kvt
