/*
 * Resolves the piano style from the settings and the configuration file, and keeps the bar's
 * template in step with the active staff. The style's section name comes from the settings and the
 * file from the Config folder, falling back to the program folder; LoadPianoStyle reads it through
 * the default ini I/O, and ApplyStyle validates it. PianoFollowsStaff runs after each idle step's
 * status refresh.
 */
#include "app/shell/piano_setup.h"

#include <filesystem>
#include <system_error>

#include "app/shell/app_options.h"
#include "app/shell/piano_bar.h"
#include "notation/staff/music_staff.h"
#include "utils/ini_file_io.h"
#include "utils/path_utils.h"
#include "utils/sys_info.h"

namespace kvt {

std::string PianoConfigPath(const std::string& configFolder, const std::string& programFolder) {
  std::string path = configFolder;
  AppendPathComponent(path, kPianoConfigFile);
  std::error_code error;
  // An empty Config folder is never checked, and an error from is_regular_file counts as no file,
  // so both lead to the program folder's file.
  if (!configFolder.empty() && std::filesystem::is_regular_file(path, error)) return path;
  path = programFolder;
  AppendPathComponent(path, kPianoConfigFile);
  return path;
}

std::string ChosenPianoStyle(TSysInfo& settings) {
  return settings.GetProfileString(kOptionsSection, kPianoConfigKey, kPianoDefaultSection);
}

void LoadChosenPianoStyle(TPianoBar& bar, TSysInfo& settings, const std::string& configFolder,
                          const std::string& programFolder) {
  bar.ApplyStyle(LoadPianoStyle(PianoConfigPath(configFolder, programFolder),
                                ChosenPianoStyle(settings), DefaultIniFileIo()));
}

void PianoFollowsStaff(TPianoBar& bar, const TMusicStaff* activeStaff) {
  if (activeStaff == nullptr) {
    bar.ShowCaretNotes(TKeyBitSet());
    return;
  }
  TMidiMsg next = bar.Template();
  next.SetPort(activeStaff->GetDevice());
  next.SetChannel(activeStaff->GetChannel());
  // Compared first because SetTemplate clears the played keys; calling it on every idle step would
  // keep darkening playback's keys.
  if (next != bar.Template()) bar.SetTemplate(next);
}

}  // namespace kvt
