/*
 * Replaces the application's file dialogs with scripted ones: each override records what it was
 * shown and answers from public fields that a test sets beforehand. The defaults decline: template
 * choice returns IDCANCEL, Browse and the score text dialog are cancelled, and file info is
 * refused. TScriptedFileDialogsScope installs an instance into the app's file services and
 * installs TQtFileDialogs when it is destroyed. It keeps a raw pointer so the test can script and
 * inspect the object after ownership has passed to the app.
 */
#pragma once
// Test support: the file dialogs answered by script, with what each was asked noted.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/files/history_dialog.h"
#include "app/shell/file_dialogs.h"
#include "app/shell/file_services.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/music_score.h"
#include "tools/message_box_service.h"

namespace kvt::test {

class TScriptedFileDialogs final : public TFileDialogs {
public:
  int ChooseTemplate(QWidget*, const std::string& folder, std::string& path) override {
    templateFolders.push_back(folder);
    // The path is written only when the scripted result is IDOK; any other result leaves the
    // caller's path untouched and is returned as it is.
    if (templateResult == IDOK) path = templatePath;
    return templateResult;
  }
  bool BrowseTemplate(QWidget*, const std::string&, std::string& path) override {
    if (browsedPath.empty()) return false;
    path = browsedPath;
    return true;
  }
  bool EditFileInfo(QWidget*, TScoreSongInfo& info) override {
    shownInfo.push_back(info);
    // The info is recorded before the answer is decided, so a refused edit still notes what was
    // shown.
    if (!infoOk) return false;
    info.Set(kSongTitle, newTitle);
    return true;
  }
  bool ChooseRecentFile(QWidget*, THistoryList& list) override {
    shownHistory.push_back(list.entries);
    if (history) history(list);
    // The history callback may set list.chosen; a negative value, left unchanged when no callback
    // is set, is reported as no choice.
    return list.chosen >= 0;
  }

  void ShowExperimentalNotice(QWidget*, const std::string& path) override {
    experimentalNotices.push_back(path);
    if (onExperimentalNotice) onExperimentalNotice();
  }

  bool EditScoreText(QWidget*, const std::string& caption, std::string& text) override {
    scoreTextCaptions.push_back(caption);
    // Keeps only the latest text shown, while every caption is appended.
    shownScoreText = text;
    if (!editedScoreText) return false;
    text = *editedScoreText;
    return true;
  }

  int templateResult = IDCANCEL;
  std::string templatePath;
  std::string browsedPath;  // empty: Browse is cancelled
  bool infoOk = false;
  std::u16string newTitle = u"Typed Title";
  std::function<void(THistoryList&)> history;
  std::function<void()> onExperimentalNotice;
  std::optional<std::string> editedScoreText;  // none: the code dialog is cancelled

  std::vector<std::string> templateFolders;
  std::vector<TScoreSongInfo> shownInfo;
  std::vector<std::vector<std::string>> shownHistory;
  std::vector<std::string> experimentalNotices;
  std::vector<std::string> scoreTextCaptions;
  std::string shownScoreText;
};

// Puts scripted dialogs in the application's place for its lifetime, and the program's own
// dialogs back after.
class TScriptedFileDialogsScope {
public:
  explicit TScriptedFileDialogsScope(TTarlowmedeApp& app) : app(app) {
    auto scripted = std::make_unique<TScriptedFileDialogs>();
    // The pointer is taken before the move, because the unique_ptr is empty afterwards.
    dialogs = scripted.get();
    app.Files().SetDialogs(std::move(scripted));
  }
  ~TScriptedFileDialogsScope() { app.Files().SetDialogs(std::make_unique<TQtFileDialogs>()); }
  TScriptedFileDialogsScope(const TScriptedFileDialogsScope&) = delete;
  TScriptedFileDialogsScope& operator=(const TScriptedFileDialogsScope&) = delete;

  TScriptedFileDialogs& Dialogs() const { return *dialogs; }

private:
  TTarlowmedeApp& app;
  TScriptedFileDialogs* dialogs = nullptr;
};

}  // namespace kvt::test
