#pragma once
// TSelectorSource: where the selector toolbars' inserts (commands 256..271) find their
// selector scores and the menus that offer their entries (selector_entries.h). The null
// source has no selectors, so those commands stay disabled; the program's source is the
// application's selector set.
//
// Contract: UI thread only; a returned score stays valid until the selectors are reloaded.

class QWidget;

namespace kvt {

class TMusicScore;

// The selector commands: 256 "Selector - Clefs" .. 271 "Selector - User 6".
inline constexpr int kCmdFirstSelector = 256;
inline constexpr int kCmdLastSelector = 271;

class TSelectorSource {
public:
  virtual ~TSelectorSource() = default;
  // The selector score of the command; null when that selector does not exist.
  virtual const TMusicScore* SelectorScore(int command) const = 0;
  // Shows the command's selector menu at the mouse and answers the chosen entry's staff (an
  // index into the selector score), or -1 when nothing was chosen.
  virtual int ChooseStaff(QWidget* parent, int command) const = 0;
  // The selector command whose title marks the typed character with '&' (letters in either
  // case); 0 for none.
  virtual int AcceleratorCommand(char16_t typed) const = 0;
};

class TNullSelectorSource final : public TSelectorSource {
public:
  const TMusicScore* SelectorScore(int) const override { return nullptr; }
  int ChooseStaff(QWidget*, int) const override { return -1; }
  int AcceleratorCommand(char16_t) const override { return 0; }
};

}  // namespace kvt
