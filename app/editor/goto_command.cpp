// Goto (38): the caret to the first item of a bar, asked by the "Goto Measure" dialog.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/editor/edit_dialogs.h"
#include "app/editor/editor_status.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/staff_commands.h"
#include "notation/index/rel_ntn_idx.h"
#include "notation/index/shown_bar_number.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// Bars the dialog accepts past the score's first bar number.
constexpr int kGotoBarSpan = 32002;

// The index of the first item of the bar (numbered as the status bar numbers them: a
// multi-bar rest holds its bars, a later one of them is found at the rest's closing bar line);
// the last index when the staff has fewer bars.
int FirstIndexOfBar(const TMusicScore& score, const TMusicStaff& staff, int bar) {
  const int starting = score.GetStartingBar();
  if (bar <= starting) return 1;
  // The index only reads the staff.
  TRelNtnIdx at(const_cast<TMusicStaff*>(&staff), 1);
  for (int i = 1; i < staff.GetLastIndex(); ++i) {
    if (ShownBarNumber(staff, i, at.GetBarCount(false), starting) >= bar) return i;
    at.Next();
  }
  return staff.GetLastIndex();
}

bool Goto(TScoreEdit& view) {
  const TMusicStaff* staff = view.ActiveStaff();
  if (!staff) return false;
  const TMusicScore& score = view.Score();
  TGotoRequest request;
  // The dialog takes ints: near the integer limit the span ends there.
  const int first = score.GetStartingBar();
  const int last = static_cast<int>(std::min<int64_t>(int64_t{first} + kGotoBarSpan, INT_MAX));
  request.firstBar = first;
  request.lastBar = last;
  request.bar = static_cast<int>(std::clamp<int64_t>(BarOf(score, *staff, view.Caret().caret), first, last));
  if (!view.Host().Dialogs().Goto(&view, request)) return false;
  const int bar = std::clamp(request.bar, first, last);
  view.SetCaretIndex(FirstIndexOfBar(score, *staff, bar), request.makeSelection);
  return true;
}

}  // namespace

void RegisterGotoCommand(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdGoto, [&view](int32_t) { Goto(view); },
      [&view](TCommandEnabler& e) {
        e.Enable(view.CanEdit() && view.Host().Dialogs().IsAvailable(TEditDialog::kGoto));
      });
}

}  // namespace kvt
