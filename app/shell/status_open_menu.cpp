/*
 * Builds the status bar's open menu as a QMenu whose actions carry their command ids in their
 * data, shows it above the bar and acts on the chosen id. Recent-file ids are kStatusRecentFirstId
 * plus the entry's index, so RunStatusOpenChoice maps them back by subtraction and opens that
 * entry; every other id is posted to the application's command table. A cancelled menu yields id
 * 0, which does nothing.
 */
#include "app/shell/status_open_menu.h"

#include <QAction>
#include <QMenu>
#include <filesystem>

#include "app/shell/file_menu_commands.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/recent_files.h"
#include "app/shell/tarlowmede_app.h"
#include "tools/command_table.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

constexpr int kCmdNew = 2;
constexpr int kCmdOpen = 3;
constexpr int kCmdHistory = 16;

QAction* AddOpenMenuItem(QMenu& menu, int id, const QString& text) {
  QAction* action = menu.addAction(text);
  action->setData(id);
  return action;
}

bool OpenMenuPathExists(const std::string& path) {
  std::error_code error;
  // The error_code overload keeps an unreadable path from throwing; any error counts as missing
  // and grays the entry.
  return std::filesystem::exists(path, error);
}

}  // namespace

std::unique_ptr<QMenu> BuildStatusOpenMenu(TTarlowmedeFrame& frame) {
  auto menu = std::make_unique<QMenu>(&frame);
  AddOpenMenuItem(*menu, kCmdNew, QStringLiteral("New..."));
  AddOpenMenuItem(*menu, kCmdOpen, QStringLiteral("Open..."));
  menu->addSeparator();
  const std::vector<std::string>& entries = frame.App().Files().Recent().Entries();
  for (size_t i = 0; i < entries.size() && i < kRecentMenuEntries; ++i) {
    const std::string& path = entries[i];
    // An entry without a name and extension ends the list; later entries are not shown.
    if (ExtractPathParts(path, kPathPartName | kPathPartExtension).empty()) break;
    QAction* action =
        AddOpenMenuItem(*menu, kStatusRecentFirstId + static_cast<int>(i),
                        QString::fromStdString(RecentMenuText(static_cast<int>(i) + 1, path)));
    action->setCheckable(true);
    action->setChecked(frame.FindScoreWindow(path) != nullptr);
    action->setEnabled(OpenMenuPathExists(path));
  }
  AddOpenMenuItem(*menu, kCmdHistory, QStringLiteral("File History..."));
  menu->addSeparator();
  AddOpenMenuItem(*menu, kCmdCloseAll, QStringLiteral("Close All"))
      ->setEnabled(!frame.ScoreWindows().empty());
  return menu;
}

void RunStatusOpenChoice(TTarlowmedeFrame& frame, int id) {
  if (id == 0) return;
  const std::vector<std::string>& entries = frame.App().Files().Recent().Entries();
  const int index = id - kStatusRecentFirstId;
  if (index >= 0 && index < kRecentMenuEntries) {
    // The list may have changed while the menu was open.
    if (static_cast<size_t>(index) < entries.size())
      OpenFileByPath(frame, entries[static_cast<size_t>(index)], kOpenRecent);
    return;
  }
  frame.App().Commands().Post(id);
}

void RunStatusOpenMenu(TTarlowmedeFrame& frame, QWidget& bar) {
  const std::unique_ptr<QMenu> menu = BuildStatusOpenMenu(frame);
  const QPoint corner = bar.mapToGlobal(QPoint(1, -1));
  // Moving the menu up by its own height puts its bottom edge just above the bar's top-left
  // corner.
  QAction* chosen = menu->exec(corner - QPoint(0, menu->sizeHint().height()));
  RunStatusOpenChoice(frame, chosen != nullptr ? chosen->data().toInt() : 0);
}

}  // namespace kvt
