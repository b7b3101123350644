#include "utils/internet_access.h"

#include "tests/utils/bounded_wait.h"
#include "tests/utils/local_http_server.h"
#include "tests/utils/temp_folder.h"
#include "utils/file_utils.h"
#include "utils/stream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawnp so that the child processes inherit this process's environment, including
// the proxy variables that SetUp has already removed.
extern char** environ;

namespace kvt {
namespace {

// Keeps what is written in memory and notes the largest single write. With a capacity, a
// write past it fails the stream, as a full disk would.
class VectorStream : public TKRVStream {
public:
  // The default capacity of SIZE_MAX means there is no limit.
  explicit VectorStream(size_t capacity = SIZE_MAX) : capacity(capacity) {}
  void PutByte(int b) override {
    // A byte past capacity marks the stream failed and is dropped, so bytes never grows beyond
    // capacity.
    if (bytes.size() >= capacity) {
      SetFailed();
      return;
    }
    bytes.push_back(static_cast<char>(b));
  }
  // Only notes the chunk size; the base Write is left to store the data.
  void Write(const void* buffer, int n) override {
    largestWrite = std::max(largestWrite, n);
    TKRVStream::Write(buffer, n);
  }
  // The size is cast to int32_t, which the test bodies here stay well below.
  int32_t Size() override { return static_cast<int32_t>(bytes.size()); }

  std::string bytes;
  int largestWrite = 0;
  size_t capacity;
};

using test::TLocalHttpServer;

// A cap far above every body of the tests that are not about the cap.
constexpr int64_t kTestCap = 1 << 20;

// Builds a whole reply with a Content-Length that matches the body. Each extra header must end in
// CRLF, because the blank line closing the head is added here; for example, Response("200 OK", "",
// "ok") gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok".
std::string Response(const std::string& statusLine, const std::string& headers,
                     const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// n bytes cycling through a to z, so BodyPattern(28) is the alphabet followed by "ab", and a
// shorter pattern is a prefix of a longer one.
std::string BodyPattern(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

class InternetAccessTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Every request of these tests goes to 127.0.0.1 directly, never through a proxy.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                             "all_proxy", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
    // Port stays 0 if the server's socket setup failed.
    ASSERT_GT(server.Port(), 0);
    ASSERT_TRUE(client.Open(u"127.0.0.1", server.Port(), false, u"kvt-test"));
  }

  TLocalHttpServer server;
  TKVInternetAccess client;
};

TEST_F(InternetAccessTest, GetDownloadsTheWholeBodyInSmallWrites) {
  const std::string body = BodyPattern(5000);
  server.Route("GET /files/big.bin", Response("200 OK", "", body));
  VectorStream stream;
  ASSERT_TRUE(client.Get("/files/big.bin", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 200);
  EXPECT_EQ(stream.bytes, body);
  EXPECT_FALSE(stream.IsError());
  // The 5000-byte body must reach the stream in chunks of at most 2048 bytes, not in one write.
  EXPECT_LE(stream.largestWrite, 2048);
  ASSERT_EQ(server.Requests().size(), 1u);
  // The user agent given to Open must be sent as the User-Agent header.
  EXPECT_NE(server.Requests()[0].find("User-Agent: kvt-test\r\n"), std::string::npos);
}

TEST_F(InternetAccessTest, ErrorStatusFailsButKeepsStatusAndBody) {
  server.Route("GET /missing", Response("404 Not Found", "", "no such page"));
  VectorStream stream;
  EXPECT_FALSE(client.Get("/missing", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 404);
  EXPECT_EQ(stream.bytes, "no such page");
  // Get fails on the status alone; the stream itself is not marked failed.
  EXPECT_FALSE(stream.IsFailed()) << "the body itself arrived whole";
}

// Regression: a body cut short by the server was taken for a complete download.
TEST_F(InternetAccessTest, TruncatedBodyIsAFailure) {
  std::string response = Response("200 OK", "", BodyPattern(5000));
  // The body comes last, so cutting 2000 bytes off the end leaves the first 3000 body bytes while
  // Content-Length still announces 5000.
  response.resize(response.size() - 2000);
  server.Route("GET /cut", response);
  VectorStream stream;
  EXPECT_FALSE(client.Get("/cut", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 200);
  EXPECT_EQ(stream.bytes, BodyPattern(3000));
  // The stream must be marked failed, so a caller cannot take the short body for a whole one.
  EXPECT_TRUE(stream.IsFailed());
}

TEST_F(InternetAccessTest, FailingStreamStopsTheDownload) {
  server.Route("GET /big", Response("200 OK", "", BodyPattern(100000)));
  VectorStream stream(1000);
  EXPECT_FALSE(client.Get("/big", stream, kTestCap));
  // The stream filled to its capacity and then failed, and Get reports that as a failure.
  EXPECT_EQ(stream.bytes.size(), 1000u);
  EXPECT_LT(stream.Size(), 100000);
}

// Regression: a reply was read whole however large it was.
TEST_F(InternetAccessTest, GetStopsAtTheCallersCap) {
  // Two ways to pass the 4000-byte cap: a flood sent with no length, and a 5000-byte body whose
  // length is announced up front.
  struct Case {
    const char* name;
    const char* path;
    std::string body;  // empty: a flood without end
  } cases[] = {
      {"endless body", "/flood", ""},
      {"announced length above the cap", "/long", BodyPattern(5000)},
  };
  server.Flood("GET /flood");
  server.Route("GET /long", Response("200 OK", "", BodyPattern(5000)));
  server.Route("GET /fits", Response("200 OK", "", BodyPattern(4000)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VectorStream stream;
    // A cap of 4000 bytes for both cases.
    EXPECT_FALSE(client.Get(c.path, stream, 4000));
    EXPECT_EQ(client.GetStatus(), 200);
    EXPECT_LE(stream.bytes.size(), 4000u);
    EXPECT_TRUE(stream.IsFailed()) << "what the stream holds is not the whole reply";
  }
  VectorStream exact;
  // A body of exactly 4000 bytes is accepted, so the cap is inclusive.
  EXPECT_TRUE(client.Get("/fits", exact, 4000)) << "a body as long as the cap is whole";
  EXPECT_EQ(exact.bytes, BodyPattern(4000));
}

// Regression: an unanswered request could only end by its 30 s stall limit.
TEST_F(InternetAccessTest, AbortFromAnotherThreadEndsAStalledRequest) {
  // HEAD stalls too, so the Head call made after the abort would hang if it were ever sent.
  server.Stall("GET /silent");
  server.Stall("HEAD /silent");
  VectorStream stream;
  std::atomic<bool> started{false};
  std::thread aborter([&] {
    // The aborter waits until the server has recorded the request, so Abort hits a request already
    // in flight.
    started = test::WaitUntil([&] { return !server.Requests().empty(); }, std::chrono::seconds(10));
    EXPECT_TRUE(started) << "the request did not reach the server in 10 s";
    client.Abort();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Get("/silent", stream, kTestCap));
  const auto waited = std::chrono::steady_clock::now() - start;
  aborter.join();
  EXPECT_TRUE(started);
  // Status 0: no reply was read before the abort.
  EXPECT_EQ(client.GetStatus(), 0);
  EXPECT_TRUE(client.IsAborted());
  // Far below the stall limit; the design answers within one wait slice.
  EXPECT_LT(waited, std::chrono::seconds(3));

  // Once aborted, the client sends nothing more.
  const size_t sent = server.Requests().size();
  TKVMemoryBlock tag;
  EXPECT_FALSE(client.Head("/silent", tag));
  EXPECT_FALSE(client.Get("/silent", stream, kTestCap));
  // An unchanged count shows that neither call reached the server, so the aborted state persists
  // across calls.
  EXPECT_EQ(server.Requests().size(), sent);
}

TEST_F(InternetAccessTest, RedirectIsFollowed) {
  // The Location is a path without a host, which the client resolves against the same server.
  server.Route("GET /old", "HTTP/1.1 302 Found\r\nLocation: /new\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n");
  server.Route("GET /new", Response("200 OK", "", "moved here"));
  VectorStream stream;
  ASSERT_TRUE(client.Get("/old", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 200);
  EXPECT_EQ(stream.bytes, "moved here");
}

TEST_F(InternetAccessTest, PathIsPercentEncodedWhereItMustBe) {
  // The space and the two non-ASCII bytes must arrive percent-encoded in upper-case hex, while ?,
  // = and , pass unchanged.
  server.Route("GET /a%20b/%C3%BC?x=1,2", Response("200 OK", "", "ok"));
  VectorStream stream;
  EXPECT_TRUE(client.Get("/a b/\xC3\xBC?x=1,2", stream, kTestCap));
  EXPECT_EQ(stream.bytes, "ok");
}

// ok and status are the expected results of Head and GetStatus; tag is the expected text, checked
// only when ok is true.
struct HeadCase {
  const char* name;
  std::string response;
  bool ok;
  int32_t status;
  const char* tag;
};

TEST_F(InternetAccessTest, HeadReadsTheEntityTag) {
  // The table expects the W/ prefix and surrounding quotes to be removed, a lone quote to be kept,
  // blanks to be trimmed, the header name to match in any case, a byte above 0x7F to come back as
  // UTF-8, a missing tag or error status to fail, and a 600-byte tag to be refused.
  const HeadCase cases[] = {
      {"quoted", Response("200 OK", "ETag: \"2.76\"\r\n", ""), true, 200, "2.76"},
      {"weak", Response("200 OK", "ETag: W/\"10.0\"\r\n", ""), true, 200, "10.0"},
      {"weak unquoted", Response("200 OK", "ETag: W/3.1\r\n", ""), true, 200, "3.1"},
      {"lone quote", Response("200 OK", "ETag: \"\r\n", ""), true, 200, "\""},
      {"empty quotes", Response("200 OK", "ETag: \"\"\r\n", ""), true, 200, ""},
      {"plain, blanks around", Response("200 OK", "etag:   2.75  \r\n", ""), true, 200, "2.75"},
      {"Latin-1 byte", Response("200 OK", "ETag: caf\xE9\r\n", ""), true, 200, "caf\xC3\xA9"},
      {"no tag", Response("200 OK", "", ""), false, 200, ""},
      {"error status", Response("404 Not Found", "ETag: \"x\"\r\n", ""), false, 404, ""},
      {"too long", Response("200 OK", "ETag: " + std::string(600, 'v') + "\r\n", ""), false,
       200, ""},
  };
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The route is replaced on each pass, so every Head call gets that case's reply.
    server.Route("HEAD /version", c.response);
    TKVMemoryBlock tag;
    EXPECT_EQ(client.Head("/version", tag), c.ok);
    EXPECT_EQ(client.GetStatus(), c.status);
    if (c.ok) {
      // An empty block holds no text at all.
      EXPECT_EQ(std::string(tag.Text() != nullptr ? tag.Text() : ""), c.tag);
    }
  }
  // rfind at position 0 is a starts-with test: the last request must begin with the HEAD request
  // line.
  EXPECT_EQ(server.Requests().back().rfind("HEAD /version HTTP/1.1\r\n", 0), 0u);
}

TEST_F(InternetAccessTest, RequestsFailWhenNotOpen) {
  // After Close, no request may reach the server and the status stays 0.
  client.Close();
  EXPECT_FALSE(client.IsOpen());
  VectorStream stream;
  TKVMemoryBlock tag;
  EXPECT_FALSE(client.Get("/", stream, kTestCap));
  EXPECT_FALSE(client.Head("/", tag));
  EXPECT_EQ(client.GetStatus(), 0);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(InternetAccessTest, OpenRefusesBadHostsAndPorts) {
  // Refused: an empty host, hosts containing /, a space, @ or ?, and the ports -1 and 65536.
  struct Case {
    const char16_t* host;
    int port;
  } cases[] = {{u"", 80},           {u"a/b", 80},      {u"a b", 80},      {u"user@host", 80},
               {u"host?x", 80},      {u"127.0.0.1", -1}, {u"127.0.0.1", 65536}};
  for (const Case& c : cases) {
    EXPECT_FALSE(client.Open(c.host, c.port, false, u"kvt-test"));
    EXPECT_FALSE(client.IsOpen());
  }
  // A null host is refused as well, here together with a null user agent.
  EXPECT_FALSE(client.Open(nullptr, 80, false, nullptr));
}

TEST_F(InternetAccessTest, RefusedConnectionGivesStatusZero) {
  // A port that was just free: nothing listens there.
  int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Binding to port 0 makes the kernel pick a free port, which getsockname reads back; closing the
  // socket leaves nothing listening there, so the connect is refused.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(probe);

  ASSERT_TRUE(client.Open(u"127.0.0.1", ntohs(address.sin_port), false, nullptr));
  VectorStream stream;
  EXPECT_FALSE(client.Get("/", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 0);
  // Nothing reached the stream, so its error flag stays clear.
  EXPECT_FALSE(stream.IsError()) << "nothing reached the stream";
}

// A child process with its standard output on a pipe; killed when the object goes.
class TChildProcess {
public:
  // argv points into arguments, which outlives the posix_spawnp call. The child's stdout is dup2'd
  // onto the pipe's write end, and O_CLOEXEC keeps both original pipe ends out of the child.
  explicit TChildProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // On failure pid becomes -1, so Wait and the destructor skip it; out is still kept.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // With the parent's write end closed, ReadLine sees end of file once the child exits or if it
    // never started.
    out = pipeEnds[0];
  }
  // SIGKILL followed by waitpid reaps a child that is still running, so none outlives the test.
  ~TChildProcess() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
  }
  // Waits for the child to end; its exit status, or -1.
  int Wait() {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    // pid is cleared so the destructor neither kills nor waits on an already reaped child.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The first line of output, waiting at most 10 s.
  std::string ReadLine() {
    std::string line;
    char c;
    while (out >= 0) {
      pollfd readable{out, POLLIN, 0};
      // Reads one byte at a time so nothing past the newline is taken; a 10 s poll timeout, end of
      // file, error or newline each end the line with what has arrived so far.
      if (::poll(&readable, 1, 10000) <= 0 || ::read(out, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

private:
  pid_t pid = -1;
  int out = -1;
};

class InternetAccessTlsTest : public InternetAccessTest {
protected:
  void SetUp() override {
    InternetAccessTest::SetUp();
    if (!FileExists("/usr/bin/openssl") || !FileExists("/usr/bin/python3")) {
      GTEST_SKIP() << "openssl or /usr/bin/python3 missing";
    }
    ASSERT_TRUE(folder.IsValid());
    certificate = folder / "cert.pem";
    std::string key = folder / "key.pem";
    // A certificate of our own making for 127.0.0.1, trusted by nobody else.
    TChildProcess make({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                        certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                        "subjectAltName=IP:127.0.0.1"});
    // openssl must exit with status 0 for the certificate and key files to be usable.
    ASSERT_EQ(make.Wait(), 0);
    tlsServer = std::make_unique<TChildProcess>(std::vector<std::string>{
        "/usr/bin/python3", KVT_TEST_DATA_DIR "/tls_server.py", certificate, key});
    // The server script's first output line is taken as its port; atoi gives 0 for an empty or
    // non-numeric line, which fails the assert.
    tlsPort = std::atoi(tlsServer->ReadLine().c_str());
    ASSERT_GT(tlsPort, 0);
  }

  TTempFolder folder;
  std::string certificate;
  // Destroyed with the fixture, which kills the TLS server.
  std::unique_ptr<TChildProcess> tlsServer;
  int tlsPort = 0;
};

TEST_F(InternetAccessTlsTest, UntrustedCertificateFails) {
  ASSERT_TRUE(client.Open(u"127.0.0.1", tlsPort, true, u"kvt-test"));
  VectorStream stream;
  EXPECT_FALSE(client.Get("/", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 0);
  EXPECT_TRUE(stream.bytes.empty());
}

TEST_F(InternetAccessTlsTest, CertificateTrustedThroughCaFile) {
  // The CA file is set before Open; the self-signed certificate then acts as its own authority.
  client.SetCaFile(certificate);
  ASSERT_TRUE(client.Open(u"127.0.0.1", tlsPort, true, u"kvt-test"));
  VectorStream stream;
  ASSERT_TRUE(client.Get("/", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 200);
  EXPECT_EQ(stream.bytes, "secure hello");
}

TEST_F(InternetAccessTlsTest, SecureConnectionDoesNotSpeakPlainHttp) {
  // The plain server is not spoken to in the clear: the TLS handshake fails.
  ASSERT_TRUE(client.Open(u"127.0.0.1", server.Port(), true, nullptr));
  VectorStream stream;
  EXPECT_FALSE(client.Get("/", stream, kTestCap));
  EXPECT_EQ(client.GetStatus(), 0);
  ASSERT_EQ(server.Requests().size(), 1u);
  // 0x16 is the TLS handshake record type; the server records such a head and closes without
  // answering.
  EXPECT_EQ(server.Requests()[0][0], '\x16') << "a TLS handshake came first";
}

TEST_F(InternetAccessTest, TimeoutSetAfterOpenAppliesAtOnce) {
  // A listener whose queue is full: the kernel drops further connection requests, so a
  // connect hangs until the client gives up.
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::vector<int> fillers;
  // Four non-blocking connects that are never accepted fill the zero backlog; their results are
  // ignored because they only need to be pending.
  for (int i = 0; i < 4; ++i) {
    int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
    fillers.push_back(filler);
  }

  ASSERT_TRUE(client.Open(u"127.0.0.1", ntohs(address.sin_port), false, nullptr));
  // A timeout set after Open must still govern this request; an elapsed time under 5 s shows it
  // was applied.
  client.SetTimeout(300);
  VectorStream stream;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Get("/", stream, kTestCap));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(client.GetStatus(), 0);
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  // The fillers are closed only after the client has given up, so the queue stays full for the
  // whole Get.
  for (int filler : fillers) ::close(filler);
  ::close(listener);
}

}  // namespace
}  // namespace kvt
