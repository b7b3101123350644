/*
 * Turns the callbacks of the SMF parser into a TSMFData. OnHeader fixes the file division that
 * ScaleTime uses to bring every event time to 192 ticks per quarter. OnTrackStart opens a fresh
 * current track, the event callbacks fill it through StoringTrack, and OnTrackEnd appends it to
 * the data or drops it. Tempo and time-signature records skip the current track and go to
 * FirstTrack: the current track while the first one is read, stored track 0 afterwards. Song texts
 * and system-exclusive data go to the data itself. Warnings fire once per reader, except the
 * full-store one, which fires once per track.
 */
#include "midi/smf/smf_import.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <string>

#include "notation/midi_events/midi_msg.h"

namespace kvt {

TSMFImport::TSMFImport(TSMFData& data, TKRVStream& input, TKRVStream* log,
                       const TServices& services)
    : TSMFInStream(input, log, services), data(data) {}

// Computes floor(t x 192 / d) without forming the product. It writes 192 as q x d + r and splits t
// x r / d into (t / d) x r plus (t % d) x r / d. With d = 480, q is 0 and r is 192, so t = 1000
// gives 2 x 192 + 40 x 192 / 480 = 384 + 16 = 400.
int64_t TSMFImport::ScaleTime(int64_t t, int d) {
  // Split so that no product leaves 64 bits (the running time stays below 2^41).
  const int64_t q = kSMFDivision / d;
  const int64_t r = kSMFDivision % d;
  return t * q + (t % d) * r / d + (t / d) * r;
}

// Adding half the divisor rounds to the nearest: 500000 us gives 120, and 20000000 us gives 3,
// which is raised to the minimum. A zero is taken as 1 so the division cannot fail, and it lands
// on the maximum.
int TSMFImport::TempoBpm(uint32_t microseconds) {
  const uint64_t us = std::max<uint32_t>(microseconds, 1);
  const uint64_t bpm = (60000000u + us / 2) / us;
  return static_cast<int>(std::clamp<uint64_t>(bpm, kSMFMinTempoBpm, kSMFMaxTempoBpm));
}

// The format and track count are not used here.
void TSMFImport::OnHeader(int format, int trackCount, int division) {
  if (division == 0) {
    fileDivision = 32;
  } else if (division < 0) {
    // SMPTE: the high byte is minus the frames per second (29 stands for 29.97), the low
    // byte the ticks per frame; at 120 beats per minute a quarter lasts half a second.
    int frames = -(division >> 8);
    if (frames == 29) frames = 30;
    const int ticksPerFrame = division & 0xFF;
    // With a high byte of -25 and 40 ticks per frame, this gives 25 x 40 / 2 = 500 ticks per
    // quarter. A low byte of 0 would give 0, so the result is held at 1, which keeps ScaleTime's
    // divisor positive.
    fileDivision = std::max(1, frames * ticksPerFrame / 2);
  } else {
    fileDivision = division;
  }
}

bool TSMFImport::EventTime(uint32_t& time) {
  const int64_t t = ScaleTime(GetRunningTime(), fileDivision);
  // Times above INT32_MAX are refused; warnedLate limits the warning to one per reader.
  if (t > std::numeric_limits<int32_t>::max()) {
    if (!warnedLate) {
      warnedLate = true;
      LogWarning("Events past the longest time a score can hold were dropped");
    }
    return false;
  }
  time = static_cast<uint32_t>(t);
  return true;
}

// A track is opened even past the 256th, so OnTrackEnd always finds one. warnedFull is cleared so
// each track may warn once about a full store.
void TSMFImport::OnTrackStart() {
  current = std::make_unique<TSMFTrackData>();
  warnedFull = false;
  ++tracksSeen;
  if (tracksSeen > kSMFMaxStoredTracks && !warnedTracks) {
    warnedTracks = true;
    LogWarning("Tracks after the 256th were not imported");
  }
}

void TSMFImport::OnTrackEnd() {
  if (!current) return;
  const int64_t end = ScaleTime(GetRunningTime(), fileDivision);
  // The end time is clamped to INT32_MAX, like the event times.
  current->SetEndTime(static_cast<uint32_t>(std::min<int64_t>(end, INT32_MAX)));
  // An empty track without texts is dropped, except when it would be the first, so FirstTrack
  // still has a track 0 for later tempos and time signatures.
  if (data.GetTrackCount() > 0 && current->GetEvents().IsEmpty() && !current->HasTexts()) {
    current.reset();
    return;
  }
  if (tracksSeen <= kSMFMaxStoredTracks || data.GetTrackCount() == 0)
    data.AppendTrack(std::move(current));
  current.reset();
}

TSMFTrackData* TSMFImport::StoringTrack() {
  if (!current || tracksSeen > kSMFMaxStoredTracks) return nullptr;
  return current.get();
}

// Null before any track has started, so tempos or time signatures found then are dropped.
TSMFTrackData* TSMFImport::FirstTrack() {
  if (data.GetTrackCount() > 0) return data.GetTrack(0);
  return current.get();
}

void TSMFImport::AddEvent(TSMFTrackData& track, uint32_t time, TMidiMsg msg) {
  TMidiFileBuf& events = track.GetEvents();
  events.AddEvent(time, msg);
  if (events.GetOverflow() && !warnedFull) {
    warnedFull = true;
    LogWarning("A track holds more events than can be kept; the rest was dropped");
  }
}

void TSMFImport::OnChannelMessage(int status, int data1, int data2) {
  TSMFTrackData* track = StoringTrack();
  uint32_t time = 0;
  if (!track || !EventTime(time)) return;
  int command = (status >> 4) & 7;
  if (command == kMidiNoteOn && data2 == 0) command = kMidiNoteOff;
  // The status byte is rebuilt from the command and channel, so a note-on turned into a note-off
  // keeps its channel; data1 fills bits 8-15 and data2 bits 16-23.
  TMidiMsg msg;
  // The raw fields as read; the setters would turn a velocity of 0 into 1.
  msg.SetWord(static_cast<uint32_t>(0x80 | (command << 4) | (status & 15)) |
              (static_cast<uint32_t>(data1 & 0x7F) << 8) |
              (static_cast<uint32_t>(data2 & 0x7F) << 16));
  AddEvent(*track, time, msg);
}

void TSMFImport::OnTempo(uint32_t microseconds) {
  TSMFTrackData* first = FirstTrack();
  uint32_t time = 0;
  // Tempos reach the first track even from tracks past the 256th. They go through AddTempo, so no
  // full-store warning is given for them.
  if (microseconds == 0 || !first || !EventTime(time)) return;
  first->GetEvents().AddTempo(time, TempoBpm(microseconds));
}

void TSMFImport::OnTimeSignature(int nn, int dd, int cc, int bb) {
  TSMFTrackData* first = FirstTrack();
  uint32_t time = 0;
  if (!first || !EventTime(time)) return;
  // Only the numerator and denominator are kept; cc and bb are ignored.
  first->GetEvents().AddTimeSignature(time, nn, dd);
}

void TSMFImport::OnKeySignature(int sf, int mi) {
  TSMFTrackData* track = StoringTrack();
  uint32_t time = 0;
  if (!track || !EventTime(time)) return;
  // Unlike tempo, a key signature stays in its own track; any nonzero mi means minor.
  AddEvent(*track, time, TMidiMsg::KeySignature(sf, mi != 0));
}

void TSMFImport::OnPortPrefix(int port) {
  // Ports outside 0..15 are clamped, so 20 becomes 15.
  if (TSMFTrackData* track = StoringTrack()) track->SetPort(std::clamp(port, 0, 15));
}

// Each record in the sysex stream is the kind byte, the 32-bit time, a 16-bit length and the
// bytes; bytes past 65535 are dropped. StoringTrack is not checked, so tracks past the 256th still
// add system-exclusive data.
void TSMFImport::AddSysEx(int kind, const uint8_t* bytes, int length) {
  uint32_t time = 0;
  if (length <= 0 || !EventTime(time)) return;
  TKRVSegRamStream& sysEx = data.GetSysExStream();
  const int n = std::min(length, 0xFFFF);
  sysEx.PutByte(kind);
  sysEx.WriteLong(static_cast<int32_t>(time));
  sysEx.WriteShort(n);
  sysEx.Write(bytes, n);
}

void TSMFImport::OnSysEx(const uint8_t* bytes, int length) { AddSysEx(0xF0, bytes, length); }

void TSMFImport::OnSysExContinuation(const uint8_t* bytes, int length) {
  AddSysEx(0xF7, bytes, length);
}

// A song field is set only while it is empty, so the first matching text wins, and it is cut to
// kSMFSongTextBytes. Every text, matched or not, is also added to its track.
void TSMFImport::OnText(int type, const char* raw) {
  if (!raw || !*raw) return;
  TSMFTrackData* track = StoringTrack();
  uint32_t time = 0;
  if (!track || !EventTime(time)) return;
  const std::string text = TextToUtf8(raw);
  TKVMultiField& song = data.GetTexts();
  auto setSong = [&](int field, const std::string& value) {
    song.SetItem(field, CutUtf8(value, kSMFSongTextBytes).c_str());
  };
  switch (type) {
    case 1:
      // Only a "By " text at time 0 in the first two tracks sets the author: "By the band" gives
      // "the band".
      if (data.GetTrackCount() < 2 && time == 0 && !*song.GetItem(kSMFAuthor) &&
          text.rfind("By ", 0) == 0)
        setSong(kSMFAuthor, text.substr(3));
      break;
    case 2:
      if (!*song.GetItem(kSMFCopyright1)) {
        const size_t cr = text.find('\r');
        setSong(kSMFCopyright1, text.substr(0, cr));
        if (cr != std::string::npos && cr + 1 < text.size())
          setSong(kSMFCopyright2, text.substr(cr + 1));
      } else if (!*song.GetItem(kSMFCopyright2)) {
        setSong(kSMFCopyright2, text);
      }
      break;
    case 3:
      if (!*track->GetName()) track->SetName(text);
      // Only a track-name text of the first track sets the title.
      if (data.GetTrackCount() == 0 && !*song.GetItem(kSMFTitle)) setSong(kSMFTitle, text);
      break;
    case 4:
      if (!*track->GetInstrumentName()) track->SetInstrumentName(text);
      break;
    default: break;
  }
  track->AddText(time, type, text);
}

TSMFReadResult ImportSMF(TSMFData& data, TKRVStream& input, TKRVStream* log,
                         const TServices& services) {
  data.Reset(0);
  TSMFImport reader(data, input, log, services);
  // A failed read that found no header is told apart from a damaged MIDI file.
  if (reader.ReadFile()) return TSMFReadResult::kRead;
  return reader.FoundHeader() ? TSMFReadResult::kErrors : TSMFReadResult::kNotMidiFile;
}

}  // namespace kvt
