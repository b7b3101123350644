// The staff commands that ask a dialog of the service: Staff Properties (219) on a copy of the
// active staff, Move Staff (223), the layering tool (63) on the shown staves and the mute list
// (64). Each records its undo entry only after OK, so Cancel leaves score and history alone.

#include <string>
#include <vector>

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_snapshot.h"
#include "draw/layout/score_draw_info.h"
#include "notation/audit/staff_audit.h"
#include "notation/files/older/older_score_writer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/command_table.h"
#include "utils/bool_array.h"

namespace kvt {

namespace {

// The dialog works on a copy of the staff's properties. Only after it returns true does the live
// staff take the copy's properties; the staff is then audited and the shown staves are laid out
// again. A failed copy or a refused dialog leaves everything as it was.
bool EditStaffProperties(TScoreEdit& view) {
  TMusicStaff* staff = view.ActiveStaff();
  const int index = view.ActiveScoreStaff();
  if (!staff || index < 0) return false;
  TMusicStaff copy;
  if (!CopyStaffProperties(copy, *staff)) return false;
  if (!view.Host().Dialogs().StaffProperties(&view, view.Score(), copy, index)) return false;
  if (!view.SaveUndoState(kUndoStaffProperties, kCmdStaffProperties)) return false;
  CopyStaffProperties(*staff, copy);
  view.EndUndoState();
  AuditStaffRange(*staff);
  view.RelayoutShown();
  return true;
}

// The dialog starts from the current index and writes the chosen one into to. MoveStaffTo then
// answers false for an unchanged choice (to == from).
bool AskMoveStaff(TScoreEdit& view) {
  const TMusicScore& score = view.Score();
  const int from = view.ActiveScoreStaff();
  if (score.GetStaffCount() < 2 || from < 0) return false;
  int to = from;
  if (!view.Host().Dialogs().MoveStaff(&view, score, to)) return false;
  return MoveStaffTo(view, from, to);
}

// The shown staves in order.
std::vector<TMusicStaff*> ShownStaves(const TScoreEdit& view) {
  std::vector<TMusicStaff*> staves;
  const TScoreDrawInfo& layout = view.Layout();
  for (int i = 0; i < layout.GetStaffCount(); ++i)
    if (TMusicStaff* staff = layout.GetStaff(i)) staves.push_back(staff);
  return staves;
}

// Collects each shown staff's name and layer-with-next flag, in shown order. The flags are written
// back only when the dialog returns true with one flag per staff and at least one flag changed, so
// an unchanged result adds no undo entry.
bool RunLayeringTool(TScoreEdit& view) {
  const std::vector<TMusicStaff*> staves = ShownStaves(view);
  std::vector<std::u16string> names;
  std::vector<bool> links;
  for (const TMusicStaff* staff : staves) {
    names.emplace_back(staff->GetName());
    links.push_back(staff->GetLayerWithNext());
  }
  const std::vector<bool> before = links;
  if (!view.Host().Dialogs().LayeringTool(&view, names, links, view.ActiveStaffIndex()) ||
      links.size() != staves.size() || links == before)
    return false;
  if (!view.SaveUndoState(kUndoScore, kCmdLayeringTool)) return false;
  for (size_t i = 0; i < staves.size(); ++i) staves[i]->SetLayerWithNext(links[i]);
  view.EndUndoState();
  view.RelayoutShown();
  return true;
}

// Follows the same pattern over all score staves, shown or hidden. The mute flags go back through
// one SetStaffFlags call, with a bit array sized for MaxScoreStaffs whose entries 0..count-1 carry
// the dialog's result.
bool RunMuteList(TScoreEdit& view) {
  TMusicScore& score = view.Score();
  const int count = score.GetStaffCount();
  std::vector<bool> muted;
  for (int i = 0; i < count; ++i) muted.push_back(score.GetStaff(i)->IsMuted());
  const std::vector<bool> before = muted;
  if (!view.Host().Dialogs().MuteList(&view, score, muted) ||
      static_cast<int>(muted.size()) != count || muted == before)
    return false;
  if (!view.SaveUndoState(kUndoScore, kCmdMuteList)) return false;
  TKVBoolArray flags(TMusicScore::MaxScoreStaffs);
  for (int i = 0; i < count; ++i) flags.Set(i, muted[i]);
  score.SetStaffFlags(kStaffFlagMuted, flags);
  view.EndUndoState();
  view.RelayoutShown();
  return true;
}

}  // namespace

void RegisterStaffDialogCommands(TScoreEdit& view, TCommandTable& table) {
  // Builds one enabler per dialog. It requires that editing is allowed, that a staff is active,
  // that the score has at least minStaves staves (2 for Move Staff, 1 otherwise) and that the
  // dialog service offers that dialog.
  const auto offered = [&view](TEditDialog dialog, int minStaves) {
    return [&view, dialog, minStaves](TCommandEnabler& e) {
      e.Enable(view.CanEdit() && view.ActiveStaff() != nullptr &&
               view.Score().GetStaffCount() >= minStaves &&
               view.Host().Dialogs().IsAvailable(dialog));
    };
  };
  table.Register(
      kCmdStaffProperties, [&view](int32_t) { EditStaffProperties(view); },
      offered(TEditDialog::kStaffProperties, 1));
  table.Register(
      kCmdMoveStaff, [&view](int32_t) { AskMoveStaff(view); }, offered(TEditDialog::kMoveStaff, 2));
  // The tool opens on any score, even one without layered staves: it is how they are made.
  table.Register(
      kCmdLayeringTool, [&view](int32_t) { RunLayeringTool(view); },
      offered(TEditDialog::kLayeringTool, 1));
  table.Register(
      kCmdMuteList, [&view](int32_t) { RunMuteList(view); }, offered(TEditDialog::kMuteList, 1));
}

}  // namespace kvt
