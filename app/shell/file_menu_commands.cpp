/*
 * These commands go into the application's command table, each with an enabler. New runs the
 * template dialog and an optional browse, loads the template or makes a blank score, then asks for
 * File Info and opens a window. Paste and Paste as New File go to the active score view when its
 * enabler accepts them, and otherwise make a new score from the clipboard. The recent entries are
 * rebuilt each time the File menu is about to show: the old tagged actions are deleted and new
 * ones go in before Exit. The dialogs come from TFileServices, so a headless TNullFileDialogs
 * disables New and History.
 */
#include "app/shell/file_menu_commands.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/dialogs/files/history_dialog.h"
#include "app/editor/clipboard_commands.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/qt_clipboard_service.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/shell_score_window_host.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/default_score_settings.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/qt_cursor_service.h"
#include "tools/command_table.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

constexpr int32_t kCmdFileNew = 2;
constexpr int32_t kCmdFileHistory = 16;
constexpr int32_t kCmdPasteAsNewFile = 54;
constexpr int32_t kCmdOnlineGuide = 207;
constexpr int32_t kCmdFileExit = 13;
constexpr int kRecentMenuNameChars = 80;
// Marks the File menu's recent entries, so each fill finds the last one's.
constexpr char kRecentEntryProperty[] = "kvtRecentEntry";

TScoreEdit* ActiveScoreView(TTarlowmedeFrame& frame) {
  // A null active window, or one that is not a score window, gives null through dynamic_cast.
  auto* window = dynamic_cast<TScoreWindow*>(frame.Client().activeSubWindow());
  return window != nullptr ? window->View() : nullptr;
}

// Whether the active score window's view has the command (it then takes it).
bool ViewTakes(TTarlowmedeFrame& frame, int32_t id) {
  const TScoreEdit* view = ActiveScoreView(frame);
  // A probe enabler for `id`: when EnableCommand returns true, the view owns the command.
  TCommandEnabler probe(id);
  return view != nullptr && view->EnableCommand(probe);
}

bool RecentPathExists(const std::string& path) {
  // The error_code overload does not throw; a path that cannot be checked counts as missing.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

void ApplySongInfo(TMusicScore& score, const TScoreSongInfo& info) {
  // Every field is copied, empty ones too, so the dialog's values replace the template's in full.
  for (int field = 0; field < kSongInfoFieldCount; ++field)
    score.SetSongInfoText(field, info.Get(field));
}

}  // namespace

void CmFileNew(TTarlowmedeFrame& frame) {
  TTarlowmedeApp& app = frame.App();
  TFileServices& files = app.Files();
  std::string path;
  const int result = files.Dialogs().ChooseTemplate(&frame, app.GetFolder(kFolderTemplates), path);
  // Any result other than OK or Browse, such as cancel, ends the command.
  if (result != IDOK && result != kTemplateBrowse) return;
  const bool browsed = result == kTemplateBrowse;
  // Browse asks in remembered folder 0; cancelling it ends the command. On OK, `path` may be
  // empty, which means the blank score.
  if (browsed && !files.Dialogs().BrowseTemplate(&frame, app.RememberedFolder(0), path)) return;

  std::unique_ptr<TMusicScore> score;
  // An empty path, and a template that failed to load, both lead to the blank branch below. A
  // failed template shows its message first and then offers File Info with the defaults.
  if (!path.empty()) {
    TQtCursorService cursor;
    cursor.ShowWaitCursor();
    score = LoadTemplateScore(path, frame.Host().Services());
    // The cursor is restored before any message box appears.
    cursor.RestoreCursor();
    if (score == nullptr)
      FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, path.c_str(),
                       "Template failed to load.");
  }
  if (score != nullptr) {
    TScoreSongInfo info = score->GetSongInfo();
    // Cancelling File Info drops the loaded template score.
    if (!files.Dialogs().EditFileInfo(&frame, info)) return;
    ApplySongInfo(*score, info);
    // Only a file picked through Browse goes through EmptyBrowsedTemplate; a template from the
    // Templates folder is kept as loaded.
    if (browsed) EmptyBrowsedTemplate(*score);
  } else {
    TScoreSongInfo info = GetDefaultScoreSettings();
    if (!files.Dialogs().EditFileInfo(&frame, info)) return;
    score = std::make_unique<TMusicScore>(&info);
    // A blank score starts with one staff.
    score->AddStaff(std::make_unique<TMusicStaff>());
  }
  score->ResetEditorState();
  // Each new score takes the song counter's next title, even when earlier windows were closed.
  CreateScoreWindow(frame, std::move(score), {files.SongTitles().Next(), kOpenNew, false});
}

void CmPasteAsNewFile(TTarlowmedeFrame& frame) {
  TQtClipboardService clipboard(&frame);
  // The clipboard is checked before the wait cursor, so an empty clipboard returns at once and
  // silently.
  if (!ClipboardOffersScore(clipboard)) return;
  TQtCursorService cursor;
  cursor.ShowWaitCursor();
  std::unique_ptr<TMusicScore> score = ReadClipboardScore(clipboard, frame.Host().Services());
  cursor.RestoreCursor();
  if (score == nullptr) {
    // The read failed although the clipboard offered a score; the beep is the only sign.
    QApplication::beep();
    return;
  }
  CreateScoreWindow(frame, std::move(score),
                    {frame.App().Files().ClipTitles().Next(), kOpenPasteNew, false});
}

void CmFileHistory(TTarlowmedeFrame& frame) {
  TRecentFiles& recent = frame.App().Files().Recent();
  // A copy of the entries, so it stays fixed while the dialog runs and the live list changes.
  const std::vector<std::string> shown = recent.Entries();
  THistoryList list{shown, -1};
  const bool chosen = frame.App().Files().Dialogs().ChooseRecentFile(&frame, list);
  // What the dialog removed stays removed, chosen or not. The live list may have changed while
  // the dialog ran (a second start hands a file over): only the removals are taken into it.
  for (const std::string& path : shown) {
    // Paths the dialog kept are left alone; only the ones it removed are looked for.
    if (std::find(list.entries.begin(), list.entries.end(), path) != list.entries.end()) continue;
    // The index is found again for each removal because Remove shifts later entries. Example: live
    // [a,b,c] and the dialog left [b]; a is removed at 0, then c is found at its new index 1.
    const std::vector<std::string>& live = recent.Entries();
    const auto at = std::find(live.begin(), live.end(), path);
    if (at != live.end()) recent.Remove(static_cast<size_t>(at - live.begin()));
  }
  // list.chosen starts at -1, so a dialog that chose nothing, or an index outside the kept
  // entries, opens nothing.
  if (!chosen || list.chosen < 0 || list.chosen >= static_cast<int>(list.entries.size())) return;
  const std::string path = list.entries[static_cast<size_t>(list.chosen)];
  if (!path.empty()) OpenFileByPath(frame, path, kOpenRecent);
}

void CmOnlineGuide(TTarlowmedeFrame& frame) {
  TFileServices& files = frame.App().Files();
  // An empty address ends the command without a message.
  const std::string url = OnlineGuideUrl(files.Web().webSite, kProductVersion);
  if (url.empty()) return;
  if (!files.Urls().OpenUrl(url)) {
    FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, "Online User Guide",
                     "The web browser could not be started for %s", url.c_str());
  }
}

std::string RecentMenuText(int number, const std::string& path) {
  QString name = QString::fromStdString(ExtractPathParts(path, kPathPartName | kPathPartExtension));
  // Example: a 100-character name becomes its first 80 characters plus "...", or its first 79 when
  // the 80th is a high surrogate, so a surrogate pair is never split.
  if (name.size() > kRecentMenuNameChars) {
    qsizetype cut = kRecentMenuNameChars;
    if (name.at(cut - 1).isHighSurrogate()) --cut;
    name = name.left(cut) + QStringLiteral("...");
  }
  // A doubled '&' shows as a literal ampersand instead of a mnemonic; the "&<n>" prefix makes the
  // number the entry's accelerator.
  name.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return (QStringLiteral("&%1 ").arg(number) + name).toStdString();
}

void UpdateRecentFilesMenu(TTarlowmedeFrame& frame, QMenu& fileMenu) {
  // actions() returns its list by value, so removing and deleting entries inside the loop is
  // allowed. The actions deleted here are the previous fill's, separator included.
  for (QAction* action : fileMenu.actions()) {
    if (action->property(kRecentEntryProperty).toBool()) {
      fileMenu.removeAction(action);
      delete action;
    }
  }
  QAction* exit = nullptr;
  // When Exit is not in the menu, `exit` stays null and insertAction appends at the end.
  for (QAction* action : fileMenu.actions()) {
    if (action == frame.App().Commands().Action(kCmdFileExit)) exit = action;
  }
  const std::vector<std::string>& entries = frame.App().Files().Recent().Entries();
  std::vector<QAction*> added;
  // At most kRecentMenuEntries (9) entries are shown, numbered by how many were added.
  for (size_t i = 0; i < entries.size() && added.size() < kRecentMenuEntries; ++i) {
    const std::string path = entries[i];
    // An entry with no file name ends the fill; no entry after it is shown.
    if (ExtractPathParts(path, kPathPartName | kPathPartExtension).empty()) break;
    auto* action = new QAction(
        QString::fromStdString(RecentMenuText(static_cast<int>(added.size()) + 1, path)),
        &fileMenu);
    action->setCheckable(true);
    // The entry is checked when a window already has this file open.
    action->setChecked(frame.FindScoreWindow(path) != nullptr);
    // A file missing from disk shows as a disabled entry.
    action->setEnabled(RecentPathExists(path));
    // The path is captured by value, because the entries vector can change before the action
    // fires.
    QObject::connect(action, &QAction::triggered, &frame, [&frame, path] {
      // After the menu has closed: the open may ask questions.
      QMetaObject::invokeMethod(
          &frame, [&frame, path] { OpenFileByPath(frame, path, kOpenRecent); },
          Qt::QueuedConnection);
    });
    added.push_back(action);
  }
  // Without entries, no separator is added either.
  if (added.empty()) return;
  auto* separator = new QAction(&fileMenu);
  separator->setSeparator(true);
  added.push_back(separator);
  for (QAction* action : added) {
    // The separator is tagged too, so the next fill removes it along with the entries.
    action->setProperty(kRecentEntryProperty, true);
    // Each action goes in before Exit in turn, so the order reads 1..n and then the separator.
    fileMenu.insertAction(exit, action);
  }
}

void RegisterFileCommands(TTarlowmedeFrame& frame) {
  TCommandTable& commands = frame.App().Commands();
  TFileServices& files = frame.App().Files();
  commands.Register(
      kCmdFileNew, [&frame](int32_t) { CmFileNew(frame); },
      [&files](TCommandEnabler& enabler) { enabler.Enable(files.Dialogs().IsAvailable()); });
  commands.Register(
      kCmdFileHistory, [&frame](int32_t) { CmFileHistory(frame); },
      [&files](TCommandEnabler& enabler) { enabler.Enable(files.Dialogs().IsAvailable()); });
  commands.Register(
      kCmdOnlineGuide, [&frame](int32_t) { CmOnlineGuide(frame); },
      [&files](TCommandEnabler& enabler) { enabler.Enable(!files.Web().webSite.empty()); });
  // Paste and Paste as New File belong to the score window's view when it has them; without
  // one they make a new score from the clipboard.
  for (const int32_t id : {static_cast<int32_t>(kCmdPaste), kCmdPasteAsNewFile}) {
    commands.Register(
        id,
        [&frame](int32_t command) {
          // When the view's enabler accepts the command, the view runs it; otherwise both Paste
          // commands make a new score.
          if (ViewTakes(frame, command)) {
            ActiveScoreView(frame)->ExecuteCommand(command);
            return;
          }
          CmPasteAsNewFile(frame);
        },
        [&frame](TCommandEnabler& enabler) {
          const TScoreEdit* view = ActiveScoreView(frame);
          // When a score view has the command, its enabler's verdict stands; only without one does
          // the clipboard decide.
          if (view != nullptr && view->EnableCommand(enabler)) return;
          TQtClipboardService clipboard(&frame);
          enabler.Enable(ClipboardOffersScore(clipboard));
        });
  }
  // The first menu in the menu bar is taken as the File menu; when the bar has no actions, no
  // recent entries are hooked in.
  if (QMenuBar* bar = frame.menuBar(); bar != nullptr && !bar->actions().isEmpty()) {
    if (QMenu* fileMenu = bar->actions().front()->menu()) {
      QObject::connect(fileMenu, &QMenu::aboutToShow, &frame,
                       [&frame, fileMenu] { UpdateRecentFilesMenu(frame, *fileMenu); });
      // The first fill happens now, before the menu is ever shown.
      UpdateRecentFilesMenu(frame, *fileMenu);
    }
  }
}

void TShellScoreWindowHost::AddRecentFile(const std::string& path) {
  // Score windows reach the recent list only through the host.
  frame.App().Files().Recent().Add(path);
}

}  // namespace kvt
