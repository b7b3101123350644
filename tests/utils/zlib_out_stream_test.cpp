/*
 * Tests TKRVZLibOutStream, a writer that gathers bytes from Write or PutByte into blocks and
 * passes them to an inner stream, either as they are or compressed with zlib or gzip framing. End
 * finishes the stream and flushes the inner stream. The stored bytes are checked two ways: by zlib
 * directly through DecodeStored, and by the matching reader through ReadBack. Parameterized suites
 * cover sizes around the block boundary, faults injected through TestMemoryStream's write capacity
 * and flush failure, and operations that abandon a half-written stream. The last test has the real
 * gzip program decode a file.
 */
#include "utils/zlib_out_stream.h"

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

// The writer takes the reader's mode numbers, so the reader's constants name them here. kBlock is
// the size the tests expect each inner write to stay within.
constexpr int kPlainMode = TKRVZLibInStream::kModePlain;
constexpr int kTaggedMode = TKRVZLibInStream::kModeTagged;
constexpr int kGzipMode = TKRVZLibInStream::kModeGzip;
constexpr int kBlock = TKRVZLibInStream::kBlockSize;

// Six bytes: "[KVZ]" and a zero. Tagged framing puts them before a zlib stream, which is why
// DecodeStored skips exactly six bytes.
const Bytes kTag = {'[', 'K', 'V', 'Z', ']', 0};

// Decodes what a writer stored, with zlib directly, by its framing; false when it is not a
// complete stream of that framing.
bool DecodeStored(int mode, const Bytes& stored, Bytes& out) {
  switch (mode) {
    case kPlainMode: out = stored; return true;
    case kTaggedMode:
      // The size check runs before std::equal, so stored data shorter than the tag is never read
      // past its end.
      if (stored.size() < kTag.size() || !std::equal(kTag.begin(), kTag.end(), stored.begin())) {
        return false;
      }
      // Window bits 15 expect a zlib header and trailer after the six tag bytes; 31 below expects
      // a gzip member.
      return test::InflateWith(Bytes(stored.begin() + 6, stored.end()), 15, out);
    case kGzipMode: return test::InflateWith(stored, 31, out);
  }
  return false;
}

// The reader is always built in tagged mode and does not own the inner stream. Because the
// round-trip test compares this result for every framing, it expects that reader to also accept
// plain and gzip data. Reading stops at the first Read that returns zero or less.
Bytes ReadBack(const Bytes& stored) {
  TestMemoryStream inner(stored);
  TKRVZLibInStream in(kTaggedMode, &inner, false);
  Bytes out;
  uint8_t buffer[5000];
  int n;
  while ((n = in.Read(buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
  EXPECT_FALSE(in.IsError());
  return out;
}

// noise picks incompressible bytes over score text; byteByByte picks PutByte over Write.
struct RoundTripCase {
  int mode;
  size_t size;
  bool noise;
  bool byteByByte;
};

// Gives gtest a short description instead of dumping the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", " << c.size << " bytes";
}

// For example, a tagged case of 1 byte, written by PutByte, is named "Tagged1TextPutByte".
// Indexing kModeNames by mode lines the names up only if plain, tagged and gzip are 0, 1 and 2.
std::string RoundTripName(const testing::TestParamInfo<RoundTripCase>& info) {
  const RoundTripCase& c = info.param;
  static const char* const kModeNames[] = {"Plain", "Tagged", "Gzip"};
  return std::string(kModeNames[c.mode]) + std::to_string(c.size) + (c.noise ? "Noise" : "Text") +
         (c.byteByByte ? "PutByte" : "Write");
}

// Each mode gets 6 sizes times 2 write styles of text, plus one 100000-byte noise case. That makes
// 13 per mode and 39 in all. The sizes sit on each side of one block, just past three blocks, and
// well past many blocks.
std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  for (int mode : {kPlainMode, kTaggedMode, kGzipMode}) {
    for (size_t size : {size_t{1}, size_t{kBlock - 1}, size_t{kBlock}, size_t{kBlock + 1},
                        size_t{3 * kBlock + 5}, size_t{250000}}) {
      for (bool byteByByte : {false, true}) {
        cases.push_back({mode, size, false, byteByByte});
      }
    }
    cases.push_back({mode, 100000, true, false});
  }
  return cases;
}

class ZLibOutRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ZLibOutRoundTripTest, StoredDataDecodesToWhatWasWritten) {
  const RoundTripCase& c = GetParam();
  const Bytes data = c.noise ? test::NoiseBytes(c.size) : test::ScoreText(c.size);
  TestMemoryStream inner;
  {
    TKRVZLibOutStream out(c.mode, &inner, false);
    if (c.byteByByte) {
      for (uint8_t b : data) out.PutByte(b);
    } else {
      // Uneven pieces so that a Write crosses the block boundary.
      for (size_t at = 0; at < data.size(); at += 10007) {
        // The last piece is the remainder; with 250000 bytes that is 24 pieces of 10007 and one of
        // 9832.
        out.Write(data.data() + at, static_cast<int>(std::min<size_t>(10007, data.size() - at)));
      }
    }
    // Tell counts uncompressed bytes accepted, not bytes stored.
    EXPECT_EQ(out.Tell(), static_cast<int32_t>(data.size()));
    EXPECT_TRUE(out.End());
    EXPECT_FALSE(out.IsError());
    EXPECT_EQ(out.IsCompressed(), c.mode != kPlainMode);
  }
  Bytes decoded;
  ASSERT_TRUE(DecodeStored(c.mode, inner.bytes, decoded));
  EXPECT_EQ(decoded, data);
  EXPECT_EQ(ReadBack(inner.bytes), data);
  EXPECT_LE(inner.largestWrite, kBlock) << "data moves in blocks";
  EXPECT_EQ(inner.flushCalls, 1) << "End flushes the inner stream";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZLibOutRoundTripTest, testing::ValuesIn(RoundTripCases()),
                         RoundTripName);

// With nothing written, End leaves earlier inner content alone. Clearing the inner stream waits
// for the first byte.
TEST(ZLibOutStreamTest, NoBytesLeaveTheInnerStreamUntouched) {
  for (int mode : {kPlainMode, kTaggedMode, kGzipMode}) {
    TestMemoryStream inner(ToBytes("old"));
    TKRVZLibOutStream out(mode, &inner, false);
    EXPECT_TRUE(out.End());
    EXPECT_EQ(inner.Text(), "old") << "mode " << mode;
    EXPECT_EQ(out.Tell(), 0);
  }
}

TEST(ZLibOutStreamTest, OneByteTaggedBeginsWithTheTagAndTheLevel9Header) {
  TestMemoryStream inner;
  TKRVZLibOutStream out(kTaggedMode, &inner, false);
  out.PutByte('x');
  ASSERT_TRUE(out.End());
  ASSERT_GE(inner.bytes.size(), 8u);
  // 0x78 0xDA is the zlib header for a 32K window at the highest compression level.
  EXPECT_EQ(Bytes(inner.bytes.begin(), inner.bytes.begin() + 8),
            (Bytes{'[', 'K', 'V', 'Z', ']', 0, 0x78, 0xDA}));
  EXPECT_EQ(ReadBack(inner.bytes), ToBytes("x"));
}

TEST(ZLibOutStreamTest, GzipBeginsWithTheGzipHeader) {
  TestMemoryStream inner;
  TKRVZLibOutStream out(kGzipMode, &inner, false);
  out.PutByte('x');
  ASSERT_TRUE(out.End());
  ASSERT_GE(inner.bytes.size(), 10u);
  EXPECT_EQ(Bytes(inner.bytes.begin(), inner.bytes.begin() + 3), (Bytes{0x1F, 0x8B, 0x08}));
  // Byte 8 of a gzip header is XFL, where 2 marks maximum compression.
  EXPECT_EQ(inner.bytes[8], 2) << "the extra-flags byte of level 9";
}

TEST(ZLibOutStreamTest, FirstByteClearsTheInnerStream) {
  TestMemoryStream inner(ToBytes("an older and much longer content"));
  TKRVZLibOutStream out(kPlainMode, &inner, false);
  out.Write("new", 3);
  ASSERT_TRUE(out.End());
  EXPECT_EQ(inner.Text(), "new");
}

TEST(ZLibOutStreamTest, SingleBytesStayInTheBufferUntilABlockIsFull) {
  TestMemoryStream inner;
  TKRVZLibOutStream out(kPlainMode, &inner, false);
  // kBlock - 1 bytes fit in the buffer, so nothing reaches the inner stream yet; the next byte
  // completes the block and sends it in one write.
  for (int i = 0; i < kBlock - 1; ++i) out.PutByte('a');
  EXPECT_EQ(inner.writeCalls, 0);
  out.PutByte('a');
  EXPECT_EQ(inner.writeCalls, 1);
  EXPECT_EQ(inner.largestWrite, kBlock);
}

TEST(ZLibOutStreamTest, SizeIsConstant) {
  TestMemoryStream inner;
  TKRVZLibOutStream out(kTaggedMode, &inner, false);
  // Size reports the same large constant whether or not anything was written.
  EXPECT_EQ(out.Size(), 0x7FFFFFF0);
  out.Write("abc", 3);
  EXPECT_EQ(out.Size(), 0x7FFFFFF0);
  EXPECT_EQ(out.Tell(), 3);
}

// An inner stream that fails while the compressed data goes out: the writer must stop, report
// the fault and never claim success.
struct InnerFaultCase {
  const char* name;
  int mode;
  // capacity is how many bytes the inner stream accepts before its writes fail; failFlush makes
  // its flush fail.
  size_t capacity;
  bool failFlush;
};

void PrintTo(const InnerFaultCase& c, std::ostream* os) { *os << c.name; }

class ZLibOutInnerFaultTest : public testing::TestWithParam<InnerFaultCase> {};

TEST_P(ZLibOutInnerFaultTest, EndReportsTheFault) {
  const InnerFaultCase& c = GetParam();
  TestMemoryStream inner;
  inner.writeCapacity = c.capacity;
  inner.failFlush = c.failFlush;
  TKRVZLibOutStream out(c.mode, &inner, false);
  const Bytes data = test::NoiseBytes(100000);
  out.Write(data.data(), static_cast<int>(data.size()));
  const int writesBeforeEnd = inner.writeCalls;
  EXPECT_FALSE(out.End());
  EXPECT_TRUE(out.IsError());
  EXPECT_TRUE(out.IsFailed());
  // Capacities under 50000 fail during Write, so End must add no writes. The larger capacities
  // only fail inside End, where writes are expected.
  if (out.IsFailed() && c.capacity < 50000) {
    EXPECT_LE(inner.writeCalls, writesBeforeEnd) << "a failed filter writes nothing more";
  }
  // After the fault, more input keeps the writer failed, and a second End still reports failure.
  out.PutByte('x');
  EXPECT_TRUE(out.IsFailed());
  EXPECT_FALSE(out.End()) << "a second End does not turn the fault into success";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ZLibOutInnerFaultTest,
    testing::Values(InnerFaultCase{"TagDoesNotFit", kTaggedMode, 3, false},
                    InnerFaultCase{"DiskFullInTheMiddleTagged", kTaggedMode, 20000, false},
                    InnerFaultCase{"DiskFullInTheMiddleGzip", kGzipMode, 20000, false},
                    InnerFaultCase{"DiskFullInTheMiddlePlain", kPlainMode, 20000, false},
                    InnerFaultCase{"DiskFullAtTheVeryEnd", kTaggedMode, 100020, false},
                    InnerFaultCase{"FinalFlushFailsTagged", kTaggedMode, SIZE_MAX, true},
                    InnerFaultCase{"FinalFlushFailsPlain", kPlainMode, SIZE_MAX, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZLibOutStreamTest, DiskFullStopsTheFilterBeforeEnd) {
  TestMemoryStream inner;
  // 1000 bytes is less than one block, so the very first block write fails and the writer must
  // stop before the other two blocks.
  inner.writeCapacity = 1000;
  TKRVZLibOutStream out(kPlainMode, &inner, false);
  const Bytes data = test::ScoreText(3 * kBlock);
  out.Write(data.data(), static_cast<int>(data.size()));
  EXPECT_TRUE(out.IsFailed());
  EXPECT_EQ(inner.writeCalls, 1) << "no write after the failing one";
}

TEST(ZLibOutStreamTest, ByteAfterEndIsAFault) {
  TestMemoryStream inner;
  TKRVZLibOutStream out(kTaggedMode, &inner, false);
  out.Write("abc", 3);
  ASSERT_TRUE(out.End());
  const Bytes stored = inner.bytes;
  // Once End has succeeded, another byte is a fault and leaves the stored bytes unchanged.
  out.PutByte('d');
  EXPECT_TRUE(out.IsFailed());
  EXPECT_FALSE(out.End());
  EXPECT_EQ(inner.bytes, stored);
}

TEST(ZLibOutStreamTest, UnknownModeIsAFault) {
  TestMemoryStream inner;
  // 5 is none of the three modes, so the first write must fail.
  TKRVZLibOutStream out(5, &inner, false);
  out.Write("abc", 3);
  EXPECT_TRUE(out.IsFailed());
  EXPECT_FALSE(out.End());
}

TEST(ZLibOutStreamTest, ErrorSetFromOutsideKeepsEndFromClaimingSuccess) {
  TestMemoryStream inner;
  TKRVZLibOutStream out(kTaggedMode, &inner, false);
  out.Write("abc", 3);
  // An error set from outside is kept: later bytes and End do not hide it.
  out.SetError();
  out.PutByte('d');
  EXPECT_FALSE(out.End());
  EXPECT_TRUE(out.IsFailed());
}

// Reading, seeking or rewinding a writer abandons its stream without writing over the start of
// the inner stream; the next byte then begins a new framed stream from a cleared inner stream.
struct AbandonCase {
  const char* name;
  void (*act)(TKRVZLibOutStream&);
  bool leavesError;
};

void PrintTo(const AbandonCase& c, std::ostream* os) { *os << c.name; }

class ZLibOutAbandonTest : public testing::TestWithParam<AbandonCase> {};

TEST_P(ZLibOutAbandonTest, NextByteBeginsANewStream) {
  const AbandonCase& c = GetParam();
  for (int mode : {kPlainMode, kTaggedMode, kGzipMode}) {
    TestMemoryStream inner;
    TKRVZLibOutStream out(mode, &inner, false);
    // One block plus 100 bytes leaves 100 bytes buffered when the operation runs. The check below
    // shows those bytes are dropped, not flushed.
    const Bytes first = test::NoiseBytes(kBlock + 100);
    out.Write(first.data(), static_cast<int>(first.size()));
    const Bytes storedBefore = inner.bytes;
    c.act(out);
    EXPECT_EQ(inner.bytes, storedBefore) << "nothing written by the operation, mode " << mode;
    EXPECT_EQ(out.Tell(), 0);
    EXPECT_EQ(out.IsError(), c.leavesError);
    // Cases that leave an error need Rewind before writing again; the test relies on Rewind
    // clearing it.
    if (c.leavesError) out.Rewind();
    out.Write("second", 6);
    ASSERT_TRUE(out.End());
    Bytes decoded;
    // Only "second" decodes, so the new stream starts from a cleared inner stream rather than
    // after the old bytes.
    ASSERT_TRUE(DecodeStored(mode, inner.bytes, decoded)) << "mode " << mode;
    EXPECT_EQ(decoded, ToBytes("second"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ZLibOutAbandonTest,
    testing::Values(
        AbandonCase{"Rewind", [](TKRVZLibOutStream& s) { s.Rewind(); }, false},
        AbandonCase{"Clear", [](TKRVZLibOutStream& s) { s.Clear(); }, false},
        AbandonCase{"Reset", [](TKRVZLibOutStream& s) { s.Reset(10); }, false},
        AbandonCase{"SeekToStart", [](TKRVZLibOutStream& s) { EXPECT_TRUE(s.Seek(0)); }, false},
        AbandonCase{"SeekElsewhere", [](TKRVZLibOutStream& s) { EXPECT_FALSE(s.Seek(5)); },
                    true},
        AbandonCase{"GetByte", [](TKRVZLibOutStream& s) { EXPECT_EQ(s.GetByte(), 0); }, true},
        AbandonCase{"Read",
                    [](TKRVZLibOutStream& s) {
                      uint8_t b[4];
                      EXPECT_EQ(s.Read(b, 4), 0);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZLibOutStreamTest, WriterReadsNothingFromItsInnerStream) {
  TestMemoryStream inner(ToBytes("plain bytes that must not come back"));
  TKRVZLibOutStream out(kPlainMode, &inner, false);
  // A writer returns 0 for GetByte and sets its error without calling the inner stream's read.
  EXPECT_EQ(out.GetByte(), 0);
  EXPECT_TRUE(out.IsError());
  EXPECT_EQ(inner.readCalls, 0);
}

TEST(ZLibOutStreamTest, DestroyingWithoutEndReleasesTheCompressorAndTheOwnedInner) {
  bool destroyed = false;
  auto* inner = new TestMemoryStream;
  // The inner stream sets this flag when it is destroyed; the writer is given ownership below with
  // true.
  inner->destroyed = &destroyed;
  {
    TKRVZLibOutStream out(kGzipMode, inner, true);
    const Bytes data = test::ScoreText(50000);
    out.Write(data.data(), static_cast<int>(data.size()));
    Bytes decoded;
    // Without End the gzip trailer is missing, so a whole-stream decode must fail.
    EXPECT_FALSE(test::InflateWith(inner->bytes, 31, decoded)) << "not completed yet";
  }
  EXPECT_TRUE(destroyed);
}

// gzip framing is the real gzip format: the gzip program decodes it.
TEST(ZLibOutStreamTest, GzipProgramDecodesWhatTheWriterStored) {
  test::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  for (size_t size : {size_t{1}, size_t{kBlock}, size_t{400000}}) {
    const Bytes data = test::ScoreText(size);
    {
      // Each size reuses the same file name; the file stream opened for writing replaces the
      // earlier content.
      TKRVFStream file(kFileModeWrite, dir.File("out.gz").c_str());
      ASSERT_TRUE(file.IsOpen());
      TKRVZLibOutStream out(kGzipMode, &file, false);
      for (uint8_t b : data) out.PutByte(b);
      ASSERT_TRUE(out.End());
      // Close must succeed before gzip runs, so the file is complete on disk.
      ASSERT_TRUE(file.Close());
    }
    // RunProgram runs gzip with the file as standard input and out.txt as standard output; 0 is
    // gzip's success status.
    ASSERT_EQ(test::RunProgram({"gzip", "-d", "-c"}, dir.File("out.gz"), dir.File("out.txt")), 0)
        << "size " << size;
    EXPECT_EQ(test::ReadFileBytes(dir.File("out.txt")), data) << "size " << size;
  }
}

}  // namespace
}  // namespace kvt
