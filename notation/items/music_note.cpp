/*
 * Implements a note's pitch model. A staff position and an accidental code are stored in narrow
 * fields and turned into a MIDI pitch using a running staff context (clef base, octave shift, the
 * bar's running accidentals, transposition); SpellPitchOnStaff goes the other way, choosing sharps
 * or flats from the key signature. Transpose, Respell and ShiftSpelling all work through GetPitch
 * and SpellPitch, so they share one arithmetic. ApplyToContext writes running accidentals into
 * that same state, so notes must be applied in staff order for later notes of the bar to see them.
 */
#include "notation/items/music_note.h"

#include "notation/items/item_cast.h"
#include "notation/items/packed_field.h"

namespace kvt {

namespace {

// Semitone of each letter from A within an octave counted from A.
constexpr int kLetterSemitone[7] = {0, 2, 3, 5, 7, 8, 10};
// Offset added for each accidental code 0-4 (sharp, flat, natural, double sharp, double flat).
constexpr int kAccidentalOffset[5] = {22, 20, 21, 23, 19};
// Accidental glyphs for codes 0-4.
constexpr int kAccidentalGlyph[5] = {9, 8, 10, 42, 43};

constexpr int kLetterB = 1;
constexpr int kLetterC = 2;
constexpr int kLetterE = 4;
constexpr int kLetterF = 5;

// Places of the accidentals from double flat to double sharp, and back.
constexpr int kAccidentalPlace[5] = {3, 1, 2, 4, 0};  // by code
constexpr int kPlaceAccidental[5] = {kAccDoubleFlat, kAccFlat, kAccNatural, kAccSharp,
                                     kAccDoubleSharp};

// Remainder that is never negative for m > 0: Mod(-13, 12) gives 11, where -13 % 12 gives -1.
int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

// Codes outside 0..kAccNone collapse to kAccNone, so the 3-bit field only ever holds 0..kAccNone.
int BoundAccidental(int code) { return (code >= 0 && code <= kAccNone) ? code : kAccNone; }

}  // namespace

int TMusicNote::GetAccidentalSymbol(int accidental) {
  return (accidental >= 0 && accidental < 5) ? kAccidentalGlyph[accidental] : -1;
}

// Folding keeps the pitch class: -1 gives 11, -12 gives 12, and 128 gives 115 + Mod(13, 12) = 116.
// Results land in 1..12 below and 115..126 above.
int TMusicNote::WrapPitch(int pitch) {
  if (pitch < 0) return 12 - Mod(-pitch, 12);
  if (pitch > 127) return 115 + Mod(pitch - 115, 12);
  return pitch;
}

void TMusicNote::SpellPitchOnStaff(int clef, int keyCount, int pitch, int& position,
                                   int& accidental) {
  if (pitch < 0) pitch = WrapPitch(pitch);
  if (pitch > 127) pitch = WrapPitch(pitch);  // by octaves: the pitch class stays
  // Example: pitch 60 gives 63 % 12 = 3, the class of C counted from A, and group 63 / 12 - 2 = 3.
  // The sharp table maps class 3 to letter 2 (C).
  const int pitchClass = (pitch + 3) % 12;  // counted from A
  int group = (pitch + 3) / 12 - 2;
  // Letter and accidental of each class from A with sharps, then with flats.
  static constexpr int kSharpLetter[12] = {0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
  static constexpr int kFlatLetter[12] = {0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 0};
  static constexpr bool kBlack[12] = {false, true,  false, false, true,  false,
                                      true,  false, false, true,  false, true};
  int letter;
  if (kBlack[pitchClass]) {
    if (keyCount < 0) {
      letter = kFlatLetter[pitchClass];
      accidental = kAccFlat;
      // Example: pitch 68 has class 11 and group 3. Spelt as A flat, its letter 0 starts the next
      // group, so the group becomes 4 and the position lands one step above G sharp's instead of
      // six below it.
      if (pitchClass == 11) ++group;  // A flat belongs to the next group from A
    } else {
      letter = kSharpLetter[pitchClass];
      accidental = kAccSharp;
    }
  } else {
    letter = kSharpLetter[pitchClass];
    accidental = kAccNatural;
    // C flat, F flat, E sharp and B sharp keep the group of the pitch they replace, because each
    // pair (B and C, E and F) shares a group counted from A.
    if (keyCount < -5 && pitchClass == 2) {
      letter = kLetterC;  // C flat for B
      accidental = kAccFlat;
    } else if (keyCount < -6 && pitchClass == 7) {
      letter = kLetterF;  // F flat for E
      accidental = kAccFlat;
    } else if (keyCount > 5 && pitchClass == 8) {
      letter = kLetterE;  // E sharp for F
      accidental = kAccSharp;
    } else if (keyCount > 6 && pitchClass == 3) {
      letter = kLetterB;  // B sharp for C
      accidental = kAccSharp;
    }
  }
  // Higher letters and groups give smaller positions. Each group of seven letters moves the
  // position by 7.
  position = TStaffContextState::GetClefBase(clef) - letter - 7 * group;
}

TMusicNote::TMusicNote(int pos, int durationCode, int flagWord, int acc)
    : TSongNote(durationCode, flagWord),
      accidental(0),
      accidentalAuto(0),
      tieDown(1),
      muted(0),
      noLegerLines(0),
      articulationsOnStem(0),
      stemLength(0),
      headShift(0) {
  SetStaffPos(pos);
  accidental = BoundAccidental(acc);
}

TMusicNote::~TMusicNote() = default;

void TMusicNote::Assign(const TNotatedItem& src) {
  TSongNote::Assign(src);
  // Only a note or chord source carries the note fields; any other item stops after the song-note
  // part.
  if (!src.IsMusicNoteClass()) return;
  const auto& s = ItemRef<TMusicNote>(src);
  tieDown = s.tieDown;
  muted = s.muted;
  noLegerLines = s.noLegerLines;
  articulationsOnStem = s.articulationsOnStem;
  SetNoteHead(s.GetHeadShape());
  stemLength = s.stemLength;
}

TMusicNote* TMusicNote::GetMember(int i) const {
  return i == 0 ? const_cast<TMusicNote*>(this) : nullptr;
}

void TMusicNote::SetStaffPos(int pos) {
  // Clamping before the cast keeps, for example, 200 at 127 instead of wrapping it to a negative
  // int8_t.
  staffPos = static_cast<int8_t>(ClampInt(pos, kMinNotePos, kMaxNotePos));
}

void TMusicNote::ApplyToContext(TStaffContextState& state) const {
  const int acc = GetAccidental();
  // GetAccidental hides automatic accidentals, so only explicit ones become running accidentals.
  // This runs before the chord-member return, so a member's accidental still reaches later notes
  // of the bar.
  if (acc != kAccNone) state.SetRunningAccidental(GetNoteLetter(state), acc);
  if (IsChordMember() || IsRestChordPart()) return;
  ApplySongStep(state, !muted);
}

int TMusicNote::GetAccidentalSpace() const {
  return GetXAccSpace() + (accidental != kAccNone ? 1 : 0);
}

void TMusicNote::AuditStep(const TStaffContextState& state) {
  TSongNote::AuditStep(state);
  // Only a plain note (a chord reports its own type) that starts a tie with no explicit direction
  // gets a default: the tie goes down when the stem is up.
  if (GetType() == kItemNote && IsTieOut() && !IsTieIn() && !(GetFlags() & kMaskTieDirection))
    tieDown = IsStemUp();
}

bool TMusicNote::TakesLyricByDefault() const { return !IsGrace() && !IsSlurIn() && !IsTieIn(); }

TMusicNote* TMusicNote::GetFirstNote() const { return const_cast<TMusicNote*>(this); }
TMusicNote* TMusicNote::GetLastNote() const { return const_cast<TMusicNote*>(this); }

int TMusicNote::GetFlagCount() const {
  const int code = GetDurationCode();
  return code >= kDurEighth ? code - kDurQuarter : 0;
}

bool TMusicNote::HasOwnStem() const {
  return !IsChordMember() && !IsBeamed() && GetDurationCode() > kDurWhole;
}

bool TMusicNote::HasShiftedHeads(int) const { return false; }

void TMusicNote::SetAccidental(int code) {
  accidental = BoundAccidental(code);
  // SetRawAccidental keeps the automatic flag, and the spelling routines below use it, so
  // respelling does not make an automatic accidental explicit.
  accidentalAuto = 0;
}

void TMusicNote::SetRawAccidental(int code) { accidental = BoundAccidental(code); }

void TMusicNote::SetAutoAccidental(int code) {
  accidental = BoundAccidental(code);
  accidentalAuto = 1;
}

void TMusicNote::ClearAutoAccidental() {
  accidental = kAccNone;
  accidentalAuto = 0;
}

int TMusicNote::GetTieDirection() const {
  // Without the direction flag the stored TieDown bit is ignored, so a tie still reads as default
  // after AuditStep sets TieDown.
  if (!(GetFlags() & kMaskTieDirection)) return kCurveDefault;
  return tieDown ? kCurveDown : kCurveUp;
}

void TMusicNote::SetTieDirection(int direction) {
  if (direction == kCurveDefault) {
    ClearNoteFlag(kFlagTieDirection);
    return;
  }
  SetNoteFlag(kFlagTieDirection);
  tieDown = direction == kCurveDown;
}

void TMusicNote::SetStemLength(int length) {
  // Raw 0 is the default length and kNoStem means no stem, so a request of 0 stores kNoStem. Other
  // values clamp: 40 becomes 30 and -3 becomes 1.
  stemLength = length == 0 ? kNoStem : ClampInt(length, 1, kNoStem - 1);
}

void TMusicNote::SetHeadShift(int shift) { headShift = SaturateUnsigned(shift, 3); }

int TMusicNote::GetNoteHeadSymbol() const {
  const bool isLong = GetDurationCode() <= kDurHalf;
  const int shape = GetHeadShape();
  switch (shape) {
    case 1: return 54;
    case 2: return 55;
    case 3: return 1;
    case 4: return isLong ? 55 : 54;
    default: break;
  }
  // Shapes 5 to 13 each own a pair of glyphs, the first for half and longer notes: shape 5 gives
  // 55 or 56, and shape 13 gives 71 or 72.
  if (shape >= 5 && shape <= 13) return 55 + 2 * (shape - 5) + (isLong ? 0 : 1);
  if (GetDurationCode() == kDurWhole) return 5;
  return GetDurationCode() == kDurHalf ? 6 : 7;
}

TMusicNote* TMusicNote::GetStemEndNote(int stemDir) const {
  if (stemDir == 0) stemDir = GetStemDir();
  return stemDir < 0 ? GetFirstNote() : GetLastNote();
}

int TMusicNote::GetStemSideHeadShift(int stemDir) const {
  if (!HasSplitStem()) return 0;
  if (stemDir == 0) stemDir = GetStemDir();
  // A single note reports no shifted heads and returns its own shift. The member comparison below
  // runs only for classes that override HasShiftedHeads.
  if (!HasShiftedHeads(stemDir)) {
    const TMusicNote* end = GetStemEndNote(stemDir);
    return end ? end->GetHeadShift() : 0;
  }
  const int count = GetMemberCount();
  if (count < 2) return 0;
  if (stemDir < 0) {
    const int a = GetMember(0)->GetHeadShift();
    const int b = GetMember(1)->GetHeadShift();
    return (a > b ? a : b) - 1;  // the down side's shift flag is set here
  }
  const int a = GetMember(count - 1)->GetHeadShift();
  const int b = GetMember(count - 2)->GetHeadShift();
  return a < b ? a : b;
}

int TMusicNote::GetNoteLetter(const TStaffContextState& state) const {
  return state.GetLetterAt(staffPos);
}

int TMusicNote::GetOctave(const TStaffContextState& state) const {
  int span = 56;
  if (state.GetClefOctaveShift() == 1)
    span = 63;
  else if (state.GetClefOctaveShift() == 2)
    span = 49;
  // The span of 56 (eight octaves of 7 steps) keeps the dividend non-negative so that division
  // floors, and the -8 takes it back off. Example: base - pos = -3 gives 53 / 7 - 8 = -1, where -3
  // / 7 alone would give 0. Shift 1 adds an octave (63) and shift 2 removes one (49).
  return (TStaffContextState::GetClefBase(state.GetClef()) + span - staffPos) / 7 - 8;
}

int TMusicNote::GetSoundingAccidental(const TStaffContextState& state) const {
  // Unlike GetAccidental, this reads the stored code even when it is automatic. Only kAccNone
  // falls back to the running masks, checked double sharp first.
  if (accidental != kAccNone) return accidental;
  const int bit = 1 << GetNoteLetter(state);
  if (state.GetRunningDoubleSharpsMask() & bit) return kAccDoubleSharp;
  if (state.GetRunningSharpsMask() & bit) return kAccSharp;
  if (state.GetRunningDoubleFlatsMask() & bit) return kAccDoubleFlat;
  if (state.GetRunningFlatsMask() & bit) return kAccFlat;
  return kAccNatural;
}

int TMusicNote::GetPitch(const TStaffContextState& state) const {
  const int pitch = kLetterSemitone[GetNoteLetter(state)] + 12 * GetOctave(state) +
                    kAccidentalOffset[GetSoundingAccidental(state)] + state.GetTransposition();
  return WrapPitch(pitch);
}

void TMusicNote::SpellPitch(const TStaffContextState& state, int soundingPitch) {
  // The transposition is removed first, so the written pitch is spelt rather than the sounding
  // one.
  const int pitch = WrapPitch(soundingPitch - state.GetTransposition());
  int pos = 0;
  int acc = kAccNatural;
  SpellPitchOnStaff(state.GetClef(), state.GetKeySigCount(), pitch, pos, acc);
  // A clef shifted an octave up sounds its notes an octave higher (GetOctave), so the written
  // note stands an octave lower on the staff: 7 steps down (larger), and up for a clef shifted
  // down. Moving the other way would respell an unchanged note two octaves off.
  if (state.GetClefOctaveShift() == 1)
    pos += 7;
  else if (state.GetClefOctaveShift() == 2)
    pos -= 7;
  SetRawAccidental(acc);
  SetStaffPos(pos);
}

void TMusicNote::Respell(const TStaffContextState& state) { SpellPitch(state, GetPitch(state)); }

bool TMusicNote::Transpose(const TStaffContextState& state, int semitones, int steps,
                           bool testOnly) {
  const int oldPos = staffPos;
  const int oldAcc = accidental;
  // The target comes from the unmoved note, before MoveStaffPos changes its letter.
  const int target = WrapPitch(GetPitch(state) + semitones);
  MoveStaffPos(steps);
  bool found = false;
  // Codes are tried as sharp, flat, natural, double sharp, double flat; the first that reaches the
  // target stays stored, and the automatic flag is kept.
  for (int acc = 0; acc < 5 && !found; ++acc) {
    SetRawAccidental(acc);
    found = GetPitch(state) == target;
  }
  // A trial run restores the position and the raw accidental, so the note is unchanged whatever
  // the answer.
  if (testOnly) {
    SetStaffPos(oldPos);
    accidental = oldAcc;
    return found;
  }
  // With no matching accidental on the moved position, the note is respelt from scratch without
  // regard to `steps`, and false is still returned.
  if (!found) SpellPitch(state, target);
  return found;
}

bool TMusicNote::ShiftSpelling(const TStaffContextState& state, int direction) {
  if (accidental == kAccNone || direction == 0) return false;
  const int letter = GetNoteLetter(state);
  // Places run from double flat (0) to double sharp (4). A step up from B or E covers one semitone
  // and any other step covers two, so C sharp (place 3) moving up becomes D flat (place 1), and F
  // natural moving down becomes E sharp (place 3).
  const int place = kAccidentalPlace[accidental];
  int next;
  if (direction > 0)
    next = place - ((letter == kLetterB || letter == kLetterE) ? 1 : 2);
  else
    next = place + ((letter == kLetterC || letter == kLetterF) ? 1 : 2);
  if (next < 0 || next > 4) return false;
  accidental = kPlaceAccidental[next];
  // Smaller positions are higher, so moving up a letter subtracts one.
  MoveStaffPos(direction > 0 ? -1 : 1);
  return true;
}

bool MembersStayOnStaff(const TNotatedItem& item, int64_t steps) {
  for (int m = 0, n = item.GetMemberCount(); m < n; ++m) {
    // Summing in 64 bits keeps a large `steps` from overflowing before the range test.
    const int64_t pos = int64_t{item.GetMember(m)->GetStaffPos()} + steps;
    if (pos < kMinNotePos || pos > kMaxNotePos) return false;
  }
  return true;
}

}  // namespace kvt
