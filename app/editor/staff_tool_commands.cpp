// The whole-staff tools of the active staff: automatic beams, forced accidentals, the audits
// of bar lines, accidentals, enharmonic spelling and stems, the re-audit, and Transpose Staff.

// The audit's headers come before any Qt header: Qt's keyword macros (slots) would change them.
#include "notation/audit/staff_audit.h"

#include <algorithm>
#include <memory>

#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/staff_commands.h"
#include "notation/edits/staff_edits.h"
#include "notation/services/services.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_range.h"
#include "platform/qt_cursor_service.h"
#include "tools/command_table.h"
#include "utils/busy_cursor.h"

namespace kvt {

namespace {

// The transposition the dialog offers, either way.
constexpr int kMaxTransposeSemitones = 12;
// Compound meters beam by their dotted beats.
constexpr bool kBeamDottedBeats = true;

// Runs a whole-staff tool after an undo entry of kind 2, under the wait cursor, and shows the
// staff again.
template <typename TTool>
bool RunWholeStaffTool(TScoreEdit& view, int command, TTool tool) {
  TMusicStaff* staff = view.ActiveStaff();
  // The tool runs only when the undo entry was opened, so a failure there leaves the staff
  // unchanged.
  if (!staff || !view.SaveUndoState(kUndoWholeStaff, command)) return false;
  {
    // The inner block ends the wait cursor before the entry is closed and the staff redrawn.
    TQtCursorService cursor;
    TKVBusyCursor busy(cursor);
    tool(*staff);
  }
  // For a whole-staff entry the snapshot was already written on save; closing it here pushes it
  // onto the undo stack.
  view.EndUndoState();
  // Index 0 redraws the whole staff, since the tool may have changed any part of it.
  view.StaffChanged(view.ActiveScoreStaff(), 0);
  return true;
}

bool AuditBarLines(TScoreEdit& view) {
  const TMusicStaff* staff = view.ActiveStaff();
  if (!staff) return false;
  // Inserting bar lines shifts item indices, so the caret is kept as a duration from the staff's
  // start and the scroll position as a slot.
  const int64_t slot = view.HScrollSlot();
  const int32_t ticks = staff->GetDurationBetween(view.Caret().caret, 0, 0);
  if (!RunWholeStaffTool(view, kCmdAuditBarLines,
                         [](TMusicStaff& s) { AutoInsertBarLines(s, false); }))
    return false;
  // The caret goes back to the same time, whatever index now holds it.
  view.SetCaretToTimeSlot(ticks);
  view.ScrollToSlot(slot);
  return true;
}

bool AuditStems(TScoreEdit& view) {
  TMusicStaff* staff = view.ActiveStaff();
  if (!staff) return false;
  if (!view.HasSelection()) {
    // Without a selection the whole staff is selected: the caret goes to the last index, then the
    // selection extends back to index 1.
    view.SetCaretIndex(staff->GetLastIndex(), false);
    view.SetCaretIndex(1, true);
  }
  const int first = view.Caret().SelectionStart();
  const int last = view.Caret().SelectionEnd();
  // An item-range entry saves only the bars around the selection, not the whole staff.
  if (!view.SaveUndoState(kUndoItems, kCmdAuditStems)) return false;
  TStaffRange(staff, first, last).AutoStemGroups();
  view.EndUndoState();
  // The redraw starts at the selection's first item.
  view.StaffChanged(view.ActiveScoreStaff(), first);
  return true;
}

bool TransposeStaff(TScoreEdit& view) {
  TEditDialogs& dialogs = view.Host().Dialogs();
  // The dialog opens with the previous choice; the choice is stored only once confirmed and after
  // clamping, so a stored value is always within ±12: a request of 15 becomes 12.
  TTransposeChoice choice = dialogs.lastTranspose;
  if (!dialogs.Transpose(&view, choice)) return false;
  choice.semitones = std::clamp(choice.semitones, -kMaxTransposeSemitones, kMaxTransposeSemitones);
  dialogs.lastTranspose = choice;
  const int steps = KeySpellingSteps(choice.keyPreference);
  // The plug-ins transpose their own objects (a capo's shift moves with the key).
  TServices services;
  // The lambda captures these locals by reference; RunWholeStaffTool calls it before returning,
  // while they still exist.
  services.userObjectHost = &view.Host().UserObjects();
  return RunWholeStaffTool(view, kCmdTransposeStaff, [&](TMusicStaff& s) {
    Transpose(s, choice.semitones, steps, choice.updatePlayback, services);
  });
}

// Steps the warning through the chords the respelling may get wrong, selecting each.
class TSpellingConflicts final : public TRespellWarnSteps {
public:
  TSpellingConflicts(TScoreEdit& view, TMusicStaff& staff, int first)
      : view(view), staff(staff), current(first) {
    // The first conflict is selected as soon as the steps exist, so the warning opens with it on
    // view.
    Select();
  }
  // The search runs on from the current chord; 0 means no further conflict.
  bool HasNext() const override { return FindSpellingConflict(staff, current) != 0; }
  bool ShowNext() override {
    const int next = FindSpellingConflict(staff, current);
    if (next == 0) return false;
    current = next;
    Select();
    return true;
  }
  QRect CaretRect() const override {
    // A one-pixel rectangle at the caret, in screen coordinates.
    const QPoint at = view.viewport()->mapToGlobal(view.CaretPoint());
    return QRect(at, QSize(1, 1));
  }

private:
  void Select() {
    // Caret at the chord, then extended one item, selects exactly that chord.
    view.SetCaretIndex(current, false);
    view.SetCaretIndex(current + 1, true);
  }
  TScoreEdit& view;
  TMusicStaff& staff;
  int current;
};

bool AuditSpelling(TScoreEdit& view) {
  TMusicStaff* staff = view.ActiveStaff();
  if (!staff) return false;
  // With no conflict at all the warning is skipped and the staff is respelled at once.
  const int first = FindSpellingConflict(*staff, 0);
  if (first != 0) {
    // The caret is kept because stepping through conflicts moves the selection.
    const int caret = view.Caret().caret;
    TSpellingConflicts conflicts(view, *staff, first);
    if (view.Host().Dialogs().RespellWarning(&view, conflicts) != TRespellAnswer::kProceed)
      return false;  // the chord shown stays selected for the user to look at
    // Going back to the old caret without extending also drops the selection the warning left.
    view.SetCaretIndex(caret, false);
  }
  return RunWholeStaffTool(view, kCmdAuditSpelling, [](TMusicStaff& s) { NormalizeChords(s); });
}

void Reaudit(TScoreEdit& view) {
  TMusicStaff* staff = view.ActiveStaff();
  if (!staff) return;
  {
    // Unlike the other tools, the re-audit runs without an undo entry.
    TQtCursorService cursor;
    TKVBusyCursor busy(cursor);
    AuditStaffRange(*staff);
  }
  view.StaffChanged(view.ActiveScoreStaff(), 0);
}

}  // namespace

void RegisterStaffToolCommands(TScoreEdit& view, TCommandTable& table) {
  // The whole-staff tools need the editor editable and no selection; stems and re-audit need only
  // the editor editable.
  const auto noSelection = [&view](TCommandEnabler& e) {
    e.Enable(view.CanEdit() && !view.HasSelection());
  };
  const auto mayEdit = [&view](TCommandEnabler& e) { e.Enable(view.CanEdit()); };
  // Returns one enabler per dialog, capturing the dialog by value; it also requires that dialog to
  // be available.
  const auto withDialog = [&view](TEditDialog dialog) {
    return [&view, dialog](TCommandEnabler& e) {
      e.Enable(view.CanEdit() && !view.HasSelection() && view.Host().Dialogs().IsAvailable(dialog));
    };
  };

  // Each tool passes its own command id to the undo entry, so the Undo menu names the entry after
  // that command's menu text.
  table.Register(
      kCmdAutoBeam,
      [&view](int32_t) {
        RunWholeStaffTool(view, kCmdAutoBeam,
                          [](TMusicStaff& s) { AutoBeam(s, kBeamDottedBeats); });
      },
      noSelection);
  table.Register(
      kCmdForceAccidentals,
      [&view](int32_t) {
        RunWholeStaffTool(view, kCmdForceAccidentals,
                          [](TMusicStaff& s) { MakeAccidentalsExplicit(s); });
      },
      noSelection);
  table.Register(
      kCmdAuditAccidentals,
      [&view](int32_t) {
        RunWholeStaffTool(view, kCmdAuditAccidentals, [](TMusicStaff& s) { AuditAccidentals(s); });
      },
      noSelection);
  table.Register(
      kCmdAuditBarLines, [&view](int32_t) { AuditBarLines(view); }, noSelection);
  table.Register(
      kCmdTransposeStaff, [&view](int32_t) { TransposeStaff(view); },
      withDialog(TEditDialog::kTranspose));
  table.Register(
      kCmdAuditSpelling, [&view](int32_t) { AuditSpelling(view); },
      withDialog(TEditDialog::kRespellWarning));
  table.Register(
      kCmdAuditStems, [&view](int32_t) { AuditStems(view); }, mayEdit);
  table.Register(
      kCmdReaudit, [&view](int32_t) { Reaudit(view); }, mayEdit);
}

}  // namespace kvt
