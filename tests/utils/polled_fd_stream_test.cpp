#include "utils/polled_fd_stream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/utils/zlib_test_support.h"

namespace kvt {
namespace {

// What a wait check throws to end a wait, as the user-tool runtime's Lua error does.
struct WaitEnded {};

// Both ends of a connected socket pair, closed with the object.
struct SocketPair {
  SocketPair() { ok = ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0; }
  ~SocketPair() {
    if (!ok) return;
    ::close(ends[0]);
    ::close(ends[1]);
  }
  bool Send(const std::string& bytes) const {
    return ::send(ends[1], bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  int ends[2] = {-1, -1};
  bool ok = false;
};

std::string ReadText(TPolledFdStream& s, int n) {
  std::string out(static_cast<size_t>(n), '\0');
  out.resize(static_cast<size_t>(s.Read(out.data(), n)));
  return out;
}

// The stream has a descriptor of its own, placed where the caller's was.
TEST(PolledFdStreamTest, ReadsADuplicateFromItsCurrentPosition) {
  test::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(test::WriteFileBytes(dir.File("in.txt"), test::ToBytes("0123456789")));
  const int fd = ::open(dir.File("in.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 4, SEEK_SET), 4);
  TPolledFdStream s(fd);
  ::close(fd);
  EXPECT_EQ(ReadText(s, 100), "456789");
  EXPECT_FALSE(s.IsError());
  EXPECT_EQ(ReadText(s, 100), "");
  EXPECT_TRUE(s.IsError()) << "the end of the data";
  EXPECT_FALSE(s.IsFailed());
}

// Input that is there is read at once, what one read brings, without waiting for more; input
// that is not there is waited for in slices with the check between them, and a check that
// throws ends the wait without losing what comes later.
TEST(PolledFdStreamTest, WaitsInSlicesWithTheCheckBetweenThem) {
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  TPolledFdStream s(pair.ends[0]);
  int checks = 0;
  s.SetWaitCheck([&checks] {
    if (++checks == 3) throw WaitEnded{};
  });
  ASSERT_TRUE(pair.Send("abc"));
  EXPECT_EQ(ReadText(s, 100), "abc");
  EXPECT_EQ(checks, 0) << "data that is there is not waited for";

  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(ReadText(s, 100), WaitEnded);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(checks, 3);
  EXPECT_GE(waited, std::chrono::milliseconds(3 * TPolledFdStream::kWaitSliceMs - 10));
  EXPECT_LT(waited, std::chrono::seconds(2));

  s.SetWaitCheck(nullptr);
  ASSERT_TRUE(pair.Send("de"));
  EXPECT_EQ(ReadText(s, 100), "de");
  EXPECT_FALSE(s.IsError());
}

// No descriptor reads as empty input (a closed standard input); one that cannot be read is a
// fault, never an end.
TEST(PolledFdStreamTest, NoDescriptorIsEmptyAndAnUnreadableOneIsAFault) {
  test::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const int writeOnly = ::open(dir.File("out.txt").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(writeOnly, 0);
  struct EndCase {
    const char* name;
    int fd;
    bool failed;
  } cases[] = {{"NoDescriptor", -1, false}, {"WriteOnly", writeOnly, true}};
  for (const EndCase& c : cases) {
    TPolledFdStream s(c.fd);
    EXPECT_EQ(ReadText(s, 10), "") << c.name;
    EXPECT_TRUE(s.IsError()) << c.name;
    EXPECT_EQ(s.IsFailed(), c.failed) << c.name;
  }
  ::close(writeOnly);
}

}  // namespace
}  // namespace kvt
