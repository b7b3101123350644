// The score windows' services report to the application's alert log, so what the core
// reports there (a performance cut by the play limits, for one) reaches the user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/score_window_host.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/services/services.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

TEST(ScoreHostAlertLogTest, TheServicesAlertLogIsTheApplications) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  app.ErrorLog().Clear();
  AlertLogOf(frame.Host().Services()).AddLine("Warning: cut at bar 3");
  EXPECT_EQ(app.ErrorLog().Snapshot().lines, std::vector<std::string>{"Warning: cut at bar 3"});
  app.ErrorLog().Clear();
}

}  // namespace
}  // namespace kvt
