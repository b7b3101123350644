#pragma once
// TShellScoreWindowHost: the application and main frame as every score window sees them:
// boxes through the message-box service, the program's save dialog, the options and
// folders of the application object, its error log, the frame's loader and the autosave store
// of the AutoSave folder, the MIDI export's options, the application's printer with the preview's
// place kept in "Placement", and the application's playback (TShellPlayback) for playing. Where
// the ALSA sequencer exists, the editor's MIDI keyboard input reads the "MIDI In Ports" port of
// the playback's manager. The core's long loops (the MIDI import, clips) poll the long-task
// dialog shown at the time, so its Cancel reaches them and its window keeps painting.
// Owned by the frame; outlives its score windows.

#include <memory>
#include <string>

#include "app/editor/score_edit_host.h"
#include "app/editor/score_window_host.h"
#include "app/shell/qt_user_tool_service.h"
#include "app/shell/shell_midi_export_shell.h"
#include "app/shell/shell_midi_input_device.h"
#include "app/shell/shell_playback.h"
#include "app/shell/shell_print_services.h"
#include "app/shell/shell_score_edit_host.h"
#include "notation/services/services.h"
#include "platform/autosave_store.h"
#include "platform/fontconfig_font_catalog.h"
#include "platform/qt_cursor_service.h"
#include "print/kv_printer.h"
#include "print/preview_services.h"
#include "tools/long_task_dialog.h"

namespace kvt {

class TTarlowmedeFrame;

class TShellScoreWindowHost final : public TScoreWindowHost {
public:
  explicit TShellScoreWindowHost(TTarlowmedeFrame& frame);

  int MessageBox(uint32_t type, const std::string& caption, const std::string& text) override;
  bool RunFileSaveDialog(TFileSaveRequest& request) override;
  // The application's file dialogs' File Info, as File > New shows it.
  bool EditFileInfo(TScoreSongInfo& info) override;
  TScoreWindowOptions Options() override;
  std::string GetFolder(TRememberedFolder kind) override;
  void SetFolder(TRememberedFolder kind, const std::string& folder) override;
  void AddRecentFile(const std::string& path) override;
  std::string SelectorFilePath(int number) override;
  // Rebuilds the application's selector menus.
  void SelectorsChanged() override;
  std::unique_ptr<TMusicScore> BuiltInSelectorScore(int number) override;
  int LastExportType() override { return exportType; }
  void SetLastExportType(int type) override { exportType = type; }
  TAlertLog& AlertLog() override;
  const TServices& Services() override { return services; }
  TScoreEditHost& EditHost() override { return editHost; }
  // Takes the editor options (crosshair, active staff edges, layering in edit mode, the note
  // tools that persist, placement, entered notes sounding, MIDI input transposition) from the
  // application's options again; the windows lay out anew after it.
  void RefreshEditOptions();
  TAutosaveStore& AutosaveStore() override { return store; }
  int NextRecoveredNumber() override { return ++recovered; }
  bool IsOpenInOtherWindow(const std::string& path, const TScoreDocument* except) override;
  std::unique_ptr<TMusicScore> LoadScoreFile(const std::string& path, int mode,
                                             bool& damaged) override;
  // The playback's last recording, after the import instruction dialog.
  std::unique_ptr<TMusicStaff> ConvertRecordedTake() override;
  TKVPrinter& Printer() override { return *printer; }
  TPreviewServices PrintServices() override;

  TScoreDocument* PlayingDocument() override { return playback.PlayingDocument(); }
  void StopPlay() override { playback.HaltPlay(); }
  // A MIDI input port, or the piano bar, whose keys a recording takes in.
  bool HasRecordSource() override;
  bool HasPlayDevices() override { return playback.HasPlayDevices(); }
  TPlayDevicesOpen OpenPlayDevices(bool record) override;
  void ShowOptions(TOptionsPage page) override;
  bool CompilePlay(TMusicScore& score, int32_t startTick, int soloStaff) override {
    return playback.CompilePlay(score, startTick, soloStaff);
  }
  bool StartPlay(TScoreDocument& document, int32_t startTick, bool record) override {
    return playback.StartPlay(document, startTick, record);
  }

private:
  TTarlowmedeFrame& frame;
  TShellPlayback& playback;
  TQtCursorService cursor;
  TFontconfigFontCatalog fonts;
  TLongTaskCancelProvider longTaskCancel;
  TServices services;
  // Before the edit host, whose MIDI keyboard input closes it on the way out.
  std::unique_ptr<TShellMidiInputDevice> midiInput;
  TShellScoreEditHost editHost;
  TQtUserToolService userTools;
  TAutosaveStore store;
  int recovered = 0;
  std::unique_ptr<TKVPrinter> printer;
  std::unique_ptr<TShellMidiExportShell> exportShell;
  int exportType = 1;  // for the program's run
  TSettingsPlacementStore placements;
  TShellPrintShell printShell;
  TPreviewOptions previewOptions;  // kept for the program's run
};

}  // namespace kvt
