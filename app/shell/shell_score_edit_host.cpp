/*
 * Gives the editing views the running program's beep, message boxes, status-bar caret text, colour
 * and command menus, and answers questions about play through the application's playback. Menus
 * and message boxes are shown over the owner widget, and a chosen command runs through the
 * application's command table.
 */
#include "app/shell/shell_score_edit_host.h"

#include <QApplication>
#include <QCursor>

#include "app/editor/score_document.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/color_menu.h"
#include "app/shell/icon_menu.h"
#include "app/shell/main_frame.h"
#include "app/shell/status_bar.h"
#include "app/shell/tarlowmede_app.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"

namespace kvt {

void TShellScoreEditHost::Beep() { QApplication::beep(); }

int TShellScoreEditHost::MessageBox(uint32_t type, const std::string& caption,
                                    const std::string& text) {
  // owner is a QPointer, so once the owner widget is destroyed the service is handed a null parent
  // rather than a dangling one.
  return MessageBoxServiceOf().Show(owner.data(), type, QString::fromStdString(caption),
                                    QString::fromStdString(text));
}

bool TShellScoreEditHost::IsPlaying(const TMusicScore& score) const {
  const TScoreDocument* playing = playback.PlayingDocument();
  // Addresses are compared: a score counts as playing only when it is the very object the playing
  // document holds, not an equal one.
  return playing != nullptr && &playing->Score() == &score;
}

void TShellScoreEditHost::ShowCaretPosition(const std::string& text) {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  // Without a running application or its frame the caret text is dropped.
  if (app != nullptr && app->Frame() != nullptr)
    app->Frame()->StatusBar().ShowCaretPosition(QString::fromStdString(text));
}

bool TShellScoreEditHost::ExecuteAppCommand(int id) { return appCommands.Execute(id); }

int TShellScoreEditHost::ChooseNoteColor(int current) {
  return ChooseItemColor(owner.data(), Colors(), current, MenuPointAtButton(owner.data(), 289));
}

void TShellScoreEditHost::PopupCommands(const std::vector<int>& ids) {
  TKVTIconMenu menu(ids, appCommands, glyphs, owner.data());
  // Under the toolbar button of the selector whose menu it is.
  const int32_t at = ids.empty() ? 0 : SelectorOfMenu(ids.front());
  // Track gives 0 when no entry is chosen, and then no command runs.
  if (const int id = menu.Track(MenuPointAtButton(owner.data(), at))) appCommands.Execute(id);
}

}  // namespace kvt
