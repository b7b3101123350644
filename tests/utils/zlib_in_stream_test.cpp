/*
 * Tests a reading filter that takes bytes from an inner stream and, by its mode, passes them
 * through unchanged, or decodes tagged zlib data or gzip data (concatenated members included),
 * giving plain bytes when the framing test does not match. Table-driven framing cases check that
 * Read, GetByte and an inner stream delivering tiny pieces all yield the same decoded bytes.
 * Damage cases check that a fault is reported after a sound prefix. Single tests cover Tell, Size,
 * Seek, Rewind, ownership of the inner stream, inner reads that fail or throw, ReadSome on a
 * source that has only part of its data, and files made by the gzip program. Reaching the end sets
 * IsError but not IsFailed; a fault sets both.
 */
#include "utils/zlib_in_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/utils/test_memory_stream.h"
#include "utils/file_stream.h"
#include "tests/utils/zlib_test_support.h"

namespace kvt {
namespace {

using test::Bytes;
using test::TestMemoryStream;
using test::ToBytes;

// Short aliases keep the case tables narrow; the plain mode decodes nothing, so gzip or tagged
// bytes come out as stored.
constexpr int kPlain = TKRVZLibInStream::kModePlain;
constexpr int kTagged = TKRVZLibInStream::kModeTagged;
constexpr int kGzip = TKRVZLibInStream::kModeGzip;

// Reads to the end through Read in pieces of `piece` bytes.
Bytes ReadAll(TKRVZLibInStream& s, int piece) {
  // The first read shorter than `piece` ends the loop; a read that fills the buffer always asks
  // again, so data whose length is a multiple of `piece` ends with one extra read of 0, e.g. 32768
  // bytes in 16384-byte pieces read as 16384, 16384, 0.
  Bytes out;
  std::vector<uint8_t> buffer(static_cast<size_t>(piece));
  for (;;) {
    int n = s.Read(buffer.data(), piece);
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    if (n < piece) return out;
  }
}

// Reads to the end through GetByte; the failing call's 0 is not part of the data.
Bytes GetAll(TKRVZLibInStream& s) {
  Bytes out;
  for (;;) {
    // GetByte returns 0 both for a real zero byte and at the end, so only IsError tells them
    // apart.
    int b = s.GetByte();
    if (s.IsError()) return out;
    out.push_back(static_cast<uint8_t>(b));
  }
}

bool IsPrefix(const Bytes& prefix, const Bytes& whole) {
  // An empty result is a prefix of anything, so a case that delivers nothing before its fault
  // passes this check.
  return prefix.size() <= whole.size() && std::equal(prefix.begin(), prefix.end(), whole.begin());
}

struct FramingCase {
  const char* name;
  int mode;
  // `stored` is what the inner stream holds, `expected` what the filter must deliver, `compressed`
  // what IsCompressed must report afterwards.
  Bytes stored;
  Bytes expected;
  bool compressed;
};

// Lets gtest print the case's name instead of dumping its bytes.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

std::vector<FramingCase> FramingCases() {
  const Bytes text = test::ScoreText(50000);
  const Bytes shortText = ToBytes("|Note|Pos:-3|Dur:4|Tie:0\r\n");
  const Bytes tagged = test::TaggedStream(text);
  const Bytes gzip = test::GzipStream(text);
  const Bytes zlibOnly = test::DeflateWith(text, 15);
  // The tag and four more bytes: 10 in all, too few for the tag test.
  const Bytes tinyTagged = {'[', 'K', 'V', 'Z', ']', 0, 0x78, 0xDA, 0x03, 0x00};
  // Five bytes that begin with the gzip magic: too few for the gzip test.
  const Bytes tinyGzip = {0x1F, 0x8B, 0x08, 0x00, 0x00};
  // Concatenated gzip files: the members read as one text, an empty member among them; what
  // follows the last member without the gzip magic is not data.
  const Bytes firstText(text.begin(), text.begin() + 20000);
  const Bytes secondText(text.begin() + 20000, text.end());
  // Split at 20000 with an empty member between the halves, so the filter must go on across a
  // member that decodes to nothing.
  const Bytes members = test::Joined(
      {test::GzipStream(firstText), test::GzipStream({}), test::GzipStream(secondText)});
  const Bytes membersThenTail = test::Joined({members, ToBytes("plain tail\n")});
  // A lone 0x1F after the last member is only the start of the gzip magic; it is not delivered as
  // data and is no fault.
  const Bytes membersThenMagicByte = test::Joined({members, {0x1F}});
  // In the tagged mode both tagged and gzip data are decoded; in the gzip mode only gzip is, so
  // tagged or bare zlib bytes come out unchanged; whatever fails the framing test is delivered as
  // plain.
  return {
      {"TaggedInTaggedMode", kTagged, tagged, text, true},
      {"GzipInTaggedMode", kTagged, gzip, text, true},
      {"PlainInTaggedMode", kTagged, text, text, false},
      {"ShortPlainInTaggedMode", kTagged, shortText, shortText, false},
      {"TenByteTaggedIsPlain", kTagged, tinyTagged, tinyTagged, false},
      {"EmptyInTaggedMode", kTagged, {}, {}, false},
      {"GzipInGzipMode", kGzip, gzip, text, true},
      {"TaggedInGzipModeIsPlain", kGzip, tagged, tagged, false},
      {"BareZlibInGzipModeIsPlain", kGzip, zlibOnly, zlibOnly, false},
      {"FiveByteGzipMagicIsPlain", kGzip, tinyGzip, tinyGzip, false},
      {"PlainInGzipMode", kGzip, text, text, false},
      {"GzipMembers", kGzip, members, text, true},
      {"GzipMembersInTaggedMode", kTagged, members, text, true},
      {"GzipMembersThenPlainTail", kGzip, membersThenTail, text, true},
      {"GzipMembersThenOneMagicByte", kGzip, membersThenMagicByte, text, true},
      {"GzipInPlainMode", kPlain, gzip, gzip, false},
      {"TaggedInPlainMode", kPlain, tagged, tagged, false},
  };
}

class ZLibInFramingTest : public testing::TestWithParam<FramingCase> {};

TEST_P(ZLibInFramingTest, ReadDeliversTheDecodedData) {
  const FramingCase& c = GetParam();
  // Odd piece sizes cross the 16384-byte blocks at changing places.
  for (int piece : {1, 777, 16384, 100000}) {
    TestMemoryStream inner(c.stored);
    TKRVZLibInStream s(c.mode, &inner, false);
    EXPECT_EQ(ReadAll(s, piece), c.expected) << "piece " << piece;
    EXPECT_FALSE(s.IsError()) << "the end of the data is no error for Read";
    EXPECT_EQ(s.IsCompressed(), c.compressed);
    // Tell counts decoded bytes, not stored ones, so it ends at the expected length.
    EXPECT_EQ(s.Tell(), static_cast<int32_t>(c.expected.size()));
  }
}

TEST_P(ZLibInFramingTest, GetByteDeliversTheDecodedData) {
  const FramingCase& c = GetParam();
  TestMemoryStream inner(c.stored);
  TKRVZLibInStream s(c.mode, &inner, false);
  EXPECT_EQ(GetAll(s), c.expected);
  EXPECT_TRUE(s.IsError()) << "reading past the end through GetByte sets the error flag";
  EXPECT_FALSE(s.IsFailed()) << "the end of the data is not a fault";
  // Once past the end, further GetByte calls keep returning 0.
  EXPECT_EQ(s.GetByte(), 0);
}

TEST_P(ZLibInFramingTest, InnerStreamDeliveringSmallPiecesChangesNothing) {
  const FramingCase& c = GetParam();
  TestMemoryStream inner(c.stored);
  // The inner stream now gives at most 3 bytes a call, so the framing test and the decoder must
  // gather their input over many inner reads.
  inner.readPiece = 3;
  TKRVZLibInStream s(c.mode, &inner, false);
  EXPECT_EQ(ReadAll(s, 5000), c.expected);
  EXPECT_EQ(s.IsCompressed(), c.compressed);
  EXPECT_FALSE(s.IsFailed());
}

INSTANTIATE_TEST_SUITE_P(Framings, ZLibInFramingTest, testing::ValuesIn(FramingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged compressed data: every case must report a fault, through Read and through GetByte
// alike. Where the damage is a cut or sits in a header or trailer, what is delivered before it
// is a prefix of the original; damage inside the data can only be caught by the checksum.
struct DamageCase {
  const char* name;
  int mode;
  Bytes stored;
  // False where a corrupted byte sits inside the compressed body: only the final checksum catches
  // it, so bytes delivered before that may already differ.
  bool prefixHolds = true;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::vector<DamageCase> DamageCases() {
  const Bytes text = test::ScoreText(100000);
  // Noise hardly compresses, so its tagged form keeps the body stored, and cuts or flips in it
  // land in data the decoder copies as is.
  const Bytes noise = test::NoiseBytes(40000);
  const Bytes tagged = test::TaggedStream(text);
  const Bytes gzip = test::GzipStream(text);
  const Bytes taggedNoise = test::TaggedStream(noise);
  auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + n); };
  auto flip = [](Bytes b, size_t at) {
    b[at] ^= 0x55;
    return b;
  };
  const Bytes firstMember = test::GzipStream(Bytes(text.begin(), text.begin() + 30000));
  const Bytes secondMember = test::GzipStream(Bytes(text.begin() + 30000, text.end()));
  // The gzip trailer is its last 8 bytes, CRC-32 then length, so a flip at size - 6 hits the CRC
  // and at size - 2 the length; byte 6 of a tagged stream is the first byte of its zlib header.
  return {
      {"TaggedCutInTheMiddle", kTagged, cut(tagged, tagged.size() / 2)},
      {"TaggedCutBeforeTheChecksum", kTagged, cut(tagged, tagged.size() - 4)},
      {"TaggedCutAfterTheHeader", kTagged, cut(tagged, 11)},
      {"IncompressibleCutInTheMiddle", kTagged, cut(taggedNoise, 20000)},
      {"GzipCutInTheMiddle", kGzip, cut(gzip, gzip.size() / 2)},
      {"GzipCutInTheTrailer", kGzip, cut(gzip, gzip.size() - 3)},
      {"GzipCutInTheHeader", kGzip, cut(gzip, 8)},
      {"GzipInTaggedModeCut", kTagged, cut(gzip, gzip.size() - 1)},
      {"TaggedWrongChecksum", kTagged, flip(tagged, tagged.size() - 1)},
      {"GzipWrongCrc", kGzip, flip(gzip, gzip.size() - 6)},
      {"GzipWrongLength", kGzip, flip(gzip, gzip.size() - 2)},
      {"TaggedBadZlibHeader", kTagged, flip(tagged, 6)},
      {"TaggedCorruptStoredBody", kTagged, flip(taggedNoise, 5000), false},
      {"TaggedCorruptCodedBody", kTagged, flip(tagged, tagged.size() / 3), false},
      {"GzipMagicThenGarbage", kGzip, {0x1F, 0x8B, 0x01, 0x02, 0x03, 0x04, 0x05}},
      // A member after the first is held to the same rules.
      {"SecondMemberCut", kGzip, test::Joined({firstMember, cut(secondMember, 500)})},
      {"SecondMemberCutInTheHeader", kGzip, test::Joined({firstMember, cut(secondMember, 2)})},
      {"SecondMemberWrongCrc", kGzip,
       test::Joined({firstMember, flip(secondMember, secondMember.size() - 6)})},
      {"SecondMemberInTaggedModeCut", kTagged,
       test::Joined({firstMember, cut(secondMember, secondMember.size() - 1)})},
  };
}

class ZLibInDamageTest : public testing::TestWithParam<DamageCase> {};

// Each damaged case is read in 1000-byte pieces.
TEST_P(ZLibInDamageTest, ReadReportsAFaultAfterTheSoundPrefix) {
  const DamageCase& c = GetParam();
  const Bytes original = test::ScoreText(100000);
  const Bytes noise = test::NoiseBytes(40000);
  TestMemoryStream inner(c.stored);
  TKRVZLibInStream s(c.mode, &inner, false);
  Bytes got = ReadAll(s, 1000);
  if (c.prefixHolds) {
    // The cases mix text and noise sources, so the result must be a prefix of either.
    EXPECT_TRUE(IsPrefix(got, original) || IsPrefix(got, noise));
  }
  EXPECT_TRUE(s.IsError());
  EXPECT_TRUE(s.IsFailed());
  uint8_t more = 0;
  // After a fault, Read gives nothing more.
  EXPECT_EQ(s.Read(&more, 1), 0);
}

TEST_P(ZLibInDamageTest, GetByteReportsAFaultAfterTheSoundPrefix) {
  const DamageCase& c = GetParam();
  const Bytes original = test::ScoreText(100000);
  const Bytes noise = test::NoiseBytes(40000);
  TestMemoryStream inner(c.stored);
  TKRVZLibInStream s(c.mode, &inner, false);
  Bytes got = GetAll(s);
  if (c.prefixHolds) {
    EXPECT_TRUE(IsPrefix(got, original) || IsPrefix(got, noise));
  }
  EXPECT_TRUE(s.IsFailed());
}

INSTANTIATE_TEST_SUITE_P(Damage, ZLibInDamageTest, testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZLibInStreamTest, TruncatedStreamDeliversTheDecodedPrefixFirst) {
  const Bytes text = test::ScoreText(200000);
  Bytes tagged = test::TaggedStream(text);
  // Three quarters of the compressed bytes remain, so the fault comes at the cut and the check
  // below asks that more than half of the 200000 decoded bytes come out before it.
  tagged.resize(tagged.size() * 3 / 4);
  TestMemoryStream inner(tagged);
  TKRVZLibInStream s(kTagged, &inner, false);
  Bytes got = ReadAll(s, 1 << 20);
  EXPECT_GT(got.size(), text.size() / 2) << "what was decoded before the cut is kept";
  EXPECT_TRUE(IsPrefix(got, text));
  EXPECT_TRUE(s.IsFailed());
}

TEST(ZLibInStreamTest, SmallReadsGetEveryDecodedByteBeforeTheFault) {
  const Bytes text = test::ScoreText(60000);
  Bytes tagged = test::TaggedStream(text);
  tagged.resize(tagged.size() - 5);
  TestMemoryStream whole(tagged);
  TKRVZLibInStream oneRead(kTagged, &whole, false);
  // One large read first shows what the filter delivers before the fault.
  Bytes all = ReadAll(oneRead, 1 << 20);

  TestMemoryStream inner(tagged);
  TKRVZLibInStream s(kTagged, &inner, false);
  Bytes got;
  uint8_t buffer[10];
  int n;
  while ((n = s.Read(buffer, sizeof buffer)) > 0) got.insert(got.end(), buffer, buffer + n);
  EXPECT_EQ(got, all);
  EXPECT_TRUE(s.IsFailed());
}

TEST(ZLibInStreamTest, InnerReadFaultIsAFault) {
  const Bytes text = test::ScoreText(100000);
  for (int mode : {kPlain, kTagged}) {
    // The tagged case uses noise so that its stored form is long enough to reach the failing
    // offset 40000; text would compress to far fewer bytes.
    TestMemoryStream inner(mode == kPlain ? text : test::TaggedStream(test::NoiseBytes(100000)));
    inner.failReadAt = 40000;
    TKRVZLibInStream s(mode, &inner, false);
    ReadAll(s, 4096);
    EXPECT_TRUE(s.IsFailed()) << "mode " << mode;
  }
}

TEST(ZLibInStreamTest, InnerStreamIsReadInWholeBlocks) {
  TestMemoryStream inner(test::TaggedStream(test::NoiseBytes(100000)));
  TKRVZLibInStream s(kTagged, &inner, false);
  // 100000 single-byte reads must each go to the inner stream only through whole kBlockSize reads,
  // with at most about one call per block of the stored size plus two.
  for (int i = 0; i < 100000; ++i) s.GetByte();
  EXPECT_FALSE(s.IsError());
  EXPECT_EQ(inner.largestRead, TKRVZLibInStream::kBlockSize);
  EXPECT_LE(inner.readCalls, 100100 / TKRVZLibInStream::kBlockSize + 2);
}

TEST(ZLibInStreamTest, TellCountsDecodedBytesAndSizeIsConstant) {
  TestMemoryStream inner(test::TaggedStream(test::ScoreText(5000)));
  TKRVZLibInStream s(kTagged, &inner, false);
  // Size is the same constant before and after reading, whatever the data.
  EXPECT_EQ(s.Size(), 0x7FFFFFF0);
  uint8_t buffer[60];
  s.Read(buffer, 60);
  for (int i = 0; i < 40; ++i) s.GetByte();
  // 60 bytes from Read plus 40 from GetByte give 100.
  EXPECT_EQ(s.Tell(), 100);
  EXPECT_EQ(s.Size(), 0x7FFFFFF0);
  EXPECT_FALSE(s.IsError());
}

TEST(ZLibInStreamTest, SeekForwardAndBackwardLandOnTheDecodedPosition) {
  const Bytes text = test::ScoreText(70000);
  TestMemoryStream inner(test::TaggedStream(text));
  TKRVZLibInStream s(kTagged, &inner, false);
  // Forward seeks decode and skip up to the position.
  ASSERT_TRUE(s.Seek(40000));
  EXPECT_EQ(s.GetByte(), text[40000]);
  ASSERT_TRUE(s.Seek(17)) << "backward starts the stream again";
  EXPECT_EQ(s.Tell(), 17);
  EXPECT_EQ(s.GetByte(), text[17]);
  // A seek to exactly the decoded length succeeds; one byte past it fails and sets the error flag
  // without counting as a fault.
  ASSERT_TRUE(s.Seek(70000));
  EXPECT_FALSE(s.IsError());
  EXPECT_FALSE(s.Seek(70001));
  EXPECT_TRUE(s.IsError());
  EXPECT_FALSE(s.IsFailed());
}

TEST(ZLibInStreamTest, RewindReadsTheStreamAgainAndClearsTheError) {
  const Bytes text = test::ScoreText(30000);
  TestMemoryStream inner(test::GzipStream(text));
  // Gzip data in the tagged mode, so IsCompressed must still hold after the Rewind and second
  // read.
  TKRVZLibInStream s(kTagged, &inner, false);
  EXPECT_EQ(GetAll(s), text);
  ASSERT_TRUE(s.IsError());
  s.Rewind();
  EXPECT_FALSE(s.IsError());
  EXPECT_EQ(s.Tell(), 0);
  EXPECT_EQ(ReadAll(s, 4000), text);
  EXPECT_TRUE(s.IsCompressed());
}

TEST(ZLibInStreamTest, RewindAfterAFaultClearsItAndTheFaultComesBack) {
  Bytes tagged = test::TaggedStream(test::ScoreText(30000));
  // Cutting 2 bytes leaves the checksum short, a fault found only at the end.
  tagged.resize(tagged.size() - 2);
  TestMemoryStream inner(tagged);
  TKRVZLibInStream s(kTagged, &inner, false);
  ReadAll(s, 4096);
  ASSERT_TRUE(s.IsFailed());
  s.Rewind();
  EXPECT_FALSE(s.IsFailed());
  ReadAll(s, 4096);
  // Rewind cleared the fault, and reading the same data again meets it again.
  EXPECT_TRUE(s.IsFailed());
}

TEST(ZLibInStreamTest, WritingToAReaderFails) {
  TestMemoryStream inner(ToBytes("abc"));
  TKRVZLibInStream s(kPlain, &inner, false);
  // A reader refuses writes: the error flag is set and the inner bytes stay as they were.
  s.PutByte('x');
  EXPECT_TRUE(s.IsError());
  EXPECT_EQ(inner.Text(), "abc");
}

TEST(ZLibInStreamTest, UnknownModeIsAFault) {
  TestMemoryStream inner(ToBytes("some plain data"));
  // 7 is a mode the filter does not know, so the first read already fails.
  TKRVZLibInStream s(7, &inner, false);
  EXPECT_EQ(s.GetByte(), 0);
  EXPECT_TRUE(s.IsFailed());
}

TEST(ZLibInStreamTest, OwnedInnerStreamIsDeletedWithTheFilter) {
  bool destroyed = false;
  auto* inner = new TestMemoryStream(test::TaggedStream(test::ScoreText(100)));
  inner->destroyed = &destroyed;
  {
    // True hands the inner stream to the filter, which must delete it; the flag is set by the
    // inner stream's destructor.
    TKRVZLibInStream s(kTagged, inner, true);
    s.GetByte();  // leaves the decoder open
  }
  EXPECT_TRUE(destroyed);
}

TEST(ZLibInStreamTest, TrailingBytesAfterTheStreamAreIgnored) {
  const Bytes text = test::ScoreText(1000);
  Bytes stored = test::TaggedStream(text);
  // Bytes after the end of the tagged stream are neither delivered nor a fault.
  for (char c : std::string("trailing")) stored.push_back(static_cast<uint8_t>(c));
  TestMemoryStream inner(stored);
  TKRVZLibInStream s(kTagged, &inner, false);
  EXPECT_EQ(ReadAll(s, 300), text);
  EXPECT_FALSE(s.IsFailed());
}

// A source that brings its data over time (a pipe) has its data read as soon as it is there:
// the framing test reads no more than it needs, and ReadSome reads on only while it has nothing
// decoded to give. Reading past what the source has so far throws.
TEST(ZLibInStreamTest, ReadSomeGivesWhatTheSourceHasWithoutReadingOn) {
  const Bytes line = ToBytes("|Note|Pos:1\n");
  const Bytes flushed = test::GzipFlushedPieces({line}).at(0);
  const Bytes shortPlain = ToBytes("hi\n");
  struct SourceCase {
    const char* name;
    int mode;
    Bytes sent;
    Bytes expected;
  } cases[] = {
      {"ShortPlainInGzipMode", kGzip, shortPlain, shortPlain},
      {"ShortPlainInTaggedMode", kTagged, shortPlain, shortPlain},
      {"OneBytePlain", kGzip, ToBytes("x"), ToBytes("x")},
      {"FlushedGzipInGzipMode", kGzip, flushed, line},
      {"FlushedGzipInTaggedMode", kTagged, flushed, line},
      {"FlushedGzipAfterAWholeMember", kGzip, test::Joined({test::GzipStream(line), flushed}),
       test::Joined({line, line})},
  };
  for (const SourceCase& c : cases) {
    TestMemoryStream inner(c.sent);
    // The source gives 2 bytes a call and throws on every read at or past its end, with throwOnce
    // off, so any read beyond what it has fails the test at once.
    inner.readPiece = 2;
    inner.throwReadAt = c.sent.size();
    inner.throwOnce = false;
    TKRVZLibInStream s(c.mode, &inner, false);
    Bytes got;
    uint8_t buffer[100];
    while (got.size() < c.expected.size()) {
      int n = 0;
      ASSERT_NO_THROW(n = s.ReadSome(buffer, sizeof buffer)) << c.name;
      // Each ReadSome must return some bytes from what was sent before asking the source for more.
      ASSERT_GT(n, 0) << c.name;
      got.insert(got.end(), buffer, buffer + n);
    }
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_FALSE(s.IsError()) << c.name;
  }
}

// A read of the inner stream that throws (a wait check ending a run) passes through the filter
// and loses nothing: reading again goes on where it stopped. The source delivers one byte a
// read, so each stop falls at an exact place: in the framing test, in a member's header, in
// its data, and between members with one byte of the next held.
TEST(ZLibInStreamTest, AThrowingInnerReadLosesNoData) {
  const Bytes text = test::ScoreText(30000);
  const Bytes firstText(text.begin(), text.begin() + 12000);
  const Bytes secondText(text.begin() + 12000, text.end());
  const Bytes firstMember = test::GzipStream(firstText);
  // Two members split at 12000, so a stop can fall on the boundary between them.
  const Bytes gzip = test::Joined({firstMember, test::GzipStream(secondText)});
  const Bytes plain = ToBytes("|Note|Pos:1\n|Rest|Dur:4\n");
  struct StopCase {
    const char* name;
    Bytes stored;
    Bytes expected;
    size_t stopAt;
  } cases[] = {
      {"PlainAtTheFirstRead", plain, plain, 0},
      {"PlainInTheFramingTest", plain, plain, 1},
      {"GzipInTheFramingTest", gzip, text, 4},
      {"GzipInTheHeader", gzip, text, 8},
      {"GzipInTheData", gzip, text, firstMember.size() / 2},
      {"GzipRightAfterAMember", gzip, text, firstMember.size()},
      {"GzipWithOneByteOfTheNextMember", gzip, text, firstMember.size() + 1},
  };
  for (const StopCase& c : cases) {
    for (bool bySome : {true, false}) {
      TestMemoryStream inner(c.stored);
      // One byte per inner read puts the single throw at exactly `stopAt`.
      inner.readPiece = 1;
      inner.throwReadAt = c.stopAt;
      // Every case runs in the gzip mode, plain data included, so the framing test itself must
      // survive a throw.
      TKRVZLibInStream s(kGzip, &inner, false);
      Bytes got;
      int stops = 0;
      for (;;) {
        uint8_t buffer[300];
        int n = 0;
        try {
          if (bySome) {
            n = s.ReadSome(buffer, sizeof buffer);
          } else {
            buffer[0] = static_cast<uint8_t>(s.GetByte());
            // IsError tells the end from a real zero byte.
            n = s.IsError() ? 0 : 1;
          }
        } catch (const TestMemoryStream::ReadStopped&) {
          ++stops;
          // The throw is no end: the loop reads again and must go on where it stopped.
          continue;
        }
        if (n == 0) break;
        got.insert(got.end(), buffer, buffer + n);
      }
      // Exactly one throw, and afterwards all data arrives with no fault.
      EXPECT_EQ(stops, 1) << c.name;
      EXPECT_EQ(got, c.expected) << c.name << (bySome ? " ReadSome" : " GetByte");
      EXPECT_FALSE(s.IsFailed()) << c.name;
    }
  }
}

// Files made by the real gzip program read back through the filter in both compressed modes.
TEST(ZLibInStreamTest, ReadsFilesMadeByGzip) {
  test::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  // Sizes cover an empty file, one byte, exactly 16384 bytes and a size over several blocks.
  for (size_t size : {size_t{0}, size_t{1}, size_t{16384}, size_t{300001}}) {
    const Bytes text = test::ScoreText(size);
    ASSERT_TRUE(test::WriteFileBytes(dir.File("in.txt"), text));
    // -n leaves the name and time stamp out of the gzip header; -c writes to the output file
    // given.
    ASSERT_EQ(test::RunProgram({"gzip", "-c", "-n"}, dir.File("in.txt"), dir.File("in.gz")), 0)
        << "the gzip program is needed";
    for (int mode : {kTagged, kGzip}) {
      TKRVFStream file(kFileModeRead | kFileShareRead, dir.File("in.gz").c_str());
      ASSERT_TRUE(file.IsOpen());
      TKRVZLibInStream s(mode, &file, false);
      EXPECT_EQ(ReadAll(s, 10000), text) << "size " << size << " mode " << mode;
      EXPECT_TRUE(s.IsCompressed());
      EXPECT_FALSE(s.IsError());
      // After Rewind the same file must decode again, this time byte by byte.
      s.Rewind();
      EXPECT_EQ(GetAll(s), text) << "again after Rewind";
      EXPECT_FALSE(s.IsFailed());
    }
  }
}

}  // namespace
}  // namespace kvt
