/*
 * Drives a MIDI import from its source to the result. A file is opened and read into the import
 * data under a wait cursor, with warnings collected in a fixed-size memory log. It is refused when
 * it is not a Standard MIDI File, and otherwise scanned into instructions with the data's options,
 * optionally edited in the wizard and converted. The recording paths instead reload the options
 * from the settings store before each conversion, and build either a whole score or one staff from
 * an instruction the user edits. The converter's cancel flag turns any partial score into null.
 */
#include "midi/import/import_midi_file.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "midi/import/import_convert.h"
#include "midi/import/import_converter.h"
#include "midi/import/import_shell.h"
#include "midi/smf/smf_import.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/buffered_file_stream.h"
#include "utils/busy_cursor.h"
#include "utils/cursor_service.h"
#include "utils/file_stream.h"
#include "utils/flat_ram_stream.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// The options from the store, or the defaults without one.
void ReloadImportOptions(TImportOptions& options, TSysInfo* settings) {
  // Reset first, so that without a store nothing of the earlier options is kept.
  options = TImportOptions();
  if (settings) options.Load(*settings);
}

std::string Formatted(const char* format, const std::string& path) {
  // The buffer holds the path plus 512 bytes for the format; the result is cut to what snprintf
  // wrote, or to the buffer less its terminator when the text was truncated, and a negative count
  // gives an empty string.
  std::string text(path.size() + 512, '\0');
  const int n = std::snprintf(text.data(), text.size(), format, path.c_str());
  text.resize(static_cast<size_t>(std::max(n, 0)) < text.size()
                  ? static_cast<size_t>(std::max(n, 0))
                  : text.size() - 1);
  return text;
}

// Instructions from a scan with the data's own options.
void ScanWithOptions(TKVTImportData& data) {
  const TImportOptions& options = data.GetOptions();
  ScanImportInstructions(data, options.extractChannels != 0, options.maxChordSize);
}

// The converted score; null when the user cancelled the conversion.
std::unique_ptr<TMusicScore> ConvertUnlessCancelled(TKVTImportData& data, int lyricMode,
                                                    const TServices& services,
                                                    TMidiImportShell& shell) {
  bool cancelled = false;
  std::unique_ptr<TMusicScore> score =
      ConvertImportToScore(data, lyricMode, services, &shell, &cancelled);
  // Returning null destroys whatever the converter built before the cancel.
  if (cancelled) return nullptr;
  return score;
}

}  // namespace

int LyricModeForPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash: "songs.v2/tune" has no extension and gets lyric
  // events.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return kImportLyricEvents;
  std::string ext = path.substr(dot);
  // ASCII lowering, so ".KAR" and ".Kar" also select karaoke.
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".kar" ? kImportKaraoke : kImportLyricEvents;
}

std::unique_ptr<TMusicScore> ImportMidiFile(TMidiImportShell* shellOrNull, const std::string& path,
                                            int mode, TSysInfo* settings,
                                            const TServices& services) {
  TMidiImportShell& shell = ImportShellOr(shellOrNull);
  TKVTImportData data(settings);
  const int lyricMode = LyricModeForPath(path);
  shell.ShowStatus(Formatted("Loading file: %s", path));
  TKRVBFStream input(kFileModeRead | kFileShareRead, path.c_str(), 1024);
  if (!input.IsOpen()) {
    shell.ShowMessage(Formatted(
        "File: %s\nThis file failed to open. It either does not exist, is in use by another "
        "program, or is protected by the operating system.",
        path));
    return nullptr;
  }
  // The array is two bytes larger than the capacity given to the stream and starts zeroed.
  char logBuffer[kImportLogBytes + 2] = {};
  TKRVFlatRamStream log(logBuffer, kImportLogBytes, 0);
  TSMFReadResult read = TSMFReadResult::kRead;
  {
    // The wait cursor lasts only for the read and is gone before any message or question.
    TKVBusyCursor wait(CursorServiceOf(services));
    read = ImportSMF(data, input, &log, services);
  }
  // Nothing in it to import: no question about going on, no wizard, no empty score.
  if (read == TSMFReadResult::kNotMidiFile) {
    shell.ShowMessage(Formatted("File: %s\nThis file is not a Standard MIDI File.", path));
    return nullptr;
  }
  if (log.Size() > 0) {
    std::string_view excerpt(logBuffer, static_cast<size_t>(log.Size()));
    // Cut to whole UTF-8 characters, since the log may end inside one at its byte limit.
    excerpt = excerpt.substr(0, Utf8CompleteLength(excerpt));
    if (!shell.AskYesNo(std::string(excerpt), kImportWarningsCaption, TQuestionIcon::kInformation))
      return nullptr;
  }
  ScanWithOptions(data);
  if (mode == kImportModeWizard || shell.UseImportWizard()) {
    if (!shell.RunImportWizard(data)) return nullptr;
  }
  return ConvertUnlessCancelled(data, lyricMode, services, shell);
}

std::unique_ptr<TMusicScore> ConvertRecordingToScore(TMidiImportShell* shellOrNull,
                                                     TSysInfo* settings,
                                                     const TServices& services) {
  TMidiImportShell& shell = ImportShellOr(shellOrNull);
  TKVTImportData* recording = shell.GetRecordingData();
  if (!recording) return nullptr;
  ReloadImportOptions(recording->GetOptions(), settings);
  ScanWithOptions(*recording);
  // A scan with no instructions leaves nothing to convert; the options are applied only to a
  // non-empty list.
  if (recording->GetInstructions().empty()) return nullptr;
  recording->ApplyOptionsToInstructions();
  return ConvertUnlessCancelled(*recording, kImportNoLyrics, services, shell);
}

std::unique_ptr<TMusicStaff> ConvertRecordingToStaff(TMidiImportShell* shellOrNull,
                                                     TSysInfo* settings,
                                                     const TServices& services) {
  TMidiImportShell& shell = ImportShellOr(shellOrNull);
  TKVTImportData* recording = shell.GetRecordingData();
  if (!recording) return nullptr;
  ReloadImportOptions(recording->GetOptions(), settings);
  const TSMFTrackData* take = recording->GetTrack(0);
  if (!take) return nullptr;
  const TMidiFileBuf& events = take->GetEvents();
  const uint16_t channels = events.GetChannelsUsed(0xFF, 0xFFFF);
  const int low = events.GetLowestNote(0xFFFF);
  const int high = events.GetHighestNote(0xFFFF);
  // Nothing recorded: no instruction to edit and no staff to make.
  if (channels == 0 || low < 0 || high < 0) return nullptr;
  TSMFImportInstructions instruction;
  instruction.track = 0;
  instruction.channelMask = channels;
  // The instruction covers every used channel and the recorded pitch range within 0 to 127; the
  // stored options then fill in the rest before the user sees it.
  instruction.lowPitch = static_cast<uint8_t>(std::clamp(low, 0, 127));
  instruction.highPitch = static_cast<uint8_t>(std::clamp(high, 0, 127));
  recording->GetOptions().ApplyTo(instruction);
  if (!shell.EditImportInstruction(instruction, 0, true)) return nullptr;
  return ConvertInstructionToStaff(*recording, instruction, services, &shell);
}

}  // namespace kvt
