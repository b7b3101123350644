// Generated scores of the kind musicians write, exported as Standard MIDI Files: the file must
// sound every note the player sounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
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

// Every sounding note-on as "tick channel key".
using TNoteOns = std::multiset<std::string>;

// Keys are strings in a multiset, so two note lists match when the same tick, channel and key
// occur the same number of times, in any order.
std::string NoteOnKey(unsigned tick, int channel, int key) {
  return std::to_string(tick) + " " + std::to_string(channel) + " " + std::to_string(key);
}

// Each case is passed to MakeRealisticScore as staves, bars and seed, and is named by
// RealisticScoreCaseName.
const TRealisticScoreCase kRealisticMidiCases[] = {{1, 40, 3}, {6, 30, 29}, {20, 24, 71}};

// Note-ons with a velocity above 0 in the independent reader's dump.
TNoteOns NoteOnsOfDump(const std::string& dump) {
  TNoteOns notes;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned tick = 0;
    int channel = -1, note = 0, velocity = 0;
    // Only lines that fill all four fields count; a note-on of velocity 0 acts as a note-off in a
    // file and is skipped.
    if (std::sscanf(line.c_str(), "%u note_on ch=%d note=%d vel=%d", &tick, &channel, &note,
                    &velocity) == 4 &&
        velocity > 0)
      notes.insert(NoteOnKey(tick, channel, note));
  }
  return notes;
}

class RealisticMidiExport : public test::SmfFileTest,
                            public testing::WithParamInterface<TRealisticScoreCase> {};

TEST_P(RealisticMidiExport, TheFileSoundsEveryNoteThePlayerSounds) {
  std::unique_ptr<TMusicScore> score =
      MakeRealisticScore(GetParam().staves, GetParam().bars, GetParam().seed);
  ASSERT_NE(score, nullptr);
  const TServices services;

  TMidiFileBuf played(8);
  TScoreMidiPlayer player(services);
  player.SetScore(score.get());
  player.BuildPlayBuffer(played);
  // An overflowed buffer would leave the expected set short, so the test stops here rather than
  // compare against it.
  ASSERT_FALSE(played.GetOverflow());
  TNoteOns expected;
  for (int i = 0; i < played.GetEventCount(); ++i) {
    const TMidiSongEvent& event = played.GetEvent(i);
    if (event.msg.IsNoteOn())
      expected.insert(NoteOnKey(event.time, event.msg.GetChannel(), event.msg.GetData1()));
  }

  const std::string path = folder + "/score.mid";
  bool complete = false;
  ASSERT_TRUE(ExportMidiFile(*score, path, 1, services, &complete));
  EXPECT_TRUE(complete);
  const TNoteOns exported = NoteOnsOfDump(Dump(path));
  // Two empty sets would compare equal, so the score must sound more notes than it has bars before
  // the comparison means anything.
  EXPECT_GT(expected.size(), static_cast<size_t>(GetParam().bars))
      << "the player sounds the score's notes";
  // The size check reports a count mismatch on its own; the set comparison then catches a note at
  // a different tick, channel or key.
  EXPECT_EQ(exported.size(), expected.size());
  EXPECT_TRUE(exported == expected);
}

INSTANTIATE_TEST_SUITE_P(GeneratedScores, RealisticMidiExport,
                         testing::ValuesIn(kRealisticMidiCases),
                         [](const auto& info) { return RealisticScoreCaseName(info.param); });

}  // namespace
}  // namespace kvt
