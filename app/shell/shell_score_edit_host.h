#pragma once
// TShellScoreEditHost: the editing views' host in the running program: the options and
// insertion state of TNullScoreEditHost (the application refreshes them), with the system's
// beep and message boxes through the message-box service over the main window, the
// application's command table for the keys the view passes on, the colour menu and the
// note tools' icon menus under their toolbar buttons, else at the mouse (the user's glyphs
// from the Config folder), the system clipboard, the Qt dialogs of the editing commands
// and the user objects of the application's services (their plug-ins' popups). Its MIDI
// keyboard input gets the program's input device from the window host; entered notes sound
// through the application's playback, which also says what plays.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/editor/score_edit_host.h"
#include "app/shell/menu_glyphs.h"
#include "app/shell/qt_clipboard_service.h"
#include "app/shell/qt_edit_dialogs.h"
#include "app/shell/shell_playback.h"
#include "notation/services/services.h"

namespace kvt {

class TCommandTable;

class TShellScoreEditHost final : public TNullScoreEditHost {
public:
  // The table and the services are the application's; they outlive the host.
  TShellScoreEditHost(QWidget* owner, TCommandTable& appCommands, const TServices& services,
                      TShellPlayback& playback)
      : owner(owner),
        appCommands(appCommands),
        services(services),
        playback(playback),
        systemClipboard(owner) {
    dialogs = &qtDialogs;
    clipboardService = &systemClipboard;
  }

  void Beep() override;
  int MessageBox(uint32_t type, const std::string& caption, const std::string& text) override;
  bool ExecuteAppCommand(int id) override;
  int ChooseNoteColor(int current) override;
  void PopupCommands(const std::vector<int>& ids) override;
  TEnteredNoteOutput& EnteredNoteOutput() override { return playback; }
  bool IsPlaying(const TMusicScore& score) const override;
  bool FollowsPlayback() const override { return playback.ChasesPlay(); }
  bool IsRecording() const override { return playback.IsRecording(); }
  int PlayedItem(const TMusicScore& score, int staffIndex) const override {
    return playback.PlayedItem(score, staffIndex);
  }
  TUserObjectHost& UserObjects() override { return UserObjectHostOf(services); }
  // The running application's piano bar, when it has one (piano_app.cpp).
  void ShowPianoKeys(const std::vector<int>& keys) override;
  void ClearPianoKeys() override;
  void SetPianoCaretKey(int key) override;
  // The running application's status bar.
  void ShowCaretPosition(const std::string& text) override;
  // Through showOptions, when the program set it.
  void ShowOptions(TOptionsPage page) override {
    if (showOptions) showOptions(page);
  }
  std::function<void(TOptionsPage)> showOptions;
  // The folder of the user's menu glyphs.
  void SetUserGlyphFolder(const std::string& folder) {
    glyphs = TMenuGlyphs(folder, BuiltInGlyphFolder());
  }

private:
  QPointer<QWidget> owner;
  TCommandTable& appCommands;
  const TServices& services;
  TShellPlayback& playback;
  TQtEditDialogs qtDialogs;
  TQtClipboardService systemClipboard;
  TMenuGlyphs glyphs{std::string(), BuiltInGlyphFolder()};
};

}  // namespace kvt
