/*
 * Writes a score as a Standard MIDI File. WriteScore hands the format, track count and division to
 * WriteFile, which calls the two track-body overrides. Each track body resets the one shared event
 * store, sets a kind filter on it and renders staves or the whole score into it. It then writes
 * the kept events, interleaved with lyric syllables when there is a lyric source. Every rendering
 * updates two pieces of writer state, the earliest play cut and the first store overflow.
 * WriteScore resets both before writing and turns them into alert lines afterwards.
 */
#include "midi/smf/smf_export_stream.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "midi/play/score_midi_player.h"
#include "midi/play/staff_midi_player_index.h"
#include "midi/smf/midi_export_shell.h"
#include "midi/smf/smf_header_info.h"
#include "midi/smf/smf_lyric_events.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "utils/alert_log.h"

namespace kvt {

namespace {

// Event-kind filter bits of the store: a set bit drops that kind.
constexpr uint16_t kDropChannel = 1u << kMidiKindChannel;
// Each constant is a 1 shifted to its kind's bit, so filters are built by OR-ing them;
// kDropSignatures treats time and key signatures as one pair.
constexpr uint16_t kDropTempo = 1u << kMidiKindTempo;
constexpr uint16_t kDropTimeSig = 1u << kMidiKindTimeSig;
constexpr uint16_t kDropKeySig = 1u << kMidiKindKeySig;
constexpr uint16_t kDropWait = 1u << kMidiKindWait;
constexpr uint16_t kDropSignatures = kDropTimeSig | kDropKeySig;

constexpr int kStoreSegments = 16;
constexpr int kStoreGrowth = 16;

// A null lyrics pointer counts as no lines, so such a staff never goes to the lyric writer.
bool HasLyricLines(const TMusicStaff& staff) {
  const TStaffLyrics* lyrics = staff.GetLyrics();
  return lyrics && lyrics->GetCount() > 0;
}

}  // namespace

TSMFExportStream::TSMFExportStream(TKRVStream& output, const TMusicScore& score,
                                   TMidiFileBuf& store, const TServices& services)
    : TSMFOutStream(output),
      score(score),
      store(store),
      services(services),
      shell(MidiExportShellOf(services)) {}

// A negative staff index picks the whole-score wording; otherwise the staff is shown 1-based, so
// index 2 prints "Staff 3". snprintf cuts any text longer than the 256-byte buffer instead of
// overrunning it.
std::string FormatStoreOverflow(int staffIndex, uint32_t lastTick) {
  char line[256];
  const std::string at = FormatPlayTicks(lastTick);
  if (staffIndex < 0) {
    std::snprintf(line, sizeof line,
                  "Error: The score has more events than a MIDI file can hold (%d): the file "
                  "ends at %s.",
                  kMidiMaxEvents, at.c_str());
  } else {
    std::snprintf(line, sizeof line,
                  "Error: Staff %d has more events than a MIDI file can hold (%d): its track "
                  "ends at %s.",
                  staffIndex + 1, kMidiMaxEvents, at.c_str());
  }
  return line;
}

// Cut and overflow are reset first, so a second call on the same writer reports, and judges
// completeness by, its own run only.
bool TSMFExportStream::WriteScore(int type) {
  cut = TPlayCut();
  overflowStaff = kNoOverflow;
  bool written = false;
  if (type != 1) {
    // Type 0 renders through the score player, which reports its own cut.
    written = WriteFile(0, 0, kSMFDivision);
  } else {
    written = WriteFile(1, score.GetStaffCount(), kSMFDivision);
    if (cut.IsCut()) AlertLogOf(services).AddLine(FormatPlayCut(cut, TPlayLimits()));
  }
  // The overflow line is added in both formats, after the cut line of a type 1 file.
  if (overflowStaff != kNoOverflow)
    AlertLogOf(services).AddLine(FormatStoreOverflow(overflowStaff, overflowTick));
  return written;
}

void TSMFExportStream::NoteOverflow(int staffIndex) {
  // Only the first overflow is kept: calls made after one is noted, or while the store has not
  // overflowed, change nothing. The tick is the store's last time at the moment of the call.
  if (!store.GetOverflow() || overflowStaff != kNoOverflow) return;
  overflowStaff = staffIndex;
  overflowTick = store.GetLastTime();
}

void TSMFExportStream::WriteHeaderInfo(bool inTempoTrack) {
  TSMFSongInfo info;
  info.title = score.GetSongInfoText(kSongTitle);
  info.author = score.GetSongInfoText(kSongAuthor);
  info.copyright1 = score.GetSongInfoText(kSongCopyright1);
  info.copyright2 = score.GetSongInfoText(kSongCopyright2);
  WriteSMFHeaderInfo(*this, info, inTempoTrack);
}

// The store is filled in two passes with no reset between them, so the first pass's events and
// staff 0's signatures are written together as one track.
void TSMFExportStream::WriteFirstTrackBody() {
  shell.ShowStatus("Writing Tempo Track");
  if (shell.GetHeaderPlacement() == kMidiHeaderTempoTrack) WriteHeaderInfo(true);

  store.Reset();
  const int count = score.GetStaffCount();
  uint32_t endTick = 0;
  if (GetFormat() == 1) {
    // Every staff's tempo marks count, so all staves play with only tempo events kept.
    store.SetFilter(kDropChannel | kDropWait | kDropSignatures);
    // The loop stops once the store is full: if staff 3 overflows, index 3 is noted and staves 4
    // on are not rendered.
    for (int i = 0; i < count && !store.GetOverflow(); ++i) {
      TStaffMidiPlayerIndex index(services);
      index.Bind(&score, i);
      index.RenderStaff(store);
      NoteCut(index.GetPlayCut());
      NoteOverflow(i);
    }
  } else {
    // Format 0 keeps the whole performance's channel and tempo events; the signatures come from
    // the second pass.
    store.SetFilter(kDropWait | kDropSignatures);
    TScoreMidiPlayer player(services);
    player.SetScore(&score);
    player.RenderAll(store);
    NoteCut(player.GetPlayCut());
    NoteOverflow(-1);
    // endTick is set only here; format 1 leaves it 0, but only format 0 writes lyrics into this
    // track.
    endTick = static_cast<uint32_t>(player.GetEndTick());
  }

  // Staff 0's time and key signatures stand for the whole score.
  store.SetFilter(kDropChannel | kDropTempo | kDropWait);
  if (count > 0) {
    TStaffMidiPlayerIndex index(services);
    index.Bind(&score, 0);
    index.RenderStaff(store);
    // An overflow noted in the first pass keeps its own index, since NoteOverflow ignores later
    // ones.
    NoteOverflow(GetFormat() == 1 ? 0 : -1);
  }

  int lyricSource = -1;
  // In format 1 the syllables go into each staff's own track, so only format 0 looks here for the
  // first staff with lyric lines.
  if (GetFormat() != 1) {
    for (int i = 0; i < count && lyricSource < 0; ++i) {
      if (HasLyricLines(*score.GetStaff(i))) lyricSource = i;
    }
  }
  if (lyricSource >= 0) {
    WriteEventsWithLyrics(*this, store, score, lyricSource, endTick);
  } else {
    WriteEvents(store);
  }
}

// The song information goes only before staff 0's track, and only when the shell places it there.
void TSMFExportStream::WriteTrackBody(int index) {
  if (shell.GetHeaderPlacement() == kMidiHeaderFirstStaffTrack && index == 0)
    WriteHeaderInfo(false);
  const TMusicStaff* staff = score.GetStaff(index);
  // A missing staff leaves the track holding at most the song information.
  if (!staff) return;

  store.Reset();
  // Tempo belongs to the first track; signatures are dropped unless the shell asks for them per
  // track.
  uint16_t filter = kDropTempo | kDropWait;
  if (!shell.GetExportPerTrackSignature()) filter |= kDropSignatures;
  store.SetFilter(filter);
  TStaffMidiPlayerIndex player(services);
  player.Bind(&score, index);

  // The port meta holds one byte, so the device is clamped: 300 becomes 255 and -1 becomes 0.
  const char port = static_cast<char>(std::clamp(staff->GetDevice(), 0, 255));
  WriteText(0, kSMFMetaPort, std::string(1, port));
  char status[32];
  std::snprintf(status, sizeof status, "Writing Track: %d", index);
  shell.ShowStatus(status);
  WriteTextW(0, kSMFMetaTrackName, staff->GetName());
  // A muted staff returns before rendering, so it adds no cut or overflow and its track holds only
  // the port and name.
  if (staff->IsMuted()) return;

  player.RenderStaff(store);
  NoteCut(player.GetPlayCut());
  NoteOverflow(index);
  if (HasLyricLines(*staff)) {
    // The lyrics end at the player's song position, with a negative position taken as 0.
    WriteEventsWithLyrics(*this, store, score, index,
                          static_cast<uint32_t>(std::max(player.GetSongPosition(), 0)));
  } else {
    WriteEvents(store);
  }
}

bool WriteScoreAsMidi(TKRVStream& output, const TMusicScore& score, int type,
                      const TServices& services, bool* complete) {
  // The store lives only for this call; the writer holds references to it and to the output.
  TMidiFileBuf store(kStoreGrowth);
  store.AllocSegments(kStoreSegments);
  store.Reset();
  TSMFExportStream writer(output, score, store, services);
  const bool written = writer.WriteScore(type);
  // Written only when a pointer is given; it reflects the cut and overflow of this run.
  if (complete) *complete = writer.IsComplete();
  return written;
}

}  // namespace kvt
