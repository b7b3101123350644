/*
 * Turns import data into a score: a conductor staff from track 0, then one staff per instruction,
 * then lyric staves, and last the finishing passes. A track's lyric staff follows the first
 * instruction that reads that track; lyric tracks no instruction read come at the end. One
 * TMidiImportConverter builds every staff in turn, so the conductor's meter is in place before the
 * instruction staves. TScoreBuilder adds each staff and collects the instruction the finishing
 * passes pair with it. ConvertInstructionToStaff runs the same path over a temporary
 * one-instruction list.
 */
#include "midi/import/import_convert.h"

#include <bitset>
#include <cstdio>
#include <string>
#include <vector>

#include "midi/import/import_converter.h"
#include "midi/import/import_finish.h"
#include "midi/import/import_shell.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/alert_log.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

constexpr char kConvertStatus[] = "Converting MIDI data to notation";

// Adds staves and keeps the instruction list in step with them: lyric staves append a default
// instruction, so entries stay aligned. Only the first refusal of a full score raises a notice.
class TScoreBuilder {
public:
  TScoreBuilder(TMusicScore& score, TMidiImportShell& shell) : score(score), shell(shell) {}

  // Adds the staff; false (the staff dropped, one notice) when the score is full.
  bool Add(std::unique_ptr<TMusicStaff>& staff, const TSMFImportInstructions& instruction) {
    if (score.TryAddStaff(staff)) {
      // Staff i + 1 of the score (after the conductor) finishes with instructions[i].
      instructions.push_back(instruction);
      return true;
    }
    if (!warnedFull) {
      warnedFull = true;
      shell.Alerts().AddLine(
          "MIDI import: the score holds no more staves; the remaining instructions and lyrics "
          "were not imported.");
    }
    return false;
  }

  // Reports a track cut short by a full staff, with the converter's count of dropped notes and the
  // bar they start in; it reports nothing when the converter was not cut.
  void NoteCut(const TMidiImportConverter& converter, int track) {
    if (!converter.WasCut()) return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "MIDI import: a staff from track %d is full; %d notes from bar %d on were not "
                  "imported.",
                  track, converter.GetDroppedNotes(), converter.GetCutBar());
    shell.Alerts().AddLine(line);
  }

  std::vector<TSMFImportInstructions> instructions;

private:
  TMusicScore& score;
  TMidiImportShell& shell;
  bool warnedFull = false;
};

TScoreSongInfo SongInfoOf(const TKVTImportData& data) {
  TScoreSongInfo info;
  const TKVMultiField& texts = data.GetTexts();
  info.Set(kSongTitle, Utf8ToUtf16(texts.GetItem(kSMFTitle)));
  info.Set(kSongAuthor, Utf8ToUtf16(texts.GetItem(kSMFAuthor)));
  info.Set(kSongCopyright1, Utf8ToUtf16(texts.GetItem(kSMFCopyright1)));
  info.Set(kSongCopyright2, Utf8ToUtf16(texts.GetItem(kSMFCopyright2)));
  return info;
}

}  // namespace

std::unique_ptr<TMusicScore> ConvertImportToScore(TKVTImportData& data, int lyricMode,
                                                  const TServices& services,
                                                  TMidiImportShell* shellOrNull,
                                                  bool* cancelledOut) {
  TMidiImportShell& shell = ImportShellOr(shellOrNull);
  bool cancelled = false;
  const TScoreSongInfo info = SongInfoOf(data);
  auto score = std::make_unique<TMusicScore>(&info, services);
  TScoreBuilder builder(*score, shell);
  TMidiImportConverter converter(services);

  // The conductor's staff gets no builder entry, which is why instruction entries sit one behind
  // the staves.
  std::unique_ptr<TMusicStaff> conductor = converter.BuildConductor(data.GetTrack(0));
  cancelled = converter.WasCancelled();
  score->TryAddStaff(conductor);

  const bool withLyrics = lyricMode == kImportLyricEvents || lyricMode == kImportKaraoke;
  // Lyrics are looked for only in tracks 0 to kImportMaxTrack (the bitsets' size), and only in
  // lyric mode 1 or 2.
  const int lyricTracks = std::min(data.GetTrackCount(), kImportMaxTrack + 1);
  std::bitset<kImportMaxTrack + 1> hasLyrics;
  if (withLyrics)
    for (int t = 0; t < lyricTracks; ++t)
      hasLyrics[static_cast<size_t>(t)] = data.GetTrack(t)->HasTextAfterStart(lyricMode);
  const TSMFImportInstructionList& list = data.GetInstructions();
  // Progress counts one step per instruction and one per lyric track: 3 instructions and 2 lyric
  // tracks give a range of 5. A lyric staff added right after its instruction shares that
  // instruction's step.
  const int range = static_cast<int>(list.size() + hasLyrics.count());
  int step = 0;
  shell.ShowProgress(kConvertStatus, step, range);

  std::bitset<kImportMaxTrack + 1> taken;
  const TSMFImportInstructions lyricInstruction;
  // Builds a track's lyric staff and appends it. With layerAfter, the instruction staff just added
  // is layered with it. That mark is taken back when the score refuses the lyric staff, so no
  // staff is left layered with nothing after it.
  auto addLyricStaff = [&](int track, bool layerAfter) {
    bool got = false;
    std::unique_ptr<TMusicStaff> lyrics =
        converter.BuildLyricStaff(*data.GetTrack(track), lyricMode, got);
    cancelled = cancelled || converter.WasCancelled();
    if (!got || cancelled) return;
    if (layerAfter) score->GetStaff(score->GetLastIndex())->SetLayerWithNext(true);
    score->MakeStaffNameUnique(*lyrics);
    if (!builder.Add(lyrics, lyricInstruction) && layerAfter)
      score->GetStaff(score->GetLastIndex())->SetLayerWithNext(false);
  };
  for (const TSMFImportInstructions& instruction : list) {
    if (cancelled) break;
    const TSMFTrackData* track = data.GetTrack(instruction.track);
    std::unique_ptr<TMusicStaff> staff = converter.BuildInstructionStaff(instruction, track);
    cancelled = converter.WasCancelled();
    builder.NoteCut(converter, instruction.track);
    // A cancel or a full score ends the loop: later instructions are not converted, and Add has
    // already given its one notice.
    if (cancelled || !builder.Add(staff, instruction)) break;
    const size_t t = instruction.track;
    // Only the first instruction that reads a track gets its lyric staff; taken keeps a track read
    // by several instructions from getting more than one.
    if (withLyrics && hasLyrics[t] && !taken[t]) {
      taken[t] = true;
      addLyricStaff(instruction.track, true);
    }
    shell.ShowProgress(kConvertStatus, ++step, range);
  }
  if (withLyrics && !cancelled) {
    // The remaining lyric tracks follow at the end, not layered with any staff.
    for (int t = 0; t < lyricTracks && !cancelled; ++t) {
      if (!hasLyrics[static_cast<size_t>(t)] || taken[static_cast<size_t>(t)]) continue;
      taken[static_cast<size_t>(t)] = true;
      addLyricStaff(t, false);
      shell.ShowProgress(kConvertStatus, ++step, range);
    }
  }
  // A last cancel check covers a cancel after the final build; a finishing pass that fails is also
  // reported as cancelled.
  cancelled = cancelled || LongTaskCancelOf(services).CheckCancel();
  if (!cancelled) cancelled = !FinishImportScore(*score, builder.instructions, services);
  // The returned score holds a staff even when nothing was added.
  if (score->GetStaffCount() == 0) score->AddStaff(std::make_unique<TMusicStaff>());
  if (cancelledOut) *cancelledOut = cancelled;
  return score;
}

std::unique_ptr<TMusicStaff> ConvertInstructionToStaff(TKVTImportData& data,
                                                       const TSMFImportInstructions& instruction,
                                                       const TServices& services,
                                                       TMidiImportShell* shell) {
  TSMFImportInstructionList saved;
  // The caller's list is swapped out and swapped back after the conversion, so the data's
  // instructions are unchanged on return.
  saved.swap(data.GetInstructions());
  data.GetInstructions().assign(1, instruction);
  bool cancelled = false;
  std::unique_ptr<TMusicScore> score =
      ConvertImportToScore(data, kImportLyricEvents, services, shell, &cancelled);
  data.GetInstructions().swap(saved);
  if (cancelled || score->GetStaffCount() == 0) return nullptr;
  std::unique_ptr<TMusicStaff> staff = score->DetachStaff(0);
  staff->SetBoundaries(staff->GetBoundaryTop() + 4, staff->GetBoundaryBottom());
  return staff;
}

}  // namespace kvt
