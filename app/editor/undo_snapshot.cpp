/*
 * Records score edits as undo entries and plays them back. SaveUndoState writes a snapshot of what
 * an edit is about to change into a stream pushed on the undo manager, the edit runs, and
 * EndUndoState closes the entry, patching in counts or indices known only afterwards. Undo and
 * Redo hand an entry's stream to Apply, which reads the stored state and writes the state it
 * replaces into the opposite stream in the same layout, so one Apply serves both directions. Every
 * body starts with a staff index; what follows depends on the entry's kind. The pending member
 * carries what SaveUndoState learned until the entry is ended or cancelled.
 */
#include "app/editor/undo_snapshot.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/editor/undo_action_mgr.h"
#include "notation/audit/staff_audit.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/older/older_layout_io.h"
#include "notation/files/older/older_score_reader.h"
#include "notation/files/older/older_score_writer.h"
#include "notation/files/text/range_item_strings.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "notation/staff/staff_range.h"
#include "utils/bool_array.h"

namespace kvt {

namespace {

// Values are written as 16 bits after saturating: indices to 0..65535 and signed values to
// -32768..32767, so an out-of-range value is cut to the nearest limit, not wrapped. ReadSigned
// reinterprets the 16 bits as int16_t, so a written -1 reads back as -1.
int ReadIndex(TKRVStream& s) { return s.ReadShort(); }
int ReadSigned(TKRVStream& s) { return static_cast<int16_t>(s.ReadShort()); }
void WriteIndex(TKRVStream& s, int value) { s.WriteShort(std::clamp(value, 0, 65535)); }
void WriteSigned(TKRVStream& s, int value) { s.WriteShort(std::clamp(value, -32768, 32767)); }

// The score properties in the older layout, then PageNumbers and StartingBar at full width: the
// layout keeps them in 16 bits, and a score may carry larger values that an undo must not cut.
void WriteWideScoreProperties(TKRVStream& s, const TMusicScore& score) {
  WriteScoreProperties(s, score, kOlderLayoutCopyVersion);
  s.WriteLong(score.GetPageNumbers());
  s.WriteLong(score.GetStartingBar());
}

// Every record is read in the older copy layout; the score pointer is null wherever staff data is
// read without a score.
TScoreFileHeader CopyHeader(TMusicScore* score) {
  TScoreFileHeader header;
  header.formatVersion = kOlderLayoutCopyVersion;
  header.score = score;
  return header;
}

void WriteLyricsRecord(TKRVStream& s, const TMusicStaff& staff) {
  const TStaffLyrics* lyrics = staff.GetLyrics();
  const bool present = lyrics != nullptr;
  // A flag byte, 1 with lyrics following, 0 without, lets the reader tell a staff with no lyrics
  // from an empty set.
  s.PutByte(present ? 1 : 0);
  if (present) WriteStaffLyrics(s, staff, nullptr, kOlderLayoutCopyVersion);
}

// Reads a lyrics record into the staff; false on a damaged record.
bool ReadLyricsRecord(TKRVStream& s, TMusicStaff& staff) {
  const int present = s.GetByte();
  // Any flag byte other than 0 or 1 marks the record as damaged.
  if (s.IsError() || present > 1) return false;
  // A staff that had no lyrics gets none back: an empty set would still be saved.
  if (present == 0) {
    staff.DeleteLyrics();
    return true;
  }
  TScoreFileHeader header = CopyHeader(nullptr);
  ReadStaffLyrics(staff, header, s);
  // A read that sets no stream error can still report data faults through the header; either one
  // fails the record.
  return !s.IsError() && header.dataFaults == 0;
}

// The whole staff: properties, lyrics and the items between its boundary bar lines.
void WriteWholeStaff(TKRVStream& s, const TMusicStaff& staff) {
  WriteStaffProperties(s, staff, nullptr, kOlderLayoutCopyVersion);
  WriteLyricsRecord(s, staff);
  WriteRangeItemStrings(staff, 1, staff.GetLastIndex() - 1, s);
}

std::unique_ptr<TMusicStaff> ReadWholeStaff(TKRVStream& s) {
  auto staff = std::make_unique<TMusicStaff>();
  TScoreFileHeader header = CopyHeader(nullptr);
  ReadStaffProperties(*staff, header, s);
  if (s.IsError() || header.dataFaults != 0) return nullptr;
  if (!ReadLyricsRecord(s, *staff)) return nullptr;
  // The new staff starts with only its two boundary items, so the items read in land from index 1
  // on.
  int first = 1;
  int last = 0;
  if (!ReadRangeItemStrings(*staff, first, last, s, false) || s.IsError()) return nullptr;
  return staff;
}

// Reads a range item strings record into a scratch staff (items from index 1 on); null when it
// does not parse whole.
std::unique_ptr<TMusicStaff> ReadItemsAside(TKRVStream& s, int& count) {
  auto scratch = std::make_unique<TMusicStaff>();
  int first = 1;
  int last = 0;
  if (!ReadRangeItemStrings(*scratch, first, last, s, false) || s.IsError()) return nullptr;
  // The scratch staff holds its two boundary items besides the ones read, so 7 items in it mean a
  // record of 5.
  count = scratch->GetItemCount() - 2;
  return scratch;
}

// Moves every item between the boundary bar lines of `from` into `to` from index `at` on.
void MoveItems(TMusicStaff& from, TMusicStaff& to, int at) {
  // Each pass detaches whatever item stands first after the boundary, so items keep their order
  // and `from` ends with only its two boundaries.
  int i = at;
  while (from.GetItemCount() > 2) to.InsertItem(from.DetachItem(1), i++);
}

}  // namespace

// --- saving ---

bool TScoreUndo::SaveUndoState(int kind, int command, int extra, const TEditorCaret& at) {
  // Reset so that an offset or staff list from an earlier entry never reaches this one's
  // EndUndoState.
  pending = TPending{};
  TMusicStaff* staff = score.GetStaff(at.staff);
  int head = at.staff;
  // For a move, extra is where the staff will stand and at.staff where it stands now; indexing the
  // entry by extra and storing at.staff lets Apply move it back: moving staff 2 to 5 records head
  // 5 and body 2.
  if (kind == kUndoStaffMove) head = extra;
  if (kind == kUndoScore && command == kCmdStaffProperties) head = extra;
  TMusicStaff* headStaff = score.GetStaff(head);
  // Score-wide entries outside 219 need no staff; everything else does.
  const bool needsStaff = !(kind == kUndoScore && command != kCmdStaffProperties);
  if (needsStaff && (!staff || !headStaff)) return false;
  if (!needsStaff) head = std::max(0, at.staff);

  TKRVStream& s = undo.Push(kind, command);
  pending.open = true;
  pending.kind = kind;
  pending.command = command;
  pending.staff = head;
  // The head staff's item count before the edit; EndUndoState compares it with the count
  // afterwards.
  pending.lengthBefore = headStaff ? headStaff->GetItemCount() : 0;
  WriteIndex(s, head);

  switch (kind) {
    case kUndoWholeStaff:
      // The lyrics dialog changes the staff's boundaries, so they are saved with the lyrics.
      if (command == kCmdLyrics) {
        WriteSigned(s, staff->GetBoundaryTop());
        WriteSigned(s, staff->GetBoundaryBottom());
        WriteLyricsRecord(s, *staff);
      } else {
        WriteRangeItemStrings(*staff, 1, staff->GetLastIndex() - 1, s);
        // Transposing also changes the instrument's transposition, which the item strings do not
        // hold.
        if (command == kCmdTransposeStaff)
          WriteSigned(s, staff->GetInstrument().GetTransposition());
      }
      break;
    case kUndoStaffPresence:
      // Deleting saves the whole staff behind flag 1 so undo can insert it again; adding writes
      // flag 0 and records every staff's pointer so EndUndoState can tell which staff is new.
      if (command == kCmdDeleteStaff) {
        s.PutByte(1);
        WriteWholeStaff(s, *staff);
      } else {
        s.PutByte(0);
        for (int i = 0; i < score.GetStaffCount(); ++i) pending.staves.push_back(score.GetStaff(i));
      }
      break;
    case kUndoStaffMove: WriteIndex(s, at.staff); break;
    case kUndoStaffProperties:
      WriteStaffProperties(s, *staff, nullptr, kOlderLayoutCopyVersion);
      break;
    case kUndoScore:
      if (command == kCmdLayeringTool || command == kCmdMuteList) {
        const TStaffFlagKind which =
            command == kCmdLayeringTool ? kStaffFlagLayerWithNext : kStaffFlagMuted;
        // A staff count, then one byte per staff for the chosen flag.
        TKVBoolArray flags(TMusicScore::MaxScoreStaffs);
        score.GetStaffFlags(which, flags);
        WriteIndex(s, score.GetStaffCount());
        for (int i = 0; i < score.GetStaffCount(); ++i) s.PutByte(flags.Get(i) ? 1 : 0);
      } else if (command == kCmdStaffProperties) {
        WriteStaffProperties(s, *headStaff, nullptr, kOlderLayoutCopyVersion);
      } else {
        WriteWideScoreProperties(s, score);
      }
      break;
    case kUndoEditorAction:
      // A spacer change stores only the caret and the delta; every other editor action falls
      // through to an item range.
      if (command == kUndoSpacerChange) {
        WriteIndex(s, at.caret);
        WriteSigned(s, extra);
        break;
      }
      [[fallthrough]];
    default: SaveItemRange(s, *staff, kind, command, extra, at); break;
  }
  return true;
}

// Writes an item range record: first index, items left in place after the edit (an estimate
// patched later), items saved, caret, anchor, then the saved items.
void TScoreUndo::SaveItemRange(TKRVStream& s, TMusicStaff& staff, int kind, int command, int extra,
                               const TEditorCaret& at) {
  const int last = staff.GetLastIndex();
  const int caret = std::clamp(at.caret, 1, std::max(1, last));
  // Without a selection the range covers the item before the caret and the one at it; the caret is
  // first kept within 1..last.
  int a = caret - 1;
  int b = caret;
  int removed = 0;
  int added = 0;
  if (at.HasSelection()) {
    a = at.SelectionStart();
    b = at.SelectionEnd();
    const int selected = std::max(0, b - a + 1);
    // The estimate of what the edit leaves: extra above 0 replaces the selection with that many
    // items, below 0 removes -extra items, and the user tool removes the selection.
    if (extra > 0) {
      removed = selected;
      added = extra;
    } else if (extra < 0) {
      removed = -extra;
    } else if (kind == kUndoItems && command == kCmdUserTool) {
      removed = selected;
    }
  } else if (kind == kUndoEditorAction && command == kUndoDeleteBackward) {
    // Deleting backward touches only the item before the caret and removes it.
    b = a;
    removed = 1;
  } else if (kind == kUndoEditorAction &&
             (command == kUndoRemoveChordNote || command == kUndoNoteheadChange)) {
    b = a;
  }
  TStaffRange range(&staff, std::max(1, a), std::max(1, b));
  // The range widens to whole bars, so first can lie before the caret or selection; an invalid
  // range saves nothing from index 1.
  range.ExtendToBars();
  const int first = range.IsValid() ? range.GetFirst() : 1;
  const int count = range.IsValid() ? range.GetCount() : 0;
  WriteIndex(s, first);
  // Where the in-place count is written, so EndUndoState can overwrite the estimate.
  pending.inPlaceOffset = s.Tell();
  pending.savedCount = count;
  // With 8 items saved and a selection of 3 replaced by 1 item, 8 - 3 + 1 = 6 stay in place.
  WriteIndex(s, std::max(0, count - removed + added));
  WriteIndex(s, count);
  WriteIndex(s, at.caret);
  WriteIndex(s, at.anchor);
  WriteRangeItemStrings(staff, first, first + count - 1, s);
}

void TScoreUndo::EndUndoState(int addedStaff) {
  // Closing an entry that is not open does nothing, so Undo and Redo can call this first.
  if (!pending.open) return;
  pending.open = false;
  if (pending.kind == kUndoStaffPresence && pending.command == kCmdNewStaff) {
    // Undoing removes the staff recorded here, so it must be the one the edit added: an index
    // that names an older staff would delete that staff's music.
    const auto isOld = [&](int i) {
      return std::find(pending.staves.begin(), pending.staves.end(), score.GetStaff(i)) !=
             pending.staves.end();
    };
    // The index passed in counts only when it names a staff that was not there before; otherwise
    // the first staff missing from the recorded list is taken.
    if (!score.GetStaff(addedStaff) || isOld(addedStaff)) {
      addedStaff = -1;
      for (int i = 0; i < score.GetStaffCount() && addedStaff < 0; ++i)
        if (!isOld(i)) addedStaff = i;
    }
    if (addedStaff < 0) {
      // With no new staff to find, the entry is dropped instead of recording one that would delete
      // existing music.
      undo.CancelPush();
      return;
    }
  }
  // The stream pointer is taken before EndPush; patches seek back into it and the end position is
  // restored afterwards.
  TKRVStream* s = undo.CurrentPushStream();
  undo.EndPush();
  if (!s) return;
  const int end = s->Tell();
  if (pending.inPlaceOffset >= 0) {
    // The edit itself says how many items it left: the staff's growth from the snapshot on.
    const TMusicStaff* staff = score.GetStaff(pending.staff);
    if (staff) {
      // Saved items plus the staff's growth: 8 saved on a staff that went from 40 to 38 items
      // gives 8 + 38 - 40 = 6.
      const int inPlace = pending.savedCount + staff->GetItemCount() - pending.lengthBefore;
      s->Seek(pending.inPlaceOffset);
      WriteIndex(*s, std::max(0, inPlace));
    }
  } else if (pending.kind == kUndoStaffPresence && pending.command == kCmdNewStaff) {
    // The head index is the stream's first field; for a new staff it becomes the added staff's
    // index.
    s->Seek(0);
    WriteIndex(*s, addedStaff);
  }
  s->Seek(end);
}

void TScoreUndo::CancelUndoState() {
  if (!pending.open) return;
  pending.open = false;
  // The pushed entry is discarded, so a cancelled edit leaves no undo step.
  undo.CancelPush();
}

// --- applying ---

TUndoApplyResult TScoreUndo::Undo(const TEditorCaret& at) {
  // An entry still open is closed first, so the stack holds it before anything is taken off.
  EndUndoState();
  // The entry's kind and command are peeked before undo.Undo moves it onto the other stack.
  const TUndoEntryName name = undo.PeekUndo(0);
  TKRVStream* read = nullptr;
  TKRVStream* write = nullptr;
  // read receives the entry being applied and write the stream for its opposite; read stays null
  // when nothing can be undone.
  undo.Undo(read, write);
  if (!read) return {};
  TUndoApplyResult result = Apply(*read, *write, name.kind, name.command, at);
  // A failed apply is reported to the manager, and result.applied stays false for the caller.
  if (!result.applied) undo.UndoFailed();
  return result;
}

TUndoApplyResult TScoreUndo::Redo(const TEditorCaret& at) {
  EndUndoState();
  const TUndoEntryName name = undo.PeekRedo(0);
  TKRVStream* write = nullptr;
  TKRVStream* read = nullptr;
  undo.Redo(write, read);
  if (!read) return {};
  TUndoApplyResult result = Apply(*read, *write, name.kind, name.command, at);
  if (!result.applied) undo.RedoFailed();
  return result;
}

TUndoApplyResult TScoreUndo::Apply(TKRVStream& read, TKRVStream& write, int kind, int command,
                                   const TEditorCaret& at) {
  TUndoApplyResult result;
  result.kind = kind;
  result.command = command;
  const int staffIndex = ReadIndex(read);
  if (read.IsError()) return result;
  // By default the caret stays where it was, but on the entry's staff.
  result.caret = at;
  result.caret.staff = staffIndex;
  bool ok = false;
  switch (kind) {
    case kUndoWholeStaff: ok = ApplyWholeStaff(read, write, staffIndex, command, result); break;
    case kUndoStaffPresence: ok = ApplyStaffPresence(read, write, staffIndex, result); break;
    case kUndoStaffMove: ok = ApplyStaffMove(read, write, staffIndex, result); break;
    case kUndoStaffProperties:
      ok = ApplyStaffProperties(read, write, staffIndex);
      result.stavesChanged = ok;
      break;
    case kUndoScore:
      ok = ApplyScore(read, write, staffIndex, command);
      result.scoreChanged = ok;
      // Score entries go back to the caller's staff, since their head may not name one.
      result.caret.staff = at.staff;
      break;
    case kUndoEditorAction:
      if (command == kUndoSpacerChange) {
        ok = ApplySpacer(read, write, staffIndex, result);
        break;
      }
      [[fallthrough]];
    default: ok = ApplyItemRange(read, write, staffIndex, at, result); break;
  }
  result.applied = ok;
  return result;
}

bool TScoreUndo::ApplyItemRange(TKRVStream& read, TKRVStream& write, int staffIndex,
                                const TEditorCaret& at, TUndoApplyResult& result) {
  TMusicStaff* staff = score.GetStaff(staffIndex);
  if (!staff) return false;
  const int first = ReadIndex(read);
  // The in-place count is read before the saved count; the opposite entry writes them swapped,
  // because the items inserted now are what it must take out and the items taken out now are what
  // it must put back.
  const int inPlace = ReadIndex(read);
  const int saved = ReadIndex(read);
  const int caret = ReadIndex(read);
  const int anchor = ReadIndex(read);
  if (read.IsError()) return false;
  // The items to take out must lie between the boundary bar lines.
  if (first < 1 || first + inPlace > staff->GetLastIndex()) return false;
  int count = 0;
  std::unique_ptr<TMusicStaff> items = ReadItemsAside(read, count);
  // A record whose item count disagrees with its header is rejected before the staff is touched.
  if (!items || count != saved) return false;
  // The staff after the swap must still fit within kStaffFullCount items.
  if (staff->GetItemCount() - inPlace + saved > kStaffFullCount) return false;

  WriteIndex(write, staffIndex);
  WriteIndex(write, first);
  WriteIndex(write, saved);
  WriteIndex(write, inPlace);
  WriteIndex(write, at.caret);
  WriteIndex(write, at.anchor);
  // The items about to be removed become the opposite entry's saved items.
  WriteRangeItemStrings(*staff, first, first + inPlace - 1, write);

  if (inPlace > 0) staff->DeleteItems(first, first + inPlace - 1);
  MoveItems(*items, *staff, first);
  // Audits from first to the last item put in; with nothing saved it covers first alone.
  AuditStaffAround(*staff, first, first + std::max(0, saved - 1));
  // The caret and anchor saved with the entry are restored, limited to the staff's current last
  // index.
  result.caret = ClampEditorCaret({staffIndex, caret, anchor, at.caretPos}, staff->GetLastIndex());
  // The audit writes at or after the start of the range's bar, which is `first`.
  result.firstChanged = first;
  return true;
}

bool TScoreUndo::ApplyWholeStaff(TKRVStream& read, TKRVStream& write, int staffIndex, int command,
                                 TUndoApplyResult& result) {
  TMusicStaff* staff = score.GetStaff(staffIndex);
  if (!staff) return false;
  if (command == kCmdLyrics) {
    // The lyrics dialog fits the staff's boundaries to the lines: they travel with them.
    const int top = ReadSigned(read);
    const int bottom = ReadSigned(read);
    // Parse aside first, then read the same record into the staff.
    const int32_t start = read.Tell();
    TMusicStaff scratch;
    if (read.IsError() || !ReadLyricsRecord(read, scratch)) return false;
    WriteIndex(write, staffIndex);
    WriteSigned(write, staff->GetBoundaryTop());
    WriteSigned(write, staff->GetBoundaryBottom());
    WriteLyricsRecord(write, *staff);
    read.Seek(start);
    ReadLyricsRecord(read, *staff);
    staff->SetBoundaries(top, bottom);
    result.caret.staff = staffIndex;
    return true;
  }
  int count = 0;
  std::unique_ptr<TMusicStaff> items = ReadItemsAside(read, count);
  if (!items) return false;
  int transposition = 0;
  if (command == kCmdTransposeStaff) {
    transposition = ReadSigned(read);
    if (read.IsError()) return false;
  }
  // The new items plus the staff's two boundaries must fit.
  if (count + 2 > kStaffFullCount) return false;

  WriteIndex(write, staffIndex);
  WriteRangeItemStrings(*staff, 1, staff->GetLastIndex() - 1, write);
  if (command == kCmdTransposeStaff) WriteSigned(write, staff->GetInstrument().GetTransposition());

  // All items between the boundaries are replaced; the transposition is restored only after the
  // new items are in.
  staff->DeleteItems(1, staff->GetLastIndex() - 1);
  MoveItems(*items, *staff, 1);
  if (command == kCmdTransposeStaff) staff->GetInstrument().SetTransposition(transposition);
  AuditStaffRange(*staff);
  // The caret goes to the staff's start and the caller is asked to restore its scroll position.
  result.caret = ClampEditorCaret({staffIndex, 1, 1, result.caret.caretPos}, staff->GetLastIndex());
  result.restoreScroll = true;
  return true;
}

bool TScoreUndo::ApplyStaffPresence(TKRVStream& read, TKRVStream& write, int staffIndex,
                                    TUndoApplyResult& result) {
  const int flag = read.GetByte();
  if (read.IsError() || flag > 1) return false;
  if (flag == 1) {
    std::unique_ptr<TMusicStaff> staff = ReadWholeStaff(read);
    // Inserting fails when the score already holds its maximum number of staves.
    if (!staff || score.GetStaffCount() >= TMusicScore::MaxScoreStaffs) return false;
    // An index past the end becomes the staff count, so the staff is appended.
    const int at = std::clamp(staffIndex, 0, score.GetStaffCount());
    // The opposite entry has flag 0, which removes the staff again at this index.
    WriteIndex(write, at);
    write.PutByte(0);
    AuditStaffRange(*staff);
    score.InsertStaff(std::move(staff), at);
    result.caret = {at, 1, 1, 0};
  } else {
    // The editor needs a staff: the last one is never taken away.
    if (!score.GetStaff(staffIndex) || score.GetStaffCount() < 2) return false;
    WriteIndex(write, staffIndex);
    write.PutByte(1);
    // The opposite entry stores the whole staff behind flag 1, so redoing the removal can insert
    // it again.
    WriteWholeStaff(write, *score.GetStaff(staffIndex));
    score.DetachStaff(staffIndex);
    // The editor goes to the shown staff that took its place (or the last shown one), so that
    // a hidden staff stays hidden.
    int next = -1;
    // Searches forward from the removed index, then backward: removing staff 1 with staff 1 now
    // hidden and 2 shown puts the caret on 2.
    for (int i = staffIndex; i <= score.GetLastIndex() && next < 0; ++i)
      if (score.IsStaffIncluded(i)) next = i;
    for (int i = std::min(staffIndex, score.GetLastIndex()); i >= 0 && next < 0; --i)
      if (score.IsStaffIncluded(i)) next = i;
    result.caret = {next >= 0 ? next : std::min(staffIndex, score.GetLastIndex()), 1, 1, 0};
  }
  result.stavesChanged = true;
  return true;
}

bool TScoreUndo::ApplyStaffMove(TKRVStream& read, TKRVStream& write, int staffIndex,
                                TUndoApplyResult& result) {
  const int to = ReadIndex(read);
  if (read.IsError() || !score.GetStaff(staffIndex) || !score.GetStaff(to)) return false;
  // Swapping the two indices makes the opposite entry move the staff back.
  WriteIndex(write, to);
  WriteIndex(write, staffIndex);
  std::unique_ptr<TMusicStaff> staff = score.DetachStaff(staffIndex);
  score.InsertStaff(std::move(staff), to);
  result.caret = {to, 1, 1, 0};
  result.stavesChanged = true;
  return true;
}

bool TScoreUndo::ApplyStaffProperties(TKRVStream& read, TKRVStream& write, int staffIndex) {
  TMusicStaff* staff = score.GetStaff(staffIndex);
  if (!staff) return false;
  // The stored properties are read into a scratch staff and copied over; CopyStaffProperties
  // decides the result.
  TMusicStaff saved;
  TScoreFileHeader header = CopyHeader(&score);
  ReadStaffProperties(saved, header, read);
  if (read.IsError() || header.dataFaults != 0) return false;
  WriteIndex(write, staffIndex);
  WriteStaffProperties(write, *staff, nullptr, kOlderLayoutCopyVersion);
  return CopyStaffProperties(*staff, saved);
}

bool TScoreUndo::ApplyScore(TKRVStream& read, TKRVStream& write, int staffIndex, int command) {
  if (command == kCmdStaffProperties) return ApplyStaffProperties(read, write, staffIndex);
  if (command == kCmdLayeringTool || command == kCmdMuteList) {
    const int count = ReadIndex(read);
    // A staff count that differs from the score's rejects the entry, so flags never land on the
    // wrong staves.
    if (read.IsError() || count != score.GetStaffCount()) return false;
    TKVBoolArray saved(TMusicScore::MaxScoreStaffs);
    // Any byte other than 1 reads as clear.
    for (int i = 0; i < count; ++i) saved.Set(i, read.GetByte() == 1);
    if (read.IsError()) return false;
    const TStaffFlagKind which =
        command == kCmdLayeringTool ? kStaffFlagLayerWithNext : kStaffFlagMuted;
    TKVBoolArray current(TMusicScore::MaxScoreStaffs);
    score.GetStaffFlags(which, current);
    WriteIndex(write, staffIndex);
    WriteIndex(write, count);
    for (int i = 0; i < count; ++i) write.PutByte(current.Get(i) ? 1 : 0);
    score.SetStaffFlags(which, saved);
    return true;
  }
  // The properties are read into a scratch score; the wide page numbers and starting bar then
  // replace the 16-bit values the layout held.
  TMusicScore saved;
  TScoreFileHeader header = CopyHeader(&saved);
  ReadScoreProperties(saved, header, read);
  const int32_t pageNumbers = read.ReadLong();
  const int32_t startingBar = read.ReadLong();
  if (read.IsError() || header.dataFaults != 0) return false;
  saved.SetPageNumbers(pageNumbers);
  saved.SetStartingBar(startingBar);
  WriteIndex(write, staffIndex);
  WriteWideScoreProperties(write, score);
  return CopyScoreProperties(score, saved);
}

bool TScoreUndo::ApplySpacer(TKRVStream& read, TKRVStream& write, int staffIndex,
                             TUndoApplyResult& result) {
  TMusicStaff* staff = score.GetStaff(staffIndex);
  if (!staff) return false;
  const int caret = ReadIndex(read);
  const int delta = ReadSigned(read);
  if (read.IsError()) return false;
  // Undoing negates the stored delta; AdjustSpacer's result is the change it made, so a saved
  // delta of 5 asks for -5 and writes whatever was applied.
  const int applied = staff->AdjustSpacer(-delta, caret);
  WriteIndex(write, staffIndex);
  WriteIndex(write, caret);
  // Applying the opposite entry negates its delta, which takes back exactly what changed now.
  WriteSigned(write, applied);
  result.caret =
      ClampEditorCaret({staffIndex, caret, caret, result.caret.caretPos}, staff->GetLastIndex());
  return true;
}

}  // namespace kvt
