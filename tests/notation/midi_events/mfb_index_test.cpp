/*
 * Tests tick/millisecond conversion and the two cursors over a TMidiFileBuf. TMFBIndex only steps,
 * clamps and searches for tempo or wait records. TMFBTimeIndex also tracks the tempo in force and
 * the milliseconds elapsed, so seeking by tick or by time has to replay every tempo change and
 * wait passed on the way. With no tempo record, the conversions assume 500,000 microseconds per
 * quarter, which is 192 ticks a half second.
 */
#include "notation/midi_events/mfb_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/notation/midi_events/midi_messages.h"

namespace kvt {
namespace {

using test::NoteOn;

struct MsCase {
  uint32_t tempo;
  uint32_t ticks;
  int64_t ms;
};

TEST(MidiTimeTest, TicksToMs) {
  const MsCase cases[] = {
      {500000, 0, 0},     {500000, 192, 500}, {500000, 192000, 500000},  // two pieces of 96,000
      {1000000, 48, 250}, {500001, 191, 497},                            // truncated
      {0, 1000, 0},
  };
  // The cases fit ms = ticks × tempo / 192,000, cut toward zero. For example, 1,000,000 × 48 /
  // 192,000 = 250, and 500,001 × 191 / 192,000 ≈ 497.4 gives 497; a zero tempo yields 0.
  for (const MsCase& c : cases)
    EXPECT_EQ(MidiTicksToMs(c.tempo, c.ticks), c.ms) << c.tempo << " " << c.ticks;
}

TEST(MidiTimeTest, LongestSpanAtSlowestTempoDoesNotOverflow) {
  const uint32_t ticks = std::numeric_limits<uint32_t>::max();
  // The comparison is a ratio in doubles, so only a result that wrapped around or lost its high
  // bits would miss the 0.1% tolerance.
  const double want = static_cast<double>(ticks) * kMidiMaxTempoMicros / 192000.0;
  const double got = static_cast<double>(MidiTicksToMs(kMidiMaxTempoMicros, ticks));
  EXPECT_NEAR(got / want, 1.0, 1e-3);
}

TEST(MidiTimeTest, MsToTicks) {
  // The inverse is ticks = ms × 192,000 / tempo, so 1000 × 192,000 / 500,000 = 384. Negative times
  // give 0, and a result past the uint32 range is clamped to its maximum.
  EXPECT_EQ(MidiMsToTicks(500000, 1000), 384u);
  EXPECT_EQ(MidiMsToTicks(500000, -5), 0u);
  EXPECT_EQ(MidiMsToTicks(0, 1), 192000u);  // a zero tempo is taken as 1
  EXPECT_EQ(MidiMsToTicks(1, std::numeric_limits<int64_t>::max()),
            std::numeric_limits<uint32_t>::max());
}

TEST(MFBIndexTest, EmptyBufferNeverMoves) {
  TMidiFileBuf buf;
  TMFBIndex index(buf);
  index.Next();
  index.SetIndex(7);
  // On an empty buffer, SetIndex still leaves the cursor at 0, and no position counts as valid.
  EXPECT_EQ(index.GetIndex(), 0);
  EXPECT_FALSE(index.IsValid());
  EXPECT_FALSE(index.CanMove(1));
  EXPECT_FALSE(index.CanMove(-1));
  EXPECT_FALSE(index.NextTempoOrWait(1));

  // The time still runs at the default tempo (192 ticks a half second) with no event to step to.
  TMFBTimeIndex time(buf);
  time.SeekMs(5000);
  // At the default tempo, 5000 ms is 5000 × 192,000 / 500,000 = 1920 ticks. SeekTime(960) below
  // gives back 2500 ms the same way.
  EXPECT_EQ(time.GetCurrentTick(), 1920u);
  EXPECT_EQ(time.GetElapsedMs(), 5000);
  time.SeekTime(960);
  time.SetIndex(3);
  EXPECT_EQ(time.GetIndex(), 0);
  EXPECT_EQ(time.GetElapsedMs(), 2500);
}

TEST(MFBIndexTest, StepsAndSearchesForTempoOrWait) {
  TMidiFileBuf buf;
  buf.AddEvent(0, NoteOn(60));
  buf.AddTempo(100, 90);
  buf.AddEvent(200, NoteOn(62));
  buf.AddWait(300, 1);
  buf.AddEvent(400, NoteOn(64));
  TMFBIndex index(buf);
  // The events are note, tempo, note, wait and note at indexes 0 to 4. The forward search skips
  // notes to reach 1 and then 3, and when none is left it returns false without moving.
  EXPECT_TRUE(index.NextTempoOrWait(1));
  EXPECT_EQ(index.GetIndex(), 1);
  EXPECT_TRUE(index.NextTempoOrWait(1));
  EXPECT_EQ(index.GetIndex(), 3);
  EXPECT_FALSE(index.NextTempoOrWait(1));
  EXPECT_EQ(index.GetIndex(), 3);
  EXPECT_TRUE(index.NextTempoOrWait(-1));
  EXPECT_EQ(index.GetIndex(), 1);
  // Step and SetIndex clamp to the first and last index, and Next at the last event stays put.
  index.Step(-1);
  EXPECT_EQ(index.GetIndex(), 0);
  index.Step(-1);
  EXPECT_EQ(index.GetIndex(), 0);
  index.SetIndex(99);
  EXPECT_EQ(index.GetIndex(), 4);
  index.Next();
  EXPECT_EQ(index.GetIndex(), 4);
}

class MFBTimeIndexTest : public testing::Test {
protected:
  void SetUp() override {
    buf.AddEvent(0, NoteOn(60));    // 120 bpm by default
    buf.AddEvent(192, NoteOn(62));  // 500 ms
    buf.AddTempo(384, 60);          // 1000 ms
    buf.AddEvent(576, NoteOn(64));  // 2000 ms
    buf.AddWait(768, 4);            // 3000 ms, then one second of waiting
    buf.AddEvent(960, NoteOn(65));  // 4000 + 1000 = 5000 ms
  }
  TMidiFileBuf buf;
};

TEST_F(MFBTimeIndexTest, ElapsedAtEachEvent) {
  const int64_t want[] = {0, 500, 1000, 2000, 4000, 5000};
  TMFBTimeIndex index(buf);
  for (int i = 0; i < buf.GetEventCount(); ++i) {
    index.SetIndex(i);
    // The wait at index 4 already counts its own second: 3000 + 1000. The note after it adds 192
    // ticks at 60 bpm, another 1000 ms.
    EXPECT_EQ(index.GetElapsedMs(), want[i]) << i;
  }
  index.SetIndex(1);  // backwards: rewinds
  // Going back also resets the tempo, to the 500,000 microsecond default in force at index 1.
  EXPECT_EQ(index.GetElapsedMs(), 500);
  EXPECT_EQ(index.GetTempo(), 500000u);
}

TEST_F(MFBTimeIndexTest, SeekTime) {
  TMFBTimeIndex index(buf);
  index.SeekTime(480);
  // Index 2 is the tempo at tick 384, the last event not after 480. The extra 96 ticks at 60 bpm
  // add 500 ms to its 1000.
  EXPECT_EQ(index.GetIndex(), 2);
  EXPECT_EQ(index.GetCurrentTick(), 480u);
  EXPECT_EQ(index.GetElapsedMs(), 1500);
}

struct SeekMsCase {
  int64_t ms;
  uint32_t tick;
};

TEST_F(MFBTimeIndexTest, SeekMs) {
  // Take 700 ms, which also seeks backwards from 5500: it lies 200 ms past the note at tick 192,
  // and 200 ms at 120 bpm is 76.8 ticks, so 192 + 76 = 268. Likewise, 2500 lies 500 ms past tick
  // 576 at 60 bpm, adding 96.
  const SeekMsCase cases[] = {{0, 0},      {250, 96},    {1500, 480},
                              {2500, 672}, {5500, 1056}, {700, 268}};
  TMFBTimeIndex index(buf);
  for (const SeekMsCase& c : cases) {
    index.SeekMs(c.ms);
    EXPECT_EQ(index.GetCurrentTick(), c.tick) << c.ms;
  }
}

TEST(MFBTimeIndexRegressionTest, SeekMsKeepsATempoThatSharesItsTimeWithEarlierEvents) {
  TMidiFileBuf buf;
  buf.AddEvent(0, TMidiMsg::Channel(kMidiControlChange, 0, 0, 7, 100));
  buf.AddTempo(0, 60);  // same time and rank: stored after the control change
  TMFBTimeIndex index(buf);
  // The tempo sorts after the control change at tick 0, yet the seek must still apply it, so 1000
  // ms at 60 bpm reaches tick 192.
  index.SeekMs(1000);
  EXPECT_EQ(index.GetCurrentTick(), 192u);
  EXPECT_EQ(index.GetElapsedMs(), 1000);
}

TEST(MFBTimeIndexRegressionTest, OneEventBuffer) {
  TMidiFileBuf buf;
  buf.AddEvent(100, NoteOn(60));
  TMFBTimeIndex index(buf);
  index.SeekTime(1000);
  EXPECT_EQ(index.GetIndex(), 0);
  // GetPlayLength counts up to the given tick, or to the last event when passed 0. At the default
  // tempo, 1000 ticks are 2604.2 ms and the event's 100 ticks are 260.4 ms, both truncated.
  EXPECT_EQ(buf.GetPlayLength(1000), 2604);
  EXPECT_EQ(buf.GetPlayLength(0), 260);
}

}  // namespace
}  // namespace kvt
