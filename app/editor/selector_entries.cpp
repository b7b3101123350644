/*
 * Turns a selector score into menu rows. Each staff outside the hidden group becomes a row whose
 * group number follows the order in which its group first appears, and the rows are then stably
 * sorted by that number. SelectorEntries drops the separator rows from that list.
 */
#include "app/editor/selector_entries.h"

#include <algorithm>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// An entry whose name or label ends so opens the property dialog on what it inserted.
constexpr std::u16string_view kDialogSuffix = u"...";

bool EndsWithDialogSuffix(std::u16string_view text) {
  return text.size() >= kDialogSuffix.size() &&
         text.substr(text.size() - kDialogSuffix.size()) == kDialogSuffix;
}

}  // namespace

std::vector<TSelectorRow> SelectorRows(const TMusicScore& selector) {
  std::vector<std::u16string> groups;
  std::vector<TSelectorRow> rows;
  for (int i = 0; i < selector.GetStaffCount(); ++i) {
    const TMusicStaff* staff = selector.GetStaff(i);
    const std::u16string_view group = staff->GetGroup();
    if (group == kSelectorHiddenGroup) continue;
    // A linear search over the groups seen so far; a new group is appended, so its number is its
    // order of first appearance. For example, staves in groups B, A, B get numbers 0, 1, 0.
    auto known = std::find(groups.begin(), groups.end(), group);
    if (known == groups.end()) known = groups.emplace(groups.end(), group);
    const std::u16string_view name = staff->GetName();
    const std::u16string_view label = staff->GetFullLabel();
    TSelectorRow row;
    row.staff = i;
    row.group = static_cast<int>(known - groups.begin());
    row.text = std::u16string(label.empty() ? name : label);
    row.separator = name == kSelectorSeparatorName;
    row.opensDialog = EndsWithDialogSuffix(name) || EndsWithDialogSuffix(label);
    rows.push_back(std::move(row));
  }
  // Stable, so the staves within a group keep their score order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TSelectorRow& a, const TSelectorRow& b) { return a.group < b.group; });
  return rows;
}

std::vector<TSelectorRow> SelectorEntries(const TMusicScore& selector) {
  std::vector<TSelectorRow> rows = SelectorRows(selector);
  std::erase_if(rows, [](const TSelectorRow& row) { return row.separator; });
  return rows;
}

}  // namespace kvt
