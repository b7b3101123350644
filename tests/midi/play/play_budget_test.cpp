#include "midi/play/play_budget.h"

#include <gtest/gtest.h>

#include <string>

#include "midi/play/score_midi_player.h"
#include "midi/smf/smf_export_stream.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "tests/midi/import/import_test_shell.h"
#include "tests/midi/score_builder.h"
#include "utils/seg_ram_stream.h"

namespace kvt {
namespace {

using test::AddStaff;
using test::NoteNames;
using test::TRecordingAlertLog;

// Nested repeats: a local repeat of 250 passes around a master repeat, so the two notes play
// 1000 times, 192 ticks apart.
constexpr char kNestedRepeats[] = "{: |: C D :| | :}250 E";

struct PlayLimitCase {
  const char* name;
  TPlayLimits limits;
  int staves;
  const char* played;  // the notes in the order they sound
  TPlayCut::TReason reason;
  int32_t bar;
  int32_t tick;
};

class PlayLimitTest : public testing::TestWithParam<PlayLimitCase> {};

TEST_P(PlayLimitTest, RenderingStopsAtTheLimitAndTheAlertLogSaysWhere) {
  const PlayLimitCase& c = GetParam();
  TMusicScore score;
  for (int i = 0; i < c.staves; ++i) AddStaff(score, kNestedRepeats, i);
  TRecordingAlertLog alerts;
  TServices services;
  services.alertLog = &alerts;
  TScoreMidiPlayer player(services);
  player.SetScore(&score);
  player.SetPlayLimits(c.limits);
  TMidiFileBuf buffer(16);
  player.BuildPlayBuffer(buffer);

  const TPlayCut cut = player.GetPlayCut();
  EXPECT_EQ(cut.reason, c.reason);
  if (c.reason == TPlayCut::kNone) {
    EXPECT_TRUE(alerts.lines.empty());
    EXPECT_EQ(player.GetEndTick(), 1001 * 192);
    return;
  }
  EXPECT_EQ(NoteNames(buffer), c.played);
  EXPECT_EQ(cut.bar, c.bar);
  EXPECT_EQ(cut.tick, c.tick);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(alerts.lines[0], FormatPlayCut(cut, c.limits));
}

const PlayLimitCase kPlayLimitCases[] = {
    {"WithinTheLimits", {}, 1, "", TPlayCut::kNone, 0, 0},
    // Ten notes: five master passes, the third local pass stops before its second C.
    {"NotesOfOneStaff",
     {10, TPlayLimits().ticks},
     1,
     "CDCDCDCDCD",
     TPlayCut::kTooManyNotes,
     6,
     1920},
    // Two staves share the ten notes: five each.
    {"NotesSharedByTheStaves",
     {10, TPlayLimits().ticks},
     2,
     "CCDDCCDDCC",
     TPlayCut::kTooManyNotes,
     3,
     960},
    // The item at the limit's tick does not start.
    {"PlayTime", {TPlayLimits().notes, 7 * 192}, 1, "CDCDCDC", TPlayCut::kTooLong, 4, 1344},
};

INSTANTIATE_TEST_SUITE_P(Limits, PlayLimitTest, testing::ValuesIn(kPlayLimitCases),
                         [](const testing::TestParamInfo<PlayLimitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PlayCutTest, TheLineNamesStaffBarTimeAndLimit) {
  TPlayCut cut;
  EXPECT_EQ(FormatPlayCut(cut, TPlayLimits()), "");
  cut.reason = TPlayCut::kTooLong;
  cut.staff = 2;
  cut.bar = 4321;
  cut.tick = 24 * 3600 * 384 + 61 * 384;
  EXPECT_EQ(FormatPlayCut(cut, TPlayLimits()),
            "Warning: The performance was cut at staff 3, bar 4321 (24:01:01): its repeats and "
            "jumps play longer than 24:00:00.");
  cut.reason = TPlayCut::kTooManyNotes;
  EXPECT_EQ(FormatPlayCut(cut, TPlayLimits()),
            "Warning: The performance was cut at staff 3, bar 4321 (24:01:01): its repeats and "
            "jumps play more than 10000000 notes.");
}

// A tiny score past the real limits: 250 passes of a 255-bar rest are 68 hours.
TEST(PlayCutTest, MidiExportOfEitherTypeReportsTheCutOnceAndIsIncomplete) {
  TMusicScore score;
  AddStaff(score, "{: M255 | :}250 C");
  AddStaff(score, "{: M255 | :}250 C", 1);
  for (int type : {0, 1}) {
    TRecordingAlertLog alerts;
    TServices services;
    services.alertLog = &alerts;
    TKRVSegRamStream output(256);
    bool complete = true;
    ASSERT_TRUE(WriteScoreAsMidi(output, score, type, services, &complete));
    EXPECT_FALSE(complete) << "type " << type;
    ASSERT_EQ(alerts.lines.size(), 1u) << "type " << type;
    // The pass that would start after 24 hours does not: 170 passes of 255 bars, plus the
    // opening bar line, are behind it.
    EXPECT_EQ(alerts.lines[0],
              "Warning: The performance was cut at staff 1, bar 43351 (24:05:00): its repeats "
              "and jumps play longer than 24:00:00.")
        << "type " << type;
  }
}

// The drill's shape, small: staves of 60-note chords in bars repeated 250 times inside a
// master repeat with seven endings. Every chord note counts, on every staff, wherever the
// repeats and endings lead.
TEST(PlayCutTest, EveryChordNoteOfEveryStaffCountsAgainstTheOneBudget) {
  std::string text = "|: {: X60 X60 :}250 ";
  for (int ending = 1; ending <= 7; ++ending)
    text += "[" + std::to_string(ending) + " X60 " + (ending < 7 ? ":| " : "| ");
  TMusicScore score;
  for (int i = 0; i < 32; ++i) AddStaff(score, text, i % 16);
  TRecordingAlertLog alerts;
  TServices services;
  services.alertLog = &alerts;
  TScoreMidiPlayer player(services);
  player.SetScore(&score);
  const TPlayLimits limits{60'000, TPlayLimits().ticks};
  player.SetPlayLimits(limits);
  TMidiFileBuf buffer(16);
  player.BuildPlayBuffer(buffer);

  EXPECT_FALSE(buffer.GetOverflow());
  const size_t notes = test::NoteOns(buffer).size();
  EXPECT_LE(notes, 60'000u);
  // Each staff's share is 1,875 notes: 31 chords.
  EXPECT_EQ(notes, 32u * 31 * 60);
  EXPECT_EQ(player.GetPlayCut().reason, TPlayCut::kTooManyNotes);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(alerts.lines[0], FormatPlayCut(player.GetPlayCut(), limits));
}

}  // namespace
}  // namespace kvt
