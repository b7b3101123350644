/*
 * Registers the Cascade, Tile and Close All commands in the application's command table and builds
 * the Window menu from the table's actions for those ids. Each command's enabler asks the frame's
 * MDI area whether it has any sub-window. The menu holds those three actions and a separator at
 * all times; each time it opens, its window list is thrown away and built again from the frame's
 * score windows, so it matches the windows open at that moment.
 */
#include "app/shell/window_menu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"
#include "app/shell/status_open_menu.h"
#include "app/shell/tarlowmede_app.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// Any sub-window of the area counts, whatever kind it is.
bool HasScoreWindow(QMdiArea& area) { return !area.subWindowList().isEmpty(); }

}  // namespace

void RegisterWindowCommands(TTarlowmedeFrame& frame) {
  TCommandTable& commands = frame.App().Commands();
  QMdiArea& area = frame.Client();
  const auto anyWindow = [&area](TCommandEnabler& enabler) { enabler.Enable(HasScoreWindow(area)); };
  commands.Register(
      kCmdWindowCascade, [&area](int32_t) { area.cascadeSubWindows(); }, anyWindow);
  commands.Register(
      kCmdWindowTile, [&area](int32_t) { area.tileSubWindows(); }, anyWindow);
  // As in every multiple-document frame, Ctrl+F6 goes on to the next window.
  auto* nextWindow = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), &frame);
  QObject::connect(nextWindow, &QShortcut::activated, &area, &QMdiArea::activateNextSubWindow);
  // Each window asks about its own changes; one the user keeps open stays, the others close.
  commands.Register(
      kCmdCloseAll,
      [&frame](int32_t) {
        for (QMdiSubWindow* window : frame.ScoreWindows()) window->close();
      },
      anyWindow);
}

QMenu* AddWindowMenu(TTarlowmedeFrame& frame) {
  TCommandTable& commands = frame.App().Commands();
  QMenu* menu = frame.menuBar()->addMenu(QStringLiteral("&Window"));
  commands.WatchMenu(menu);
  const struct {
    int id;
    const char* text;
  } items[] = {{kCmdWindowCascade, "&Cascade"}, {kCmdWindowTile, "&Tile"}, {kCmdCloseAll, "Close &All"}};
  // Ends up holding the three command actions and then the separator; the aboutToShow handler
  // keeps exactly these and removes everything else.
  QList<QAction*> fixed;
  for (const auto& item : items) {
    QAction* action = commands.Action(item.id);
    action->setText(QString::fromLatin1(item.text));
    fixed.push_back(action);
  }
  menu->addActions(fixed);
  // Pushed last, so fixed.back() is the separator; it is hidden when no window is open, so the
  // menu does not end in a bare line.
  fixed.push_back(menu->addSeparator());
  // The list of windows, made again each time the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&frame, menu, fixed] {
    for (QAction* action : menu->actions()) {
      if (!fixed.contains(action)) {
        menu->removeAction(action);
        // deleteLater puts off destruction until control is back in the event loop, because this
        // runs while the menu is emitting aboutToShow.
        action->deleteLater();
      }
    }
    const std::vector<QMdiSubWindow*> windows = frame.ScoreWindows();
    fixed.back()->setVisible(!windows.empty());
    QMdiSubWindow* active = frame.Client().activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
      ++number;
      QString title = window->windowTitle();
      // Doubling '&' shows it literally, so a title such as "A&B" does not make B a mnemonic.
      title.replace(QLatin1Char('&'), QStringLiteral("&&"));
      // Only windows 1 to 9 get a digit mnemonic; the tenth shows as "10 title" with no '&'.
      const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                       : QStringLiteral("%1 %2").arg(number).arg(title);
      QAction* action = menu->addAction(text);
      action->setCheckable(true);
      action->setChecked(window == active);
      // The window is the connection's context, so closing it drops the connection; the action
      // itself goes the next time the menu opens.
      QObject::connect(action, &QAction::triggered, window, [&frame, window] {
        if (window->isMinimized()) window->showNormal();
        frame.Client().setActiveSubWindow(window);
      });
    }
  });
  return menu;
}

}  // namespace kvt
