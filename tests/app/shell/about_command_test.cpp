// Help > About (205) shows the About box over the main window, with zeros for the user-object
// script host, which the editor does not run yet.

#include <gtest/gtest.h>

#include <QLabel>

#include "app/dialogs/shell/about_dialog.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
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
  EXPECT_EQ(statistics, "Memory Use:\t0KB\nChurn Rate:\t0\nError Count:\t0");
}

}  // namespace
}  // namespace kvt
