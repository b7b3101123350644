/*
 * Holds the fixed catalogue of toolbar commands, the five default toolbars, and two naming
 * helpers. Both lookups scan the catalogue linearly: by id to get the text the dialog shows, and
 * by text to turn a chosen list row back into a command. The default toolbars use the same command
 * ids, with kSeparatorId standing for a separator.
 */
#include "app/dialogs/toolbars/toolbar_catalog.h"

#include <algorithm>
#include <cstdio>

namespace kvt {

namespace {

// The customise dialog offers these entries in this order. Each id and each text appears once, so
// a lookup either way finds a single entry.
constexpr TToolbarCatalogEntry kCatalog[] = {
    {2, "File New..."},
    {3, "File Open..."},
    {4, "File Save"},
    {6, "File Save All"},
    {208, "File Page Setup"},
    {209, "File Printer Setup"},
    {211, "File Print Preview"},
    {210, "File Print..."},
    {32, "Edit Cut"},
    {33, "Edit Copy"},
    {34, "Edit Paste"},
    {40, "Edit Undo"},
    {41, "Edit Redo"},
    {52, "Layering in Edit Mode"},
    {53, "Viewer Mode"},
    {50, "View Zoom..."},
    {48, "View Zoom In"},
    {49, "View Zoom Out"},
    {24361, "Window Cascade"},
    {24363, "Window Tile"},
    {12, "Windows Volume Control"},
    {11, "File Info"},
    {69, "Redraw"},
    {217, "Staff New"},
    {218, "Staff Delete"},
    {220, "Staff Mute"},
    {145, "Insert Clef"},
    {146, "Insert Key Signature"},
    {149, "Insert Dynamic"},
    {148, "Insert Tempo"},
    {151, "Insert Special Ending"},
    {128, "Insert Note"},
    {130, "Insert Chord Member"},
    {129, "Insert Rest"},
    {161, "Multi-measure Rest"},
    {37, "Edit Lyrics"},
    {213, "Midi Record"},
    {80, "Midi Play"},
    {82, "Midi Pause Play"},
    {81, "Midi Stop"},
    {216, "Tool Persistence"},
    {215, "Midi Input Active"},
    {84, "Note Sign: Selector"},
    // The program's accidental commands: 97 is the sharp and 98 the flat.
    {96, "Note Sign: Natural"},
    {97, "Note Sign: Sharp"},
    {98, "Note Sign: Flat"},
    {99, "Note Sign: Double-Sharp"},
    {100, "Note Sign: Double-Flat"},
    {230, "Crescendo"},
    {231, "Diminuendo"},
    {86, "Notehead: Selector"},
    {241, "Notehead: Standard"},
    {242, "Notehead: X"},
    {243, "Notehead: Harmonic Diamond"},
    {244, "Notehead: Blank Space"},
    {245, "Notehead: Non-pitched"},
    {246, "Notehead: Diamond"},
    {247, "Notehead: Shape 1 'do'"},
    {248, "Notehead: Shape 2 're'"},
    {249, "Notehead: Shape 3 'mi'"},
    {250, "Notehead: Shape 4 'fa'"},
    {251, "Notehead: Shape 4 'fa' (alt)"},
    {252, "Notehead: Shape 5 'sol'"},
    {253, "Notehead: Shape 6 'la'"},
    {254, "Notehead: Shape 7 'ti'"},
    {85, "Note: Duration Selector"},
    {101, "Note: Whole"},
    {102, "Note: Half"},
    {103, "Note: Quarter"},
    {104, "Note: 8th"},
    {105, "Note: 16th"},
    {106, "Note: 32nd"},
    {107, "Note: 64th"},
    {119, "Note Dot"},
    {120, "Note Double-Dot"},
    {114, "Note Slur"},
    {121, "Note Tie"},
    {125, "Note Staccatissimo"},
    {117, "Note Staccato"},
    {118, "Note Tenuto"},
    {116, "Note Accent"},
    {124, "Note Marcato"},
    {113, "Note Beam"},
    {115, "Note Triplet"},
    {225, "Note Grace"},
    {111, "Note Stem Up"},
    {112, "Note Stem Down"},
    {289, "Item Color"},
    {256, "Selector - Clefs"},
    {257, "Selector - Key Sigs"},
    {258, "Selector - Time Sigs"},
    {259, "Selector - Notes/Chords"},
    {260, "Selector - Rests"},
    {261, "Selector - Bars/Boundaries"},
    {262, "Selector - Symbols"},
    {263, "Selector - Miscellaneous 1"},
    {264, "Selector - Miscellaneous 2"},
    {265, "Selector - Miscellaneous 3"},
    {266, "Selector - User 1"},
    {267, "Selector - User 2"},
    {268, "Selector - User 3"},
    {269, "Selector - User 4"},
    {270, "Selector - User 5"},
    {271, "Selector - User 6"},
    {57, "Piano Control"},
};

}  // namespace

// A view over the static array, valid for the whole run of the program.
std::span<const TToolbarCatalogEntry> ToolbarCatalog() { return kCatalog; }

// Separators (-1) and any command not listed give null.
const char* ToolbarCatalogText(int32_t id) {
  for (const TToolbarCatalogEntry& entry : kCatalog) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

// The `i-- > 0` form visits indexes size-1 down to 0 without unsigned wraparound. 0 can mean
// "none" because no entry uses id 0.
int32_t ToolbarCatalogCommand(std::string_view text) {
  for (size_t i = std::size(kCatalog); i-- > 0;) {
    if (text == kCatalog[i].text) return kCatalog[i].id;
  }
  return 0;
}

// The table is built once, on the first call, as a function-local static. Only the Piano toolbar
// has allowed positions 0xA010, the same value as kPianoAllowedPositions; the others use 0xF010,
// the value of kAnyAllowedPositions.
const std::vector<TDefaultToolbar>& DefaultToolbars() {
  constexpr int32_t S = kSeparatorId;
  static const std::vector<TDefaultToolbar> toolbars = {
      {"Notes", 0x2800, 0xF010, {216, S,   96,  97,  98,  99, 100, S,   101, 102, 103,
                                 104, 105, 106, 107, S,   86, 289, S,   119, 120, 114,
                                 121, 117, 118, 116, 225, S,  111, 112, S,   230, 231}},
      {"File", 0x2800, 0xF010, {2,  3,   4,  S,   208, 53, 52,  50,  211, 210, S,
                                32, 33,  34, 113, 115, S,  40,  41,  S,   11,  37,
                                S,  213, 80, 82,  81,  12, 220, 215, S,   217, 218}},
      {"Piano", 0x8200, 0xA010, {57}},
      {"Insert",
       0x1400,
       0xF010,
       {256, 257, 258, 259, 260, 261, 262, S, 263, 264, 265, S, 266, 267, 268, 269, 270, 271}},
      {"NoteSel", 0x4120, 0xF010, {84, 85, 86, 289, S, 129, 128, 130}},
  };
  return toolbars;
}

std::string NextCustomToolbarTitle(const std::vector<std::string>& titles) {
  // The loop ends because a finite list cannot hold every number. For example, titles {"Custom 1",
  // "Custom 3"} give "Custom 2".
  for (int number = 1;; ++number) {
    char title[32];
    std::snprintf(title, sizeof title, "Custom %d", number);
    if (std::find(titles.begin(), titles.end(), title) == titles.end()) return title;
  }
}

// Works byte by byte: "File Save" becomes "FILE_SAVE" and "View Zoom..." becomes "VIEW_ZOOM___".
// Bytes outside ASCII become '_'.
std::string ToolbarExportName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += !letterOrDigit ? '_' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return name;
}

}  // namespace kvt
