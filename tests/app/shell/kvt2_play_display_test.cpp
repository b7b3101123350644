// kvt2 under a real (virtual) display, heard through the WAV file its built-in synthesizer
// renders into (KVT_SYNTH_WAV): F5 plays the opened example to its end, and the take lasts as
// long as the example plays and is not silent; F6 ends a second play early. Only a real run
// shows that the keys reach the commands, the sequencer's messages come back to the UI thread
// and the end of the data halts play.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "midi/play/score_midi_player.h"
#include "notation/files/text/score_text_file.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/staff/music_score.h"
#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"
#include "tests/utils/wav_take.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// How long the example plays, as the program compiles it.
int64_t ExamplePlayMs(const fs::path& path) {
  const TScoreLoadResult loaded = LoadTextScoreFile(path.string(), TServices());
  if (!loaded.score) return 0;
  TScoreMidiPlayer player;
  player.SetScore(loaded.score.get());
  TMidiFileBuf buffer(16);
  player.BuildPlayBuffer(buffer);
  return player.GetPlayLengthMs();
}

class Kvt2PlayDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("play_display_home");
    // No countdown before play: the take is the play.
    WriteSettings("[Options]\nPlayDelay=0\n");
    take = home / "take.wav";
  }

  // Presses the key in the window until play has started.
  bool Press(const std::string& window, const std::string& key) const {
    for (int attempt = 0; attempt < 5; ++attempt) {
      PressKeys(window, {key});
      if (test::WaitUntil([this] { return TakeRunning(take); }, std::chrono::seconds(5),
                          std::chrono::milliseconds(50)))
        return true;
    }
    return false;
  }

  // Waits up to the seconds for the finished take.
  bool WaitForTake(int seconds) const {
    return test::WaitUntil([this] { return fs::exists(take) && !TakeRunning(take); },
                           std::chrono::seconds(seconds), std::chrono::milliseconds(50));
  }

  fs::path take;
};

TEST_F(Kvt2PlayDisplayTest, F5PlaysTheExampleIntoTheWavAndF6EndsItEarly) {
  const fs::path song = CopyExample("song.kvttxt");
  const int64_t playMs = ExamplePlayMs(song);
  ASSERT_GT(playMs, 5000);

  std::vector<std::string> environment = Environment();
  environment.push_back("KVT_SYNTH_WAV=" + take.string());
  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "120", KVT2_EXECUTABLE, song.string()}, environment);
  });
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove - \\[song", 200);
  bool started = false, ended = false, startedAgain = false, endedEarly = false;
  test::TWavTake whole, early;
  if (!window.empty()) {
    started = Press(window, "F5");
    ended = started && WaitForTake(static_cast<int>(playMs / 1000) + 30);
    whole = test::ReadWavTake(take.string());
    fs::remove(take);
    startedAgain = ended && Press(window, "F5");
    if (startedAgain) {
      // Some music (the take's length is checked), then Stop.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      PressKeys(window, {"F6"});
      endedEarly = WaitForTake(30);
      early = test::ReadWavTake(take.string());
    }
    QuitFrame(window);
  }
  runner.join();

  ASSERT_FALSE(window.empty()) << "the score was not shown: " << run.err;
  ASSERT_TRUE(started) << "F5 did not start play";
  ASSERT_TRUE(ended) << "play did not end by itself";
  ASSERT_TRUE(whole.valid);
  EXPECT_GE(whole.DurationMs(), playMs - 200);
  EXPECT_LE(whole.DurationMs(), playMs + 2000);
  EXPECT_GT(whole.peak, 300);
  ASSERT_TRUE(startedAgain) << "F5 did not start the second play";
  ASSERT_TRUE(endedEarly) << "F6 did not end play";
  ASSERT_TRUE(early.valid);
  EXPECT_GE(early.DurationMs(), 1000);
  EXPECT_LT(early.DurationMs(), playMs - 3000);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace kvt
