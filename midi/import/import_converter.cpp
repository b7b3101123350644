/*
 * Converts one track's events into one staff: a conductor staff of tempos and time and key
 * signatures, or an instruction staff of notes, rests, key signatures, pedal marks and patches. In
 * lyric mode Walk handles none of these events. Each handler first calls AdvanceTo with its
 * quantised time. AdvanceTo writes notes or rests from the sounding list up to that time, in
 * pieces split at note ends and bar ends and tied across the splits. Start resets each build's
 * state but not meter, which only BuildConductor clears and fills. A full staff sets cut, which
 * stops the walk.
 */
#include "midi/import/import_converter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "midi/smf/smf_data.h"
#include "notation/context/staff_context_state.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/chord_data.h"
#include "notation/items/key_data.h"
#include "notation/items/music_note.h"
#include "notation/items/patch_data.h"
#include "notation/items/rest_note.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_data.h"
#include "notation/items/time_signature_data.h"
#include "notation/midi_events/midi_msg.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_utils.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// Letters A = 0 ... G = 6.
constexpr int kFlatOrder[7] = {1, 4, 0, 3, 6, 2, 5};   // B E A D G C F
constexpr int kSharpOrder[7] = {5, 2, 6, 3, 0, 4, 1};  // F C G D A E B

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Uses the track name, or the instrument name when that is empty. The text is cut to 31 before
// blanks are trimmed from both ends, so leading blanks count against the limit. An all-blank name
// gives an empty string.
std::u16string ImportStaffName(const TSMFTrackData& track) {
  std::string text = *track.GetName() ? track.GetName() : track.GetInstrumentName();
  text = CutUtf8(text, 31);
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return Utf8ToUtf16(std::string_view(text).substr(begin, end - begin));
}

TMidiImportConverter::TMidiImportConverter(const TServices& services) : services(services) {}

// Resets all per-staff state and creates a new empty staff; meter stays as the last conductor
// build left it.
void TMidiImportConverter::Start(TMode m, const TSMFImportInstructions& instr) {
  mode = m;
  instruction = instr;
  staff = std::make_unique<TMusicStaff>();
  currentTime = 0;
  pedalDown = false;
  key = 0;
  minor = false;
  noteGrid = ImportGridTicks(instr.noteResolution);
  restGrid = ImportGridTicks(instr.restResolution);
  soundingCount = 0;
  lastPiece = nullptr;
  cut = false;
  cancelled = false;
  droppedNotes = 0;
  cutBar = 0;
  barDue = false;
  barEnd = 0;
}

// Gives the 1-based bar holding tick t; each signature starts a new bar, even inside one. E.g.
// meter [(0, 960), (1200, 720)] and t = 1500: the first entry adds 959 / 960 = 0 bars, the second
// adds 2159 / 960 = 2, and the result is 2 + 300 / 720 + 1 = 3. Before any signature, bars are
// GetBarDuration(4, 2) long.
int TMidiImportConverter::BarAt(int64_t t) const {
  int64_t bars = 0;
  int64_t from = 0;
  int64_t length = GetBarDuration(4, 2);
  for (const auto& [time, ticks] : meter) {
    if (time > t) break;
    bars += (time - from + length - 1) / length;  // a signature inside a bar starts a new one
    from = time;
    length = ticks;
  }
  return static_cast<int>(std::min<int64_t>(bars + (t - from) / length + 1, INT32_MAX));
}

// The reserve grows with each meter change and by kImportSlotsPerBar for every bar reached, so a
// staff further into the piece needs more free items to go on.
bool TMidiImportConverter::HasRoom() const {
  const int64_t reserve = kImportFreeSlots + static_cast<int64_t>(meter.size()) +
                          int64_t{kImportSlotsPerBar} * BarAt(currentTime);
  return staff->GetFreeItemCount() >= reserve;
}

// Counts the sounding notes not yet written (those starting at or after currentTime). For an
// instruction staff it adds every note-on from event from on that has velocity above 0 and lies in
// the instruction's channels and pitch range.
void TMidiImportConverter::NoteCut(const TMidiFileBuf& events, int from) {
  cut = true;
  cutBar = BarAt(currentTime);
  droppedNotes = 0;
  for (int i = 0; i < soundingCount; ++i)
    if (sounding[i].start >= currentTime) ++droppedNotes;
  if (mode != kInstruction) return;
  for (int i = from; i < events.GetEventCount(); ++i) {
    const TMidiMsg& msg = events.GetEvent(i).msg;
    if (msg.GetKind() == kMidiKindChannel && msg.GetCommand() == kMidiNoteOn &&
        msg.GetData2() > 0 && (instruction.channelMask & (1u << msg.GetChannel())) &&
        msg.GetData1() >= instruction.lowPitch && msg.GetData1() <= instruction.highPitch)
      ++droppedNotes;
  }
}

bool TMidiImportConverter::CheckCancel() {
  if (!cancelled && LongTaskCancelOf(services).CheckCancel()) cancelled = true;
  return cancelled;
}

// Rounds t to the nearest multiple of noteGrid, with halves rounding up, and never before the time
// already written. With grid 120: t = 170 gives 120 and t = 180 gives 240; if currentTime is 240,
// t = 170 also gives 240.
int64_t TMidiImportConverter::Quantise(int64_t t) const {
  return std::max((t + noteGrid / 2) / noteGrid * noteGrid, currentTime);
}

void TMidiImportConverter::AppendItem(std::unique_ptr<TNotatedItem> item) {
  // Signatures stand before a bar's bar line, everything else after it.
  const int type = item->GetType();
  if (type != kItemKey && type != kItemTimeSig) PutDueBarLine();
  // A refused insert marks the staff cut, and Walk stops at its next event.
  if (!staff->TryInsertItem(item, staff->GetLastIndex())) cut = true;
}

// The bar line set due by WritePiece goes in only before the next item, so no bar line trails the
// staff's last piece.
void TMidiImportConverter::PutDueBarLine() {
  if (!barDue) return;
  barDue = false;
  std::unique_ptr<TNotatedItem> bar = std::make_unique<TBarLineData>(kBarSingle);
  if (!staff->TryInsertItem(bar, staff->GetLastIndex())) cut = true;
}

// Gives the first bar end after t; a later signature cuts the running bar short. With meter [(0,
// 960), (1200, 720)] and t = 1000, the bar would end at 1920, but the signature at 1200 comes
// first. Past the last signature, bars run on at its length.
int64_t TMidiImportConverter::NextBarEnd(int64_t t) const {
  int64_t from = 0;
  int64_t length = GetBarDuration(4, 2);
  for (const auto& [time, ticks] : meter) {
    if (time > t) {
      // A signature inside a bar ends that bar.
      return std::min(time, from + ((t - from) / length + 1) * length);
    }
    from = time;
    length = ticks;
  }
  return from + ((t - from) / length + 1) * length;
}

namespace {

// The spelling of a key as a note of a Treble staff: `key` < 0 spells black keys with flats.
void SpellKey(int pitch, int key, int& position, int& accidental) {
  PitchToStaffPosition(kClefTreble, key, pitch, position, accidental);
}

bool IsWhiteKey(int pitch) { return ((0xAD5 >> (pitch % 12)) & 1) != 0; }

// The accidental that raises a natural by 2, 1, -1, -2 semitones.
int AccidentalOfShift(int shift) {
  switch (shift) {
    case 2: return kAccDoubleSharp;
    case 1: return kAccSharp;
    case -1: return kAccFlat;
    default: return kAccDoubleFlat;
  }
}

}  // namespace

// A note already spelled keeps its position and accidental, so its tied pieces line up. Otherwise
// each spelling is tried in turn, and the first the chord takes is stored on the note. tryAdd
// refuses a position already in the chord unless a unison is allowed, and AddNote may refuse as
// well.
void TMidiImportConverter::SpellInChord(TSounding& note, TChordData& chord, bool tieOut) {
  const int flags = tieOut ? kMaskTieOut : 0;
  auto tryAdd = [&](int position, int accidental, bool allowUnison) {
    if (!allowUnison) {
      for (int m = 0; m < chord.GetMemberCount(); ++m)
        if (chord.GetMember(m)->GetStaffPos() == position) return false;
    }
    auto member = std::make_unique<TMusicNote>(position, 6, flags, accidental);
    if (!chord.AddNote(member)) return false;
    note.position = position;
    note.accidental = accidental;
    note.spelled = true;
    return true;
  };
  if (note.spelled) {
    tryAdd(note.position, note.accidental, true);
    return;
  }
  // The key's spelling, the other one, then the double accidentals; a key all of whose
  // spellings collide shares a position, as far as the chord takes a unison.
  const int first = key < 0 ? -1 : 1;
  int position = 0;
  int accidental = 0;
  SpellKey(note.pitch, first, position, accidental);
  if (tryAdd(position, accidental, false)) return;
  SpellKey(note.pitch, -first, position, accidental);
  if (tryAdd(position, accidental, false)) return;
  // A double sharp on the natural two below is tried, then a double flat on the natural two above,
  // each only when that natural is a white key within 0-127.
  for (int shift : {2, -2}) {
    const int natural = note.pitch - shift;
    if (natural < 0 || natural > 127 || !IsWhiteKey(natural)) continue;
    int naturalPosition = 0;
    SpellKey(natural, 0, naturalPosition, accidental);
    if (tryAdd(naturalPosition, AccidentalOfShift(shift), false)) return;
  }
  SpellKey(note.pitch, first, position, accidental);
  if (tryAdd(position, accidental, true)) return;
  SpellKey(note.pitch, -first, position, accidental);
  tryAdd(position, accidental, true);
}

// Returns null when the staff has no room, a rest when nothing sounds, one note, or else a chord
// of every sounding note; WritePiece sets the duration afterwards.
std::unique_ptr<TNotatedItem> TMidiImportConverter::MakeSoundingItem(bool last, int64_t until) {
  if (!HasRoom()) return nullptr;
  if (soundingCount == 0) return std::make_unique<TRestNote>(kDurQuarter, 0);
  // The last piece before `until` ties only the notes that sound on past it.
  auto tieOut = [&](const TSounding& note) { return !last || note.end != until; };
  if (soundingCount == 1) {
    TSounding& note = sounding[0];
    if (!note.spelled) {
      SpellKey(note.pitch, key < 0 ? -1 : 1, note.position, note.accidental);
      note.spelled = true;
    }
    return std::make_unique<TMusicNote>(note.position, 6, tieOut(note) ? kMaskTieOut : 0,
                                        note.accidental);
  }
  auto chord = std::make_unique<TChordData>();
  for (int i = 0; i < soundingCount; ++i) SpellInChord(sounding[i], *chord, tieOut(sounding[i]));
  chord->Update();
  return chord;
}

// Writes one piece at the written time, puts any due bar line first and advances currentTime. A
// piece ending on barEnd makes the next bar line due. lastPiece keeps the written note or chord so
// a note-off can take back its tie; it is null after a rest.
bool TMidiImportConverter::WritePiece(int ticks, bool last, int64_t until) {
  std::unique_ptr<TNotatedItem> item = MakeSoundingItem(last, until);
  if (!item) {
    cut = true;
    return false;
  }
  SetItemDurationToFit(item.get(), ticks, false);
  PutDueBarLine();
  lastPiece = soundingCount > 0 ? static_cast<TMusicNote*>(item.get()) : nullptr;
  staff->InsertItem(std::move(item), staff->GetLastIndex());
  currentTime += ticks;
  barDue = currentTime == barEnd;
  return true;
}

// Each pass stops at the earliest of t, the next bar end and the earliest end of a sounding note,
// then drops the notes that have ended. With a bar end at 960, a note ending at 480 and t = 1200,
// pieces run to 480, then to 960, then to 1200.
void TMidiImportConverter::AdvanceTo(int64_t t) {
  while (currentTime < t && !cut) {
    // Up to the first end of a note or of a bar before t: the bar lines go in as the notes
    // do, and a note across one continues tied.
    barEnd = NextBarEnd(currentTime);
    int64_t until = std::min(t, barEnd);
    for (int i = 0; i < soundingCount; ++i)
      if (sounding[i].end != kHeld && sounding[i].end < until) until = sounding[i].end;
    // Times lie on the grid, so note values add up to the span exactly.
    constexpr int64_t kChunk = 768 * 256;
    // Only the final piece of the whole span counts as last for ties, not the last piece of each
    // chunk.
    while (currentTime < until) {
      const int64_t chunk = std::min(until - currentTime, kChunk);
      const std::vector<int> pieces = TiedPieceLengths(static_cast<int>(chunk), false);
      if (pieces.empty()) {
        currentTime = until;  // a span off the grid: nothing fits it
        break;
      }
      const bool lastChunk = currentTime + chunk == until;
      for (size_t p = 0; p < pieces.size(); ++p) {
        const bool last = lastChunk && p + 1 == pieces.size();
        if (!WritePiece(pieces[p], last, until)) return;
      }
    }
    int kept = 0;
    for (int i = 0; i < soundingCount; ++i)
      if (sounding[i].end == kHeld || sounding[i].end > currentTime) sounding[kept++] = sounding[i];
    soundingCount = kept;
  }
}

int TMidiImportConverter::FindHeld(int pitch) const {
  for (int i = 0; i < soundingCount; ++i)
    if (sounding[i].pitch == pitch && sounding[i].end == kHeld) return i;
  return -1;
}

// Clears the tie-out on the last piece's member that matches the note's position and accidental,
// so the note stops there. It then removes the note from the sounding list.
void TMidiImportConverter::EndWrittenNote(int i) {
  TSounding& note = sounding[i];
  if (lastPiece) {
    for (int m = 0; m < lastPiece->GetMemberCount(); ++m) {
      TMusicNote* member = lastPiece->GetMember(m);
      if (member->GetStaffPos() == note.position && member->GetRawAccidental() == note.accidental)
        member->ClearNoteFlag(kFlagTieOut);
    }
    if (auto* chord = dynamic_cast<TChordData*>(lastPiece)) chord->Update();
  }
  // The list keeps its order: earlier notes keep their spellings first in a chord.
  std::copy(sounding + i + 1, sounding + soundingCount, sounding + i);
  --soundingCount;
}

// Key 60 held from 0 and struck again at 480 with no note-off between: the first note ends at 480
// and the new one owes one note-off. The next off of key 60 is swallowed, and the one after ends
// the new note. Past kImportMaxSounding notes, a new note is dropped.
void TMidiImportConverter::NoteOn(int64_t t, int pitch) {
  if (pitch < instruction.lowPitch || pitch > instruction.highPitch) return;
  AdvanceTo(Quantise(t));
  int owed = 0;
  for (int i = 0; i < soundingCount; ++i) {
    if (sounding[i].pitch != pitch) continue;
    // Struck twice in one cell: one note. Struck again later: the earlier note ends here, and
    // the next note-off of the key is still the earlier note's.
    if (sounding[i].start == currentTime) return;
    if (sounding[i].end == kHeld) owed = 1;
    EndWrittenNote(i);
    break;
  }
  if (soundingCount >= kImportMaxSounding) return;
  TSounding note;
  note.pitch = pitch;
  note.start = currentTime;
  note.owedOffs = owed;
  sounding[soundingCount++] = note;
}

void TMidiImportConverter::NoteOff(int64_t t, int pitch) {
  if (pitch < instruction.lowPitch || pitch > instruction.highPitch) return;
  const int i = FindHeld(pitch);
  if (i < 0) return;
  TSounding& note = sounding[i];
  const int64_t end = Quantise(t);
  if (note.owedOffs > 0) {  // the earlier note's, which ended where this one began
    --note.owedOffs;
    return;
  }
  // A note lasts at least one grid cell: with grid 120, a start of 480 and an off quantised to 480
  // give an end of 600.
  note.end = std::max(end, note.start + noteGrid);
  // A note-off at a time already written (another event of the same tick came first).
  if (note.end <= currentTime) EndWrittenNote(i);
  // Otherwise written when the next event (or the track's end) moves the time on.
}

// Gives each held note the quantised track end, at least one cell long, drops notes already
// written through, and writes on to the latest end. i advances only when a note stays, because
// EndWrittenNote shifts the list down.
void TMidiImportConverter::CloseAtEnd(int64_t trackEnd) {
  int64_t end = currentTime;
  for (int i = 0; i < soundingCount;) {
    TSounding& note = sounding[i];
    if (note.end == kHeld) note.end = std::max(Quantise(trackEnd), note.start + noteGrid);
    if (note.end <= currentTime) {
      EndWrittenNote(i);  // the track ends where its note was written up to
      continue;
    }
    end = std::max(end, note.end);
    ++i;
  }
  AdvanceTo(end);
}

void TMidiImportConverter::OnChannel(int64_t t, const TMidiMsg& msg) {
  switch (msg.GetCommand()) {
    case kMidiNoteOn:
      if (msg.GetData2() > 0) {
        NoteOn(t, msg.GetData1());
        break;
      }
      [[fallthrough]];
    case kMidiNoteOff: NoteOff(t, msg.GetData1()); break;
    case kMidiControlChange: {
      if (msg.GetData1() != kMidiControllerSustain || !instruction.Has(kImportPedalMarks)) break;
      const bool down = msg.GetData2() >= 64;
      if (down == pedalDown) break;
      pedalDown = down;
      // With notes sounding, a pedal-down mark goes in at the time already written rather than
      // splitting those notes at t. A pedal-up, or a pedal-down in silence, first brings the staff
      // up to t.
      if (soundingCount == 0 || !down) AdvanceTo(Quantise(t));
      AppendItem(std::make_unique<TSustainPedal>(down));
      break;
    }
    case kMidiProgramChange: {
      // The first program change sets the instrument's patch even without patch marks; the patch
      // item stores the program plus one.
      const int program = msg.GetData1() & 0x7F;
      if (!staff->GetInstrument().HasPatch()) staff->GetInstrument().SetPatch(program);
      if (!instruction.Has(kImportPatchChanges)) break;
      AdvanceTo(Quantise(t));
      auto patch = std::make_unique<TPatchData>();
      patch->SetPatch(program + 1);
      AppendItem(std::move(patch));
      break;
    }
    default: break;
  }
}

void TMidiImportConverter::OnTempo(int64_t t, const TMidiMsg& msg) {
  AdvanceTo(Quantise(t));
  auto tempo = std::make_unique<TTempoData>(msg.GetTempoBpm(), kTempoQuarter);
  if (mode == kConductor) tempo->SetStaffPos(-2);
  AppendItem(std::move(tempo));
}

void TMidiImportConverter::OnTimeSignature(int64_t t, const TMidiMsg& msg) {
  AdvanceTo(Quantise(t));
  // A bar of no beats or of notes shorter than the shortest value would have no length.
  const int beats = std::clamp(msg.GetTimeSigNumerator(), 1, 99);
  const int exponent = std::clamp(msg.GetTimeSigDenominatorPower(), 0, 6);
  // Only the conductor records meter; later instruction staves take their bar ends and bar numbers
  // from it.
  if (mode == kConductor) meter.emplace_back(currentTime, GetBarDuration(beats, exponent));
  auto sig = std::make_unique<TTimeSignatureData>(beats, exponent);
  sig->SetStyle(0);
  AppendItem(std::move(sig));
}

void TMidiImportConverter::OnKeySignature(int64_t t, const TMidiMsg& msg) {
  AdvanceTo(Quantise(t));
  // Counts beyond 7 fold by remainder: 9 becomes 1, -9 becomes -1. The tonic letter (A = 0)
  // follows from the count: 2 flats set B and E and give (6 + 2) % 7 = 1, B. 1 sharp gives (4 + 2)
  // % 7 = 6, G. Minor moves the tonic 5 letters on, so 2 flats minor gives G.
  int k = msg.GetKeySigCount();
  if (std::abs(k) > 7) k %= 8;
  int sharps = 0;
  int flats = 0;
  for (int i = 0; i < -k; ++i) flats |= 1 << kFlatOrder[i];
  for (int i = 0; i < k; ++i) sharps |= 1 << kSharpOrder[i];
  int tonic = ((k < 0 ? -3 * k : 4 * k) + 2) % 7;
  if (msg.IsKeySigMinor()) tonic = (tonic + 5) % 7;
  key = k;
  minor = msg.IsKeySigMinor();
  AppendItem(std::make_unique<TKeyData>(sharps, flats, tonic));
}

// Checks cancel and room before each event. A cut or full staff ends the walk, with dropped notes
// counted from that event. An instruction staff is then closed at the track's end, or at the
// written time when that is later.
void TMidiImportConverter::Walk(const TSMFTrackData& track) {
  const TMidiFileBuf& events = track.GetEvents();
  const int count = events.GetEventCount();
  for (int i = 0; i < count; ++i) {
    if (CheckCancel()) return;
    if (cut || !HasRoom()) {
      NoteCut(events, i);
      return;
    }
    const TMidiSongEvent& event = events.GetEvent(i);
    const int64_t t = event.time;
    switch (event.msg.GetKind()) {
      case kMidiKindChannel:
        if (mode == kInstruction && (instruction.channelMask & (1u << event.msg.GetChannel())))
          OnChannel(t, event.msg);
        break;
      case kMidiKindTempo:
        if (mode == kConductor) OnTempo(t, event.msg);
        break;
      case kMidiKindTimeSig:
        if (mode == kConductor) OnTimeSignature(t, event.msg);
        break;
      case kMidiKindKeySig:
        if (mode != kLyrics) OnKeySignature(t, event.msg);
        break;
      default: break;
    }
  }
  if (mode == kInstruction) CloseAtEnd(std::max<int64_t>(track.GetEndTime(), currentTime));
  if (cut) NoteCut(events, count);
}

// A null track gives an empty, named staff. Clearing meter first makes each conductor build start
// a new meter.
std::unique_ptr<TMusicStaff> TMidiImportConverter::BuildConductor(const TSMFTrackData* track) {
  TSMFImportInstructions conductor;
  conductor.noteResolution = 5;
  conductor.restResolution = 3;
  Start(kConductor, conductor);
  meter.clear();
  staff->SetGroup(u"Conductor");
  staff->SetName(u"Tempo Track");
  if (track) Walk(*track);
  return std::move(staff);
}

// The staff plays on the lowest channel of the mask and is named from the track only when the
// trimmed name is not empty; its bars follow the meter of the last conductor build.
std::unique_ptr<TMusicStaff> TMidiImportConverter::BuildInstructionStaff(
    const TSMFImportInstructions& instr, const TSMFTrackData* track) {
  Start(kInstruction, instr);
  staff->SetChannel(instr.LowestChannel());
  if (track) {
    const std::u16string name = ImportStaffName(*track);
    if (!name.empty()) staff->SetName(name);
    Walk(*track);
  }
  return std::move(staff);
}

}  // namespace kvt
