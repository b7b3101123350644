/*
 * Runs the option commands: the Options dialog, the persistent note tools and the staff-line
 * thickness, and registers them in the command table. The Options dialog is filled from the app
 * options, folders, colours and MIDI ports, and its storeFolder callback applies each folder
 * change at once, carrying Config files over and repointing autosaves. After the dialog is
 * accepted, colour and option changes are written back and the score windows are told to redraw,
 * reformat or apply a new undo depth only for what actually changed.
 */
#include "app/shell/options_commands.h"

#include "app/dialogs/options/folders_options_page.h"
#include "app/dialogs/options/options_dialog.h"
#include "app/dialogs/options/persistent_tools_dialog.h"
#include "app/dialogs/options/staff_line_dialog.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_options.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/config_folder_files.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/piano_setup.h"
#include "app/shell/qt_user_tool_service.h"
#include "app/shell/shell_playback.h"
#include "app/shell/shell_score_edit_host.h"
#include "app/shell/shell_score_window_host.h"
#include "app/shell/tarlowmede_app.h"
#include "draw/music_draw_settings.h"
#include "draw/staff_color_handles.h"
#include "platform/autosave_store.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/path_utils.h"
#include "utils/sys_info.h"

namespace kvt {

namespace {

// The names of the files the program keeps in the Config folder under names of their own.
std::vector<std::string> ConfigFileNames(TTarlowmedeFrame& frame) {
  TSysInfo& settings = frame.App().Settings();
  // Only the file-name part of each path is kept, since CarryConfigFiles copies by name from the
  // old folder to the new; an empty path is skipped, while the piano set-up file is always listed.
  std::vector<std::string> names;
  for (const std::string& path : {RecentFilesPath(settings), TAppToolbars::ToolbarFilePath(frame),
                                  UserToolFilesOf(settings).userFile})
    if (!path.empty()) names.emplace_back(GetFileNamePart(path));
  names.emplace_back(kPianoConfigFile);
  return names;
}

TOptionValues OptionValuesOf(const TAppOptions& options) {
  // Snapshots every option under its key, indices 0 to kOptionCount - 1, so the dialog edits a
  // copy and the app options change only after it is accepted.
  TOptionValues values;
  for (int i = 0; i < kOptionCount; ++i) {
    const auto option = static_cast<TAppOption>(i);
    values[OptionKey(option)] = options.Get(option);
  }
  return values;
}

void CmOptions(TTarlowmedeFrame& frame, int32_t startPageId) {
  TTarlowmedeApp& app = frame.App();
  TAppOptions& options = app.Options();
  TOptionsRequest request;
  request.values = OptionValuesOf(options);
  // With no score window open, the colour page's bit is cleared from the mask; with windows, every
  // bit is set.
  request.pageMask = frame.ScoreWindows().empty() ? ~uint32_t{kOptionsColorPage} : ~0u;
  request.settings = &app.Settings();
  TShellMidiPortChoices ports(app.Playback());
  request.ports = &ports;
  request.experimental = app.IsExperimentationEnabled();
  request.startPageId = startPageId;
  // Colours are read, and later written back, only when the edit host is a TNullScoreEditHost;
  // with any other host, request.colors is left as it was built and colour edits are not applied.
  auto* editHost = dynamic_cast<TNullScoreEditHost*>(&frame.Host().EditHost());
  if (editHost)
    for (int i = 0; i < kColorTableSize; ++i) request.colors[i] = editHost->colors.GetColor(i);
  for (int kind = 0; kind < kFolderKindCount; ++kind) request.folders.push_back(app.GetFolder(kind));
  request.storeFolder = [&frame](int kind, const std::string& folder) {
    TTarlowmedeApp& app = frame.App();
    // The old folder is read before SetFolder because the Config branch below copies the files out
    // of it.
    const std::string before = app.GetFolder(kind);
    app.SetFolder(kind, folder);
    // The file dialogs start where the user just said these files live.
    if (kind == kFolderSongs || kind == kFolderMidiFiles)
      app.RememberedFolder(kind) = app.GetFolder(kind);
    // What lives in the Config folder follows it at once: its files are carried over, and the
    // selector menus, the recent-file list, the toolbars (both written there now) and the
    // pictures of the buttons and menus come from there.
    if (kind == kFolderConfig) {
      const std::vector<std::string> failed =
          CarryConfigFiles(before, app.GetFolder(kind), ConfigFileNames(frame));
      // Each file that failed to copy is logged by name, and the rest of the move (menus, recent
      // list, toolbars, glyph folder) still goes ahead.
      for (const std::string& name : failed)
        app.ErrorLog().Printf("%s could not be copied from %s to the new Config folder %s.",
                              name.c_str(), before.c_str(), app.GetFolder(kind).c_str());
      app.LoadSelectorMenus();
      app.Files().MoveRecentList(RecentFilesPath(app.Settings()));
      frame.Toolbars().MoveToConfigFolder();
      if (auto* shellHost = dynamic_cast<TShellScoreEditHost*>(&frame.Host().EditHost()))
        shellHost->SetUserGlyphFolder(app.GetFolder(kind));
    }
    // The next autosaves go to the new folder: the windows let their files in the old one go.
    if (kind == kFolderAutoSave) {
      frame.Host().AutosaveStore().SetFolder(app.GetFolder(kind));
      frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kDeleteAutosave));
    }
    // The objects of the scores draw and measure by the plug-ins just loaded.
    if (kind == kFolderUserPlugins)
      frame.BroadcastToScoreWindows(nullptr,
                                    static_cast<int>(TWindowBroadcast::kReformatAndRedraw));
  };
  // A false result returns before any colour or option is written back.
  if (!RunOptionsDialog(&frame, request)) return;
  if ((request.changedPages & kOptionsColorPage) && editHost) {
    for (int i = 0; i < kColorTableSize; ++i) editHost->colors.SetColor(i, request.colors[i]);
    editHost->colors.SaveColors(app.Settings(), kStaffColorsSection);
    frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kRedraw));
  }
  // before keeps a copy so the comparisons below see what changed; every option is then
  // overwritten from the dialog's values, whether or not its page changed.
  const TAppOptions before = options;
  for (int i = 0; i < kOptionCount; ++i) {
    const auto option = static_cast<TAppOption>(i);
    options.Set(option, OptionValue(request.values, OptionKey(option)));
  }
  // With no page changed nothing is saved and no window is told anything.
  if (request.changedPages == 0) return;
  app.SaveOptions();
  if (auto* host = dynamic_cast<TShellScoreWindowHost*>(&frame.Host())) host->RefreshEditOptions();
  // Only a changed undo depth is broadcast; windows keep their depth otherwise.
  if (before.Get(kOptUndoLevels) != options.Get(kOptUndoLevels))
    frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kApplyUndoDepth));
  // One differing margin or anchor size is enough for a single reformat broadcast; the break keeps
  // a second option from sending another.
  for (TAppOption option :
       {kOptEditorTopMargin, kOptEditorBtmMargin, kOptXAnchorSize, kOptUserObjAnchorSize}) {
    if (before.Get(option) != options.Get(option)) {
      frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kReformat));
      break;
    }
  }
}

void CmPersistentTools(TTarlowmedeFrame& frame) {
  TAppOptions& options = frame.App().Options();
  // bits starts from the current value; a cancelled dialog or an unchanged value leaves the
  // options and the saved settings untouched.
  int32_t bits = options.Get(kOptPersistentNoteTools);
  if (!EditPersistentTools(&frame, bits) || bits == options.Get(kOptPersistentNoteTools)) return;
  options.Set(kOptPersistentNoteTools, bits);
  frame.App().SaveOptions();
}

// Alt+Z: one staff-line thickness for every staff drawn, for this run of the program.
void CmStaffLineThickness(TTarlowmedeFrame& frame) {
  // The thickness is held by the drawing settings, not the app options, so nothing is saved; a
  // cancel or the same value sends no broadcast.
  int32_t microns = GetStaffLineMicrons();
  if (!EditStaffLineThickness(&frame, microns) || microns == GetStaffLineMicrons()) return;
  SetStaffLineMicrons(microns);
  frame.BroadcastToScoreWindows(nullptr, static_cast<int>(TWindowBroadcast::kReformatAndRedraw));
}

}  // namespace

void ShowOptionsPage(TTarlowmedeFrame& frame, TOptionsPage page) {
  // Only kRecording picks its own page; every other page value opens the MIDI page.
  CmOptions(frame, page == TOptionsPage::kRecording ? TRecordOptionsDlg::kPageId
                                                    : TMidiOptionsDlg::kPageId);
}

void AskFolderReview(TTarlowmedeFrame& frame) {
  // The prompt appears only when the stored Version entry equals that exact string; any other
  // value, or none, returns without a box.
  if (frame.App().Settings().GetProfileString(nullptr, "Version", "") != "2.51.0") return;
  const int answer = FormatMessageBox(
      &frame, MB_YESNO | MB_ICONQUESTION, "Folder Locations", "%s",
      "This update changes the way your folder preferences are maintained. It is recommended "
      "that you review these settings to make sure that they are correct.\n\nWould you like "
      "to review them now?");
  if (answer == IDYES) CmOptions(frame, TFoldersOptionsDlg::kPageId);
}

void RegisterOptionsCommands(TTarlowmedeFrame& frame) {
  TCommandTable& commands = frame.App().Commands();
  // The dialog closes the ports it configures, which would cut a score off as it plays.
  commands.Register(
      36, [&frame](int32_t) { CmOptions(frame, 0); },
      [&frame](TCommandEnabler& enabler) {
        const TShellPlayback& playback = frame.App().Playback();
        // Enabled only when no document is attached to playback and nothing is playing.
        enabler.Enable(playback.PlayingDocument() == nullptr && !playback.IsPlaying());
      });
  commands.Register(216, [&frame](int32_t) { CmPersistentTools(frame); });
  commands.Register(19, [&frame](int32_t) { CmStaffLineThickness(frame); });
}

}  // namespace kvt
