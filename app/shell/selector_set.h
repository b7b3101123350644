#pragma once
// TSelectorSet: the sixteen selector menus of commands 256 to 271, the program's selector
// source. Each selector's score is "%03x.kvt" (the command id in three hexadecimal digits) in
// the Config folder when that file exists and loads, else the built-in score of that name;
// ids with neither stay empty (their commands disabled).
//
// UI thread only; a reload frees the old menus and their scores.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/selector_source.h"

namespace kvt {

class TCommandTable;
class TKVTMenuSelector;
class TUserObjectHost;

inline constexpr int kSelectorCount = kCmdLastSelector - kCmdFirstSelector + 1;

// "%03x.kvt" of a selector id.
std::string SelectorFileName(int id);
// The folder of the built-in selector scores: the data folder's "Selectors" when installed,
// else the build tree's converted scores.
std::string BuiltInSelectorFolder();

class TSelectorSet final : public TSelectorSource {
public:
  TSelectorSet();
  ~TSelectorSet() override;

  // The plug-ins that draw the user objects of selectors loaded from now on (not owned; must
  // outlive the set's selectors); null: user objects are not drawn.
  void SetUserObjectHost(TUserObjectHost* host) { userObjects = host; }
  // Frees the old set and loads each selector as above. A Config file that does not load
  // gives a line in `problems` and the built-in score takes its place.
  void Load(const std::string& configFolder, const std::string& builtInFolder,
            std::vector<std::string>& problems);
  // The selector of a command id; null outside 256 to 271 and for an empty one.
  TKVTMenuSelector* GetSelectorMenu(int id) const;
  // Sets the text of each selector command's action to its selector's title ("Selector %d",
  // the id minus 255, for an empty one).
  void UpdateSelectorMenuTexts(TCommandTable& commands) const;

  // --- TSelectorSource
  const TMusicScore* SelectorScore(int command) const override;
  // The selector's popup at the mouse; -1 without a selector.
  int ChooseStaff(QWidget* parent, int command) const override;
  int AcceleratorCommand(char16_t typed) const override;

private:
  std::array<std::unique_ptr<TKVTMenuSelector>, kSelectorCount> menus;
  TUserObjectHost* userObjects = nullptr;
};

}  // namespace kvt
