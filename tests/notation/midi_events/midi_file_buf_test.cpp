/*
 * Tests TMidiFileBuf, which stores song events in fixed-size segments kept sorted by time, then by
 * the message's sort rank, then by arrival order. Every add first passes the kind filter and the
 * time limit. Under an end cut-off, later events are dropped. Under a start offset, events before
 * it are chased into one record per controller, program or tempo at time 0, and the rest are
 * shifted down. When the last segment fills, the buffer grows by the step given to its constructor
 * or sets the overflow flag. An early event pushes each full segment's last event into the next,
 * so every segment below the highest used one stays full.
 */
#include "notation/midi_events/midi_file_buf.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/notation/midi_events/midi_messages.h"
#include "utils/precondition.h"

namespace kvt {
namespace {

using test::Control;
using test::NoteOff;
using test::NoteOn;
using test::Program;

class MidiFileBufTest : public testing::Test {
protected:
  // Copies the events out in index order so two buffers can be compared whole.
  std::vector<TMidiSongEvent> Events(const TMidiFileBuf& buf) const {
    std::vector<TMidiSongEvent> out;
    for (int i = 0; i < buf.GetEventCount(); ++i) out.push_back(buf.GetEvent(i));
    return out;
  }

  // Every event sorts no earlier than the one before it.
  void ExpectSorted(const TMidiFileBuf& buf) const {
    for (int i = 1; i < buf.GetEventCount(); ++i)
      ASSERT_FALSE(buf.GetEvent(i - 1).SortsAfter(buf.GetEvent(i))) << "at " << i;
  }

  // Events with distinct times, one per tick from `first`.
  void Fill(TMidiFileBuf& buf, int n, uint32_t first = 0) {
    // Uses controller 7 with values wrapping at 128, which keeps every data byte valid.
    for (int i = 0; i < n; ++i) buf.AddEvent(first + static_cast<uint32_t>(i), Control(7, i % 128));
  }
};

struct OrderCase {
  const char* name;
  std::vector<TMidiMsg> added;  // all at time 100, in this order
  std::vector<TMidiMsg> stored;
};

TEST_F(MidiFileBufTest, OrderAtEqualTime) {
  // At one time, ranks from GetSortPriority decide the order: releases and pedal off come before
  // programs and controls, pedal on comes after them, and note-ons come last. Equal ranks keep
  // arrival order.
  const OrderCase cases[] = {
      {"note off before note on", {NoteOn(60), NoteOff(60)}, {NoteOff(60), NoteOn(60)}},
      {"pedal off before note on", {NoteOn(60), Control(64, 0)}, {Control(64, 0), NoteOn(60)}},
      {"note off before pedal on",
       {Control(64, 127), NoteOff(60)},
       {NoteOff(60), Control(64, 127)}},
      {"ties keep arrival order",
       {Control(7, 1), Control(10, 2), Control(7, 3)},
       {Control(7, 1), Control(10, 2), Control(7, 3)}},
      {"program before note on", {NoteOn(60), Program(3)}, {Program(3), NoteOn(60)}},
  };
  for (const OrderCase& c : cases) {
    TMidiFileBuf buf;
    for (TMidiMsg msg : c.added) buf.AddEvent(100, msg);
    ASSERT_EQ(buf.GetEventCount(), static_cast<int>(c.stored.size())) << c.name;
    for (size_t i = 0; i < c.stored.size(); ++i)
      EXPECT_EQ(buf.GetEvent(static_cast<int>(i)).msg, c.stored[i]) << c.name << " #" << i;
  }
}

TEST_F(MidiFileBufTest, OutOfOrderTimesAreSorted) {
  TMidiFileBuf buf;
  for (uint32_t t : {500u, 100u, 300u, 100u, 0u, 900u}) buf.AddEvent(t, Control(7, 1));
  const uint32_t want[] = {0, 100, 100, 300, 500, 900};
  ASSERT_EQ(buf.GetEventCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buf.GetEvent(i).time, want[i]);
  EXPECT_EQ(buf.GetLastTime(), 900u);
}

TEST_F(MidiFileBufTest, StartOffsetChasesStateToTimeZero) {
  TMidiFileBuf buf;
  buf.SetStartOffset(960);
  buf.AddEvent(100, Program(5));
  buf.AddEvent(500, Program(9));
  buf.AddEvent(500, NoteOn(60));
  buf.AddEvent(1000, NoteOn(62));
  const auto events = Events(buf);
  ASSERT_EQ(events.size(), 2u);
  // The program at 100 is replaced by the later one at 500, which lands at time 0. The note-on at
  // 500 lies before the offset and is dropped, and the note at 1000 moves down by 960 to 40.
  EXPECT_EQ(events[0], TMidiSongEvent(0, Program(9)));
  EXPECT_EQ(events[1], TMidiSongEvent(40, NoteOn(62)));
}

TEST_F(MidiFileBufTest, ChasingKeepsOneRecordPerControllerAndChannel) {
  TMidiFileBuf buf;
  buf.SetStartOffset(1000);
  buf.AddEvent(10, Control(7, 50));
  buf.AddEvent(20, Control(10, 30));
  buf.AddEvent(30, Control(7, 90));
  buf.AddEvent(40, Control(7, 20, 1));  // another channel
  buf.AddWait(50, 4);                   // dropped
  buf.AddEvent(60, NoteOff(60));        // dropped
  const auto events = Events(buf);
  // Controller 7 on channel 0 keeps the slot of its first record but takes the later value, 90.
  // The wait and the note-off before the offset leave no record.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].msg, Control(7, 90));
  EXPECT_EQ(events[1].msg, Control(10, 30));
  EXPECT_EQ(events[2].msg, Control(7, 20, 1));
  for (const auto& e : events) EXPECT_EQ(e.time, 0u);
}

TEST_F(MidiFileBufTest, ChasedRecordThatChangesRankKeepsTheOrder) {
  TMidiFileBuf buf;
  buf.SetStartOffset(960);
  buf.AddEvent(100, Control(64, 0));    // pedal off: first at time 0
  buf.AddEvent(960, Control(7, 90));    // at the start: time 0
  buf.AddEvent(200, Control(64, 127));  // replaces the pedal off; pedal on ranks later
  ASSERT_EQ(buf.GetEventCount(), 2);
  // Pedal off took rank 1 at time 0, ahead of volume. Once pedal on replaces it with rank 3, the
  // record must move behind volume, or the stored order would break.
  EXPECT_EQ(buf.GetEvent(0).msg, Control(7, 90));
  EXPECT_EQ(buf.GetEvent(1).msg, Control(64, 127));
  ExpectSorted(buf);
}

TEST_F(MidiFileBufTest, ChasedTemposCollapseToTheLatest) {
  TMidiFileBuf buf;
  buf.SetStartOffset(960);
  buf.AddTempo(100, 90);
  buf.AddTempo(700, 140);
  buf.AddTempo(300, 60);  // earlier than the last chased tempo: dropped
  ASSERT_EQ(buf.GetEventCount(), 1);
  EXPECT_EQ(buf.GetEvent(0).time, 0u);
  // Only the latest chased tempo by source time survives: 140 bpm from tick 700, now at time 0.
  EXPECT_EQ(buf.GetEvent(0).msg.GetTempoBpm(), 140);
}

TEST_F(MidiFileBufTest, EndCutoffDropsEventsFromTheLimit) {
  TMidiFileBuf buf;
  buf.SetEndCutoff(768);
  buf.AddEvent(767, NoteOn(60));
  buf.AddEvent(768, NoteOff(60));
  buf.AddEvent(9000, NoteOn(60));
  // The cut-off excludes the limit itself: 767 stays, while 768 and later go.
  ASSERT_EQ(buf.GetEventCount(), 1);
  EXPECT_EQ(buf.GetEvent(0).time, 767u);
}

TEST_F(MidiFileBufTest, FilterDropsKinds) {
  TMidiFileBuf buf;
  // The filter is a mask of kinds to drop, so only the time signature remains.
  buf.SetFilter(1u << kMidiKindTempo | 1u << kMidiKindWait);
  buf.AddTempo(0, 100);
  buf.AddWait(0, 2);
  buf.AddTimeSignature(0, 3, 2);
  ASSERT_EQ(buf.GetEventCount(), 1);
  EXPECT_EQ(buf.GetEvent(0).msg.GetKind(), kMidiKindTimeSig);
}

TEST_F(MidiFileBufTest, ResetClearsTheRenderingButKeepsTheMode) {
  TMidiFileBuf buf;
  buf.SetStartOffset(100);
  buf.SetFilter(1);
  buf.AddTempo(500, 100);
  buf.Reset();
  EXPECT_TRUE(buf.IsEmpty());
  EXPECT_EQ(buf.GetEventCount(), 0);
  // Reset empties the events and clears the limit and the filter, but the limit mode stays
  // kMidiStartOffset.
  EXPECT_EQ(buf.GetTimeLimit(), 0u);
  EXPECT_EQ(buf.GetFilter(), 0);
  EXPECT_EQ(buf.GetTimeLimitMode(), kMidiStartOffset);
  buf.AddEvent(50, NoteOn(60));  // limit 0: no chase any more
  EXPECT_EQ(buf.GetEventCount(), 1);
}

TEST_F(MidiFileBufTest, FullBufferWithoutGrowthSetsOverflow) {
  // A growth step of 0 adds no segment, so the first full segment is all the room there is.
  TMidiFileBuf buf(0);
  Fill(buf, kMidiSegmentEvents);
  EXPECT_FALSE(buf.GetOverflow());
  buf.AddEvent(1u << 20, NoteOn(60));
  EXPECT_TRUE(buf.GetOverflow());
  // The overflowing event is dropped, and the count stays at one segment's worth.
  EXPECT_EQ(buf.GetEventCount(), kMidiSegmentEvents);
}

TEST_F(MidiFileBufTest, GrowthTakesTheEventIntoANewSegment) {
  TMidiFileBuf buf(5);
  Fill(buf, kMidiSegmentEvents);
  buf.AddEvent(1u << 20, NoteOn(60));
  EXPECT_FALSE(buf.GetOverflow());
  EXPECT_EQ(buf.GetEventCount(), kMidiSegmentEvents + 1);
  // The growth step of 5 brings the segment count to 6, while only the second segment, index 1,
  // holds the new event.
  EXPECT_EQ(buf.GetSegmentCount(), 6);
  EXPECT_EQ(buf.GetHighestUsedSegment(), 1);
  EXPECT_EQ(buf.GetEvent(kMidiSegmentEvents).msg, NoteOn(60));
}

TEST_F(MidiFileBufTest, EarlyEventCascadesThroughFullSegments) {
  TMidiFileBuf buf(1);
  Fill(buf, 2 * kMidiSegmentEvents + 10, 1000);
  // With growth 1, the buffer holds two full segments and ten more events from tick 1000. The
  // event at 5 goes to the front, so each full segment passes its last event on to the next.
  buf.AddEvent(5, NoteOn(60));
  buf.AddEvent(1000 + kMidiSegmentEvents, NoteOff(60));  // ties with an event in the middle
  // The note-off ranks 0, so it lands before the stored control change at its tick, and the count
  // rises by the two added events.
  EXPECT_EQ(buf.GetEventCount(), 2 * kMidiSegmentEvents + 12);
  EXPECT_EQ(buf.GetEvent(0), TMidiSongEvent(5, NoteOn(60)));
  ExpectSorted(buf);
  // The invariant: every segment below the highest used one is full.
  for (int s = 0; s < buf.GetHighestUsedSegment(); ++s)
    EXPECT_EQ(buf.GetSegment(s)->count, kMidiSegmentEvents) << s;
}

// A batch added at once ends as the same events added one by one: order at equal times,
// filters, time limits, chasing, growth and overflow alike.
struct BatchCase {
  const char* name;
  int growth;
  int storedEvents;  // stored first, one per tick from 1000
  void (*limit)(TMidiFileBuf&);
  std::vector<TMidiSongEvent> batch;
};

TEST_F(MidiFileBufTest, ABatchEndsAsTheSameEventsAddedOneByOne) {
  const auto none = [](TMidiFileBuf&) {};
  const auto cutoff = [](TMidiFileBuf& b) { b.SetEndCutoff(1500); };
  const auto offset = [](TMidiFileBuf& b) { b.SetStartOffset(1200); };
  const auto filtered = [](TMidiFileBuf& b) { b.SetFilter(1u << kMidiKindTempo); };
  const int full = kMidiSegmentEvents;
  const std::vector<TMidiSongEvent> scattered = {
      {3000, NoteOff(60)}, {1001, NoteOff(61)}, {1001, NoteOn(62)},    {1001, NoteOff(62)},
      {5, Control(64, 0)}, {1500, NoteOff(63)}, {1001, Control(7, 9)}, {1300, NoteOff(64)}};
  const std::vector<TMidiSongEvent> withTempo = {
      {1100, TMidiMsg::TempoFromBpm(90)}, {1001, NoteOff(61)}, {4000, NoteOff(62)}};
  const std::vector<TMidiSongEvent> chased = {
      {1300, NoteOff(60)}, {10, Control(7, 5)}, {20, Control(7, 6)}, {1100, NoteOff(61)}};
  std::vector<TMidiSongEvent> many;
  // Multiplying by 7919 modulo 5000 scatters the times, some before and some among the stored
  // events, with more events than one segment holds.
  for (int i = 0; i < full + 7; ++i)
    many.emplace_back(static_cast<uint32_t>((i * 7919) % 5000), NoteOff(i % 128));
  // Each case gives a name, a growth step, the number of events stored first, a limit set
  // beforehand and the batch.
  const BatchCase cases[] = {
      {"scattered among stored", 0, 300, none, scattered},
      {"into an empty buffer", 0, 0, none, scattered},
      {"end cut-off", 0, 300, cutoff, scattered},
      {"start offset drops earlier notes", 0, 300, offset, scattered},
      {"filtered kind", 0, 300, filtered, withTempo},
      {"chased records fall back", 0, 300, offset, chased},
      {"growth", 2, full - 3, none, many},
      {"no room", 0, full - 3, none, many},
      {"across a full segment", 1, full + 4, none, scattered},
  };
  for (const BatchCase& c : cases) {
    TMidiFileBuf once(c.growth);
    TMidiFileBuf oneByOne(c.growth);
    for (TMidiFileBuf* buf : {&once, &oneByOne}) {
      c.limit(*buf);
      Fill(*buf, c.storedEvents, 1000);
    }
    once.AddEvents(c.batch);
    for (const TMidiSongEvent& event : c.batch) {
      oneByOne.AddEvent(event);
      // One-by-one adding stops at the first overflow, so the batch must end where single adds
      // would first overflow.
      if (oneByOne.GetOverflow()) break;
    }
    EXPECT_EQ(Events(once), Events(oneByOne)) << c.name;
    EXPECT_EQ(once.GetOverflow(), oneByOne.GetOverflow()) << c.name;
    EXPECT_EQ(once.GetSegmentCount(), oneByOne.GetSegmentCount()) << c.name;
    // Batches must keep the rule that every segment below the highest used one is full.
    for (int s = 0; s < once.GetHighestUsedSegment(); ++s)
      EXPECT_EQ(once.GetSegment(s)->count, kMidiSegmentEvents) << c.name << " segment " << s;
  }
}

TEST_F(MidiFileBufTest, AnEventCarriedIntoTheNextSegmentStaysBeforeItsEquals) {
  TMidiFileBuf buf(1);
  // Equal times and ranks across the segment boundary: arrival order is their order.
  std::vector<TMidiMsg> arrived;
  for (int i = 0; i < kMidiSegmentEvents + 5; ++i) {
    // Controller and value both vary, so every event is a distinct message that can be traced
    // after the move.
    arrived.push_back(Control(20 + i / 128, i % 128));
    buf.AddEvent(1000, arrived.back());
  }
  // The early event pushes the last control change of segment 0 into segment 1, where it must sort
  // ahead of the five equals already there.
  buf.AddEvent(5, NoteOn(60));
  ASSERT_EQ(buf.GetEventCount(), kMidiSegmentEvents + 6);
  EXPECT_EQ(buf.GetEvent(0).msg, NoteOn(60));
  for (size_t i = 0; i < arrived.size(); ++i)
    ASSERT_EQ(buf.GetEvent(static_cast<int>(i) + 1).msg, arrived[i]) << "event " << i;
}

TEST_F(MidiFileBufTest, SegmentLimits) {
  TMidiFileBuf buf;
  // AllocSegments clamps a request to kMidiMaxSegments, and Grow at the maximum adds none.
  EXPECT_EQ(buf.AllocSegments(5000), kMidiMaxSegments);
  EXPECT_EQ(buf.GetSegmentCount(), kMidiMaxSegments);
  EXPECT_EQ(buf.Grow(3), 0);
  EXPECT_EQ(buf.AllocSegments(1020), 1020);
  // From 1020 segments, Grow adds only 4 of the 16 asked, reaching the maximum. Indexes outside 0
  // to count - 1 give nullptr.
  EXPECT_EQ(buf.Grow(16), 4);
  EXPECT_EQ(buf.GetSegmentCount(), kMidiMaxSegments);
  EXPECT_EQ(buf.GetSegment(kMidiMaxSegments), nullptr);
  EXPECT_EQ(buf.GetSegment(-1), nullptr);
}

TEST_F(MidiFileBufTest, AllocatingNoSegmentIsAPreconditionFailure) {
  TMidiFileBuf buf;
  buf.AllocSegments(2);
  buf.AddEvent(0, NoteOn(60));
  const TMidiSongEventBuf* first = buf.GetSegment(0);
  // The failing call throws before touching anything: the same two segments, the same first
  // segment and its event remain.
  EXPECT_THROW(buf.AllocSegments(0), TPreconditionError);
  EXPECT_EQ(buf.GetSegmentCount(), 2);
  EXPECT_EQ(buf.GetSegment(0), first);
  EXPECT_EQ(buf.GetEventCount(), 1);
}

TEST_F(MidiFileBufTest, EventIndexOutsideIsAPreconditionFailure) {
  TMidiFileBuf buf;
  buf.AddEvent(0, NoteOn(60));
  // Indexes 1 and -1 both fall outside the single stored event and throw.
  EXPECT_THROW(buf.GetEvent(1), TPreconditionError);
  EXPECT_THROW(buf.GetEvent(-1), TPreconditionError);
  EXPECT_EQ(buf.GetEventCount(), 1);
}

TEST_F(MidiFileBufTest, PauseAfterTheLastEvent) {
  TMidiFileBuf buf;
  buf.AddEvent(1000, NoteOff(60));
  buf.AddPause(2);
  ASSERT_EQ(buf.GetEventCount(), 3);
  // AddPause(2) puts a tempo of 1,000,000 microseconds and a wait of 8 one tick after the last
  // event, which adds 2000 ms to the play length.
  EXPECT_EQ(buf.GetEvent(1).time, 1001u);
  EXPECT_EQ(buf.GetEvent(1).msg.GetTempoMicros(), 1000000u);
  EXPECT_EQ(buf.GetEvent(2).time, 1001u);
  EXPECT_EQ(buf.GetEvent(2).msg.GetWaitLength(), 8);
  EXPECT_EQ(buf.GetPlayLength(0) - buf.GetPlayLength(1001), 2000);
}

TEST_F(MidiFileBufTest, PauseUnderAStartOffsetLandsAfterTheLastEvent) {
  TMidiFileBuf buf;
  buf.SetStartOffset(960);
  buf.AddEvent(1000, NoteOn(60));  // stored at 40
  buf.AddPause(1);
  ASSERT_EQ(buf.GetEventCount(), 3);
  // The pause follows the stored time 40, not the 1000 passed in, so it lands at 41. One second of
  // pause is a wait of 4.
  EXPECT_EQ(buf.GetEvent(2).time, 41u);
  EXPECT_EQ(buf.GetEvent(2).msg.GetWaitLength(), 4);
}

struct FindCase {
  std::vector<uint32_t> times;
  uint32_t t;
  int index;
};

TEST_F(MidiFileBufTest, FindTimeIndex) {
  // The cases show how the index is chosen. An exact time gives the first event at it (192 gives
  // 1), and a time between events gives the last one before it (200 gives 2). A time before the
  // first event, or an empty buffer, gives 0. A time past the last event gives count - 2, held at
  // 0 when only one event exists.
  const FindCase cases[] = {
      {{0, 192, 192, 384}, 192, 1},
      {{0, 192, 192, 384}, 200, 2},
      {{0, 192, 192, 384}, 0, 0},
      {{0, 192, 192, 384}, 384, 3},
      {{0, 192, 192, 384}, 385, 2},  // past the last event: count - 2
      {{10, 20}, 5, 0},
      {{}, 0, 0},
      {{}, 500, 0},
      {{100}, 50, 0},
      {{100}, 100, 0},
      {{100}, 200, 0},  // one event: never a negative index
  };
  for (const FindCase& c : cases) {
    TMidiFileBuf buf;
    for (uint32_t time : c.times) buf.AddEvent(time, Control(7, 1));
    EXPECT_EQ(buf.FindTimeIndex(c.t), c.index) << c.times.size() << " events, t " << c.t;
  }
}

TEST_F(MidiFileBufTest, PlayLength) {
  TMidiFileBuf buf;
  EXPECT_EQ(buf.GetPlayLength(0), 0);
  // With no events, GetPlayLength(768) still converts at 120 bpm, so 768 ticks are 2000 ms.
  EXPECT_EQ(buf.GetPlayLength(768), 2000);  // 120 bpm from the start
  buf.AddEvent(0, NoteOn(60));
  buf.AddEvent(768, NoteOff(60));
  // Passed 0, it measures up to the last event at 768; passed 384, it stops halfway at 1000 ms.
  EXPECT_EQ(buf.GetPlayLength(0), 2000);
  EXPECT_EQ(buf.GetPlayLength(384), 1000);
  buf.AddTempo(384, 60);
  // The tempo at 384 turns the second half into 384 ticks at 60 bpm, which is 2000 ms, for 3000 in
  // all.
  EXPECT_EQ(buf.GetPlayLength(0), 1000 + 2000);
}

}  // namespace
}  // namespace kvt
