#pragma once
// TSMFExportStream: writes a score as a Standard MIDI File, type 1 (a tempo track, then one
// track per staff) or type 0 (one track holding everything), with division 192. The
// performance is the score player's (repeats, endings, dynamics, muting, instrument set-up);
// this writer chooses what goes into which track and adds the song information, port and
// track names and the lyrics as meta events.
//
// Tracks:
//   tempo track (the only one of type 0): status "Writing Tempo Track"; the song information
//     when the shell places it in "Track 0"; type 1: the tempo events of every staff; type 0:
//     the whole rendered score without time and key signatures; then staff 0's time and key
//     signatures; type 0 places the syllables of the first staff with lyrics between the
//     events.
//   track i (type 1): the song information when placed in "Track 1" and i is 0; nothing more
//     when the score has no staff i; a MIDI port meta event with the staff's device (0..255)
//     and status "Writing Track: %d"; the staff name as track name; a muted staff ends here;
//     otherwise the staff's channel events (and its time and key signatures with "Export per
//     track signature"), with its syllables when it has lyric lines.
//
// A performance cut by the play limits (play_budget.h) is written as far as it played, and
// one line in the services' alert log says where.
//
// The score, the event store and the shell are not owned and must outlive the writer. The
// store is reset for each track. A track whose events do not all fit in the store is written
// with what fitted: the file is then incomplete (IsComplete) and one line in the alert log
// names the first such track. Errors of the output stream are reported through WriteFile's
// result (see TSMFOutStream).

#include <cstdint>
#include <string>

#include "midi/play/play_budget.h"
#include "midi/smf/smf_out_stream.h"

namespace kvt {

class TMusicScore;
class TMidiFileBuf;
class TMidiExportShell;
struct TServices;

class TSMFExportStream : public TSMFOutStream {
public:
  // services: the caller's, for the stream's life: the export shell and the user-object host
  // that plays user objects.
  TSMFExportStream(TKRVStream& output, const TMusicScore& score, TMidiFileBuf& store,
                   const TServices& services);

  // Type 1 writes format 1 with the staff count + 1 tracks; any other type format 0. True
  // when the file was written without error (the output's final flush included).
  bool WriteScore(int type);
  // False when the last WriteScore lost events that did not fit in the store or its
  // performance was cut by the play limits: either way the file holds less than the score.
  bool IsComplete() const { return overflowStaff == kNoOverflow && !cut.IsCut(); }

  void WriteFirstTrackBody() override;
  void WriteTrackBody(int index) override;

private:
  void WriteHeaderInfo(bool inTempoTrack);
  // Keeps the earliest cut of the renderings.
  void NoteCut(const TPlayCut& staffCut) { cut = EarlierPlayCut(cut, staffCut); }
  // Remembers the first rendering that overflowed the store: staff index, or -1 for the
  // whole score of a type 0 file.
  void NoteOverflow(int staffIndex);

  static constexpr int kNoOverflow = -2;

  const TMusicScore& score;
  TMidiFileBuf& store;
  const TServices& services;
  TMidiExportShell& shell;
  TPlayCut cut;
  int overflowStaff = kNoOverflow;
  uint32_t overflowTick = 0;
};

// The writing of ExportMidiFile over any seekable stream (files, the clipboard's memory
// stream): an event store of 16 segments growing by 16, a TSMFExportStream over it, and the
// score written as `type`, with the services for the call. True when written without error;
// `complete`, when given, tells whether the whole performance was written (see IsComplete).
bool WriteScoreAsMidi(TKRVStream& output, const TMusicScore& score, int type,
                      const TServices& services, bool* complete = nullptr);

// The alert line of a file cut short by a full store: the staff (0-based; -1 for the one track
// of a type 0 file) and the time of the last event kept.
std::string FormatStoreOverflow(int staffIndex, uint32_t lastTick);

}  // namespace kvt
