/*
 * Turns actions decoded from MIDI keyboard input into edits of the active staff. Duration, dots
 * and tie change the host's insertion state. Keys become a note or chord built from that state,
 * which SplitEntryItem splits into the items that are inserted. A program change becomes one item
 * at the caret. Inserted items go in together, the caret moves past them, and entered keys then
 * sound on the staff's patch when the options ask for it.
 */
#include "app/editor/midi_keyboard_entry.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/editor/editor_piano_keys.h"
#include "app/editor/entered_note_output.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_snapshot.h"
#include "midi/import/midi_entry_builder.h"
#include "notation/items/music_note.h"
#include "notation/items/patch_data.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The items go in at the caret one after the other, the caret then after the last.
bool InsertEntryItems(TScoreEdit& view, std::vector<std::unique_ptr<TNotatedItem>> items) {
  const int count = static_cast<int>(items.size());
  const int at = view.InsertItemsAtCaret(std::move(items), kUndoEditorAction, kUndoMidiInput);
  // A negative index means nothing went in, so neither EndUndoState nor the caret move runs and
  // the caller sees false.
  if (at < 0) return false;
  view.EndUndoState();
  // Example: three items inserted at index 5 put the caret at 8.
  view.SetCaretIndex(at + count, false);
  return true;
}

void EnterKeys(TScoreEdit& view, const std::vector<int>& keys) {
  TScoreEditHost& host = view.Host();
  TInsertionState& insertion = host.Insertion();
  const TScoreEditOptions& options = host.Options();
  const TMusicStaff* staff = view.ActiveStaff();
  // Without an active staff nothing is built and the insertion state is left as it was.
  if (staff == nullptr) return;
  const int at = view.Caret().caret;
  const TStaffContextState state = EntryStateAt(*staff, at);
  const TEntryNoteSettings settings{insertion.duration, insertion.attributes, insertion.noteHead,
                                    EntryColor(insertion, options.persistentNoteTools),
                                    insertion.stem};
  std::unique_ptr<TMusicNote> item =
      BuildEntryItem(keys, settings, state, options.midiInIgnoreTransposition);
  // The insertion state is reset as soon as building is done, so a key entry that yields no item
  // still resets it.
  ResetAfterEntry(insertion, options.persistentNoteTools);
  if (!item) return;
  // Note-on events are read from the whole item before SplitEntryItem takes ownership of it; they
  // are what sounds after a successful insert.
  std::vector<TMidiMsg> sounds;
  for (int i = 0; i < item->GetMemberCount(); ++i)
    sounds.push_back(item->GetMember(i)->MakeNoteOnEvent(state));
  if (!InsertEntryItems(view, SplitEntryItem(std::move(item), *staff, at))) return;
  if (!options.playAddedNotes || host.IsPlaying(view.Score()) || sounds.empty()) return;
  // The patch is set once, from the first event's port and channel and the instrument in force
  // before the caret.
  host.EnteredNoteOutput().SetEnteredNotePatch(
      sounds[0].GetPort(), sounds[0].GetChannel(),
      InstrumentBefore(*staff, at, view.ItemOrderTotals(view.Caret().staff)));
  for (const TMidiMsg& on : sounds)
    host.EnteredNoteOutput().PlayEnteredNote(on.GetPort(), on.GetChannel(), on.GetData1(),
                                             on.GetData2(), kEnteredNoteSoundMs);
}

void SetDots(TInsertionState& insertion, int dots) {
  // Both dot bits are cleared first so they never stay set together; a value other than 1 or 2
  // leaves the note undotted.
  insertion.attributes &= static_cast<uint16_t>(~(kMaskDotted | kMaskDblDotted));
  if (dots == 1) insertion.attributes |= kMaskDotted;
  if (dots == 2) insertion.attributes |= kMaskDblDotted;
}

}  // namespace

void EnterMidiAction(TScoreEdit& view, const TMidiEntryAction& action) {
  TInsertionState& insertion = view.Host().Insertion();
  switch (action.kind) {
    case TMidiEntryKind::kSetDuration:
      // Clamped into 0 to kDurationCodeCount - 1, so an out-of-range value picks the nearer end.
      insertion.duration = std::clamp(action.value, 0, kDurationCodeCount - 1);
      break;
    case TMidiEntryKind::kSetDots: SetDots(insertion, action.value); break;
    case TMidiEntryKind::kSetTie:
      if (action.value != 0)
        insertion.attributes |= kMaskTieOut;
      else
        insertion.attributes &= static_cast<uint16_t>(~kMaskTieOut);
      break;
    case TMidiEntryKind::kEnterKeys: EnterKeys(view, action.keys); break;
    case TMidiEntryKind::kProgramChange:
      // Without an active staff the program change is dropped.
      if (const TMusicStaff* staff = view.ActiveStaff()) {
        std::vector<std::unique_ptr<TNotatedItem>> items;
        items.push_back(BuildEntryProgramChange(*staff, view.Caret().caret, action.value));
        InsertEntryItems(view, std::move(items));
      }
      break;
    case TMidiEntryKind::kNone: break;
  }
}

}  // namespace kvt
