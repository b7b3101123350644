#pragma once
// TMidiImportConverter: builds one staff of a MIDI import from one track: the conductor staff
// (tempos, time signatures, keys), a staff from an import instruction (notes, chords, rests and
// ties on the instruction's grid, keys, optional pedal marks and instrument changes) or a
// lyric staff (the track's lyric or karaoke texts as one lyric line on hidden notes).
//
// Event times are rounded once, to the nearest line of the instruction's note grid, and no note
// is shorter than one grid cell. Bars follow the conductor's time signatures: a bar line goes in
// at each bar's end as the notes are written, and a note across it continues tied. The converter
// writes one stream of items without overlap: every event first writes what sounds up to its
// quantised time. Notes whose starts meet form one chord; a note keeps sounding until its own end,
// so a held note continues as tied members of the chords that start under it. Every struck key of a
// chord arrives: a member whose spelling collides with another takes another spelling of the same
// key.
//
// A walk stops at the end of the events, when the services' cancel test answers true (asked
// before every event), or when the staff's free item slots fall to what the finishing passes
// need: kImportFreeSlots, and kImportSlotsPerBar for each bar written so far, so that
// signatures, tempos and the last bar always find room. The last case is remembered (WasCut, with
// the notes left out and the bar they start in) so the caller can say so. Bars are counted by the
// time signatures of the last BuildConductor (4/4 before the first). Each Build returns a new staff
// owned by the caller. The import data and the services must outlive the converter.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "midi/import/import_data.h"
#include "notation/services/services.h"

namespace kvt {

class TChordData;
class TMusicStaff;
class TNotatedItem;
class TMidiFileBuf;
class TSMFTrackData;
class TMidiMsg;
class TMusicNote;

// A staff with fewer free item slots takes no more events.
inline constexpr int kImportFreeSlots = 1500;
// Slots kept for each bar: the splits at its beats that the finishing makes.
inline constexpr int kImportSlotsPerBar = 2;
// Most notes sounding at once.
inline constexpr int kImportMaxSounding = 30;

// Lyric modes of the conversion.
enum TImportLyricMode : int { kImportNoLyrics = 0, kImportLyricEvents = 1, kImportKaraoke = 2 };

// The staff name taken from a track: its name text, else its instrument text, first 31 bytes,
// trimmed of blanks, tabs, CR and LF; empty when nothing is left.
std::u16string ImportStaffName(const TSMFTrackData& track);

class TMidiImportConverter {
public:
  TMidiImportConverter(const TServices& services);

  // Mode 0: group "Conductor", name "Tempo Track"; track may be null (an empty staff).
  std::unique_ptr<TMusicStaff> BuildConductor(const TSMFTrackData* track);
  // Mode 1: the track's channel messages of the instruction's channels; track may be null.
  std::unique_ptr<TMusicStaff> BuildInstructionStaff(const TSMFImportInstructions& instruction,
                                                     const TSMFTrackData* track);
  // Mode 2: a staff without lines, group "Lyrics"; gotLyrics tells whether a lyric line was
  // attached. lyricMode is kImportLyricEvents or kImportKaraoke.
  std::unique_ptr<TMusicStaff> BuildLyricStaff(TSMFTrackData& track, int lyricMode,
                                               bool& gotLyrics);

  // The last walk stopped because its staff was full.
  bool WasCut() const { return cut; }
  // When it was cut: the notes struck from there on that were not written, and the bar (from 1)
  // where the staff stops.
  int GetDroppedNotes() const { return droppedNotes; }
  int GetCutBar() const { return cutBar; }
  bool WasCancelled() const { return cancelled; }

private:
  enum TMode { kConductor = 0, kInstruction = 1, kLyrics = 2 };
  // A note from its note-on until its last piece is written.
  struct TSounding {
    int pitch = 0;
    int64_t start = 0;  // its quantised start
    int64_t end = -1;   // its quantised end; kHeld until its note-off
    int position = 0;   // its spelling, once a piece was written
    int accidental = 0;
    bool spelled = false;
    int owedOffs = 0;  // note-offs of an earlier note of the key struck again
  };
  static constexpr int64_t kHeld = -1;

  void Start(TMode mode, const TSMFImportInstructions& instruction);
  void Walk(const TSMFTrackData& track);
  bool CheckCancel();
  // The 1-based bar that holds tick t.
  int BarAt(int64_t t) const;
  // Whether the staff still has room beyond what its finishing needs.
  bool HasRoom() const;
  // Records the cut: the notes of events[from...] and the sounding notes not written.
  void NoteCut(const TMidiFileBuf& events, int from);
  int64_t Quantise(int64_t t) const;
  // Writes what sounds from the current time up to t: notes end at their own ends, and a note
  // still sounding past a piece is tied into the next one.
  void AdvanceTo(int64_t t);
  // One piece of `ticks` (a note value); `last` when the pieces up to `until` end with it.
  bool WritePiece(int ticks, bool last, int64_t until);
  std::unique_ptr<TNotatedItem> MakeSoundingItem(bool last, int64_t until);
  void SpellInChord(TSounding& note, TChordData& chord, bool tieOut);
  // Ends every note still sounding at the track's end (at least one grid cell after its start).
  void CloseAtEnd(int64_t trackEnd);
  // Appends at the end, after the bar line that is due unless the item is a signature.
  void AppendItem(std::unique_ptr<TNotatedItem> item);
  // The bar line of a bar that the last piece ended, once something follows it.
  void PutDueBarLine();
  // The end of the bar that holds tick t.
  int64_t NextBarEnd(int64_t t) const;
  void OnChannel(int64_t t, const TMidiMsg& msg);
  void NoteOn(int64_t t, int pitch);
  void NoteOff(int64_t t, int pitch);
  int FindHeld(int pitch) const;
  // Drops sounding note i, whose last piece is written, and unties that piece from what
  // follows.
  void EndWrittenNote(int i);
  void OnTempo(int64_t t, const TMidiMsg& msg);
  void OnTimeSignature(int64_t t, const TMidiMsg& msg);
  void OnKeySignature(int64_t t, const TMidiMsg& msg);

  TServices services;
  TMode mode = kConductor;
  TSMFImportInstructions instruction;
  std::unique_ptr<TMusicStaff> staff;
  int64_t currentTime = 0;
  bool pedalDown = false;
  int key = 0;
  bool minor = false;
  int noteGrid = 24;
  int restGrid = 96;
  TSounding sounding[kImportMaxSounding] = {};
  int soundingCount = 0;
  TMusicNote* lastPiece = nullptr;  // the last note or chord written (in the staff)
  bool cut = false;
  bool cancelled = false;
  int droppedNotes = 0;
  int cutBar = 0;
  int64_t barEnd = 0;   // of the bar being written
  bool barDue = false;  // the last piece ended a bar
  // Bar lengths from the conductor's time signatures: (quantised time, ticks of a bar).
  std::vector<std::pair<int64_t, int>> meter;
};

}  // namespace kvt
