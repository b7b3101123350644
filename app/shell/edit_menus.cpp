/*
 * Describes the Edit, Insert, Notes and Staff menus as constant tables of rows. Each row is a
 * command id with optional text, a separator, or a submenu bracket. EditMenus hands the four
 * tables out in that order. EditMenuRowText supplies a row's label: its own text when it has one,
 * otherwise the command's text from EditCommandText.
 */
#include "app/shell/edit_menus.h"

#include <iterator>

#include "app/editor/edit_command_texts.h"

namespace kvt {

namespace {

// Only Undo, Redo and Paste as New File carry their own labels with shortcuts; every other row
// takes its command's text.
constexpr TEditMenuRow kEdit[] = {
    {40, "&Undo\tCtrl+Z"},
    {41, "Re&do\tCtrl+Y"},
    {kMenuSeparator},
    {32},
    {33},
    {221},
    {34},
    {54, "Paste as Ne&w File\tShift+Ctrl+V"},
    {35},
    {kMenuSeparator},
    {39},
    {38},
    {kMenuSeparator},
    {26},
    {27},
    {28},
    {kMenuSeparator},
    {37},
    {51},
    {160},
    {kMenuSeparator},
    {17},
    {18},
    {kMenuSeparator},
    {215},
};

// The sixteen selector rows (256-271) sit in a submenu between kSubmenuStart and kSubmenuEnd;
// their numbered labels stand until loaded selectors replace them.
constexpr TEditMenuRow kInsert[] = {
    {128}, {129},
    {130}, {131},
    {212}, {kMenuSeparator},
    {132}, {133},
    {134}, {144},
    {145}, {146},
    {147}, {148},
    {149}, {150},
    {151}, {152},
    {153}, {154},
    {155}, {156},
    {157}, {158},
    {161}, {kMenuSeparator},
    {166}, {kMenuSeparator},
    // The selectors: the loaded ones show their titles instead (TSelectorSet).
    {kSubmenuStart, "Se&lectors"},
    {256, "Selector 1"}, {257, "Selector 2"}, {258, "Selector 3"}, {259, "Selector 4"},
    {260, "Selector 5"}, {261, "Selector 6"}, {262, "Selector 7"}, {263, "Selector 8"},
    {264, "Selector 9"}, {265, "Selector 10"}, {266, "Selector 11"}, {267, "Selector 12"},
    {268, "Selector 13"}, {269, "Selector 14"}, {270, "Selector 15"}, {271, "Selector 16"},
    {kSubmenuEnd},
};

// The duration group opens with 101, the accidental group with 96 and the note-head submenu with
// 241. These are the first commands of the drop-down menus of note selectors 85, 84 and 86.
constexpr TEditMenuRow kNotes[] = {
    {101},
    {102},
    {103},
    {104},
    {105},
    {106},
    {107},
    {kMenuSeparator},
    {96},
    {97},
    {98},
    {99},
    {100},
    {kMenuSeparator},
    {kSubmenuStart, "Note &Heads"},
    {241},
    {242},
    {243},
    {244},
    {245},
    {246},
    {247},
    {248},
    {249},
    {250},
    {251},
    {252},
    {253},
    {254},
    {kSubmenuEnd},
    {kMenuSeparator},
    {116},
    {117},
    {118},
    {124},
    {125},
    {119},
    {120},
    {114},
    {121},
    {225},
    {230},
    {231},
    {kMenuSeparator},
    {113},
    {115},
    {111},
    {112},
    {kMenuSeparator},
    {289},
};

constexpr TEditMenuRow kStaff[] = {
    {217},
    {218},
    {223},
    {226},
    {227},
    {kMenuSeparator},
    {219},
    {220},
    {15},
    {64},
    {63},
    {kMenuSeparator},
    {162},
    {163},
    {164},
    {62},
    {kMenuSeparator},
    {66},
    {65},
    {67},
    {70},
    {71},
    {72},
    {73},
};

constexpr TEditMenu kMenus[] = {
    {"&Edit", kEdit},
    {"&Insert", kInsert},
    {"&Notes", kNotes},
    {"&Staff", kStaff},
};

}  // namespace

std::span<const TEditMenu> EditMenus() { return kMenus; }

// Own text comes first, so a submenu start yields its title. A row with id 0 or below and no text
// yields empty text.
std::string_view EditMenuRowText(const TEditMenuRow& row) {
  if (row.text != nullptr) return row.text;
  return row.id > 0 ? EditCommandText(row.id) : std::string_view();
}

}  // namespace kvt
