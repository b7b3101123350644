#pragma once
// The commands a toolbar can hold: the catalogue the customise dialog offers, in its order,
// each with the name the dialogs show; the five default toolbars; and the small rules on
// names that the dialogs and the toolbar file share. No Qt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

struct TToolbarCatalogEntry {
  int32_t id;
  const char* text;
};

inline constexpr int32_t kPianoControlCommand = 57;
inline constexpr int32_t kItemColorCommand = 289;
inline constexpr int32_t kFirstSelectorCommand = 256;
inline constexpr int32_t kLastSelectorCommand = 271;
// The id a separator, or a gadget without an id, stands as.
inline constexpr int32_t kSeparatorId = -1;
// A toolbar never holds more gadgets than this; more are refused, on load too.
inline constexpr size_t kMaxToolbarGadgets = 48;
// Toolbar titles read back from the toolbar file are cut to this many characters.
inline constexpr size_t kMaxToolbarTitle = 31;
// The style and allowed positions of a toolbar that holds the piano: top, bottom or floating.
inline constexpr uint16_t kPianoAllowedPositions = 0xA010;
inline constexpr uint16_t kAnyAllowedPositions = 0xF010;

// The catalogue, in menu order.
std::span<const TToolbarCatalogEntry> ToolbarCatalog();
// The catalogue's name of a command; null when the catalogue does not hold it.
const char* ToolbarCatalogText(int32_t id);
// The command of a catalogue name, searching from the last entry back; 0 for none.
int32_t ToolbarCatalogCommand(std::string_view text);

struct TDefaultToolbar {
  const char* title;
  uint16_t style;
  uint16_t allowed;
  std::vector<int32_t> commands;  // kSeparatorId for a separator
};
// The five default toolbars, in the order they are made.
const std::vector<TDefaultToolbar>& DefaultToolbars();

// "Custom %d" with the smallest number from 1 that none of the titles uses.
std::string NextCustomToolbarTitle(const std::vector<std::string>& titles);
// The export's name of a catalogue text: every character but a letter or digit becomes '_',
// the rest upper case.
std::string ToolbarExportName(std::string_view text);

}  // namespace kvt
