// Generated scores of the kind musicians write, exported as Standard MIDI Files: the file must
// sound every note the player sounds.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "midi/play/score_midi_player.h"
#include "midi/smf/midi_export.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "tests/midi/smf_dump_runner.h"
#include "tests/notation/realistic_score.h"

namespace kvt {
namespace {

using TNotesPerChannel = std::array<int, 16>;

struct TRealisticMidiCase {
  int staves;
  int bars;
  uint32_t seed;
};

const TRealisticMidiCase kRealisticMidiCases[] = {{1, 40, 3}, {6, 30, 29}, {20, 24, 71}};

// Note-ons with a velocity above 0 in the independent reader's dump, per channel.
TNotesPerChannel NoteOnsOfDump(const std::string& dump) {
  TNotesPerChannel counts{};
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    int channel = -1, note = 0, velocity = 0;
    if (std::sscanf(line.c_str(), "%*u note_on ch=%d note=%d vel=%d", &channel, &note, &velocity) ==
            3 &&
        velocity > 0 && channel >= 0 && channel < 16)
      ++counts[static_cast<size_t>(channel)];
  }
  return counts;
}

class RealisticMidiExport : public test::SmfFileTest,
                            public testing::WithParamInterface<TRealisticMidiCase> {};

TEST_P(RealisticMidiExport, TheFileSoundsEveryNoteThePlayerSounds) {
  std::unique_ptr<TMusicScore> score =
      MakeRealisticScore(GetParam().staves, GetParam().bars, GetParam().seed);
  ASSERT_NE(score, nullptr);
  const TServices services;

  TMidiFileBuf played(8);
  TScoreMidiPlayer player(services);
  player.SetScore(score.get());
  player.BuildPlayBuffer(played);
  ASSERT_FALSE(played.GetOverflow());
  TNotesPerChannel expected{};
  for (int i = 0; i < played.GetEventCount(); ++i) {
    const TMidiMsg msg = played.GetEvent(i).msg;
    if (msg.IsNoteOn()) ++expected[static_cast<size_t>(msg.GetChannel())];
  }

  const std::string path = folder + "/score.mid";
  bool complete = false;
  ASSERT_TRUE(ExportMidiFile(*score, path, 1, services, &complete));
  EXPECT_TRUE(complete);
  EXPECT_EQ(NoteOnsOfDump(Dump(path)), expected);
  int notes = 0;
  for (int n : expected) notes += n;
  EXPECT_GT(notes, GetParam().bars) << "the player sounds the score's notes";
}

INSTANTIATE_TEST_SUITE_P(GeneratedScores, RealisticMidiExport,
                         testing::ValuesIn(kRealisticMidiCases),
                         [](const testing::TestParamInfo<TRealisticMidiCase>& info) {
                           return std::to_string(info.param.staves) + "Staves" +
                                  std::to_string(info.param.bars) + "BarsSeed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace kvt
