#pragma once
// The rules of the staff dialogs, apart from their widgets: staff names, the vertical size
// against the line count, the connection bits, the layering tool's pairs and the mute list's
// groups. No Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

class TMusicScore;

// --- staff properties ---

// The name as it is stored: blanks, tabs, CR and LF cut from both ends, then at most 31 units.
std::u16string CleanStaffName(std::u16string_view text);

enum class TStaffNameProblem : int { kNone, kEmpty, kInUse };
// Checks a (cleaned) name for the staff at `index`: empty, or used by another staff (exact,
// case-sensitive; the staff's own name is skipped).
TStaffNameProblem CheckStaffName(const TMusicScore& score, int index, std::u16string_view name);
const char* StaffNameMessage(TStaffNameProblem problem);

// Both boundaries (note positions from the centre line) must reach the outer lines.
bool SizeFitsLines(int upper, int lower, int lines);

// The connection byte after the dialog: bits 0..3 from the four boxes; bit 4 from the dot box
// only where that box is offered, else kept.
uint8_t DialogConnectionBits(uint8_t stored, uint8_t shownLowBits, bool dotShown, bool dotOffered);

// --- the layering tool: links[i] set means shown staff i is layered with staff i+1 ---

// The list text of staff i: indented when it is layered with the staff above.
std::u16string LayerEntryText(std::u16string_view name, const std::vector<bool>& links, int i);
// "Make Layer": a run of adjacent selected staves becomes one layered group; links between a
// selected and an unselected neighbour are cut. Answers the entries whose text changed.
std::vector<int> MakeLayer(std::vector<bool>& links, const std::vector<bool>& selected);
// "Unlayer": every selected staff but the first leaves the staff above. Answers the entries
// whose text changed.
std::vector<int> Unlayer(std::vector<bool>& links, const std::vector<bool>& selected);
bool CanUnlayer(const std::vector<bool>& links, const std::vector<bool>& selected);
bool CanMakeLayer(const std::vector<bool>& links, const std::vector<bool>& selected);

// --- the mute list ---

// Each group name once, in the spelling met first; names equal but for case are one entry.
std::vector<std::u16string> MuteGroupNames(const std::vector<std::u16string>& staffGroups);
// Entry g is on when every staff whose group is exactly groups[g] is muted.
std::vector<bool> MuteGroupStates(const std::vector<std::u16string>& groups,
                                  const std::vector<std::u16string>& staffGroups,
                                  const std::vector<bool>& muted);
// Mutes or unmutes every staff whose group is exactly `group`.
void MuteGroup(std::u16string_view group, const std::vector<std::u16string>& staffGroups,
               std::vector<bool>& muted, bool on);

}  // namespace kvt
