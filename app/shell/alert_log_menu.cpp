/*
 * Builds the alert dialog's lines and its selected line from a log snapshot, and adds the alert
 * commands to a menu. Viewing or clearing the log updates the application's seen count, so the
 * next view starts past it.
 */
#include "app/shell/alert_log_menu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "app/shell/tarlowmede_app.h"

namespace kvt {

TAlertLogLines AlertLogLinesOf(const TKVErrorLog::TSnapshot& snapshot, uint32_t seen) {
  TAlertLogLines result;
  result.lines = snapshot.lines;
  if (!snapshot.lines.empty()) {
    const int64_t unseen = static_cast<int64_t>(seen) + 1 - snapshot.FirstNumber();
    const int64_t last = static_cast<int64_t>(snapshot.lines.size()) - 1;
    result.current = static_cast<int>(std::clamp<int64_t>(unseen, 0, last));
  }
  return result;
}

void ShowAlertLog(TTarlowmedeApp& app) {
  QWidget* main = app.MainWindow();
  if (main != nullptr && !main->isEnabled()) return;
  const TKVErrorLog::TSnapshot snapshot = app.ErrorLog().Snapshot();
  const TAlertLogLines lines = AlertLogLinesOf(snapshot, app.AlertsSeen());
  app.SetAlertsSeen(snapshot.total);
  ShowAlertLines(main, lines);
}

void AddAlertMenuItems(QMenu& menu, TTarlowmedeApp& app) {
  menu.addAction(QStringLiteral("Clear Alert Log"), &app, [&app] {
    app.ErrorLog().Clear();
    app.SetAlertsSeen(0);
  });
  QAction* echo = menu.addAction(QStringLiteral("Copy Alerts to Debug Monitor"));
  echo->setCheckable(true);
  QObject::connect(echo, &QAction::triggered, &app,
                   [&app](bool on) { app.ErrorLog().SetEcho(on); });
  QObject::connect(&menu, &QMenu::aboutToShow, echo,
                   [echo, &app] { echo->setChecked(app.ErrorLog().IsEcho()); });
  menu.addAction(QStringLiteral("View Alert Log..."), &app, [&app] { ShowAlertLog(app); });
}

}  // namespace kvt
