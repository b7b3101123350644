// The user-tool runtime's input reader: lines of plain or gzip input from a descriptor, with
// their bound, damage reported as damage, and input taken as soon as it is there.

#include "scripting/gz_line_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/utils/temp_folder.h"
#include "tests/utils/zlib_test_support.h"

namespace kvt {
namespace {

// What the wait check throws where the runtime raises its Lua error.
struct LineWaitEnded {};

TEST(GzLineReaderTest, ZeroBytesAreDataAndOnlyALineFeedEndsALine) {
  TTempFolder folder;
  const std::string path = folder / "zero.txt";
  const char kText[] = "a\0b \n\0\n\0\0\nlast\0";
  TTempFolder::WriteFile(path, std::string(kText, sizeof kText - 1));
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TGzLineReader reader(fd, 1000);
  ::close(fd);
  std::string line;
  for (const std::string& expected : {std::string("a\0b", 3), std::string("\0", 1),
                                      std::string("\0\0", 2), std::string("last\0", 5)}) {
    ASSERT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kLine);
    EXPECT_EQ(line, expected);
  }
  EXPECT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kEnd);
}

// The bound is met while the line grows: the buffer never holds more than the bound.
TEST(GzLineReaderTest, ALineOverTheBoundIsAnErrorBeforeItsBufferPassesTheBound) {
  TTempFolder folder;
  const std::string path = folder / "long.txt";
  TTempFolder::WriteFile(path, std::string(999, 'x') + "\n" + std::string(5000, 'y'));
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TGzLineReader reader(fd, 1000);
  ::close(fd);
  std::string line;
  ASSERT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kLine);
  EXPECT_EQ(line.size(), 999u);
  EXPECT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kTooLong);
  EXPECT_LE(line.capacity(), 1000u);
  EXPECT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kEnd);
}

// gzip input may come in several members, as concatenated .gz files do; what follows the last
// member is not read as text.
TEST(GzLineReaderTest, ConcatenatedMembersReadAsOneText) {
  TTempFolder folder;
  const std::string path = folder / "two.gz";
  for (const char* part : {"first\nsec", "ond\nthird\n"}) {
    gzFile out = gzopen(path.c_str(), "ab");
    ASSERT_NE(out, nullptr);
    ASSERT_GT(gzputs(out, part), 0);
    ASSERT_EQ(gzclose(out), Z_OK);
  }
  {
    std::FILE* tail = std::fopen(path.c_str(), "ab");
    ASSERT_NE(tail, nullptr);
    std::fputs("plain tail\n", tail);
    std::fclose(tail);
  }
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TGzLineReader reader(fd, 1000);
  ::close(fd);
  std::string line;
  for (const char* expected : {"first", "second", "third"}) {
    ASSERT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kLine);
    EXPECT_EQ(line, expected);
  }
  EXPECT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kEnd);
}

// Damaged or cut-off compressed input ends in an error after the lines decoded before the
// damage, never in an early end that would pass for the whole input.
TEST(GzLineReaderTest, DamagedCompressedInputIsAnErrorAfterTheSoundLines) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "|Note|Pos:" + std::to_string(i % 13 - 6) + "\n";
  const test::Bytes bytes = test::ToBytes(text);
  const test::Bytes gzip = test::GzipStream(bytes);
  const test::Bytes firstMember =
      test::GzipStream(test::Bytes(bytes.begin(), bytes.begin() + 9000));
  const test::Bytes secondMember = test::GzipStream(test::Bytes(bytes.begin() + 9000, bytes.end()));
  test::Bytes wrongCrc = gzip;
  wrongCrc[wrongCrc.size() - 6] ^= 0x55;
  struct DamagedInput {
    const char* name;
    test::Bytes stored;
  } cases[] = {
      {"CutInTheMiddle", test::Bytes(gzip.begin(), gzip.begin() + gzip.size() / 2)},
      {"CutInTheTrailer", test::Bytes(gzip.begin(), gzip.end() - 3)},
      {"WrongCrc", wrongCrc},
      {"SecondMemberCut",
       test::Joined({firstMember, test::Bytes(secondMember.begin(), secondMember.begin() + 40)})},
  };
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  for (const DamagedInput& c : cases) {
    const std::string path = folder / "damaged.gz";
    TTempFolder::WriteFile(path, std::string(c.stored.begin(), c.stored.end()));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    TGzLineReader reader(fd, 1000);
    ::close(fd);
    std::string line;
    std::string got;
    TGzLineReader::TResult result;
    while ((result = reader.ReadLine(line)) == TGzLineReader::TResult::kLine) got += line + "\n";
    EXPECT_EQ(result, TGzLineReader::TResult::kDamaged) << c.name;
    EXPECT_EQ(text.compare(0, got.size(), got), 0) << c.name << ": the lines before the damage";
    EXPECT_EQ(reader.ReadLine(line), TGzLineReader::TResult::kEnd) << c.name;
  }
}

// A writer that sends a line and keeps its end open has the line read at once, plain or
// compressed; waiting for the next one is under the wait check, and a check that throws ends
// the wait without losing the line that comes later.
TEST(GzLineReaderTest, ALineIsReadAsSoonAsItIsThere) {
  const std::vector<test::Bytes> flushed =
      test::GzipFlushedPieces({test::ToBytes("first\n"), test::ToBytes("second\n")});
  ASSERT_EQ(flushed.size(), 2u);
  struct LiveInput {
    const char* name;
    std::string first;
    std::string second;
  } cases[] = {
      {"Plain", "first\n", "second\n"},
      {"Gzip", std::string(flushed[0].begin(), flushed[0].end()),
       std::string(flushed[1].begin(), flushed[1].end())},
  };
  for (const LiveInput& c : cases) {
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    TGzLineReader reader(sockets[0], 1000);
    int waits = 0;
    const auto wait = [&waits] {
      if (++waits == 2) throw LineWaitEnded{};
    };
    ASSERT_EQ(::send(sockets[1], c.first.data(), c.first.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(c.first.size()));
    std::string line;
    EXPECT_EQ(reader.ReadLine(line, nullptr, wait), TGzLineReader::TResult::kLine) << c.name;
    EXPECT_EQ(line, "first") << c.name;
    EXPECT_EQ(waits, 0) << c.name << ": a line that is there is not waited for";

    EXPECT_THROW(reader.ReadLine(line, nullptr, wait), LineWaitEnded) << c.name;
    ASSERT_EQ(::send(sockets[1], c.second.data(), c.second.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(c.second.size()));
    EXPECT_EQ(reader.ReadLine(line, nullptr, wait), TGzLineReader::TResult::kLine) << c.name;
    EXPECT_EQ(line, "second") << c.name;
    ::close(sockets[0]);
    ::close(sockets[1]);
  }
}

}  // namespace
}  // namespace kvt
