/*
 * Checks TKRVSegRamStream, an in-memory stream that keeps its bytes in segments of a size fixed at
 * construction, through the byte-wise and block calls of the stream interface. A parameterised
 * round trip writes and reads back every pair of segment size and byte count. The single tests
 * cover segment counts, Clear, Seek at and past the end, overwriting across segment ends, Reset,
 * CopyFrom and the allowed segment sizes. Reading past the end is expected to return zeros and set
 * the error flag, never the failed flag.
 */
#include "utils/seg_ram_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "utils/precondition.h"

namespace kvt {
namespace {

std::vector<uint8_t> BytePattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  // The i / 251 term shifts the pattern after every 251 bytes so it does not repeat every 256:
  // byte 0 is 1, and byte 251 is 223 rather than 222.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251 + 1);
  return bytes;
}

// (segment size, byte count): every pair round-trips through byte-wise and block operations.
class SegRamRoundTripTest : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SegRamRoundTripTest, BytesComeBackInOrderThenTheEndWithoutFault) {
  auto [segmentSize, count] = GetParam();
  std::vector<uint8_t> data = BytePattern(static_cast<size_t>(count));
  for (bool blockWrite : {false, true}) {
    for (bool blockRead : {false, true}) {
      SCOPED_TRACE(testing::Message() << "blockWrite " << blockWrite << " blockRead " << blockRead);
      TKRVSegRamStream s(segmentSize);
      if (blockWrite) {
        // Odd pieces, so that pieces straddle segment ends.
        for (int done = 0; done < count;) {
          int piece = std::min(count - done, 5);
          s.Write(data.data() + done, piece);
          done += piece;
        }
      } else {
        for (uint8_t b : data) s.PutByte(b);
      }
      // Writing here only appends, so the size and the position both equal the count.
      EXPECT_EQ(s.Size(), count);
      EXPECT_EQ(s.Tell(), count);
      s.Rewind();
      std::vector<uint8_t> back(static_cast<size_t>(count));
      if (blockRead) {
        for (int done = 0; done < count;) {
          int piece = std::min(count - done, 3);
          ASSERT_EQ(s.Read(back.data() + done, piece), piece);
          done += piece;
        }
      } else {
        for (uint8_t& b : back) b = static_cast<uint8_t>(s.GetByte());
      }
      EXPECT_FALSE(s.IsError());
      EXPECT_EQ(back, data);
      // One read past the last byte returns nothing and raises the error flag but not the failed
      // flag, the usual sign of end of data.
      uint8_t extra[2];
      EXPECT_EQ(s.Read(extra, 2), 0);
      EXPECT_TRUE(s.IsError());
      EXPECT_FALSE(s.IsFailed());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SegRamRoundTripTest,
                         testing::Combine(testing::Values(1, 3, 4, 1000, 0x8000),
                                          testing::Values(0, 1, 4, 5, 12, 1000, 70001)));

TEST(SegRamStreamTest, TenBytesInFourByteSegmentsUseThreeAndClearKeepsOne) {
  TKRVSegRamStream s(4);
  s.Write("0123456789", 10);
  // Ten bytes over four-byte segments take 4 + 4 + 2, so three segments.
  EXPECT_EQ(s.SegmentCount(), 3u);
  s.Clear();
  // Clear drops all but one segment and empties the stream, so the next GetByte reads at the end
  // and returns 0 with the error flag.
  EXPECT_EQ(s.SegmentCount(), 1u);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.GetByte(), 0);
  EXPECT_TRUE(s.IsError());
}

TEST(SegRamStreamTest, SeekReachesEveryPositionIncludingSegmentEnds) {
  std::vector<uint8_t> data = BytePattern(12);
  TKRVSegRamStream s(4);
  s.Write(data.data(), 12);
  for (int p = 0; p < 12; ++p) {
    ASSERT_TRUE(s.Seek(p));
    EXPECT_EQ(s.Tell(), p);
    EXPECT_EQ(s.GetByte(), data[static_cast<size_t>(p)]) << "position " << p;
  }
  ASSERT_TRUE(s.Seek(12));
  EXPECT_EQ(s.GetByte(), 0);
  EXPECT_TRUE(s.IsError());
}

TEST(SegRamStreamTest, SeekToTheSizeSucceedsAndOneBeyondLeavesNoError) {
  TKRVSegRamStream s(4);
  s.Write("abcdefgh", 8);
  EXPECT_TRUE(s.Seek(8));
  // Seeking past the size or below zero returns false without raising the error flag and leaves
  // the position where it was.
  EXPECT_FALSE(s.Seek(9));
  EXPECT_FALSE(s.Seek(-1));
  EXPECT_FALSE(s.IsError());
  EXPECT_EQ(s.Tell(), 8);
}

TEST(SegRamStreamTest, WritingAtTheSizeOnASegmentEndAppends) {
  TKRVSegRamStream s(4);
  s.Write("abcdefgh", 8);
  // Seeking back and then forward to 8, the exact end of the second segment, checks that a write
  // there adds a third segment.
  s.Seek(2);
  s.Seek(8);
  s.Write("ij", 2);
  EXPECT_EQ(s.SegmentCount(), 3u);
  char back[11] = {};
  s.Rewind();
  EXPECT_EQ(s.Read(back, 10), 10);
  EXPECT_STREQ(back, "abcdefghij");
}

TEST(SegRamStreamTest, OverwritingInTheMiddleKeepsTheSize) {
  TKRVSegRamStream s(3);
  s.Write("abcdefgh", 8);
  s.Seek(2);
  // With three-byte segments, the four bytes written at 2 cross two segment ends. The size stays 8
  // because no byte goes past the old end.
  s.Write("XYZW", 4);
  EXPECT_EQ(s.Size(), 8);
  EXPECT_EQ(s.Tell(), 6);
  char back[9] = {};
  s.Rewind();
  s.Read(back, 8);
  EXPECT_STREQ(back, "abXYZWgh");
}

TEST(SegRamStreamTest, ClearedStreamIsWrittenAgainFromTheStart) {
  TKRVSegRamStream s(4);
  s.Write("0123456789", 10);
  s.Clear();
  s.Write("abcdef", 6);
  EXPECT_EQ(s.Size(), 6);
  char back[7] = {};
  s.Rewind();
  // Asking for 10 bytes from a 6-byte stream gives a short read of 6, so Clear left none of the
  // earlier ten bytes readable.
  EXPECT_EQ(s.Read(back, 10), 6);
  EXPECT_STREQ(back, "abcdef");
}

TEST(SegRamStreamTest, ResetGivesZerosPositionedAtTheStart) {
  TKRVSegRamStream s(2);
  s.Write("abcdefgh", 8);
  // Reset(3) replaces the content with three zero bytes and rewinds. ReadShort takes two of them
  // and GetByte the third, all without reaching the end.
  s.Reset(3);
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(s.Tell(), 0);
  EXPECT_EQ(s.ReadShort(), 0);
  EXPECT_EQ(s.GetByte(), 0);
  EXPECT_FALSE(s.IsError());
}

TEST(SegRamStreamTest, CopyFromCopiesAWholeStream) {
  std::vector<uint8_t> data = BytePattern(70000);
  TKRVSegRamStream source(1000);
  source.Write(data.data(), 70000);
  // Source and target use different segment sizes, so the copy cannot rely on the two sharing a
  // layout.
  TKRVSegRamStream target(0x8000);
  target.CopyFrom(source);
  EXPECT_EQ(target.Size(), 70000);
  std::vector<uint8_t> back(70000);
  target.Rewind();
  EXPECT_EQ(target.Read(back.data(), 70000), 70000);
  EXPECT_EQ(back, data);
}

TEST(SegRamStreamTest, SegmentSizeOutsideSixteenBitsIsAPrecondition) {
  // Segment sizes must lie in 1..0xFFFF; zero and 0x10000 throw TPreconditionError.
  EXPECT_THROW(TKRVSegRamStream(0), TPreconditionError);
  EXPECT_THROW(TKRVSegRamStream(0x10000), TPreconditionError);
  EXPECT_NO_THROW(TKRVSegRamStream(0xFFFF));
}

}  // namespace
}  // namespace kvt
