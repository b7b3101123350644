/*
 * Keeps one selector menu per command id from kCmdFirstSelector to kCmdLastSelector, in a fixed
 * array indexed by id - kCmdFirstSelector, and answers the selector source's queries from it. Load
 * fills the array, taking a score from the Config folder when the file is there and loads, else
 * from the built-in folder. GetSelectorMenu does the range check and the lookup for every other
 * method. ChooseStaff runs a TSelectorPopup and turns its 1-based item id into a 0-based staff
 * index.
 */
#include "app/shell/selector_set.h"

#include <QAction>
#include <QChar>
#include <QCursor>
#include <cstdio>
#include <filesystem>

#include "app/shell/app_folders.h"
#include "app/shell/score_resource.h"
#include "app/shell/selector_menu.h"
#include "app/shell/selector_popup.h"
#include "notation/staff/music_score.h"
#include "tools/command_table.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

bool IsPlainFile(const std::string& folder, const std::string& name) {
  std::string path = folder;
  AppendPathComponent(path, name);
  std::error_code error;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  return std::filesystem::is_regular_file(path, error);
}

// Makes accelerator matching case-insensitive through QChar's lower case.
char16_t Folded(char16_t c) { return QChar(c).toLower().unicode(); }

}  // namespace

std::string SelectorFileName(int id) {
  char name[16];
  // Example: id 256 (0x100) gives "100.kvt". 16 bytes hold any unsigned value in hex plus ".kvt"
  // and the terminator.
  std::snprintf(name, sizeof name, "%03x.kvt", static_cast<unsigned>(id));
  return name;
}

std::string BuiltInSelectorFolder() {
  std::string installed = GetProgramDataFolder();
  AppendPathComponent(installed, "Selectors");
  std::error_code error;
  if (std::filesystem::is_directory(installed, error)) return installed;
  // Used when the installed folder is not a directory.
  return KVT_SELECTORS_BUILD_DIR;
}

TSelectorSet::TSelectorSet() = default;
TSelectorSet::~TSelectorSet() = default;

void TSelectorSet::Load(const std::string& configFolder, const std::string& builtInFolder,
                        std::vector<std::string>& problems) {
  // Cleared first, so an id whose score no longer loads is left empty and does not keep the old
  // menu.
  for (auto& menu : menus) menu.reset();
  for (int id = kCmdFirstSelector; id <= kCmdLastSelector; ++id) {
    const std::string name = SelectorFileName(id);
    std::unique_ptr<TMusicScore> score;
    // A Config file that is missing is no problem; only one that exists and fails to load adds a
    // line before the built-in score is tried.
    if (!configFolder.empty() && IsPlainFile(configFolder, name)) {
      score = LoadScoreResource(configFolder, name);
      if (!score)
        problems.push_back("The selector file " + name + " in " + configFolder +
                           " could not be read; the built-in selector is used.");
    }
    if (!score && !builtInFolder.empty()) score = LoadScoreResource(builtInFolder, name);
    if (score)
      menus[static_cast<size_t>(id - kCmdFirstSelector)] =
          std::make_unique<TKVTMenuSelector>(std::move(score), userObjects);
  }
}

TKVTMenuSelector* TSelectorSet::GetSelectorMenu(int id) const {
  if (id < kCmdFirstSelector || id > kCmdLastSelector) return nullptr;
  return menus[static_cast<size_t>(id - kCmdFirstSelector)].get();
}

void TSelectorSet::UpdateSelectorMenuTexts(TCommandTable& commands) const {
  for (int id = kCmdFirstSelector; id <= kCmdLastSelector; ++id) {
    const TKVTMenuSelector* menu = GetSelectorMenu(id);
    commands.Action(id)->setText(
        menu != nullptr ? QString::fromStdU16String(menu->Title())
                        : QStringLiteral("Selector %1").arg(id - kCmdFirstSelector + 1));
  }
}

const TMusicScore* TSelectorSet::SelectorScore(int command) const {
  const TKVTMenuSelector* menu = GetSelectorMenu(command);
  return menu != nullptr ? &menu->Score() : nullptr;
}

int TSelectorSet::ChooseStaff(QWidget* parent, int command) const {
  TKVTMenuSelector* menu = GetSelectorMenu(command);
  if (menu == nullptr) return -1;
  TSelectorPopup popup(*menu, parent);
  const int id = popup.Exec(QCursor::pos());
  // Example: item id 3 gives staff 2; 0 (nothing chosen) gives -1.
  return id > 0 ? id - 1 : -1;
}

int TSelectorSet::AcceleratorCommand(char16_t typed) const {
  if (typed == 0) return 0;
  // Menus without an accelerator are skipped; when two menus share one, the lowest id wins.
  for (int id = kCmdFirstSelector; id <= kCmdLastSelector; ++id) {
    const TKVTMenuSelector* menu = GetSelectorMenu(id);
    if (menu != nullptr && menu->Accelerator() != 0 && Folded(menu->Accelerator()) == Folded(typed))
      return id;
  }
  return 0;
}

}  // namespace kvt
