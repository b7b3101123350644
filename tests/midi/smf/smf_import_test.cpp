/*
 * Exercises the Standard MIDI File reader on byte images built in memory. Be32, Header and Track
 * assemble chunks, and SmfImportTest::Read feeds them through a flat RAM stream to TSMFImport,
 * collecting the ok flag, the warning count and the text log; Events then lists one track of the
 * fixture's TSMFData. The data object lives across reads within a test, so the table test resets
 * it before each case. Event times are expected in score ticks of 192 to a quarter, whatever
 * division the file states.
 */
#include "midi/smf/smf_import.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/midi/smf_bytes.h"
#include "utils/flat_ram_stream.h"
#include "utils/seg_ram_stream.h"

namespace kvt {
namespace {

// Big-endian pieces of a file.
Bytes Be32(uint32_t v) {
  // Most significant byte first, as SMF lengths are stored: Be32(6) gives 0, 0, 0, 6.
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
// The chunk is the tag, a length of 6, then format, track count and division as 16-bit big-endian
// values; a division with its top bit set, as 0xE728, selects SMPTE timing.
Bytes Header(int tracks, int division, int format = 1) {
  Bytes b = Cat({"MThd", 0, 0, 0, 6, 0, format, tracks >> 8, tracks & 255});
  b.push_back(static_cast<uint8_t>((division >> 8) & 255));
  b.push_back(static_cast<uint8_t>(division & 255));
  return b;
}
// The length counts only the body, not the tag or the length itself: a 4-byte body makes a 12-byte
// chunk.
Bytes Track(const Bytes& body) {
  Bytes b = Cat({"MTrk"});
  const Bytes len = Be32(static_cast<uint32_t>(body.size()));
  b.insert(b.end(), len.begin(), len.end());
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A delta of 0 and the end-of-track meta with zero length; a well-formed track body ends with it.
const Bytes kEnd = {0, 0xFF, 0x2F, 0};

struct TReadResult {
  bool ok = false;
  std::string log;
  int warnings = 0;
};

class SmfImportTest : public testing::Test {
protected:
  // The bytes are kept in the fixture and read as a flat stream whose size and capacity both equal
  // the byte count; the log stream gathers warnings and errors.
  TReadResult Read(Bytes bytes) {
    file = std::move(bytes);
    TKRVFlatRamStream input(file.data(), static_cast<int>(file.size()),
                            static_cast<int>(file.size()));
    TKRVSegRamStream log(2048);
    TSMFImport reader(data, input, &log);
    TReadResult r;
    r.ok = reader.ReadFile();
    r.warnings = reader.GetWarningCount();
    // The log is rewound and read back byte by byte until the stream reports an error at its end,
    // so r.log holds exactly what the reader wrote.
    log.Rewind();
    for (int c = log.GetByte(); !log.IsError(); c = log.GetByte())
      r.log.push_back(static_cast<char>(c));
    return r;
  }
  std::vector<TMidiSongEvent> Events(int track) {
    std::vector<TMidiSongEvent> out;
    const TMidiFileBuf& events = data.GetTrack(track)->GetEvents();
    for (int i = 0; i < events.GetEventCount(); ++i) out.push_back(events.GetEvent(i));
    return out;
  }
  Bytes file;
  TSMFData data;
};

TEST_F(SmfImportTest, ReadsTheFileAsTheByteTableSays) {
  struct Case {
    const char* what;
    Bytes file;
    bool ok;
    const char* logPart;  // "" for an empty log
    int track;
    uint32_t time;  // of the first event of the track
    uint32_t word;  // its record
  };
  // The note sits half a quarter in for every division case: 48 of 96, 240 of 480 (0x81 0x70 is
  // 128 + 112), 16 of 32 for division 0, and 250 ticks at 1000 a second for SMPTE; each gives 96
  // score ticks.
  const Bytes note = {0x90, 60, 100};
  // Tempos are stored as the microseconds of a whole bpm: 700,000 is 85.7 bpm, rounded to 86,
  // stored as 60,000,000 / 86 = 697,674; 666,667 rounds to 90 and is stored as 666,666. Values
  // outside the range are held to kSMFMaxTempoBpm or kSMFMinTempoBpm.
  const Case cases[] = {
      {"wrapped in another container",
       Cat({"RIFF", 1, 2, 3}) + Header(1, 192) + Track(Bytes{0} + note + kEnd), true, "", 0, 0,
       0x00643C90},
      {"one stray byte before the tag", Header(1, 192) + Bytes{7} + Track(Bytes{0} + note + kEnd),
       true, "Warning[", 0, 0, 0x00643C90},
      {"division 96", Header(1, 96) + Track(Bytes{48} + note + kEnd), true, "", 0, 96, 0x00643C90},
      {"division 480", Header(1, 480) + Track(Bytes{0x81, 0x70} + note + kEnd), true, "", 0, 96,
       0x00643C90},
      {"division 0 counts as 32", Header(1, 0) + Track(Bytes{16} + note + kEnd), true, "", 0, 96,
       0x00643C90},
      // 25 frames of 40 ticks: 1000 ticks a second, 500 a quarter at 120 bpm.
      {"SMPTE division", Header(1, 0xE728) + Track(Bytes{0x81, 0x7A} + note + kEnd), true, "", 0,
       96, 0x00643C90},
      {"note-on with velocity 0 is a note off",
       Header(1, 192) + Track(Bytes{0, 0x91, 60, 0} + kEnd), true, "", 0, 0, 0x00003C81},
      {"data byte with no status", Header(1, 192) + Track(Bytes{0, 60, 0} + note + kEnd), true,
       "Unexpected running status", 0, 0, 0x00643C90},
      {"tempo 500,000", Header(1, 192) + Track(Bytes{0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20} + kEnd),
       true, "", 0, 0, 0x1007A120},
      {"tempo 700,000 stored by the nearest whole bpm (86)",
       Header(1, 192) + Track(Bytes{0, 0xFF, 0x51, 3, 0x0A, 0xAE, 0x60} + kEnd), true, "", 0, 0,
       0x10000000u | 697674u},
      {"tempo 666,667 rounds to 90 bpm",
       Header(1, 192) + Track(Bytes{0, 0xFF, 0x51, 3, 0x0A, 0x2C, 0x2B} + kEnd), true, "", 0, 0,
       0x10000000u | 666666u},
      {"tempo 1 is held to the fastest tempo",
       Header(1, 192) + Track(Bytes{0, 0xFF, 0x51, 3, 0, 0, 1} + kEnd), true, "", 0, 0,
       0x10000000u | (60000000u / kSMFMaxTempoBpm)},
      {"the slowest tempo meta is held to the slowest tempo",
       Header(1, 192) + Track(Bytes{0, 0xFF, 0x51, 3, 0xFF, 0xFF, 0xFF} + kEnd), true, "", 0, 0,
       0x10000000u | (60000000u / kSMFMinTempoBpm)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset(0) empties the data shared by all cases, so each case sees only the tracks of its own
    // file.
    data.Reset(0);
    const TReadResult r = Read(c.file);
    EXPECT_EQ(r.ok, c.ok);
    // An empty logPart demands an entirely empty log, so an unexpected warning in a clean case
    // fails too.
    if (*c.logPart)
      EXPECT_NE(r.log.find(c.logPart), std::string::npos) << r.log;
    else
      EXPECT_EQ(r.log, "");
    ASSERT_GT(data.GetTrackCount(), c.track);
    const auto events = Events(c.track);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].time, c.time);
    EXPECT_EQ(events[0].msg.GetWord(), c.word);
  }
}

TEST_F(SmfImportTest, MessagesAreNumberedLinesEndingInCrLf) {
  const TReadResult r =
      Read(Header(1, 192) + Bytes{7} + Track(Bytes{0} + Bytes{0x90, 60, 100} + kEnd));
  // One stray byte before the track tag gives exactly one warning, checked word for word with its
  // bracketed number and CRLF ending.
  EXPECT_EQ(r.log, "Warning[18]: Expected string [MTrk] not found in proper place\r\n");
  EXPECT_EQ(r.warnings, 1);
  // Six bytes starting with RIFF and holding no header are rejected, with ok false and an error
  // line.
  const TReadResult bad = Read(Cat({"RIFF", 0, 0}));
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.log, "Error[6]: This is not a MIDI file.\r\n");
}

TEST_F(SmfImportTest, RunningStatusAcrossAMetaEventWarnsAndGoesOn) {
  // A note-on at 0, a text meta "x" at 0, then delta 10 and the bytes 62, 100 with no status; the
  // reader reuses the note-on status after the meta, warns and still returns ok.
  const Bytes body = Bytes{0, 0x90, 60, 100, 0, 0xFF, 0x01, 1, 'x', 10, 62, 100} + kEnd;
  const TReadResult r = Read(Header(1, 192) + Track(body));
  EXPECT_TRUE(r.ok);
  EXPECT_NE(r.log.find("Unexpected running status"), std::string::npos);
  const auto events = Events(0);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].time, 10u);
  EXPECT_EQ(events[1].msg.GetData1(), 62);
}

TEST_F(SmfImportTest, TemposOfLaterTracksGoToTheFirstTrackAndZeroIsIgnored) {
  const Bytes conductor = Bytes{0, 0xFF, 0x58, 4, 6, 3, 24, 8} + kEnd;
  // The melody's first tempo has the value 0 and is dropped; the 500,000 tempo (120 bpm) moves to
  // track 0 after the time signature of numerator 6, leaving the melody only its note.
  const Bytes melody =
      Bytes{0, 0xFF, 0x51, 3, 0, 0, 0, 0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0x90, 60, 100} + kEnd;
  ASSERT_TRUE(Read(Header(2, 192) + Track(conductor) + Track(melody)).ok);
  ASSERT_EQ(data.GetTrackCount(), 2);
  const auto first = Events(0);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].msg.GetKind(), kMidiKindTimeSig);
  EXPECT_EQ(first[0].msg.GetTimeSigNumerator(), 6);
  EXPECT_EQ(first[1].msg.GetTempoBpm(), 120);
  EXPECT_EQ(Events(1).size(), 1u);
}

TEST_F(SmfImportTest, SongTextsAndTrackNames) {
  const Bytes first =
      Bytes{0,   0xFF, 0x03, 5, 'T',  'i',  't', 'l', 'e', 0,   0xFF, 0x01, 5,   'B', 'y',
            ' ', 'M',  'e',  0, 0xFF, 0x02, 7,   '(', 'c', ')', '\r', 'A',  'B', 'C'} +
      kEnd;
  // The second track holds an instrument name and a track name made of byte 0xE9 followed by "te".
  const Bytes second = Bytes{0,    0xFF, 0x04, 4,   'O', 'b', 'o',  'e', 0, 0xFF,
                             0x03, 3,    0xE9, 't', 'e', 0,   0x90, 60,  1} +
                       kEnd;
  ASSERT_TRUE(Read(Header(2, 192) + Track(first) + Track(second)).ok);
  EXPECT_STREQ(data.GetTexts().GetItem(kSMFTitle), "Title");
  EXPECT_STREQ(data.GetTexts().GetItem(kSMFAuthor), "Me");
  EXPECT_STREQ(data.GetTexts().GetItem(kSMFCopyright1), "(c)");
  EXPECT_STREQ(data.GetTexts().GetItem(kSMFCopyright2), "ABC");
  EXPECT_STREQ(data.GetTrack(1)->GetInstrumentName(), "Oboe");
  // Not UTF-8: read as Windows-1252.
  EXPECT_STREQ(data.GetTrack(1)->GetName(), "\xC3\xA9te");
}

TEST_F(SmfImportTest, TextCutsFallOnCharacterBoundaries) {
  // 41 bytes of two-byte characters (and one ASCII letter) for a 40-byte track name.
  Bytes name = {'x'};
  // A 40-byte cut would split the last character, so the name is expected cut to 39 bytes.
  for (int i = 0; i < 20; ++i) name = name + Bytes{0xC3, 0xA9};
  // The same bytes are stored once as the track name and once as a lyric.
  Bytes body = Bytes{0, 0xFF, 0x03, static_cast<uint8_t>(name.size())} + name;
  body = body + Bytes{0, 0xFF, 0x05, static_cast<uint8_t>(name.size())} + name;
  ASSERT_TRUE(Read(Header(1, 192) + Track(body + kEnd)).ok);
  EXPECT_EQ(std::string(data.GetTrack(0)->GetName()).size(), 39u);
  uint32_t time = 0;
  std::string text;
  data.GetTrack(0)->GetTextStream().Rewind();
  // With a limit of 5, NextText returns "x" and one whole character, 3 bytes, not part of a second
  // character.
  ASSERT_TRUE(data.GetTrack(0)->NextText(time, text, 5, kSMFTextLyrics));
  EXPECT_EQ(text, "x\xC3\xA9");
}

TEST_F(SmfImportTest, ATrackWithOnlyItsEndAfterTheFirstIsDropped) {
  // The first track holds only its end and is kept, the second likewise and is dropped, and the
  // third keeps its note, so two tracks remain with the note in track 1.
  ASSERT_TRUE(
      Read(Header(3, 192) + Track(kEnd) + Track(kEnd) + Track(Bytes{0, 0x90, 1, 1} + kEnd)).ok);
  ASSERT_EQ(data.GetTrackCount(), 2);
  EXPECT_TRUE(data.GetTrack(0)->GetEvents().IsEmpty());
  EXPECT_EQ(Events(1).size(), 1u);
}

TEST_F(SmfImportTest, ATrackEndsWhereItsEndStandsOrAtItsLastEvent) {
  // Division 96: a note struck at 48 whose note-off never comes.
  const Bytes notes = {48, 0x90, 60, 100};
  // The end meta follows a delta of 0x81 0x00, 128 file ticks, which are 256 score ticks at
  // division 96, after the note at 96.
  ASSERT_TRUE(Read(Header(1, 96) + Track(notes + Bytes{0x81, 0x00, 0xFF, 0x2F, 0})).ok);
  EXPECT_EQ(data.GetTrack(0)->GetEndTime(), 96u + 256u);
  data.Reset(0);
  // With no end meta the track ends at the note-off: 48 + 24 = 72 file ticks, 144 score ticks. The
  // read's result is not checked here.
  Read(Header(1, 96) + Track(notes + Bytes{24, 0x80, 60, 0}));  // no end: the file is cut
  EXPECT_EQ(data.GetTrack(0)->GetEndTime(), 144u);
}

TEST_F(SmfImportTest, ACutFileKeepsWhatWasSoundAndSaysSo) {
  Bytes whole =
      Header(1, 192) +
      Track(Bytes{0, 0x90, 60, 100, 10, 0x80, 60, 0, 0, 0x90, 62, 100, 10, 0x80, 62, 0} + kEnd);
  // Dropping 9 bytes removes kEnd, the last note-off and the velocity of the second note-on, so
  // the file ends inside an event.
  whole.resize(whole.size() - 9);
  const TReadResult r = Read(whole);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.log.find("Premature error detected"), std::string::npos);
  // The cut event is not taken.
  EXPECT_EQ(Events(0).size(), 2u);
}

// Input without a header anywhere is not a MIDI file; a header after leading bytes, or one
// whose tracks fail, is.
TEST_F(SmfImportTest, ImportTellsInputWithoutAHeaderFromAFileWithErrors) {
  const Bytes song = Header(1, 192) + Track(Bytes{0, 0x90, 60, 100, 10, 0x80, 60, 0} + kEnd);
  Bytes noise;
  // 600 bytes from a fixed formula give input with no header; placed before the song they check
  // that the reader still finds the header after them.
  for (int i = 0; i < 600; ++i) noise.push_back(static_cast<uint8_t>((i * 73 + 11) % 251));
  Bytes cut = song;
  // Cutting 4 bytes removes only kEnd, so the header and events are read but the result is
  // kErrors.
  cut.resize(cut.size() - 4);
  const std::pair<Bytes, TSMFReadResult> cases[] = {
      {song, TSMFReadResult::kRead},           {noise + song, TSMFReadResult::kRead},
      {cut, TSMFReadResult::kErrors},          {noise, TSMFReadResult::kNotMidiFile},
      {Bytes{}, TSMFReadResult::kNotMidiFile}, {Cat({"MTh"}), TSMFReadResult::kNotMidiFile},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Bytes bytes = cases[i].first;
    TKRVFlatRamStream input(bytes.data(), static_cast<int>(bytes.size()),
                            static_cast<int>(bytes.size()));
    // ImportSMF runs with no log stream; only its TSMFReadResult is compared, and each case is
    // labelled by its index.
    EXPECT_EQ(ImportSMF(data, input, nullptr), cases[i].second) << "case " << i;
  }
}

TEST_F(SmfImportTest, AnOversizedLengthWarnsOnceAndCostsOnlyTheFile) {
  // A meta event claiming 2^28 - 1 bytes inside a 12-byte chunk.
  const Bytes body = Bytes{0, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 0, 0x90, 60};
  const auto start = std::chrono::steady_clock::now();
  const TReadResult r = Read(Header(1, 192) + Track(body));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(r.warnings, 1) << r.log;
  EXPECT_TRUE(r.ok);
}

TEST_F(SmfImportTest, ALongVariableLengthQuantityStopsAfterFourBytes) {
  // Five continuation bytes: since the quantity reader stops at four, the last time stays under
  // 2^28, one past the largest value four bytes can hold.
  const Bytes body = Bytes{0x81, 0x81, 0x81, 0x81, 0x81, 0x90, 60, 100} + kEnd;
  Read(Header(1, 192) + Track(body));
  // The fifth byte is taken for a status-less data byte, not for more of the delta time.
  EXPECT_LT(data.GetTrack(0)->GetEvents().GetLastTime(), 1u << 28);
}

TEST_F(SmfImportTest, UnknownChunksAreSkippedByTheirLength) {
  // The unknown chunk holds an 'M' that must not be taken for a tag.
  const Bytes alien = Cat({"XFIH", 0, 0, 0, 6, 'M', 'T', 'x', 0, 0, 0});
  const TReadResult r = Read(Header(2, 192) + alien + Track(Bytes{0, 0x90, 60, 100} + kEnd) +
                             Track(Bytes{0, 0x91, 62, 100} + kEnd));
  EXPECT_TRUE(r.ok) << r.log;
  EXPECT_NE(r.log.find("Unknown chunk [XFIH] skipped"), std::string::npos);
  ASSERT_EQ(data.GetTrackCount(), 2);
  EXPECT_EQ(Events(1)[0].msg.GetChannel(), 1);
}

TEST_F(SmfImportTest, EventsPastTheScoresTimeRangeAreDroppedWithOneWarning) {
  // Division 1: each tick is 192 score ticks; 2^24 ticks run past 2^31 score ticks.
  Bytes body = {0, 0x90, 60, 100};
  // 0x88 0x80 0x80 0x00 is 8 × 2^21 = 2^24 file ticks; times 192 that is 3,221,225,472 score
  // ticks, above 2^31, so both later notes fall out of range and only the note at 0 stays, with
  // one warning for both.
  for (int i = 0; i < 2; ++i) body = body + Bytes{0x88, 0x80, 0x80, 0x00, 0x90, 61, 100};
  const TReadResult r = Read(Header(1, 1) + Track(body + kEnd));
  EXPECT_EQ(r.warnings, 1) << r.log;
  EXPECT_EQ(Events(0).size(), 1u);
}

TEST_F(SmfImportTest, LyricTextsAreWalkedByKind) {
  const Bytes body =
      Bytes{0,    0xFF, 0x05, 2,   'l', 'a',  0,    0xFF, 0x01, 3,    '@',  'K', 'x', 10, 0xFF,
            0x01, 2,    'h',  'i', 0,   0xFF, 0x05, 0,    5,    0xFF, 0x05, 2,   'l', 'o'} +
      kEnd;
  ASSERT_TRUE(Read(Header(1, 192) + Track(body)).ok);
  TSMFTrackData& track = *data.GetTrack(0);
  EXPECT_TRUE(track.HasTextAfterStart(kSMFTextLyrics));
  EXPECT_TRUE(track.HasTextAfterStart(kSMFTextKaraoke));
  uint32_t time = 0;
  std::string text;
  std::vector<std::string> lyrics;
  // With a limit of 2 each lyric yields its first letter; the texts and the empty lyric are passed
  // over, so only times 0 and 15 appear.
  while (track.NextText(time, text, 2, kSMFTextLyrics))
    lyrics.push_back(text + "@" + std::to_string(time));
  EXPECT_EQ(lyrics, (std::vector<std::string>{"l@0", "l@15"}));
}

}  // namespace
}  // namespace kvt
