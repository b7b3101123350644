// Help > About (205) shows the About box over the main window, with the figures of the
// user-object script host.

#include <gtest/gtest.h>

#include <QLabel>

#include "app/dialogs/shell/about_dialog.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "scripting/lua_interpreter.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

TEST(AboutCommandTest, ShowsTheAboutBoxOverTheMainWindow) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  QWidget* owner = nullptr;
  QString statistics;
  test::WhenModal<TAboutDlg>([&](TAboutDlg& dialog) {
    owner = dialog.parentWidget();
    statistics = static_cast<QLabel*>(dialog.Control(TAboutDlg::kStatisticsId))->text();
    dialog.accept();
  });
  ASSERT_TRUE(app.Commands().Execute(205));
  EXPECT_EQ(owner, &frame);
  // The sandbox holds its libraries and the plug-ins: its memory is never nothing.
  const TKVTLuaInterpreter& host = app.UserObjectScripts().Interpreter();
  ASSERT_GT(host.GetHeapKB(), 0);
  EXPECT_TRUE(statistics.startsWith(QStringLiteral("Memory Use:\t%1KB\n").arg(host.GetHeapKB())))
      << statistics.toStdString();
  EXPECT_TRUE(statistics.endsWith(QStringLiteral("Error Count:\t%1").arg(host.GetErrorCount())))
      << statistics.toStdString();
}

}  // namespace
}  // namespace kvt
