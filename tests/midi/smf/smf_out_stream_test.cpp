/*
 * Exercises TSMFOutStream, the Standard MIDI File writer, at three levels: single encodings, whole
 * files built by WriteFile, and files read back by an outside reader through Dump. WriteFile
 * writes the MThd header and then the chunks. It fills the first chunk through WriteFirstTrackBody
 * and, for format 1 only, one more chunk per index through WriteTrackBody. TTestWriter routes
 * those two hooks to lambdas that each test sets, and logs the indexes it is asked for.
 * TFaultyStream injects write, flush and seek failures, so the tests can check that each of them
 * makes WriteFile return false and sets IsError.
 */
#include "tests/midi/smf_dump_runner.h"
#include "midi/smf/smf_out_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "midi/smf/smf_header_info.h"
#include "tests/midi/smf_bytes.h"
#include "utils/file_stream.h"
#include "utils/precondition.h"
#include "utils/seg_ram_stream.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

// A writer whose track bodies are the test's functions.
class TTestWriter : public TSMFOutStream {
public:
  using TSMFOutStream::TSMFOutStream;

  // Called for the first chunk in every format; with no hook set, the chunk holds only the
  // end-of-track event, as EmptyFormat0File expects.
  void WriteFirstTrackBody() override {
    if (first) first(*this);
  }
  // The index is logged before the hook runs, so bodies records each call even when a test sets no
  // track hook.
  void WriteTrackBody(int index) override {
    bodies.push_back(index);
    if (track) track(*this, index);
  }

  std::function<void(TSMFOutStream&)> first;
  std::function<void(TSMFOutStream&, int)> track;
  std::vector<int> bodies;  // the track indexes written, in order
};

// A memory stream that fails its writes from a given byte on, its flush, or every seek.
class TFaultyStream : public TKRVSegRamStream {
public:
  TFaultyStream() : TKRVSegRamStream(256) {}

  // The count rises on every call, failed ones included, so once failAtByte is reached every later
  // byte fails too; failAtByte 0 drops the very first byte.
  void PutByte(int byte) override {
    if (putCount++ >= failAtByte) {
      SetFailed();
      return;
    }
    TKRVSegRamStream::PutByte(byte);
  }
  // Only marks the stream failed; the bytes already put stay in memory.
  void Flush() override {
    if (failFlush) SetFailed();
  }
  // A refused seek returns false without marking the stream failed, so the writer itself must
  // notice it.
  bool Seek(int32_t position) override {
    return refuseSeek ? false : TKRVSegRamStream::Seek(position);
  }

  // With INT32_MAX, no write in these tests reaches the limit.
  int failAtByte = INT32_MAX;
  bool failFlush = false;
  bool refuseSeek = false;

private:
  int putCount = 0;
};

// The argument order differs from TMidiMsg::Channel, which takes the port before the channel; the
// port defaults to 0.
TMidiMsg Note(bool on, int channel, int key, int velocity, int port = 0) {
  return TMidiMsg::Channel(on ? kMidiNoteOn : kMidiNoteOff, port, channel, key, velocity);
}

// ---------------------------------------------------------------------------------------
// Byte-level encoding

struct VarLenCase {
  uint32_t value;
  Bytes bytes;
};

// Each group carries seven bits, most significant first, with bit 7 set on all but the last: 200 =
// 1 * 128 + 72 gives 0x81 then 0x48, and 16384 = 128 * 128 gives 0x81, 0x80, 0x00.
TEST(SMFOutStreamTest, VariableLengthQuantities) {
  const VarLenCase cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {200, {0x81, 0x48}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {2097151, {0xFF, 0xFF, 0x7F}},
      {2097152, {0x81, 0x80, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
      // Beyond four groups the format has no encoding: the largest value is written.
      {0x10000000, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const VarLenCase& c : cases) {
    SCOPED_TRACE(c.value);
    // A fresh stream per case, so Contents holds only this value's bytes.
    TKRVSegRamStream s(64);
    TSMFOutStream out(s);
    out.WriteVarLen(c.value);
    EXPECT_EQ(Contents(s), c.bytes);
  }
}

// Both numbers are written most significant byte first.
TEST(SMFOutStreamTest, BigEndianNumbers) {
  TKRVSegRamStream s(64);
  TSMFOutStream out(s);
  out.WriteLong(0x01020304);
  out.WriteShort(0x0506);
  out.WriteShort(0x12345);  // the low 16 bits
  EXPECT_EQ(Contents(s), (Bytes{1, 2, 3, 4, 5, 6, 0x23, 0x45}));
}

struct EventCase {
  const char* name;
  std::vector<TMidiSongEvent> events;
  Bytes bytes;
  // The writer's current time once all events of the case are written.
  uint32_t timeAfter;
};

// Every channel event repeats its status byte, and a note off on channel 3 gives 0x83. The tempo's
// three bytes 0x07A120 are 500000, and the key signature's -3 is written as the byte 0xFD.
TEST(SMFOutStreamTest, EventEncodings) {
  // A wait or an unwritable status writes nothing and keeps the time, so after the wait at 100 the
  // note at 150 gets delta 150 = 0x81 0x16. An earlier event gets delta 0 without moving the time
  // back: 300, then 100 (delta 0), then 310 (delta 10).
  const EventCase cases[] = {
      {"note on", {{0, Note(true, 0, 60, 64)}}, {0x00, 0x90, 60, 64}, 0},
      {"second note at the same time keeps its status",
       {{0, Note(true, 0, 60, 64)}, {0, Note(true, 0, 64, 70)}},
       {0x00, 0x90, 60, 64, 0x00, 0x90, 64, 70}, 0},
      {"delta 200", {{200, Note(false, 3, 60, 0)}}, {0x81, 0x48, 0x83, 60, 0}, 200},
      {"deltas are from the previous event",
       {{100, Note(true, 0, 60, 64)}, {300, Note(false, 0, 60, 0)}},
       {0x64, 0x90, 60, 64, 0x81, 0x48, 0x80, 60, 0}, 300},
      {"program change has one data byte",
       {{0, TMidiMsg::Channel(kMidiProgramChange, 0, 5, 7, 0)}}, {0x00, 0xC5, 7}, 0},
      {"channel pressure has one data byte",
       {{0, TMidiMsg::Channel(kMidiChannelPressure, 0, 0, 50, 0)}}, {0x00, 0xD0, 50}, 0},
      {"control change and pitch bend have two",
       {{0, TMidiMsg::Channel(kMidiControlChange, 0, 1, 7, 100)},
        {0, TMidiMsg::Channel(kMidiPitchBend, 0, 2, 1, 65)}},
       {0x00, 0xB1, 7, 100, 0x00, 0xE2, 1, 65}, 0},
      {"the port never reaches the file", {{0, Note(true, 9, 36, 100, 7)}},
       {0x00, 0x99, 36, 100}, 0},
      {"tempo 500000", {{0, TMidiMsg::Tempo(500000)}}, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
       0},
      {"time signature 6/8", {{0, TMidiMsg::TimeSignature(6, 3)}},
       {0x00, 0xFF, 0x58, 0x04, 6, 3, 24, 8}, 0},
      {"key signature three flats minor", {{0, TMidiMsg::KeySignature(-3, true)}},
       {0x00, 0xFF, 0x59, 0x02, 0xFD, 1}, 0},
      {"key signature two sharps major", {{0, TMidiMsg::KeySignature(2, false)}},
       {0x00, 0xFF, 0x59, 0x02, 2, 0}, 0},
      {"a wait writes nothing and keeps the time",
       {{100, TMidiMsg::Wait(4)}, {150, Note(true, 0, 60, 64)}}, {0x81, 0x16, 0x90, 60, 64},
       150},
      {"a system status is no channel message",
       {{100, TMidiMsg(0x000000F0)}, {100, TMidiMsg(0x0000FFFF)}}, {}, 0},
      {"a status without bit 7 is no channel message", {{100, TMidiMsg(0x00004040)}}, {}, 0},
      {"data bytes keep seven bits", {{0, TMidiMsg(0x00FFC090)}}, {0x00, 0x90, 0x40, 0x7F}, 0},
      {"an event before the current time gets delta 0",
       {{300, Note(true, 0, 60, 64)}, {100, Note(false, 0, 60, 0)},
        {310, Note(true, 0, 62, 64)}},
       {0x82, 0x2C, 0x90, 60, 64, 0x00, 0x80, 60, 0, 0x0A, 0x90, 62, 64}, 310},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    TKRVSegRamStream s(64);
    TSMFOutStream out(s);
    // All events go through one writer in order, so each delta depends on the events before it.
    for (const TMidiSongEvent& e : c.events) out.WriteEvent(e);
    EXPECT_EQ(Contents(s), c.bytes);
    EXPECT_EQ(out.GetCurrentTime(), c.timeAfter);
    // Neither skipped nor clamped events count as errors.
    EXPECT_FALSE(out.IsError());
  }
}

// ---------------------------------------------------------------------------------------
// Files

TEST(SMFOutStreamTest, EmptyFormat0File) {
  // Expected: "MThd", header length 6, format 0, one chunk, division 192 = 0x00C0, then one "MTrk"
  // of length 4 holding only the end-of-track event 00 FF 2F 00.
  TKRVSegRamStream s(64);
  TTestWriter out(s);
  ASSERT_TRUE(out.WriteFile(0, 1, 192));
  EXPECT_EQ(Contents(s), Cat({"MThd", 0, 0, 0, 6, 0, 0, 0, 1, 0, 0xC0,  //
                              "MTrk", 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}));
  // Format 0 never asks for a further track body.
  EXPECT_TRUE(out.bodies.empty());
}

TEST(SMFOutStreamTest, Format1AnnouncesTheTempoTrackAndEveryTrack) {
  TKRVSegRamStream s(64);
  TTestWriter out(s);
  out.first = [](TSMFOutStream& w) { w.WriteEvent({0, TMidiMsg::Tempo(500000)}); };
  out.track = [](TSMFOutStream& w, int i) {
    w.WriteEvent({static_cast<uint32_t>(200 * i), Note(true, i, 60, 64)});
  };
  // Three tracks plus the first chunk, so the header announces 4.
  ASSERT_TRUE(out.WriteFile(1, 3, 192));
  EXPECT_EQ(out.bodies, (std::vector<int>{0, 1, 2}));
  // The first chunk's length 11 is 7 tempo bytes plus 4 end-of-track bytes. Track 1's note at 200
  // is written as 0x81 0x48 and track 2's at 400 as 0x83 0x10 (3 * 128 + 16), so each chunk's
  // deltas start from zero again.
  EXPECT_EQ(Contents(s),
            Cat({"MThd", 0, 0, 0, 6, 0, 1, 0, 4, 0, 0xC0,
                 "MTrk", 0, 0, 0, 11, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                 0x00, 0xFF, 0x2F, 0x00,
                 "MTrk", 0, 0, 0, 8, 0x00, 0x90, 60, 64, 0x00, 0xFF, 0x2F, 0x00,
                 "MTrk", 0, 0, 0, 9, 0x81, 0x48, 0x91, 60, 64, 0x00, 0xFF, 0x2F, 0x00,
                 "MTrk", 0, 0, 0, 9, 0x83, 0x10, 0x92, 60, 64, 0x00, 0xFF, 0x2F, 0x00}));
}

// Only format 1 writes more than the first chunk, so the header announces one chunk for
// every other format whatever count it was given.
TEST(SMFOutStreamTest, HeaderAnnouncesTheChunksWritten) {
  struct Case {
    int format, trackCount, chunks;
  };
  // Format 1 with a count of zero or below also writes only the first chunk.
  const Case cases[] = {{0, 1, 1}, {0, 5, 1}, {0, 0, 1}, {1, 0, 1}, {1, -3, 1},
                        {1, 2, 3}, {2, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.trackCount);
    TKRVSegRamStream s(64);
    TTestWriter out(s);
    ASSERT_TRUE(out.WriteFile(c.format, c.trackCount, 192));
    Bytes bytes = Contents(s);
    ASSERT_GE(bytes.size(), 14u);
    // Bytes 10 and 11 are the header's chunk count, after "MThd", the 4-byte length and the 2-byte
    // format.
    EXPECT_EQ(bytes[10] << 8 | bytes[11], c.chunks);
    // The header takes 14 bytes and each empty chunk 12: the 8-byte chunk head and the 4-byte
    // end-of-track event.
    EXPECT_EQ(bytes.size(), 14u + 12u * static_cast<size_t>(c.chunks));
  }
}

TEST(SMFOutStreamTest, TrackLengthCountsEveryBodyByte) {
  // Bodies long enough for lengths above 255 and multi-byte text lengths.
  for (int n : {0, 1, 127, 128, 300, 20000}) {
    SCOPED_TRACE(n);
    TKRVSegRamStream s(97);  // an odd segment size, so patching crosses segments
    TTestWriter out(s);
    // The text's length is a variable-length quantity, so n = 128 and above need two length bytes.
    out.first = [n](TSMFOutStream& w) { w.WriteText(0, kSMFMetaText, std::string(n, 'x')); };
    ASSERT_TRUE(out.WriteFile(0, 1, 192));
    Bytes bytes = Contents(s);
    ASSERT_GE(bytes.size(), 22u);
    // Bytes 18 to 21 are the first chunk's length field, after the 14 header bytes and "MTrk".
    const uint32_t length = static_cast<uint32_t>(bytes[18]) << 24 | bytes[19] << 16 |
                            bytes[20] << 8 | bytes[21];
    EXPECT_EQ(length, bytes.size() - 22);
    // The length is known only after the body and the end-of-track event, so it is filled in
    // afterwards; a stream that cannot seek back fails the file, as tested below.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x00, 0xFF, 0x2F, 0x00}));
  }
}

TEST(SMFOutStreamTest, WritesAfterDataAlreadyInTheStream) {
  TKRVSegRamStream s(64);
  // Eight bytes are already in the stream, so the header and the chunk length must land after
  // them, at the stream's position, not at offset 0.
  s.WriteText("wrapper!", false);
  TTestWriter out(s);
  out.first = [](TSMFOutStream& w) { w.WriteEvent({0, Note(true, 0, 60, 64)}); };
  ASSERT_TRUE(out.WriteFile(0, 1, 96));
  EXPECT_EQ(Contents(s), Cat({"wrapper!", "MThd", 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  //
                              "MTrk", 0, 0, 0, 8, 0x00, 0x90, 60, 64, 0x00, 0xFF, 0x2F, 0x00}));
}

// ---------------------------------------------------------------------------------------
// Texts

TEST(SMFOutStreamTest, TextEvent) {
  TKRVSegRamStream s(64);
  TSMFOutStream out(s);
  // The first argument is a delta, so 200 gives 0x81 0x48; the event is FF, its type, a
  // variable-length byte count, then the bytes.
  out.WriteText(200, kSMFMetaLyric, "la ");
  // An empty text still writes an event, with length 0.
  out.WriteText(0, kSMFMetaText, "");
  EXPECT_EQ(Contents(s), Cat({0x81, 0x48, 0xFF, 0x05, 3, "la ", 0x00, 0xFF, 0x01, 0}));
  EXPECT_EQ(out.GetCurrentTime(), 0u);  // WriteText leaves the time to its caller
}

// UTF-16 text is written as UTF-8 of at most 2047 bytes, dropping any character that would pass
// the limit. 2044 'a' then "aa" and a two-byte é would make 2048, so é goes and 2046 remain; a
// four-byte emoji after 2044 bytes leaves 2044.
TEST(SMFOutStreamTest, WideTextIsCutOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::u16string text;
    size_t bytes;  // UTF-8 bytes written
  };
  const std::u16string a2044(2044, u'a');
  // In "short", G, r, e and the space take one byte each, ü and ß two, and ♪ three: 11 bytes.
  const Case cases[] = {
      {"short", u"Gr\u00FC\u00DFe \u266A", 11},
      {"exactly 2047", std::u16string(2047, u'a'), 2047},
      {"ASCII beyond the limit", std::u16string(3000, u'a'), 2047},
      {"two-byte character across the limit", a2044 + u"aa\u00E9", 2046},
      {"three-byte character across the limit", a2044 + u"a\u20AC", 2045},
      {"three-byte character ending at the limit", a2044 + u"\u20AC", 2047},
      {"four-byte character across the limit", a2044 + u"\U0001F600", 2044},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKRVSegRamStream s(64);
    TSMFOutStream out(s);
    out.WriteTextW(0, kSMFMetaTrackName, c.text);
    const Bytes bytes = Contents(s);
    // Delta 0, FF and the type take three bytes, then one length byte below 128 or two from 128
    // on.
    const size_t head = c.bytes < 128 ? 4 : 5;
    ASSERT_EQ(bytes.size(), head + c.bytes);
    const std::string utf8 = Utf16ToUtf8(c.text);
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(head), bytes.end()),
              utf8.substr(0, c.bytes));
    // With two length bytes, the first is 0x80 plus the high seven bits: 2047 >> 7 = 15 gives
    // 0x8F.
    EXPECT_EQ(bytes[3], c.bytes < 128 ? c.bytes : (0x80 | c.bytes >> 7));
  }
}

TEST(SMFOutStreamTest, TextAtAnAbsoluteTime) {
  TKRVSegRamStream s(64);
  TSMFOutStream out(s);
  // WriteTextAt takes an absolute time and moves the current time: "a" at 100 gets delta 100, "b"
  // at 100 delta 0, and the note at 300 delta 200.
  out.WriteTextAt(100, kSMFMetaLyric, "a");
  out.WriteTextAt(100, kSMFMetaLyric, "b");
  out.WriteEvent({300, Note(true, 0, 60, 64)});
  EXPECT_EQ(Contents(s), Cat({100, 0xFF, 5, 1, "a", 0, 0xFF, 5, 1, "b", 0x81, 0x48, 0x90, 60,
                              64}));
  const auto written = Contents(s);
  // Unlike WriteEvent, which writes an earlier event with delta 0, a text before the current time
  // 300 throws and writes no byte.
  EXPECT_THROW(out.WriteTextAt(299, kSMFMetaLyric, "c"), TPreconditionError)
      << "a text before the current time was written";
  EXPECT_EQ(Contents(s), written);
}

// ---------------------------------------------------------------------------------------
// Failures

// A file with something in every track, for the fault tests.
void SetUpBodies(TTestWriter& out) {
  // Every chunk gets a body, so the fault tests cover body bytes of all three chunks as well as
  // the heads.
  out.first = [](TSMFOutStream& w) {
    WriteSMFHeaderInfo(w, {u"Title", u"Me", u"", u""}, true);
    w.WriteEvent({0, TMidiMsg::Tempo(500000)});
  };
  out.track = [](TSMFOutStream& w, int i) {
    w.WriteEvent({0, Note(true, i, 60, 64)});
    w.WriteEvent({192, Note(false, i, 60, 0)});
  };
}

TEST(SMFOutStreamTest, AFailedByteAnywhereFailsTheFile) {
  TKRVSegRamStream good(64);
  TTestWriter reference(good);
  SetUpBodies(reference);
  ASSERT_TRUE(reference.WriteFile(1, 2, 192));
  // The reference run's size bounds the offsets: failing at any byte from 0 to size - 1 must fail
  // the whole file.
  const int size = good.Size();
  for (int failAt = 0; failAt < size; ++failAt) {
    SCOPED_TRACE(failAt);
    TFaultyStream s;
    s.failAtByte = failAt;
    TTestWriter out(s);
    SetUpBodies(out);
    EXPECT_FALSE(out.WriteFile(1, 2, 192));
    EXPECT_TRUE(out.IsError());
  }
}

TEST(SMFOutStreamTest, FailedFlushFailsTheFile) {
  TFaultyStream s;
  // Every byte is written and only the flush fails, yet WriteFile must still report failure.
  s.failFlush = true;
  TTestWriter out(s);
  SetUpBodies(out);
  EXPECT_FALSE(out.WriteFile(1, 2, 192));
  EXPECT_TRUE(out.IsError());
}

TEST(SMFOutStreamTest, StreamThatCannotSeekBackFailsTheFile) {
  TFaultyStream s;
  s.refuseSeek = true;
  TTestWriter out(s);
  SetUpBodies(out);
  EXPECT_FALSE(out.WriteFile(1, 2, 192));
  EXPECT_TRUE(out.IsError());
}

TEST(SMFOutStreamTest, FileThatCannotBeWrittenFails) {
  // The folder does not exist, so the stream never opens and WriteFile must return false.
  TKRVFStream s(kFileModeWrite, "/nonexistent-folder/out.mid");
  ASSERT_FALSE(s.IsOpen());
  TTestWriter out(s);
  SetUpBodies(out);
  EXPECT_FALSE(out.WriteFile(1, 2, 192));
}

// ---------------------------------------------------------------------------------------
// Files read back by an independent reader (mido)

using SMFOutStreamFileTest = test::SmfFileTest;

TEST_F(SMFOutStreamFileTest, Format1FileReadsBackWithEveryEvent) {
  TMidiFileBuf tempo(4), staff0(4), staff1(4);
  tempo.AddEvent(0, TMidiMsg::Tempo(500000));
  // (3, 2) reads back as 3/4, with the writer's 24 clocks and 8 thirty-seconds.
  tempo.AddTimeSignature(0, 3, 2);
  tempo.AddKeySignature(0, 2, false);
  // AddTempo's 100 reads back as 600000 microseconds per quarter, that is 60,000,000 / 100.
  tempo.AddTempo(576, 100);
  tempo.AddKeySignature(1152, -3, true);
  // The wait at 1200 writes nothing, so the first chunk ends at 1152, its last written event.
  tempo.AddWait(1200, 4);
  staff0.AddEvent(0, Note(true, 0, 60, 80));
  staff0.AddEvent(0, Note(true, 0, 64, 80));
  staff0.AddEvent(0, TMidiMsg::Channel(kMidiProgramChange, 0, 0, 40, 0));
  staff0.AddEvent(0, TMidiMsg::Channel(kMidiControlChange, 0, 0, 7, 100));
  // Data 1 and 65 read back as 65 * 128 + 1 - 8192 = 129.
  staff0.AddEvent(192, TMidiMsg::Channel(kMidiPitchBend, 0, 0, 1, 65));
  staff0.AddEvent(192, Note(false, 0, 60, 0));
  staff0.AddEvent(192, Note(false, 0, 64, 0));
  staff0.AddEvent(384, Note(true, 0, 67, 90));
  staff0.AddEvent(20000, Note(false, 0, 67, 0));
  // Port 1 never reaches the file; channel and poly pressure read back as aftertouch and
  // polytouch.
  staff1.AddEvent(0, Note(true, 9, 36, 100, 1));
  staff1.AddEvent(96, Note(false, 9, 36, 0, 1));
  staff1.AddEvent(96, TMidiMsg::Channel(kMidiChannelPressure, 1, 9, 50, 0));
  staff1.AddEvent(100, TMidiMsg::Channel(kMidiPolyPressure, 1, 9, 36, 20));

  const std::string path = folder + "/song.mid";
  {
    TKRVFStream s(kFileModeWrite, path.c_str());
    TTestWriter out(s);
    out.first = [&](TSMFOutStream& w) {
      WriteSMFHeaderInfo(w, {u"Sonata \u266A", u"Zo\u00EB", u"\u00A9 2024", u""}, true);
      w.WriteEvents(tempo);
    };
    out.track = [&](TSMFOutStream& w, int i) {
      // Only track index 1 gets a name, written at delta 0 before its events.
      if (i == 1) w.WriteText(0, kSMFMetaTrackName, "Drums");
      w.WriteEvents(i == 0 ? staff0 : staff1);
      // 150 lies after the last event at 100, so the lyric gets delta 50 and the chunk ends there.
      if (i == 1) w.WriteTextAt(150, kSMFMetaLyric, "end");
    };
    // kSMFDivision reads back as 192 ticks; two tracks plus the first chunk give tracks=3.
    ASSERT_TRUE(out.WriteFile(1, 2, kSMFDivision));
    // The file is closed inside this scope, before Dump reads it.
    ASSERT_TRUE(s.Close());
  }
  // At tick 0 the read-back shows the program and control changes before the notes, and at 192 the
  // note-offs before the pitch bend, not the order in which they were added.
  EXPECT_EQ(Dump(path),
            "type=1 ticks=192 tracks=3\n"
            "track 0\n"
            "0 track_name [Sonata \u266A]\n"
            "0 text [By Zo\u00EB]\n"
            "0 copyright [\u00A9 2024]\n"
            "0 text [Generated by Tarlowmede Razadove]\n"
            "0 set_tempo 500000\n"
            "0 time_signature 3/4 clocks=24 n32=8\n"
            "0 key_signature D\n"
            "576 set_tempo 600000\n"
            "1152 key_signature Cm\n"
            "1152 end_of_track\n"
            "track 1\n"
            "0 program_change ch=0 program=40\n"
            "0 control_change ch=0 control=7 value=100\n"
            "0 note_on ch=0 note=60 vel=80\n"
            "0 note_on ch=0 note=64 vel=80\n"
            "192 note_off ch=0 note=60 vel=0\n"
            "192 note_off ch=0 note=64 vel=0\n"
            "192 pitchwheel ch=0 pitch=129\n"
            "384 note_on ch=0 note=67 vel=90\n"
            "20000 note_off ch=0 note=67 vel=0\n"
            "20000 end_of_track\n"
            "track 2\n"
            "0 track_name [Drums]\n"
            "0 note_on ch=9 note=36 vel=100\n"
            "96 note_off ch=9 note=36 vel=0\n"
            "96 aftertouch ch=9 value=50\n"
            "100 polytouch ch=9 note=36 value=20\n"
            "150 lyrics [end]\n"
            "150 end_of_track\n");
}

TEST_F(SMFOutStreamFileTest, Format0FileWithLongTextsReadsBack) {
  TMidiFileBuf all(4);
  all.AddEvent(0, TMidiMsg::Tempo(400000));
  for (int i = 0; i < 3; ++i) {
    // Notes 100000 ticks apart need a three-byte delta: 99950 lies between 16384 and 2097151.
    all.AddEvent(static_cast<uint32_t>(i * 100000), Note(true, i, 60 + i, 100));
    all.AddEvent(static_cast<uint32_t>(i * 100000 + 50), Note(false, i, 60 + i, 0));
  }
  // A title of three-byte characters longer than the limit: cut after 682 of them.
  const std::u16string title(700, u'\u266A');
  const std::string path = folder + "/one.mid";
  {
    TKRVFStream s(kFileModeWrite, path.c_str());
    TTestWriter out(s);
    out.first = [&](TSMFOutStream& w) {
      WriteSMFHeaderInfo(w, {title, u"", u"", u""}, true);
      w.WriteEvents(all);
    };
    ASSERT_TRUE(out.WriteFile(0, 1, kSMFDivision));
    ASSERT_TRUE(s.Close());
  }
  std::string notes;
  // 682 three-byte notes take 2046 bytes; a 683rd would make 2049, past 2047.
  for (int i = 0; i < 682; ++i) notes += "\u266A";
  EXPECT_EQ(Dump(path),
            "type=0 ticks=192 tracks=1\n"
            "track 0\n"
            "0 track_name [" + notes + "]\n"
            "0 text [Generated by Tarlowmede Razadove]\n"
            "0 set_tempo 400000\n"
            "0 note_on ch=0 note=60 vel=100\n"
            "50 note_off ch=0 note=60 vel=0\n"
            "100000 note_on ch=1 note=61 vel=100\n"
            "100050 note_off ch=1 note=61 vel=0\n"
            "200000 note_on ch=2 note=62 vel=100\n"
            "200050 note_off ch=2 note=62 vel=0\n"
            "200050 end_of_track\n");
}

}  // namespace
}  // namespace kvt
