// The synthesizer rendering into a WAV file: a take holds exactly what rendered between its
// start and end, each take replaces the file whole, and a take still open when the output
// goes is written.

#include "platform/midi/synth_wav_out.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/midi/devices/midi_device_fakes.h"
#include "tests/utils/wav_take.h"

namespace kvt::test {
namespace {

namespace fs = std::filesystem;

class SynthWavOutTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("kvt_synth_wav_" + std::to_string(getpid()));
    fs::create_directories(folder);
    path = folder / "take.wav";
    out = TSynthWavOut::Open(SoundFontCandidates(""), clock, path.string());
    ASSERT_NE(out, nullptr) << "no soundfont";
  }
  void TearDown() override {
    out.reset();
    fs::remove_all(folder);
  }
  // Moves the clock on and waits until the render thread has caught up with it.
  void Play(int64_t ms) {
    const int64_t target = (clock.NowMs() + ms - 1000) * 44100 / 1000;
    clock.Advance(ms);
    for (int i = 0; i < 2000 && out->RenderedFrames() + kSynthBlockFrames <= target; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(out->RenderedFrames() + kSynthBlockFrames, target);
  }
  int FilesInFolder() const {
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  TFakeClock clock;
  fs::path folder, path;
  std::unique_ptr<TSynthWavOut> out;
};

TEST_F(SynthWavOutTest, TakeHoldsWhatRenderedBetweenItsStartAndEnd) {
  ASSERT_FALSE(out->EndTake());  // no take yet
  Play(300);                     // before the take: not in the file
  ASSERT_TRUE(out->BeginTake());
  out->Send(0x643C90, clock.NowMs());
  Play(500);
  ASSERT_TRUE(out->EndTake());
  Play(300);  // after it: not in the file either
  TWavTake take = ReadWavTake(path.string());
  ASSERT_TRUE(take.valid);
  EXPECT_NEAR(take.frames, 500 * 44100 / 1000, kSynthBlockFrames);
  EXPECT_GT(take.peak, 300);

  // The next take replaces the file whole; a silent one stays silent.
  out->Send(0x003C80, clock.NowMs());
  out->Send(0x7BB0, clock.NowMs());  // all notes off
  Play(2000);
  ASSERT_TRUE(out->BeginTake());
  Play(200);
  ASSERT_TRUE(out->EndTake());
  take = ReadWavTake(path.string());
  ASSERT_TRUE(take.valid);
  EXPECT_NEAR(take.frames, 200 * 44100 / 1000, kSynthBlockFrames);
  EXPECT_LT(take.peak, 50);
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(SynthWavOutTest, OpenTakeIsWrittenWhenTheOutputGoes) {
  ASSERT_TRUE(out->BeginTake());
  out->Send(0x643C90, clock.NowMs());
  Play(100);
  out.reset();
  const TWavTake take = ReadWavTake(path.string());
  ASSERT_TRUE(take.valid);
  EXPECT_GE(take.frames, 100 * 44100 / 1000 - kSynthBlockFrames);
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(SynthWavOutTest, TakeInAMissingFolderFailsAndLeavesNothing) {
  auto elsewhere = TSynthWavOut::Open(SoundFontCandidates(""), clock,
                                      (folder / "missing" / "take.wav").string());
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_FALSE(elsewhere->BeginTake());
  EXPECT_FALSE(elsewhere->EndTake());
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace kvt::test
