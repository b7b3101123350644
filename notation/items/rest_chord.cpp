/*
 * A rest with a note or chord attached as its part; the two share one time slot and take opposite
 * stems. AttachNote checks duration, staff position and stems, and wraps a single-note part into a
 * TChordData when a second note arrives. DetachNote reverses this and dissolves a chord that is
 * left with one member. Update pushes the rest's articulations, spacing, grace flag, opposite stem
 * and lyric onto the part, and lengthens the part to the rest's duration. Queries, context steps
 * and playback go to the part, and answer zero or nothing when there is none.
 */
#include "notation/items/item_cast.h"
#include "notation/items/rest_chord.h"

#include <utility>

namespace kvt {

namespace {

// Flags a rest chord's rest keeps: Dotted, TieOut, Slur, DblDotted, Grace, the direction flags,
// Crescendo and Diminuendo.
constexpr uint16_t kRestKeptFlags = kMaskDotted | kMaskTieOut | kMaskSlur | kMaskDblDotted |
                                    kMaskGrace | kMaskTieDirection | kMaskSlurDirection |
                                    kMaskCrescendo | kMaskDiminuendo;
// The five articulations and marks 6 and 7: they belong to the notes.
constexpr uint16_t kPartArticulations = kArticulationMask | kMaskMarkA | kMaskMarkB;

// Gives a note the rest's duration code and dots.
void TakeDuration(TSongNote& to, const TSongNote& from) {
  to.SetDuration(from.GetDurationCode());
  // Only the dot bits are replaced. A dotted-quarter rest gives the note code 2 with Dotted set
  // and DblDotted cleared.
  to.SetFlags((to.GetFlags() & ~kDotsMask) | (from.GetFlags() & kDotsMask));
}

int OppositeSetting(int stemDir) { return stemDir < 0 ? kStemUp : kStemDown; }

}  // namespace

TRestChord::TRestChord(int durationCode, int flagWord) : TRestNote(durationCode, flagWord) {}

TRestChord::~TRestChord() = default;

void TRestChord::Assign(const TNotatedItem& src) {
  TRestNote::Assign(src);
  // Without a part, Update would still cut the copied flags down to kRestKeptFlags, so it runs
  // only when a part exists.
  if (part) Update();
}

int TRestChord::GetMemberCount() const { return part ? part->GetMemberCount() : 0; }

TMusicNote* TRestChord::GetMember(int i) const { return part ? part->GetMember(i) : nullptr; }

void TRestChord::ApplyToContext(TStaffContextState& state) const {
  if (part) part->ApplyToContext(state);
  // A rest chord that is itself a member leaves the song step to its owner. Otherwise, whether
  // grace counts depends on the first member's mute state, or on the rest's visibility when there
  // is no part.
  if (IsChordMember() || IsRestChordPart()) return;
  const TMusicNote* first = GetMember(0);
  ApplySongStep(state, first ? !first->IsMuted() : GetVisibility() != kVisNever);
}

void TRestChord::Perform(TStaffContextState& state, TMidiFileBuf* buffer) const {
  if (part) part->Perform(state, buffer);
}

void TRestChord::SetDuration(int code) {
  TRestNote::SetDuration(code);
  Update();
}

bool TRestChord::HasTwoDurations() const {
  // Update lengthens a shorter part, so this holds when the part is longer than the rest.
  return part && part->GetNotatedDuration() != GetNotatedDuration();
}

int TRestChord::GetHeadColumns() const { return part ? part->GetHeadColumns() : 0; }

int TRestChord::GetAccidentalSpace() const { return part ? part->GetAccidentalSpace() : 0; }

void TRestChord::AuditStep(const TStaffContextState& state) {
  TSongNote::AuditStep(state);
  if (part) part->AuditStep(state);
  // Update runs after both audits, so the rest's tie-in and the part's tie directions reflect
  // them.
  Update();
}

bool TRestChord::Transpose(const TStaffContextState& state, int semitones, int steps,
                           bool testOnly) {
  if (!part) return true;
  const bool ok = part->Transpose(state, semitones, steps, testOnly);
  // A trial run changes nothing, so tie directions are reset only after a real transpose. With no
  // part, the answer is true.
  if (!testOnly) ResetPartTieDirections();
  return ok;
}

void TRestChord::Respell(const TStaffContextState& state) {
  if (!part) return;
  part->Respell(state);
  ResetPartTieDirections();
}

bool TRestChord::TakesLyricByDefault() const { return part && part->TakesLyric(); }

void TRestChord::ResetPartTieDirections() {
  // An explicit tie direction on the part is left alone. Otherwise, each member that starts a tie
  // (tie out, no tie in) bends the way the part's stem points.
  if (!part || (part->GetFlags() & kMaskTieDirection)) return;
  const bool down = part->GetStemDir() < 0;
  const int n = part->GetMemberCount();
  for (int i = 0; i < n; ++i) {
    TMusicNote* m = part->GetMember(i);
    if (m && m->IsTieOut() && !m->IsTieIn()) m->SetTieDown(down);
  }
}

void TRestChord::Update() {
  // These are read before step 1, because kRestKeptFlags drops them from the rest; they move to
  // the part.
  const uint16_t articulations = GetFlags() & kPartArticulations;
  // 1.
  ClearTickLength();
  SetTieIn(false);
  SetFlags(GetFlags() & kRestKeptFlags);
  if (!part) return;
  // 2.
  for (int bit = 0; bit < 16; ++bit)
    if (articulations & (1u << bit)) part->SetNoteFlag(bit);
  SetXNoteSpace(part->GetXNoteSpace());
  SetXAccSpace(part->GetXAccSpace());
  if (IsGrace())
    part->SetNoteFlag(kFlagGrace);
  else
    part->ClearNoteFlag(kFlagGrace);
  // This uses the rest's resolved direction, so an automatic rest still gets an opposite part.
  part->SetStemDir(OppositeSetting(GetStemDir()));
  part->SetLyric(GetLyric());
  const int restDuration = GetNotatedDuration();
  // Example: a half rest (384 ticks) with a quarter part (192). Each shorter chord member, then
  // the part itself, takes code 1 and the rest's dots.
  if (part->GetNotatedDuration() < restDuration) {
    // A chord's duration is its reference member's: lengthen the members, then the chord.
    const int n = part->GetMemberCount();
    for (int i = 0; i < n && part->GetType() == kItemChord; ++i) {
      TMusicNote* m = part->GetMember(i);
      if (m && m->GetNotatedDuration() < restDuration) TakeDuration(*m, *this);
    }
    TakeDuration(*part, *this);
  }
  // 3.
  part->Update();
  ResetPartTieDirections();
  // Tie-in was cleared above, so the rest's tie-in now mirrors the part's.
  if (part->IsTieIn()) SetTieIn(true);
}

bool TRestChord::AttachNote(std::unique_ptr<TMusicNote>& note) {
  if (!note) return false;
  // 1.
  if (note->GetNotatedDuration() < GetNotatedDuration()) return false;
  if (part && (note->GetNotatedDuration() != part->GetNotatedDuration() ||
               part->FindMemberAtPos(note->GetStaffPos())))
    return false;
  // 2. The rest and the note take opposite stems.
  int restStem = GetStemSetting();
  int noteStem = note->GetStemSetting();
  // A rest left on automatic takes the side opposite the note's resolved stem, and an automatic
  // note takes the side opposite the rest. With both automatic and the note's stem up, the rest
  // goes down and the note up. Equal explicit settings are refused.
  if (restStem == kStemAuto) restStem = OppositeSetting(note->GetStemDir());
  if (noteStem == kStemAuto) noteStem = restStem == kStemUp ? kStemDown : kStemUp;
  if (restStem == noteStem) return false;

  // 3, 4.
  const int oldNoteStem = note->GetStemSetting();
  note->SetStemDir(noteStem);
  note->SetRestChordPart(true);
  if (!part) {
    note->SetArticulationsOnStem(true);
    part = std::move(note);
  } else if (part->GetType() != kItemChord) {
    // A single-note part and the new note become a new chord only if TChordData::WouldTake accepts
    // the pair.
    if (!TChordData::WouldTake(*part, *note)) {
      note->SetRestChordPart(false);
      note->SetStemDir(oldNoteStem);
      return false;
    }
    auto chord = std::make_unique<TChordData>(std::move(part));
    chord->SetRestChordPart(true);
    chord->AddNote(note);
    part = std::move(chord);
  } else if (!ItemAs<TChordData>(part.get())->AddNote(note)) {
    note->SetRestChordPart(false);
    note->SetStemDir(oldNoteStem);
    return false;
  }
  // The rest's stem changes only after the note has been taken.
  SetStemDir(restStem);
  // 5.
  ResetPartTieDirections();
  Update();
  return true;
}

std::unique_ptr<TMusicNote> TRestChord::DetachNote(const TMusicNote* member) {
  // Returns null when there is no part, the member is not found, or it is a chord's only member.
  // Detaching a single-note part leaves the rest with no part.
  if (!member || !part) return nullptr;
  std::unique_ptr<TMusicNote> note;
  if (member == part.get()) {
    note = std::move(part);
  } else if (part->GetType() == kItemChord) {
    auto* chord = ItemAs<TChordData>(part.get());
    if (chord->GetMemberCount() <= 1 || !(note = chord->RemoveNote(member))) return nullptr;
    // A chord left with one member is taken apart, and that member becomes the part.
    if (chord->GetMemberCount() == 1) {
      std::unique_ptr<TMusicNote> last = chord->RemoveNote(chord->GetMember(0));
      last->SetRestChordPart(true);
      part = std::move(last);  // deletes the emptied chord
    }
  } else {
    return nullptr;
  }
  note->SetRestChordPart(false);
  ResetPartTieDirections();
  return note;
}

}  // namespace kvt
