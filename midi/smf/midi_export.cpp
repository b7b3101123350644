/*
 * Writes a score as a Standard MIDI File through an atomic file write, and wraps that write with a
 * wait cursor and a problem message for saves made from the interface.
 */
#include "midi/smf/midi_export.h"

#include "midi/smf/midi_export_shell.h"
#include "midi/smf/smf_export_stream.h"
#include "notation/services/services.h"
#include "utils/atomic_file_write.h"
#include "utils/busy_cursor.h"

namespace kvt {

bool ExportMidiFile(const TMusicScore& score, const std::string& path, int type,
                    const TServices& services, bool* complete) {
  return WriteFileAtomically(path, TSaveBackups{},
                             [&score, type, &services, complete](TKRVStream& file) {
                               return WriteScoreAsMidi(file, score, type, services, complete);
                             });
}

bool SaveScoreAsMidiFile(const TMusicScore& score, const std::string& path, int type,
                         const TServices& services) {
  // The cursor object lives until the function returns, so it spans the write and any problem
  // message.
  TKVBusyCursor wait(CursorServiceOf(services));
  const bool ok = ExportMidiFile(score, path, type, services);
  if (!ok) MidiExportShellOf(services).ShowProblem(kMidiSaveProblemText, path);
  return ok;
}

}  // namespace kvt
