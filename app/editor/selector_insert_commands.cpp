// Selector inserts (commands 256-271): the items of one staff of a selector score, inserted
// at the caret and moved vertically so that their highest position lands on the caret's. A
// figure that would reach past the staff positions there is refused whole, as a move of the
// selection is: clamping the notes at the edge would pile them up and break its intervals,
// and shifting it elsewhere would put it where the user did not point.

// The audit's headers come before any Qt header: Qt's keyword macros (slots) would change them.
#include "notation/audit/staff_audit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/selector_entries.h"
#include "app/editor/selector_source.h"
#include "app/editor/staff_commands.h"
#include "notation/files/text/item_text_copy.h"
#include "notation/items/general_expression.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_range.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// What a selector staff contributes: every item but bar lines, page texts (the selector's
// captions) and hidden user objects.
bool IsInserted(const TNotatedItem& item) {
  switch (item.GetType()) {
    case kItemBarLine: return false;
    case kItemText: {
      const int font = ItemAs<TTextExpression>(&item)->GetFontIndex();
      return font < kTextFontPageTitleText || font > kTextFontPageSmallText;
    }
    case kItemUserObject: return item.GetVisibility() != kVisNever;
    default: return true;
  }
}

void MoveVertically(TNotatedItem& item, int delta) {
  if (item.HasNotes()) {
    for (int m = 0; m < item.GetMemberCount(); ++m) item.GetMember(m)->MoveStaffPos(delta);
  } else if (auto* expression = ItemAs<TNtnGeneralExpression>(&item)) {
    expression->SetPos(expression->GetPos() + delta);
  } else {
    item.SetStaffPos(item.GetStaffPos() + delta);
  }
}

// The items moved so that the highest lands on caretPos; none when there are none or when the
// move would take a note past the staff positions.
std::vector<std::unique_ptr<TNotatedItem>> ItemsToInsert(const TMusicStaff& source, int caretPos) {
  std::vector<std::unique_ptr<TNotatedItem>> items;
  int highest = INT_MAX;
  for (int i = 1; i < source.GetLastIndex(); ++i) {
    const TNotatedItem* item = source.GetItem(i);
    if (!IsInserted(*item)) continue;
    std::unique_ptr<TNotatedItem> copy = CloneItem(*item);
    if (!copy) continue;
    highest = std::min(highest, copy->GetTopPos());
    items.push_back(std::move(copy));
  }
  const int64_t delta = int64_t{caretPos} - highest;
  if (!std::ranges::all_of(items,
                           [delta](const auto& item) { return MembersStayOnStaff(*item, delta); }))
    return {};
  for (auto& item : items) MoveVertically(*item, static_cast<int>(delta));
  return items;
}

bool InsertFromSelector(TScoreEdit& view, int command) {
  TScoreEditHost& host = view.Host();
  const TMusicScore* selector = host.Selectors().SelectorScore(command);
  TMusicStaff* staff = view.ActiveStaff();
  if (!selector || !staff) return false;
  const std::vector<TSelectorRow> entries = SelectorEntries(*selector);
  // A selector of one entry inserts it without a menu.
  const TSelectorRow* entry = entries.size() == 1 ? &entries[0] : nullptr;
  if (entries.size() > 1) {
    const int staffIndex = host.Selectors().ChooseStaff(&view, command);
    // The menu ran an event loop: the selector is looked up again.
    selector = host.Selectors().SelectorScore(command);
    if (!selector) return false;
    for (const TSelectorRow& row : entries) {
      if (row.staff == staffIndex) entry = &row;
    }
  }
  if (entry == nullptr) return false;
  const TMusicStaff* source = selector->GetStaff(entry->staff);
  if (source == nullptr) return false;
  std::vector<std::unique_ptr<TNotatedItem>> items = ItemsToInsert(*source, view.Caret().caretPos);
  const int count = static_cast<int>(items.size());
  if (count == 0) {
    host.Beep();
    return false;
  }
  if (count == 1 && !entry->opensDialog) return view.InsertItem(std::move(items[0]), command);
  // All of them or none: a partial insertion would leave half a figure.
  const int at = view.InsertItemsAtCaret(std::move(items), kUndoItems, command);
  if (at < 0) return false;
  if (entry->opensDialog) {
    view.SetCaretIndex(at, false);
    view.SetCaretIndex(at + count, true);
    if (!host.Dialogs().EditItems(&view, *staff, at, at + count - 1)) {
      // Cancel takes the insertion back before its entry is complete, so the history (and
      // its redo entries) stays as it was.
      TStaffRange(staff, at, at + count - 1).DeleteAndAudit();
      view.CancelUndoState();
      view.StaffChanged(view.ActiveScoreStaff(), at);
      view.SetCaretIndex(at, false);
      return false;
    }
    view.EndUndoState();
    view.StaffChanged(view.ActiveScoreStaff(), at);
    return true;
  }
  view.EndUndoState();
  view.SetCaretIndex(at + count, false);
  return true;
}

}  // namespace

void RegisterSelectorInsertCommands(TScoreEdit& view, TCommandTable& table) {
  for (int command = kCmdFirstSelector; command <= kCmdLastSelector; ++command) {
    table.Register(
        command, [&view](int32_t id) { InsertFromSelector(view, id); },
        [&view, command](TCommandEnabler& e) {
          e.Enable(view.CanEdit() && !view.HasSelection() &&
                   view.Host().Selectors().SelectorScore(command) != nullptr);
        });
  }
}

}  // namespace kvt
