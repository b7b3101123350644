/*
 * Holds the widget-free rules behind the staff dialogs: cleaning and checking staff names, the
 * size check, merging connection bits, layering edits and mute-group arithmetic. Callers pass
 * every state in as a value or vector, and results come back as return values or through reference
 * parameters. In the layering functions, links[n] means rows n and n + 1 are layered, and selected
 * has one entry per row.
 */
#include "app/dialogs/staff/staff_rules.h"

#include <cwctype>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// Only these four characters count as blanks. Other whitespace stays in the name.
bool IsNameBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Compares with towlower one code unit at a time, so a surrogate pair is compared unit by unit.
bool SameButCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
      return false;
  return true;
}

}  // namespace

// For example, u"  Oboe\t" becomes u"Oboe". A name of blanks only becomes empty, which
// CheckStaffName reports as kEmpty.
std::u16string CleanStaffName(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsNameBlank(text[begin])) ++begin;
  while (end > begin && IsNameBlank(text[end - 1])) --end;
  std::u16string name(text.substr(begin, end - begin));
  if (name.size() > kStaffNameUnits - 1) name.resize(kStaffNameUnits - 1);
  return name;
}

// The empty check comes first. Duplicates are compared exactly, case included, against every staff
// except index.
TStaffNameProblem CheckStaffName(const TMusicScore& score, int index, std::u16string_view name) {
  if (name.empty()) return TStaffNameProblem::kEmpty;
  for (int i = 0; i < score.GetStaffCount(); ++i)
    if (i != index && name == std::u16string_view(score.GetStaff(i)->GetName()))
      return TStaffNameProblem::kInUse;
  return TStaffNameProblem::kNone;
}

const char* StaffNameMessage(TStaffNameProblem problem) {
  switch (problem) {
    case TStaffNameProblem::kEmpty: return "Please specify a name for this staff.";
    case TStaffNameProblem::kInUse:
      return "The specified staff name is already in use by another staff.\n\nPlease give it a "
             "unique name.";
    case TStaffNameProblem::kNone: break;
  }
  return "";
}

bool SizeFitsLines(int upper, int lower, int lines) { return upper >= lines && lower >= lines; }

// The four box bits come from the dialog. The dot bit 0x10 comes from the checkbox when it is
// offered, and from stored otherwise. Stored bits above 0x10 are never carried over.
uint8_t DialogConnectionBits(uint8_t stored, uint8_t shownLowBits, bool dotShown, bool dotOffered) {
  uint8_t bits = shownLowBits & 0x0F;
  if (dotOffered ? dotShown : (stored & 0x10) != 0) bits |= 0x10;
  return bits;
}

// Row 0 is never indented. For example, with links {true}, row 1 gets five leading spaces.
std::u16string LayerEntryText(std::u16string_view name, const std::vector<bool>& links, int i) {
  const bool indented = i > 0 && i - 1 < static_cast<int>(links.size()) && links[i - 1];
  return (indented ? std::u16string(u"     ") : std::u16string()) + std::u16string(name);
}

// Each neighbouring pair that touches the selection gets linked when both rows are selected and
// cut when only one is; untouched pairs stay as they are. For example, with four rows, rows 1 and
// 2 selected and no links, only links[1] becomes true and row 2 is reported. Each reported row is
// the lower row of a changed pair.
std::vector<int> MakeLayer(std::vector<bool>& links, const std::vector<bool>& selected) {
  std::vector<int> changed;
  const int count = static_cast<int>(selected.size());
  for (int n = 0; n + 1 < count && n < static_cast<int>(links.size()); ++n) {
    if (!selected[n] && !selected[n + 1]) continue;
    const bool layered = selected[n] && selected[n + 1];
    if (links[n] != layered) {
      links[n] = layered;
      changed.push_back(n + 1);
    }
  }
  return changed;
}

// Each selected row from 1 up loses its link to the row above, and row 0 has no effect. For
// example, links {true, true, false} with rows 1 and 2 selected clears links[1] and links[0] and
// returns {2, 1}.
std::vector<int> Unlayer(std::vector<bool>& links, const std::vector<bool>& selected) {
  std::vector<int> changed;
  for (int a = static_cast<int>(selected.size()) - 1; a >= 1; --a) {
    if (selected[a] && a - 1 < static_cast<int>(links.size()) && links[a - 1]) {
      links[a - 1] = false;
      changed.push_back(a);
    }
  }
  return changed;
}

// Uses the same test as Unlayer, so it is true exactly when Unlayer would change something.
bool CanUnlayer(const std::vector<bool>& links, const std::vector<bool>& selected) {
  for (int a = 1; a < static_cast<int>(selected.size()); ++a)
    if (selected[a] && a - 1 < static_cast<int>(links.size()) && links[a - 1]) return true;
  return false;
}

// True for two neighbouring selected rows, or for a selected row layered onto the row above it.
bool CanMakeLayer(const std::vector<bool>& links, const std::vector<bool>& selected) {
  for (int a = 1; a < static_cast<int>(selected.size()); ++a)
    if (selected[a] && selected[a - 1]) return true;
  return CanUnlayer(links, selected);
}

// Names keep their order of first appearance and the first spelling seen. An empty group name is
// kept as a name too.
std::vector<std::u16string> MuteGroupNames(const std::vector<std::u16string>& staffGroups) {
  std::vector<std::u16string> names;
  for (const std::u16string& group : staffGroups) {
    bool known = false;
    for (const std::u16string& name : names) known = known || SameButCase(name, group);
    if (!known) names.push_back(group);
  }
  return names;
}

// Staves match a group name only on exact comparison. A group with no matching staff stays false,
// and staves beyond the end of muted are not counted.
std::vector<bool> MuteGroupStates(const std::vector<std::u16string>& groups,
                                  const std::vector<std::u16string>& staffGroups,
                                  const std::vector<bool>& muted) {
  std::vector<bool> states;
  for (const std::u16string& group : groups) {
    bool all = true;
    bool any = false;
    for (size_t i = 0; i < staffGroups.size() && i < muted.size(); ++i) {
      if (staffGroups[i] != group) continue;
      any = true;
      all = all && muted[i];
    }
    states.push_back(any && all);
  }
  return states;
}

// Sets every staff whose group matches exactly, and leaves the other staves as they were.
void MuteGroup(std::u16string_view group, const std::vector<std::u16string>& staffGroups,
               std::vector<bool>& muted, bool on) {
  for (size_t i = 0; i < staffGroups.size() && i < muted.size(); ++i)
    if (staffGroups[i] == group) muted[i] = on;
}

}  // namespace kvt
