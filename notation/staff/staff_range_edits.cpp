// Edits of a staff range: note heads, colours, durations, accidentals, stems, moving, hiding,
// muting, merging rests and deletion.

#include <algorithm>
#include <cstdint>

#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/clef_data.h"
#include "notation/items/general_expression.h"
#include "notation/items/music_note.h"
#include "notation/staff/music_staff.h"
#include "notation/items/notation_marker.h"
#include "notation/items/packed_field.h"
#include "notation/items/rest_chord.h"
#include "notation/items/rest_note.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/audit/staff_audit.h"
#include "notation/edits/staff_edits.h"
#include "notation/staff/staff_range.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/text_expression.h"
#include "notation/items/user_object.h"
#include "notation/services/user_object_host.h"

namespace kvt {

namespace {

// Head shapes run 0..13: SetNoteHead ignores any other shape, and NextHeadShape reads only the low
// 14 bits of its mask.
constexpr int kHeadShapeCount = 14;
// Shapes 9 and 10 are one step of the cycle: 10 is the shifted form of 9.
constexpr int kHeadShapePaired = 9;
constexpr int kHeadShapeShifted = 10;
// ShiftDurations keeps a single text expression's size within 5..400.
constexpr int kMinTextScale = 5;
constexpr int kMaxTextScale = 400;
// Each up/down step changes a single spacer's width by 50 units; the sign is reversed, so positive
// steps narrow it.
constexpr int kSpacerStep = 50;

// a mod m in 0..m-1 for any a (m > 0): cycling by several steps, either way, lands in range.
int Wrap(int a, int m) {
  // C++ % keeps the sign of a, so negatives are lifted by m. For example, Wrap(-3, 14) gives r =
  // -3, which is returned as 11.
  const int r = a % m;
  return r < 0 ? r + m : r;
}

// The edit loops skip any item for which this yields null.
TSongNote* AsSongNote(TNotatedItem* item) {
  return ItemAs<TSongNote>(item);
}

// The next head shape after `shape` that the mask allows; `shifted` says whether the member
// takes 10 instead of 9. -1 when the mask allows no shape.
int NextHeadShape(int shape, int mask, bool shifted) {
  // When no bit in 0..13 is set, the caller leaves the head as it is.
  if ((mask & ((1 << kHeadShapeCount) - 1)) == 0) return -1;
  // Either bit 9 or bit 10 enables the combined 9/10 step.
  const bool pairAllowed = (mask & ((1 << kHeadShapePaired) | (1 << kHeadShapeShifted))) != 0;
  // Starting from 9 when the member has 10 makes the pair count as one step. Wrap also maps a
  // stored shape outside 0..13 into the cycle.
  int s = shape == kHeadShapeShifted ? kHeadShapePaired : Wrap(shape, kHeadShapeCount);
  // Fourteen steps visit every shape once and end on the starting one. For example, shape 3 with
  // only bit 3 set passes 4..13 and 0..2, then returns 3.
  for (int step = 0; step < kHeadShapeCount; ++step) {
    s = (s + 1) % kHeadShapeCount;
    // Shape 10 is reached only through the pair step at 9.
    if (s == kHeadShapeShifted) continue;
    if (s == kHeadShapePaired) {
      // With shape 8, shifted false and only bit 10 set, s becomes 9 and the result is 9, not 10.
      if (pairAllowed) return shifted ? kHeadShapeShifted : kHeadShapePaired;
      continue;
    }
    if (mask & (1 << s)) return s;
  }
  return -1;
}

// Whether every note member of items first..last stays on a staff position when moved by steps.
bool RangeStaysOnStaff(const TMusicStaff& staff, int first, int last, int steps) {
  // This checks every item before ShiftUpDown changes anything, so a refusal leaves the whole
  // range untouched.
  for (int i = first; i <= last; ++i)
    if (!MembersStayOnStaff(*staff.GetItem(i), steps)) return false;
  return true;
}

}  // namespace

void TStaffRange::SetNoteHead(int shape) {
  // An out-of-range shape is ignored silently. In range, every item's members are set, whatever
  // the item's kind.
  if (!IsValid() || shape < 0 || shape >= kHeadShapeCount) return;
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) item->GetMember(m)->SetNoteHead(shape);
  }
  AuditRange();
}

void TStaffRange::CycleNoteHeads(int mask) {
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    TSimpleNtnIdx idx(staff, i);
    const TMusicNote* part = idx.GetChordPart();
    // Items without a chord part keep their heads.
    if (!part) continue;
    TNotatedItem* item = staff->GetItem(i);
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) {
      TMusicNote* member = item->GetMember(m);
      const int next = NextHeadShape(member->GetHeadShape(), mask,
                                     part->HasShiftedHeads(member->GetStemDir()));
      if (next >= 0) member->SetNoteHead(next);
    }
  }
  AuditRange();
}

bool TStaffRange::SetColor(int color) {
  // A member colour of 0 clears its own colour, so the member follows the item's colour.
  if (!IsValid() || color < 0 || color >= kItemColorCount) return false;
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    item->SetColor(color);
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) item->GetMember(m)->SetNoteColor(0);
  }
  AuditRange();
  return true;
}

void TStaffRange::SetDurationCode(int code) {
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    TSongNote* note = AsSongNote(item);
    if (!note) continue;
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) item->GetMember(m)->SetDuration(code);
    note->SetDuration(code);
    note->Update();
  }
  AuditRange();
}

void TStaffRange::ShiftDurations(int steps, const TServices& services) {
  if (!IsValid()) return;
  // Only a single user object or text expression is handled specially; any other single item falls
  // through to the song-note loop.
  if (GetCount() == 1) {
    TNotatedItem* item = staff->GetItem(first);
    if (item->GetType() == kItemUserObject) {
      TSimpleNtnIdx idx(staff, first);
      UserObjectHostOf(services).SpinUserObject(idx, steps);
      AuditRange();
      return;
    }
    if (item->GetType() == kItemText) {
      auto* text = ItemAs<TTextExpression>(item);
      // The scale is rounded down to a multiple of 10 before the step is added. For example, scale
      // 105 with steps 2 gives (2 + 10) x 10 = 120. The 64-bit maths keeps a large step from
      // overflowing before the clamp.
      const int64_t scale = (static_cast<int64_t>(steps) + text->GetScale() / 10) * 10;
      text->SetScale(static_cast<int>(std::clamp<int64_t>(scale, kMinTextScale, kMaxTextScale)));
      AuditRange();
      return;
    }
  }
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    TSongNote* note = AsSongNote(item);
    if (!note) continue;
    // A higher code is shorter, so positive steps lengthen. For example, code 4 with steps 1
    // becomes 3, and code 1 with steps 3 clamps to kDurWhole.
    auto shifted = [steps](int code) {
      return static_cast<int>(
          std::clamp<int64_t>(static_cast<int64_t>(code) - steps, kDurWhole, kDur64th));
    };
    const int n = item->GetMemberCount();
    if (n > 1 || item->IsRestClass())
      for (int m = 0; m < n; ++m) {
        TMusicNote* member = item->GetMember(m);
        // The item itself is skipped because the shift below changes it once; shifting it here too
        // would move it by twice the steps.
        if (member != item) member->SetDuration(shifted(member->GetDurationCode()));
      }
    note->SetDuration(shifted(note->GetDurationCode()));
    note->Update();
  }
  AuditRange();
}

void TStaffRange::SetAccidental(int code) {
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    for (int m = 0, n = item->GetMemberCount(); m < n; ++m) item->GetMember(m)->SetAccidental(code);
    // Only song notes are refreshed after their members change.
    if (TSongNote* note = AsSongNote(item)) note->Update();
  }
  AuditRange();
}

void TStaffRange::SetStem(int dir) {
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    TSongNote* note = AsSongNote(staff->GetItem(i));
    if (!note) continue;
    // Automatic stems would override the direction its structure imposes, so such notes are
    // skipped.
    if (dir == kStemAuto && note->IsGroupBound()) continue;
    note->SetStemDir(dir);
    note->Update();
  }
  AuditRange();
}

void TStaffRange::AutoStemGroups() {
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    const TSongNote* note = AsSongNote(staff->GetItem(i));
    // Middle and End notes are skipped, so each beam group is set once, from its First note;
    // ungrouped notes are set individually.
    if (!note || note->GetBeamState() == kGroupMiddle || note->GetBeamState() == kGroupEnd)
      continue;
    SetGroupStemDirection(*staff, 0, i);
  }
  AuditRange();
}

bool TStaffRange::ShiftUpDown(int steps) {
  if (!IsValid()) return false;
  if (GetCount() == 1) {
    TNotatedItem* item = staff->GetItem(first);
    bool done = true;
    switch (item->GetType()) {
      case kItemSpacer:
        // Clamping steps to ±1000 bounds the product at ±50000, so it cannot overflow.
        ItemAs<TStaffSpacer>(item)->AdjustWidth(-kSpacerStep * ClampInt(steps, -1000, 1000));
        break;
      case kItemMarker: {
        auto* marker = ItemAs<TNotationMarker>(item);
        // A single marker or user object moves by half steps; in a mixed range, markers move by
        // whole steps.
        marker->SetPos(marker->GetPos() + steps * 0.5);
        break;
      }
      case kItemUserObject: {
        auto* object = ItemAs<TKVTUserObject>(item);
        object->SetPos(object->GetPos() + steps * 0.5);
        break;
      }
      case kItemClef: {
        auto* clef = ItemAs<TClefData>(item);
        // The inner Wraps keep the sum in 0..2·count-2 and the outer Wrap brings it back into
        // range. For example, type 0 with steps -1 becomes count-1.
        clef->SetClefType(Wrap(Wrap(clef->GetClefType(), kClefTypeCount) + Wrap(steps, kClefTypeCount),
                               kClefTypeCount));
        break;
      }
      case kItemBarLine: {
        auto* bar = ItemAs<TBarLineData>(item);
        bar->SetStyle(Wrap(Wrap(bar->GetStyle(), kBarStyleCount) + Wrap(steps, kBarStyleCount),
                           kBarStyleCount),
                      bar->GetRepeat());
        break;
      }
      default: done = false;
    }
    if (done) {
      AuditRange();
      return true;
    }
  }
  // Only one kind moves per call: notes and markers take precedence over expressions, and
  // expressions over plain rests.
  bool notesOrMarkers = false;
  bool expressions = false;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff->GetItem(i);
    notesOrMarkers = notesOrMarkers || item->HasNotes() || item->GetType() == kItemMarker;
    expressions = expressions || item->IsExpressionClass();
  }
  // The check runs before any change, so a refusal leaves every member where it was.
  if (notesOrMarkers && !RangeStaysOnStaff(*staff, first, last, steps)) return false;
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    if (notesOrMarkers) {
      if (item->GetType() == kItemMarker) {
        auto* marker = ItemAs<TNotationMarker>(item);
        marker->SetPos(marker->GetPos() + steps);
      }
      for (int m = 0, n = item->GetMemberCount(); m < n; ++m) item->GetMember(m)->MoveStaffPos(steps);
      // Each item with members is refreshed after its positions change.
      if (item->GetMemberCount() > 0) ItemAs<TSongNote>(item)->Update();
    } else if (expressions) {
      if (item->IsExpressionClass()) {
        auto* expression = ItemAs<TNtnGeneralExpression>(item);
        expression->SetPos(expression->GetPos() + steps * 0.5);
      }
    } else if (item->GetType() == kItemRest) {
      auto* rest = ItemAs<TRestNote>(item);
      // The offset is clamped to ±(kMaxRestVertOffset + 1) in 64-bit, so repeated steps stop at
      // the edge.
      rest->SetVertOffset(static_cast<int>(
          std::clamp<int64_t>(static_cast<int64_t>(rest->GetVertOffset()) + steps, -kMaxRestVertOffset - 1,
                              kMaxRestVertOffset + 1)));
    }
  }
  AuditRange();
  return true;
}

void TStaffRange::HideItems() {
  if (!IsValid()) return;
  // The boundary bar lines are never hidden.
  const int from = std::max(first, 1);
  const int to = std::min(last, LastIndex() - 1);
  for (int i = from; i <= to; ++i) staff->GetItem(i)->SetVisibility(kVisNever);
  AuditRange();
}

void TStaffRange::MuteNotes() {
  if (!IsValid()) return;
  for (int i = first; i <= last; ++i) {
    TNotatedItem* item = staff->GetItem(i);
    if (!item->IsMusicNoteClass()) continue;
    auto* note = ItemAs<TMusicNote>(item);
    note->SetMuted(true);
    note->Update();
  }
  AuditRange();
}

void TStaffRange::MergeRestsToWholeBar(int ticks) {
  if (!IsValid()) return;
  // Only an item of exactly type kItemRest can be kept; rest chords never are.
  int kept = -1;
  for (int i = first; i <= last; ++i) {
    if (staff->GetItem(i)->GetType() == kItemRest) {
      kept = i;
      break;
    }
  }
  if (kept < 0) return;
  // The other rests go (only rests without notes: a rest chord's notes are never dropped).
  for (int i = last; i >= first; --i) {
    const TNotatedItem* item = staff->GetItem(i);
    if (i == kept || !item->IsRestClass() || item->HasNotes()) continue;
    if (staff->DeleteItem(i)) --last;
  }
  auto* rest = ItemAs<TRestNote>(staff->GetItem(kept));
  rest->SetDuration(kDurWhole);
  rest->ClearNoteFlag(kFlagDotted);
  rest->ClearNoteFlag(kFlagDblDotted);
  rest->SetTripletState(kGroupNone);
  // Bar lengths of time signatures are whole multiples of the 12-tick unit.
  rest->SetTickLength(std::max(ticks, 0) / 12, kDur64th);
}

void TStaffRange::Delete() {
  if (!IsValid()) return;
  // DeleteItems keeps both boundary bar lines whatever the range holds.
  staff->DeleteItems(std::max(first, 1), last);
  Clear();
}

void TStaffRange::DeleteAndAudit() {
  if (!IsValid()) return;
  // The old first index is saved because Delete empties the range.
  const int oldFirst = first;
  Delete();
  AuditStaffAround(*staff, oldFirst);
}

}  // namespace kvt
