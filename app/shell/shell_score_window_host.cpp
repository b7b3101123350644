/*
 * Gives every score window its view of the application: each override forwards to the frame's
 * application object (options, folders, settings, error log, file dialogs, selectors), to the
 * shared playback, or to members built once in the constructor. The constructor points the shared
 * service bundle at this host's own services and wires the edit host, export shell, printer and
 * optional MIDI input. Only then does it hand the bundle to the playback, so the player's copy has
 * those pointers set. Options() reads the application's options on each call, while
 * RefreshEditOptions copies them into the edit host, so an option change reaches the editor only
 * when it runs again.
 */
#include "app/shell/shell_score_window_host.h"

#include <QMdiSubWindow>
#include <cstdio>

#include "app/dialogs/base/file_dialogs.h"
#include "app/dialogs/midi_import/qt_midi_import_shell.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/options_commands.h"
#include "app/shell/qt_edit_dialogs.h"
#include "app/shell/score_resource.h"
#include "app/shell/selector_set.h"
#include "app/shell/status_bar.h"
#include "app/shell/tarlowmede_app.h"
#include "midi/devices/midi_manager.h"
#include "midi/import/import_midi_file.h"
#include "app/shell/user_object_scripts.h"
#include "draw/music_draw_settings.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_object_script_host.h"
#include "tools/message_box_service.h"
#include "tools/window_placement.h"
#include "utils/path_utils.h"
#include "utils/registry_key.h"
#include "utils/sys_info.h"

namespace kvt {

TShellScoreWindowHost::TShellScoreWindowHost(TTarlowmedeFrame& frame)
    : frame(frame),
      playback(frame.App().Playback()),
      editHost(&frame, frame.App().Commands(), services, playback),
      userTools(frame.App().Settings()),
      store(frame.App().GetFolder(kFolderAutoSave)),
      placements(frame.App().Settings()),
      printShell(&frame) {
  // The bundle points at cursor, fonts and longTaskCancel, which are declared before it and so are
  // built first and destroyed after it.
  services.cursor = &cursor;
  services.status = &frame.StatusBar().SysStatus();
  services.fontCatalog = &fonts;
  services.longTaskCancel = &longTaskCancel;
  editHost.selectors = &frame.App().Selectors();
  // The edit host opens option pages through this host, which shows them on the frame.
  editHost.showOptions = [this](TOptionsPage page) { ShowOptions(page); };
  editHost.SetUserGlyphFolder(frame.App().GetFolder(kFolderConfig));
  services.alertLog = &AlertLog();
  services.userObjectHost = &frame.App().UserObjectScripts().Host();
  // services.exportShell points into this unique_ptr, which lives as long as the host.
  exportShell = std::make_unique<TShellMidiExportShell>(frame.App().Options(), &frame, services);
  services.exportShell = exportShell.get();
  // Without a settings key the printer only forgets the chosen device between runs.
  const std::unique_ptr<TKey> key = frame.App().Settings().OpenProductKey();
  printer = std::make_unique<TKVPrinter>(key ? *key : TKey());
  printer->RestorePrinterDevice();
  // Without the ALSA sequencer midiInput stays null and the editor's MIDI keyboard is given no
  // device.
  if (HasAlsaSequencer()) {
    midiInput = std::make_unique<TShellMidiInputDevice>(playback.Manager(), frame.App().Options());
    editHost.midiKeyboard.SetDevice(*midiInput);
  }
  editHost.colors.LoadColors(frame.App().Settings(), kStaffColorsSection);
  // The unit the Margins tab was left in is the program's option.
  if (auto* dialogs = dynamic_cast<TQtEditDialogs*>(&editHost.Dialogs())) {
    dialogs->printer = printer.get();
    dialogs->userTools = &userTools;
    // Each call builds a fresh TPreviewServices, so the preview sees the services as they are when
    // it asks.
    dialogs->previewServices = [this] { return PrintServices(); };
    dialogs->portSlotNames = [this] { return playback.Manager().GetPortSlotNames(); };
    // Captures the application object, not this; every unit chosen is stored in the options and
    // saved at once.
    dialogs->marginUnitChosen = [&app = frame.App()](int unit) {
      app.Options().Set(kOptPrintMarginUnits, unit);
      app.SaveOptions();
    };
  }
  RefreshEditOptions();
  // Last: the player keeps a copy of the services.
  playback.InstallPlaybackService(services);
}

bool TShellScoreWindowHost::HasRecordSource() {
  // A piano bar counts as a source even when the playback has no input to record from.
  return playback.HasRecordSource() || frame.App().PianoBar() != nullptr;
}

TPlayDevicesOpen TShellScoreWindowHost::OpenPlayDevices(bool record) {
  TPlayDevicesOpen result;
  // Output success comes back as the return value and input failure through the out-parameter;
  // both land in one result.
  result.outputFailed = !playback.OpenPlayDevices(record, result.inputFailed);
  return result;
}

void TShellScoreWindowHost::RefreshEditOptions() {
  const TAppOptions& options = frame.App().Options();
  // Options compared with zero become flags; persistentNoteTools, shapeNoteOption and the margin
  // unit keep the option's integer.
  editHost.options.showCrosshair = options.Get(kOptShowCrossHair) != 0;
  editHost.options.showActiveStaffEdges = options.Get(kOptEnableActiveStaffFrame) != 0;
  editHost.options.layeringInEditMode = options.Get(kOptAllowLayering) != 0;
  editHost.options.persistentNoteTools = options.Get(kOptPersistentNoteTools);
  editHost.options.smartInsertionPoint = options.Get(kOptSmartInsertionPt) != 0;
  editHost.options.smartPropertiesInsert = options.Get(kOptSmartPropertiesInsert) != 0;
  editHost.options.rightMouseSetsCaret = options.Get(kOptRtMouseSetsInsPt) != 0;
  editHost.options.playAddedNotes = options.Get(kOptPlayAddedNotes) != 0;
  editHost.options.midiInIgnoreTransposition = options.Get(kOptMidiInIgnoreTrans) != 0;
  // The anchor marks of expressions and user objects, in tenths (0: the expression's glyph).
  editHost.options.shapeNoteOption = options.Get(kOptXAnchorSize);
  SetMarkerScale(options.Get(kOptUserObjAnchorSize));
  editHost.Dialogs().marginUnit = options.Get(kOptPrintMarginUnits);
}

TPreviewServices TShellScoreWindowHost::PrintServices() {
  TPreviewServices result;
  // The core services are copied into the result; the print shell, placements and preview options
  // are pointers to members, so the result is usable only while this host lives.
  result.print.core = services;
  result.print.alerts = &AlertLog();
  result.print.shell = &printShell;
  result.placement = &placements;
  result.options = &previewOptions;
  return result;
}

int TShellScoreWindowHost::MessageBox(uint32_t type, const std::string& caption,
                                      const std::string& text) {
  // Converts both UTF-8 strings to QString and returns whatever the message-box service's Show
  // returns, with the frame as parent.
  return MessageBoxServiceOf().Show(&frame, type, QString::fromStdString(caption),
                                    QString::fromStdString(text));
}

bool TShellScoreWindowHost::RunFileSaveDialog(TFileSaveRequest& request) {
  // Copies the request into the dialog data and back; on cancel it returns false and the request's
  // path and filter index stay as they were.
  TOpenSaveData data;
  data.title = request.title;
  data.initialFolder = request.initialFolder;
  data.fileName = request.initialName;
  data.filter = request.filter;
  data.filterIndex = request.filterIndex;
  data.defaultExtension = request.defaultExtension;
  // The namespace-qualified call reaches the free dialog function, not this member of the same
  // name.
  if (!kvt::RunFileSaveDialog(&frame, data)) return false;
  request.path = data.fileName;
  request.filterIndex = data.filterIndex;
  return true;
}

bool TShellScoreWindowHost::EditFileInfo(TScoreSongInfo& info) {
  return frame.App().Files().Dialogs().EditFileInfo(&frame, info);
}

TScoreWindowOptions TShellScoreWindowHost::Options() {
  TTarlowmedeApp& app = frame.App();
  const TAppOptions& options = app.Options();
  TScoreWindowOptions result;
  // saveBackups, undoLevels and playStart keep the option's integer; the other fields are options
  // compared with zero.
  result.saveBackups = options.Get(kOptSaveBackups);
  result.backupFolder = app.GetFolder(kFolderBackups);
  result.undoLevels = options.Get(kOptUndoLevels);
  result.playFromCaret = options.Get(kOptPlayFromCaret) != 0;
  result.playStart = options.Get(kOptPlayLeadInMeasures);
  result.chasePlayingNotes = options.Get(kOptChasePlayingNotes) != 0;
  result.showLabels = options.Get(kOptEditorShowStaffNames) != 0;
  result.showLabelPanel = options.Get(kOptShowLabelPanel) != 0;
  result.showBarNumberPanel = options.Get(kOptShowBarNumPanel) != 0;
  result.exportToMidiFolder = options.Get(kOptExportToMidiFolder) != 0;
  return result;
}

std::string TShellScoreWindowHost::GetFolder(TRememberedFolder kind) {
  // kSongs maps to remembered folder 0 and every other kind to 1.
  return frame.App().RememberedFolder(kind == TRememberedFolder::kSongs ? 0 : 1);
}

void TShellScoreWindowHost::SetFolder(TRememberedFolder kind, const std::string& folder) {
  // The folder is assigned through what RememberedFolder returns, so it is stored in the
  // application object.
  frame.App().RememberedFolder(kind == TRememberedFolder::kSongs ? 0 : 1) = folder;
}

std::string TShellScoreWindowHost::SelectorFilePath(int number) {
  // The selectors live with the settings.
  std::string path = frame.App().GetFolder(kFolderConfig);
  AppendPathComponent(path, SelectorFileName(number));
  return path;
}

void TShellScoreWindowHost::SelectorsChanged() { frame.App().LoadSelectorMenus(); }

std::unique_ptr<TMusicScore> TShellScoreWindowHost::BuiltInSelectorScore(int number) {
  // Built-in selectors come from the resource folder under the same file name the user's copy
  // uses.
  return LoadScoreResource(BuiltInSelectorFolder(), SelectorFileName(number));
}

std::unique_ptr<TMusicStaff> TShellScoreWindowHost::ConvertRecordedTake() {
  // The import shell lives only for this conversion, with the frame as parent and the cursor
  // service, and is fed the playback's last recording.
  TQtMidiImportShell shell(&frame, cursor);
  shell.SetRecordingData(playback.RecordingData());
  return ConvertRecordingToStaff(&shell, &frame.App().Settings(), services);
}

TAlertLog& TShellScoreWindowHost::AlertLog() { return frame.App().ErrorLog(); }

bool TShellScoreWindowHost::IsOpenInOtherWindow(const std::string& path,
                                                const TScoreDocument* except) {
  // Skips children that are not score windows and the window whose document is except, so a
  // document can ask whether another window holds its file.
  for (QMdiSubWindow* child : frame.ScoreWindows()) {
    auto* window = dynamic_cast<TScoreWindow*>(child);
    if (window != nullptr && &window->Document() != except && window->Document().IsFile(path))
      return true;
  }
  return false;
}

void TShellScoreWindowHost::ShowOptions(TOptionsPage page) { ShowOptionsPage(frame, page); }

std::unique_ptr<TMusicScore> TShellScoreWindowHost::LoadScoreFile(const std::string& path,
                                                                  int mode, bool& damaged) {
  TLoadedScore loaded = LoadScoreByKind(frame, path, mode);
  damaged = loaded.damaged;
  return std::move(loaded.score);
}

}  // namespace kvt
